// SPDX-License-Identifier: MIT
// Image1's kind: a widget that owns the map picture, shows it and repaints only
// what changed, and reports mouse events in picture pixels. It knows nothing of
// the grid or the tools.
#pragma once

#include "Canvas.h"
#include "MapView.h"
#include "PixelBuffer.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

struct TShiftState {
    Qt::MouseButtons Buttons;   // the buttons held
    Qt::KeyboardModifiers Keys; // Shift, Ctrl, Alt
    bool HasLeft() const { return Buttons.testFlag(Qt::LeftButton); }
};

// An image of its own with the pixels of Pixels.
QImage ImageOf(const TPixelBuffer& Pixels);

class TImage : public QWidget {
public:
    // The picture is Width x Height pixels, white until something is drawn.
    TImage(int Width, int Height, QWidget* Parent);

    TCanvas& Canvas() { return PictureCanvas; }
    const TPixelBuffer& Pixels() const { return Buffer; }
    // What the picture shows now, as an image of its own: later drawing does not
    // change it.
    QImage Picture() const { return ImageOf(Buffer); }
    // Schedules a repaint of the pixels drawn since the last call.
    void UpdateChanged();
    // The same for a drawing that knows its pixels outside R came out as they
    // were: only R is repainted.
    void UpdateOnly(const TPixelRect& R);
    // What the map drawing put in each cell of this picture.
    TDrawnCells& Drawn() { return Cells; }

    // X and Y are picture pixels; they may lie outside the picture while the
    // button pressed on it is held (Qt's implicit grab keeps the moves coming).
    std::function<void(Qt::MouseButton Button, TShiftState Shift, int X, int Y)> OnMouseDown;
    std::function<void(TShiftState Shift, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton Button, TShiftState Shift, int X, int Y)> OnMouseUp;
    // The tooltip for picture pixel (X, Y) while the pointer rests there with no
    // button held; empty for none. Area is the part of the picture the text
    // belongs to: moving out of it hides the tooltip.
    std::function<QString(int X, int Y, QRect& Area)> OnHint;
    // The picture's tooltip, while it is up, asks OnHint again for the pixel it
    // was shown for: what the cell holds has changed under a resting pointer.
    void RefreshHint();
    // A right click on its own: the right button pressed with no other held and
    // released over the picture with none held, nothing between. A menu opened
    // on the press, as X11 has it, would take the pointer from whatever the
    // left button goes on to do while the right one is held.
    std::function<void(int X, int Y)> OnContextMenu;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void ShowHint(QPoint Pixel, const QString& Text, const QRect& Area);

    TPixelBuffer Buffer;
    QImage Screen; // over Buffer's memory: what paintEvent copies from
    TCanvas PictureCanvas;
    bool RightClick = false; // a right click on its own is under way
    QPoint HintPixel;        // where the tooltip up now was asked for ...
    QString HintText;        // ... and what it says; empty when it is not ours
    TDrawnCells Cells;
};
