// SPDX-License-Identifier: MIT
#include "Windows.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

// Where MS Sans Serif is missing, Liberation Sans stands in: it has Arial's
// widths, which are close to it, so the log's time line stays on one line of
// the memo and "Статистика" in its label. Fontconfig's own pick, DejaVu Sans,
// is wider and is only the last resort.
QFont WindowFont() {
    QFont F;
    F.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    F.setPixelSize(11);
    return F;
}

void ShowCentred(QWidget& Window) {
    if (const QScreen* Screen = Window.screen()) {
        // move() places the frame; its size is the client's until a window
        // manager has framed the window.
        const QRect Area = Screen->availableGeometry();
        const QSize Frame = Window.frameGeometry().size();
        Window.move(Area.x() + (Area.width() - Frame.width()) / 2,
                    Area.y() + (Area.height() - Frame.height()) / 2);
    }
    Window.show();
}

namespace {

// Start clamped into [Low, High - Length], or Low where Length does not fit.
int Within(int Start, int Length, int Low, int High) {
    return std::max(Low, std::min(Start, High - Length));
}

} // namespace

QPoint PlaceBeside(const QRect& Owner, const QSize& Size, const QRect& Area) {
    const int Top = Within(Owner.top(), Size.height(), Area.top(), Area.top() + Area.height());
    const int AreaRight = Area.left() + Area.width();
    if (Owner.left() + Owner.width() + Size.width() <= AreaRight)
        return {Owner.left() + Owner.width(), Top};
    if (Owner.left() - Size.width() >= Area.left())
        return {Owner.left() - Size.width(), Top};
    constexpr int Offset = 32;
    return {Within(Owner.left() + Offset, Size.width(), Area.left(), AreaRight),
            Within(Owner.top() + Offset, Size.height(), Area.top(), Area.top() + Area.height())};
}

void MoveBeside(QWidget& Window, const QWidget& Owner) {
    const QRect Main = Owner.frameGeometry();
    const QScreen* Screen = Owner.screen();
    if (Screen == nullptr) {
        Window.move(Main.topLeft());
        return;
    }
    // Until a window manager frames Window its frame is its client area; it
    // will get the borders the owner has.
    const QSize Frame = Window.frameGeometry().size() + (Main.size() - Owner.size());
    Window.move(PlaceBeside(Main, Frame, Screen->availableGeometry()));
}
