// astar-grid: draw a map, place a start and a finish, and watch A* search it.

#include "CloseOnSignals.h"
#include "QtTranslations.h"
#include "StandardDescriptors.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

#include <csignal>

int main(int argc, char* argv[]) {
    // Before anything opens a file: a message Qt prints must not land in one.
    OpenMissingStandardDescriptors();
    // Past a file-size limit a write should fail with an error the user sees,
    // not end the program and lose the log.
    std::signal(SIGXFSZ, SIG_IGN);

    // Every pointer position the system reports reaches the picture, so a
    // stroke paints each cell the pointer was reported in.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("astar-grid"));
    // The desktop entry and the icon the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.astar_grid.AstarGrid"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.astar_grid.AstarGrid")));
    LoadQtTranslations(Application);
    TForm1 Window;
    // A logout, a closed terminal or Ctrl+C would otherwise end the program
    // at once and lose the log with whatever was typed into it.
    TCloseOnSignals Signals(Window);
    ShowCentred(Window);
    return QApplication::exec();
}
