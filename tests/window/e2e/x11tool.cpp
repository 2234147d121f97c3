// SPDX-License-Identifier: MIT
// What the end-to-end check needs of the X server beyond xdotool:
//   astar-e2e-x11 close WINDOW      asks the window to close, as a window manager
//                                   does (a WM_DELETE_WINDOW client message)
//   astar-e2e-x11 grab WINDOW OUT   saves the window's pixels as a PNG
//   astar-e2e-x11 drag FILE         shows a small window at the screen's top
//                                   left corner; a button pressed on it drags
//                                   FILE away as a file manager does, and the
//                                   action taken ("copied" or "ignored") is
//                                   printed once the drop is over; it stays
//                                   until closed
// WINDOW is a window id in decimal or 0x hexadecimal.

#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

int Close(Display* D, Window W) {
    XEvent E{};
    E.xclient.type = ClientMessage;
    E.xclient.window = W;
    E.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
    E.xclient.format = 32;
    E.xclient.data.l[0] = static_cast<long>(XInternAtom(D, "WM_DELETE_WINDOW", False));
    E.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(D, W, False, NoEventMask, &E) == 0) {
        std::fprintf(stderr, "astar-e2e-x11: cannot send to window 0x%lx\n", W);
        return 1;
    }
    XSync(D, False);
    return 0;
}

int Grab(Display* D, Window W, const char* Out) {
    XWindowAttributes A{};
    if (XGetWindowAttributes(D, W, &A) == 0) {
        std::fprintf(stderr, "astar-e2e-x11: no window 0x%lx\n", W);
        return 1;
    }
    XImage* X = XGetImage(D, W, 0, 0, static_cast<unsigned>(A.width),
                          static_cast<unsigned>(A.height), AllPlanes, ZPixmap);
    if (X == nullptr) {
        std::fprintf(stderr, "astar-e2e-x11: cannot read window 0x%lx\n", W);
        return 1;
    }
    QImage Picture(A.width, A.height, QImage::Format_RGB32);
    for (int Y = 0; Y < A.height; ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
        for (int Xp = 0; Xp < A.width; ++Xp) {
            const unsigned long P = XGetPixel(X, Xp, Y);
            // A TrueColor visual of depth 24: the masks say where each channel is.
            auto Channel = [P](unsigned long Mask) {
                if (Mask == 0)
                    return 0;
                int Shift = 0;
                while (((Mask >> Shift) & 1UL) == 0)
                    ++Shift;
                return static_cast<int>(((P & Mask) >> Shift) * 255 / (Mask >> Shift));
            };
            Row[Xp] = qRgb(Channel(X->red_mask), Channel(X->green_mask), Channel(X->blue_mask));
        }
    }
    XDestroyImage(X);
    if (!Picture.save(QString::fromLocal8Bit(Out), "PNG")) {
        std::fprintf(stderr, "astar-e2e-x11: cannot write %s\n", Out);
        return 1;
    }
    return 0;
}

// A small window at the screen's top left corner that drags File's address
// away when a button is pressed on it, as a file manager does; prints the
// action the drop target took, or "ignored".
class TDragSource : public QRasterWindow {
public:
    explicit TDragSource(QString File) : File(std::move(File)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::white);
    }
    void mousePressEvent(QMouseEvent*) override {
        auto* Drag = new QDrag(this);
        auto* Data = new QMimeData;
        Data->setUrls({QUrl::fromLocalFile(File)});
        Drag->setMimeData(Data);
        const Qt::DropAction Done = Drag->exec(Qt::CopyAction);
        std::printf("%s\n", Done == Qt::CopyAction ? "copied" : "ignored");
        std::fflush(stdout);
        // The target may ask for the data after the drop is over on this side:
        // the source stays, answering, until it is closed.
    }

private:
    QString File;
};

int DragFile(int argc, char* argv[]) {
    QGuiApplication App(argc, argv);
    TDragSource Source(QString::fromLocal8Bit(argv[2]));
    Source.setTitle(QStringLiteral("astar-e2e-drag"));
    Source.setGeometry(0, 0, 100, 100);
    Source.show();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "drag") == 0)
        return DragFile(argc, argv);
    if (argc < 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "grab") != 0) ||
        (std::strcmp(argv[1], "grab") == 0 && argc < 4)) {
        std::fprintf(stderr,
                     "usage: astar-e2e-x11 close WINDOW | grab WINDOW OUT.png | drag FILE\n");
        return 2;
    }
    Display* D = XOpenDisplay(nullptr);
    if (D == nullptr) {
        std::fprintf(stderr, "astar-e2e-x11: cannot open the display\n");
        return 1;
    }
    const Window W = std::strtoul(argv[2], nullptr, 0);
    const int Result = std::strcmp(argv[1], "close") == 0 ? Close(D, W) : Grab(D, W, argv[3]);
    XCloseDisplay(D);
    return Result;
}
