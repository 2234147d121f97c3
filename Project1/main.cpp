// SPDX-License-Identifier: MIT
// astar-grid: draw a map, place a start and a finish, and watch A* search it.

#include "CloseOnSignals.h"
#include "EditingComforts.h"
#include "QtTranslations.h"
#include "StandardDescriptors.h"
#include "StartArguments.h"
#include "Unit1.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ArgumentList(int Argc, char* Argv[]) {
    return std::vector<std::string>(Argv, Argv + Argc);
}

// Prints what --help or --version asks, or why the arguments were refused;
// returns the exit status, or -1 to go on to the window.
int Answer(const TStartArguments& Arguments) {
    switch (Arguments.Action) {
    case TStartArguments::TAction::Help:
        std::fputs(StartHelpText().c_str(), stdout);
        return 0;
    case TStartArguments::TAction::Version:
        std::fputs(StartVersionText().c_str(), stdout);
        return 0;
    case TStartArguments::TAction::Error:
        std::fprintf(stderr, "astar-grid: %s\nRun 'astar-grid --help' for more.\n",
                     Arguments.Error.c_str());
        return 2;
    case TStartArguments::TAction::Window:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Before anything opens a file: a message Qt prints must not land in one.
    OpenMissingStandardDescriptors();
    // Past a file-size limit a write should fail with an error the user sees,
    // not end the program and lose the log.
    std::signal(SIGXFSZ, SIG_IGN);

    // Before Qt: these need no display.
    if (const int Status = Answer(EarlyStartArguments(ArgumentList(argc, argv))); Status >= 0)
        return Status;

    // Every pointer position the system reports reaches the picture, so a
    // stroke paints each cell the pointer was reported in.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("astar-grid"));
    // The desktop entry and the icon the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.astar_grid.AstarGrid"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.astar_grid.AstarGrid")));
    // Qt has taken its own options out of argv.
    const TStartArguments Arguments = StartArguments(ArgumentList(argc, argv));
    if (const int Status = Answer(Arguments); Status >= 0)
        return Status;
    LoadQtTranslations(Application);
    TForm1 Window;
    // A logout, a closed terminal or Ctrl+C would otherwise end the program
    // at once and lose the log with whatever was typed into it.
    TCloseOnSignals Signals(Window);
    ShowCentred(Window);
    if (!Arguments.MapFile.empty())
        Window.Comforts->OpenMap(
            QFileInfo(QFile::decodeName(Arguments.MapFile.c_str())).absoluteFilePath());
    return QApplication::exec();
}
