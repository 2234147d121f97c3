// SPDX-License-Identifier: MIT
#include "StartArguments.h"

#include <utility>

namespace {

// Qt's own options, as Qt takes them out of the command line before the
// program sees it: with one dash or two, wherever they stand, after "--" as
// well. The X11 platform's options are here too, as it is the one a desktop
// starts; the offscreen platform leaves them for the program to refuse.
const char* const QtFlags[] = {"reverse", "testability", "widgetcount", "nograb",
                               "dograb",  "qdebug",      "qdevel"};
const char* const QtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "qwindowtitle",
                                          "qwindowicon",
                                          "geometry",
                                          "title",
                                          "icon",
                                          "session",
                                          "style",
                                          "stylesheet",
                                          "display",
                                          "name",
                                          "visual",
                                          "qmljsdebugger"};
const char* const QtOptionsWithJoinedValue[] = {"style=", "stylesheet=", "qmljsdebugger="};

// How many arguments from A on are one Qt option (1 or 2), 0 for none.
std::size_t QtOptionLength(const std::string& A) {
    const std::size_t Dashes = A.rfind("--", 0) == 0 ? 2 : A.rfind('-', 0) == 0 ? 1 : 0;
    if (Dashes == 0)
        return 0;
    const std::string Name = A.substr(Dashes);
    for (const char* Flag : QtFlags)
        if (Name == Flag)
            return 1;
    for (const char* Option : QtOptionsWithValue)
        if (Name == Option)
            return 2;
    for (const char* Prefix : QtOptionsWithJoinedValue)
        if (Name.rfind(Prefix, 0) == 0)
            return 1;
    return 0;
}

// The arguments as Qt will leave them. An option missing its value goes
// alone: Qt would take some and leave others, and what it leaves is refused
// once Qt has run.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& Arguments) {
    std::vector<std::string> Left;
    for (std::size_t I = 0; I < Arguments.size();) {
        const std::size_t Length = I == 0 ? 0 : QtOptionLength(Arguments[I]);
        if (Length == 0)
            Left.push_back(Arguments[I++]);
        else
            I += Length;
    }
    return Left;
}

// --help (or -h) or --version, up to a "--"; Window when neither is there.
TStartArguments HelpOrVersion(const std::vector<std::string>& Arguments) {
    TStartArguments Result;
    for (std::size_t I = 1; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        if (A == "--")
            break;
        if (A == "--help" || A == "-h") {
            Result.Action = TStartArguments::TAction::Help;
            return Result;
        }
        if (A == "--version") {
            Result.Action = TStartArguments::TAction::Version;
            return Result;
        }
    }
    return Result;
}

} // namespace

TStartArguments EarlyStartArguments(const std::vector<std::string>& Arguments) {
    const TStartArguments Asked = HelpOrVersion(Arguments);
    if (Asked.Action != TStartArguments::TAction::Window)
        return Asked;
    return StartArguments(WithoutQtOptions(Arguments));
}

TStartArguments StartArguments(const std::vector<std::string>& Arguments) {
    TStartArguments Result = HelpOrVersion(Arguments);
    if (Result.Action != TStartArguments::TAction::Window)
        return Result;
    auto Refused = [](std::string Why) {
        TStartArguments Error;
        Error.Action = TStartArguments::TAction::Error;
        Error.Error = std::move(Why);
        return Error;
    };
    bool Options = true;
    for (std::size_t I = 1; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        if (Options && A == "--") {
            Options = false;
            continue;
        }
        if (Options && A.size() > 1 && A[0] == '-')
            return Refused("unknown option " + A);
        if (A.empty())
            return Refused("an empty file name");
        if (!Result.MapFile.empty())
            return Refused("one map file at a time");
        Result.MapFile = A;
    }
    return Result;
}

std::string StartHelpText() {
    return "Usage: astar-grid [FILE.map]\n"
           "Draw a grid map and watch the A* search find a path across it.\n"
           "\n"
           "  FILE.map   a map file to open at start, as Open does\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Qt's own options, such as -platform NAME, are taken as well.\n";
}

std::string StartVersionText() {
    return "astar-grid " ASTAR_VERSION "\n"
           "Copyright (c) the astar-grid developers. MIT licence.\n";
}
