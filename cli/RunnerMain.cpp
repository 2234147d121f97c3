// SPDX-License-Identifier: MIT
// astar-grid-cli: runs the program's search on map files, for experiments without
// the window. find prints the same log lines the window appends for a Find.
#include "RunnerMain.h"

#include "Arguments.h"
#include "Command.h"
#include "CommandRun.h"
#include "FindRun.h"
#include "HelpFormat.h"
#include "Output.h"
#include "RenderOptions.h"
#include "Synopsis.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Synopsis() {
    return "Runs the A* search of astar-grid on map files, without the window.\n\n" +
           AllCommandForms() +
           "  astar-grid-cli COMMAND --help\n"
           "  astar-grid-cli --help | --version";
}

const char* const Footer =
    "Coordinates are 1..56 on a map file and 1..width, 1..height on a benchmark map, X the "
    "column from the left, Y the row from the top.\n"
    "A map file named - is read from standard input, and a file to write named - goes to "
    "standard output (a picture named - is PNG, or GIF with --animate).\n"
    "Messages go to stderr only. Exit status: 0 success (find: a path was found), 1 find: no "
    "path exists, batch: some map could not be read, 2 bad usage, a file that cannot be read "
    "or written, or output that cannot be written.";

// The message, the command's usage (its forms) and where to read more: the
// whole help would bury the message.
void Usage(const std::string& Text, const CLI::App& Command, bool Root) {
    const std::string Name = Root ? "astar-grid-cli" : "astar-grid-cli " + Command.get_name();
    const std::string Help = Root ? Command.help() : Command.help("astar-grid-cli");
    const std::size_t At = Help.find("Usage: ");
    const std::size_t End = At == std::string::npos ? At : Help.find("\n\n", At);
    const std::string Line = At == std::string::npos    ? std::string()
                             : End == std::string::npos ? Help.substr(At)
                                                        : Help.substr(At, End - At + 1);
    std::fprintf(stderr, "astar-grid-cli: %s\n%sRun '%s --help' for more.\n", Text.c_str(),
                 Line.c_str(), Name.c_str());
}

// What the parser left over, in the program's own words: options it does not
// know (and the "--" that ends the options, which is no fault), then names
// beyond those the command takes.
void RefuseLeftovers(const std::vector<std::string>& Unknown,
                     const std::vector<std::string>& Surplus) {
    for (const std::string& A : Unknown)
        if (A != "--")
            throw EUsageError{A.size() > 1 && A[0] == '-' ? "unknown option " + A
                                                          : "unexpected argument '" + A + "'"};
    if (!Surplus.empty())
        throw EUsageError{"unexpected argument '" + Surplus.front() + "'"};
}

// The command line as the parser reads it: only the command named is built
// when one is, as making every command's options is a good part of a short
// call's start-up. The top level (no command, an unknown one, --help,
// --version) gets them all for its help.
struct TParser {
    CLI::App App{Synopsis(), "astar-grid-cli"};
    bool Version = false;
    std::vector<TCommand> Commands;
    std::vector<std::vector<std::string>> Surplus;

    TParser(int Argc, char** Argv, const TRenderRun& Render) {
        App.formatter(std::make_shared<THelpFormatter>()); // the subcommands take it over
        App.footer(Footer);
        App.add_flag("--version", Version, "print the version and exit");
        using TAdd = std::function<TCommand(CLI::App&)>;
        const std::pair<const char*, TAdd> Table[] = {
            {"find", AddFindCommand},
            {"render", [&Render](CLI::App& Root) { return AddRenderCommand(Root, Render); }},
            {"gen", AddGenCommand},
            {"import", AddImportCommand},
            {"batch", AddBatchCommand}};
        for (const auto& [Name, Add] : Table)
            if (Argc >= 2 && std::strcmp(Argv[1], Name) == 0)
                Commands.push_back(Add(App));
        if (Commands.empty())
            for (const auto& Entry : Table)
                Commands.push_back(Entry.second(App));
        // Leftovers are reported below in the program's own words. Names beyond
        // those a subcommand takes are gathered by a hidden last one (where its own
        // last takes any number, it has room for all): without it,
        // what follows a "--" would go back to the top level and be read as options.
        App.allow_extras();
        Surplus.resize(Commands.size());
        for (std::size_t I = 0; I < Commands.size(); ++I) {
            Commands[I].App->allow_extras();
            const bool TakesAny =
                !Commands[I]
                     .App
                     ->get_options([](const CLI::Option* O) {
                         return O->get_positional() && O->get_items_expected_max() >=
                                                           CLI::detail::expected_max_vector_size;
                     })
                     .empty();
            if (!TakesAny)
                Commands[I].App->add_option("SURPLUS", Surplus[I])->group("");
        }
    }
};

int Run(int Argc, char** Argv, const TRenderRun& Render, TOutput& Out) {
    // find's plain forms skip the parser; the usage an error names comes from
    // the parser's command line all the same, built only then.
    if (const std::optional<TFindOptions> Plain = PlainFindOptions(Argc, Argv))
        return RunCommand([&](TOutput& Into) { return RunFindCommand(*Plain, Into); },
                          [&](const std::string& Text) {
                              const TParser Parser(Argc, Argv, Render);
                              Usage(Text, *Parser.Commands.front().App, false);
                          },
                          Out);

    TParser Parser(Argc, Argv, Render);
    CLI::App& App = Parser.App;
    const std::vector<TCommand>& Commands = Parser.Commands;
    if (Argc < 2) {
        Usage("no command given", App, true);
        return ExitError;
    }
    if (Argv[1][0] != '-') {
        bool Known = false;
        for (const TCommand& C : Commands)
            Known = Known || C.App->get_name() == Argv[1];
        if (!Known) {
            Usage(std::string("unknown command ") + Argv[1], App, true);
            return ExitError;
        }
    }
    try {
        App.parse(Argc, Argv);
    } catch (const CLI::CallForHelp&) {
        Out.Write(App.help());
        return ExitFound;
    } catch (const CLI::ParseError& E) {
        const std::vector<CLI::App*> Parsed = App.get_subcommands();
        Usage(E.what(), Parsed.empty() ? App : *Parsed.front(), Parsed.empty());
        return ExitError;
    }
    if (Parser.Version) {
        Out.Line("astar-grid-cli " ASTAR_VERSION);
        Out.Line("Copyright (c) 2026 the astar-grid developers");
        Out.Line("Released under the MIT License: free to use, change and pass on with "
                 "this notice.\nThere is NO WARRANTY.");
        return ExitFound;
    }
    for (std::size_t I = 0; I < Commands.size(); ++I) {
        const TCommand& C = Commands[I];
        if (!C.App->parsed())
            continue;
        try {
            RefuseLeftovers(C.App->remaining(), Parser.Surplus[I]);
        } catch (const EUsageError& E) {
            Usage(E.Text, *C.App, false);
            return ExitError;
        }
        return RunCommand(
            C.Run, [&C](const std::string& Text) { Usage(Text, *C.App, false); }, Out);
    }
    try {
        RefuseLeftovers(App.remaining(false), {});
    } catch (const EUsageError& E) {
        Usage(E.Text, App, true);
        return ExitError;
    }
    Usage("no command given", App, true);
    return ExitError;
}

} // namespace

int RunnerMain(int Argc, char** Argv, const TRenderRun& Render) {
    return RunWithOutput([&](TOutput& Out) { return Run(Argc, Argv, Render, Out); });
}
