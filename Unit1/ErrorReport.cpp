// SPDX-License-Identifier: MIT
#include "ErrorReport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <new>

namespace {

TErrorReportHook& Hook() {
    static TErrorReportHook H;
    return H;
}

TErrorReportHook& InformationHook() {
    static TErrorReportHook H;
    return H;
}

void ShowBox(QMessageBox::Icon Kind, const QString& Text) {
    TMessageBox Box(Kind, QApplication::applicationDisplayName(), Text, QMessageBox::Ok,
                    QApplication::activeWindow());
    Box.exec();
}

QRect AvailableArea(const QWidget* Near) {
    const QScreen* Screen = Near ? Near->screen() : QGuiApplication::primaryScreen();
    return Screen ? Screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// Five eighths of the screen for the text leave three for the icon and the
// margins (73 pixels in Qt's Fusion style) on screens down to 200 pixels wide.
int TextWidthLimit(const QRect& Area) {
    return std::max(1, Area.width() * 5 / 8);
}

// Beside the title a window manager draws the window's icon and up to three
// buttons. Qt leaves 50 pixels for them: under Openbox its 155-pixel box for
// "File not found" shows the title as "as… rid". Ten lines of the title font
// (130 pixels at 13) are our allowance; that box is then 280 pixels wide and
// Openbox shows "astar-grid" whole.
int TitleBarWidth(const QString& Title) {
    QFont Font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    Font.setBold(true); // title bars draw it bold, which is wider
    const QFontMetrics M(Font);
    return M.horizontalAdvance(Title) + 10 * M.height();
}

} // namespace

void SetErrorReportHook(TErrorReportHook H) {
    Hook() = std::move(H);
}

namespace {

// Hands Text to To where a hook is set, else shows it in a box of Kind.
void Report(const TErrorReportHook& To, QMessageBox::Icon Kind, const QString& Text) {
    if (To) {
        To(Text);
        return;
    }
    ShowBox(Kind, Text);
}

} // namespace

void ShowErrorReport(const QString& Text) {
    Report(Hook(), QMessageBox::Critical, Text);
}

void SetInformationHook(TErrorReportHook H) {
    InformationHook() = std::move(H);
}

QString FailureText(const std::exception& E) {
    if (dynamic_cast<const std::bad_alloc*>(&E))
        return QStringLiteral("Out of memory");
    return QString::fromUtf8(E.what());
}

void ShowInformation(const QString& Text) {
    Report(InformationHook(), QMessageBox::Information, Text);
}

QString WrapToWidth(const QString& Text, const QFont& Font, int Width) {
    QStringList Lines;
    for (const QString& Paragraph : Text.split(QLatin1Char('\n'))) {
        QTextLayout Layout(Paragraph, Font);
        QTextOption Option;
        Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Layout.setTextOption(Option);
        Layout.beginLayout();
        for (QTextLine Line = Layout.createLine(); Line.isValid(); Line = Layout.createLine()) {
            Line.setLineWidth(Width);
            QString Part = Paragraph.mid(Line.textStart(), Line.textLength());
            // The one space a line broke at gives way to the line break.
            const bool Broken = Line.textStart() + Line.textLength() < Paragraph.size();
            if (Broken && Part.endsWith(QLatin1Char(' ')))
                Part.chop(1);
            Lines << Part;
        }
        Layout.endLayout();
    }
    return Lines.join(QLatin1Char('\n'));
}

TMessageBox::TMessageBox(Icon Kind, const QString& Title, const QString& Text,
                         StandardButtons Buttons, QWidget* Parent)
    : QMessageBox(Kind, Title, QString(), Buttons, Parent) {
    setTextFormat(Qt::PlainText);
    setText(WrapToWidth(Text, font(), TextWidthLimit(AvailableArea(Parent ? Parent : this))));
}

// Qt sizes the box to its text each time it lays it out; the title comes after.
bool TMessageBox::event(QEvent* Event) {
    const bool Result = QMessageBox::event(Event);
    if (Event->type() == QEvent::LayoutRequest)
        FitTitle();
    return Result;
}

void TMessageBox::showEvent(QShowEvent* Event) {
    QMessageBox::showEvent(Event);
    FitTitle();
}

void TMessageBox::FitTitle() {
    const QRect Area = AvailableArea(this);
    const int Frame = frameGeometry().width() - width();
    const int Width =
        std::min(std::max(width(), TitleBarWidth(windowTitle())), Area.width() - Frame);
    if (Width <= width())
        return;
    QLayout* L = layout();
    const int Height = L && L->hasHeightForWidth() ? L->totalHeightForWidth(Width) : height();
    setFixedSize(Width, Height);
}
