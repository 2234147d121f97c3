// SPDX-License-Identifier: MIT
#include "Picture.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

// The picture pixel under the pointer. Positions can be fractional on scaled
// screens; the pixel is the one the point falls in.
QPoint PixelAt(const QMouseEvent* Event) {
    const QPointF P = Event->position();
    return QPoint(static_cast<int>(std::floor(P.x())), static_cast<int>(std::floor(P.y())));
}

TShiftState ShiftOf(const QMouseEvent* Event) {
    return {Event->buttons(), Event->modifiers()};
}

// A QImage over Pixels' memory, valid while Pixels lives. The const
// constructor: a write through the image would copy it first, so the buffer
// changes only through its canvas.
QImage ImageOver(const TPixelBuffer& Pixels) {
    return QImage(reinterpret_cast<const uchar*>(Pixels.Data()), Pixels.Width(), Pixels.Height(),
                  Pixels.Stride(), QImage::Format_RGB32);
}

} // namespace

QImage ImageOf(const TPixelBuffer& Pixels) {
    return ImageOver(Pixels).copy();
}

TImage::TImage(int Width, int Height, QWidget* Parent)
    : QWidget(Parent), Buffer(Width, Height, PixelOf(clWhite)), Screen(ImageOver(Buffer)),
      PictureCanvas(Buffer) {
    setFixedSize(Width, Height);
    // The picture keeps what was drawn: a repaint copies pixels and nothing
    // beneath needs painting first.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::UpdateChanged() {
    UpdateOnly(PictureCanvas.TakeChangedRect());
}

void TImage::UpdateOnly(const TPixelRect& R) {
    PictureCanvas.TakeChangedRect();
    if (!R.Empty())
        update(R.Left, R.Top, R.Width(), R.Height());
}

bool TImage::event(QEvent* Event) {
    if (Event->type() != QEvent::ToolTip)
        return QWidget::event(Event);
    const auto* Help = static_cast<const QHelpEvent*>(Event);
    QRect Area;
    const QString Text = OnHint && QGuiApplication::mouseButtons() == Qt::NoButton
                             ? OnHint(Help->pos().x(), Help->pos().y(), Area)
                             : QString();
    ShowHint(Help->pos(), Text, Area);
    return true;
}

void TImage::ShowHint(QPoint Pixel, const QString& Text, const QRect& Area) {
    HintPixel = Pixel;
    HintText = Text;
    if (Text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(Pixel), Text, this, Area);
}

void TImage::RefreshHint() {
    // Another widget's tooltip, or none: nothing of ours to bring up to date.
    if (HintText.isEmpty() || !QToolTip::isVisible() || QToolTip::text() != HintText)
        return;
    QRect Area;
    const QString Text = OnHint ? OnHint(HintPixel.x(), HintPixel.y(), Area) : QString();
    if (Text != HintText)
        ShowHint(HintPixel, Text, Area);
}

void TImage::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    const QRect R = Event->rect();
    Painter.drawImage(R.topLeft(), Screen, R);
}

void TImage::mousePressEvent(QMouseEvent* Event) {
    const QPoint P = PixelAt(Event);
    RightClick = Event->button() == Qt::RightButton && Event->buttons() == Qt::RightButton;
    if (OnMouseDown)
        OnMouseDown(Event->button(), ShiftOf(Event), P.x(), P.y());
}

void TImage::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint P = PixelAt(Event);
    if (OnMouseMove)
        OnMouseMove(ShiftOf(Event), P.x(), P.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint P = PixelAt(Event);
    if (OnMouseUp)
        OnMouseUp(Event->button(), ShiftOf(Event), P.x(), P.y());
    const bool Menu = RightClick && Event->button() == Qt::RightButton &&
                      Event->buttons() == Qt::NoButton && rect().contains(P);
    RightClick = false;
    if (Menu && OnContextMenu)
        OnContextMenu(P.x(), P.y());
}
