// SPDX-License-Identifier: MIT
// gen KIND OUT.map: a generated map.
#include "Arguments.h"
#include "Command.h"
#include "Generators.h"
#include "MapInput.h"
#include "Output.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Registers gen with the command-line parser, and when the command runs checks its options, builds
// the map and saves it. The parser writes into one shared TGenOptions, which the returned callback
// keeps and hands to RunGenCommand. Options stay text until then, so that bad values are reported
// in this command's own words, before a map is generated or a file written. The list of kinds in
// the help and in the error for an unknown kind both come from MapKinds.
struct TGenOptions {
    std::string Kind, Out;
    std::optional<std::string> Seed, Density, Start, Finish;
};

std::string KindNames() {
    std::string Names;
    for (const TMapKindInfo& Info : MapKinds)
        Names += (Names.empty() ? "" : ", ") + std::string(Info.Name);
    return Names;
}

std::string KindsHelp() {
    std::string Text = "Kinds:\n";
    for (const TMapKindInfo& Info : MapKinds)
        Text += Format("  %-14s%s\n", Info.Name, Info.Summary);
    return Text + "\nThe start and the finish go on free cells, by default far apart along the "
                  "grid; a cell given with --start or --finish is made free ground. The same "
                  "kind, seed and density give the same map on every machine.\n"
                  "Exit status: 0 the map was written, 2 bad usage or a file that cannot be "
                  "written.";
}

int RunGenCommand(const TGenOptions& O, TOutput& Out) {
    // The parser is not told that KIND and OUT.map are required, so one left out arrives here as
    // an empty string.
    if (O.Kind.empty())
        throw EUsageError{"gen wants KIND and OUT.map"};
    if (O.Out.empty())
        throw EUsageError{"gen wants OUT.map, the map file to write, after KIND"};
    const std::optional<TMapKind> Kind = FindMapKind(O.Kind);
    if (!Kind)
        throw EUsageError{"unknown map kind '" + O.Kind + "'; the kinds are " + KindNames()};
    TMapRecipe Recipe;
    Recipe.Kind = *Kind;
    if (O.Seed)
        Recipe.Seed = ParseSeed("--seed", *O.Seed);
    // The number is parsed before the kind is checked, so a malformed density is reported first
    // even for a kind that takes none. The kinds named in the message are written out by hand and
    // must follow DefaultDensity.
    if (O.Density) {
        Recipe.Density = ParseShare("--density", *O.Density);
        if (!MapKindInfo(*Kind).DefaultDensity)
            throw EUsageError{"--density applies to random, weights and maze, not " + O.Kind};
    }
    const std::optional<TGridPoint> WantStart = ParseCell("--start", O.Start);
    const std::optional<TGridPoint> WantFinish = ParseCell("--finish", O.Finish);
    if (WantStart && WantFinish && PointsEqual(*WantStart, *WantFinish))
        throw EUsageError{"--start and --finish name the same cell"};

    auto Owner = std::make_unique<TMap>();
    TGridPoint Start, Finish;
    // Only a refusal by the generator gets the kind's name in front; errors from SaveMap, outside
    // the try, pass through as they are.
    try {
        GenerateMap(Recipe, WantStart, WantFinish, *Owner, Start, Finish);
    } catch (const std::invalid_argument& E) {
        throw ECommandError{O.Kind + " map: " + E.what()};
    }
    SaveMap(O.Out, *Owner, Out);
    return ExitFound;
}

} // namespace

TCommand AddGenCommand(CLI::App& Root) {
    auto O = std::make_shared<TGenOptions>();
    CLI::App* Sub = Root.add_subcommand("gen", "Write a generated map file: KIND is one of " +
                                                   KindNames() + ".");
    Sub->add_option("KIND", O->Kind, "what kind of map")->type_name("");
    Sub->add_option("OUT.map", O->Out, "the map file to write")->type_name("");
    Sub->add_option("--seed", O->Seed, "the seed, a whole number (default 1)")->type_name("N");
    Sub->add_option("--density", O->Density,
                    "0..1: the share of walls (random), of weighted cells (weights) or of inner "
                    "walls knocked out (maze)")
        ->type_name("P");
    Sub->add_option("--start", O->Start, "put the start on this cell")->type_name("X,Y");
    Sub->add_option("--finish", O->Finish, "put the finish on this cell")->type_name("X,Y");
    Sub->footer(KindsHelp());
    // The parser keeps references to the fields of O and fills them after this function has
    // returned; the copy of the shared pointer in the callback keeps them alive.
    return {Sub, [O](TOutput& Out) { return RunGenCommand(*O, Out); }};
}
