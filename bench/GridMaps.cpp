// SPDX-License-Identifier: MIT
#include "GridMaps.h"

#include <stdexcept>

namespace {

struct TRecipeName {
    const char* Name;
    TGridRecipe Recipe;
};

// Each name follows the algorithm's name and a slash in the case names, and labels a row of the
// summary.
const TRecipeName OctileRecipes[] = {
    {"Random512", {TGridKind::Random, 512, 512, 512, 0.25}},
    {"Maze512", {TGridKind::Maze, 512, 512, 513, 0}},
    {"Rooms512", {TGridKind::Rooms, 512, 512, 514, 0}},
    {"Streets512", {TGridKind::Streets, 512, 512, 515, 0}},
    {"Random1024", {TGridKind::Random, 1024, 1024, 1024, 0.25}},
    {"Maze1024", {TGridKind::Maze, 1024, 1024, 1025, 0}},
    {"Rooms1024", {TGridKind::Rooms, 1024, 1024, 1026, 0}},
    {"Streets1024", {TGridKind::Streets, 1024, 1024, 1027, 0}},
};

// The summary looks these up as kind plus side, such as Open1024. A renamed entry would still be
// timed but would drop out of the comparison.
const TRecipeName ListRecipes[] = {
    {"Open128", {TGridKind::Open, 128, 128, 1, 0}},
    {"Open1024", {TGridKind::Open, 1024, 1024, 1, 0}},
    {"Open2048", {TGridKind::Open, 2048, 2048, 1, 0}},
    {"Checkerboard128", {TGridKind::Checkerboard, 128, 128, 1, 0}},
    {"Checkerboard1024", {TGridKind::Checkerboard, 1024, 1024, 1, 0}},
    {"Checkerboard2048", {TGridKind::Checkerboard, 2048, 2048, 1, 0}},
};

// Where a search runs: between the cells FarApartCells picks, from the first cell to the last, or
// from the middle cell to itself.
enum class TEnds { FarApart, Corners, Centre };

TBenchGrid Make(const TRecipeName& R, TEnds Ends) {
    auto Grid = std::make_shared<const TGrid>(GenerateGrid(R.Recipe));
    // Cells count from 1, so these are opposite corners; they stand unless one of the cases below
    // replaces them.
    TBenchGrid B{R.Name, Grid, {1, 1}, {Grid->Width(), Grid->Height()}};
    // A 128 x 128 grid gives (64, 64) for both ends.
    if (Ends == TEnds::Centre)
        B.Start = B.Finish = {Grid->Width() / 2, Grid->Height() / 2};
    if (Ends == TEnds::FarApart) {
        // This Ends is the pair of cells found and hides the parameter of the same name; it is
        // empty when the grid has no passable cell.
        const auto Ends = FarApartCells(*Grid);
        if (!Ends)
            throw std::logic_error(std::string(R.Name) + " has no passable cell");
        B.Start = Ends->Start;
        B.Finish = Ends->Finish;
    }
    return B;
}

} // namespace

// Generates every grid anew on each call, so the caller should call once and keep the result.
std::vector<TBenchGrid> OctileBenchGrids() {
    std::vector<TBenchGrid> Out;
    for (const TRecipeName& R : OctileRecipes)
        Out.push_back(Make(R, TEnds::FarApart));
    return Out;
}

// Open grids are searched from the centre to itself, checkerboards from corner to corner, such as
// (1, 1) to (128, 128).
std::vector<TBenchGrid> ListBenchGrids() {
    std::vector<TBenchGrid> Out;
    for (const TRecipeName& R : ListRecipes)
        Out.push_back(Make(R, R.Recipe.Kind == TGridKind::Open ? TEnds::Centre : TEnds::Corners));
    return Out;
}
