// SPDX-License-Identifier: MIT
#include "GridGenerators.h"

#include "SeededRandom.h"

#include <vector>

namespace {

// Paints grids of a chosen size from a seed and finds two cells far apart on them. GenerateGrid
// makes the grid and one random generator, and passes both to the painter of the kind; the
// painters add to the terrain the new grid starts with, so the order of their loops and draws
// decides what a seed gives. FarApartCells works on a finished grid and runs Farthest twice, the
// second time from the cell the first one found. Field coordinates count from 1.
void Scatter(TGrid& G, TSeededRandom& R, double Density) {
    for (int Y = 1; Y <= G.Height(); ++Y)
        for (int X = 1; X <= G.Width(); ++X)
            if (R.Chance(Density))
                G.SetTerrain({X, Y}, trWall);
}

// Depth first from (1, 1) over the cells of odd coordinates, knocking out the wall
// between a cell and the next one it goes to.
void Maze(TGrid& G, TSeededRandom& R) {
    for (int Y = 1; Y <= G.Height(); ++Y)
        for (int X = 1; X <= G.Width(); ++X)
            if (X % 2 == 0 || Y % 2 == 0)
                G.SetTerrain({X, Y}, trWall);
    // Maze cells count from 0, and cell c stands at grid coordinate 2c + 1. Widths 9 and 10 both
    // give 5 cells, at 1, 3, 5, 7 and 9; column 10 then stays wall.
    const int CW = (G.Width() + 1) / 2, CH = (G.Height() + 1) / 2;
    std::vector<bool> Seen(static_cast<std::size_t>(CW) * static_cast<std::size_t>(CH));
    std::vector<TGridPoint> Stack{{0, 0}};
    Seen[0] = true;
    constexpr TGridPoint Moves[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The stack is the route back to the first cell. Each cell is entered once, through one opened
    // wall, so there is a single route between any two.
    while (!Stack.empty()) {
        const TGridPoint C = Stack.back();
        TGridPoint Options[4];
        int N = 0;
        for (const TGridPoint M : Moves) {
            const TGridPoint D{C.X + M.X, C.Y + M.Y};
            if (D.X >= 0 && D.Y >= 0 && D.X < CW && D.Y < CH &&
                !Seen[static_cast<std::size_t>(D.Y) * static_cast<std::size_t>(CW) +
                      static_cast<std::size_t>(D.X)])
                Options[N++] = D;
        }
        if (N == 0) {
            Stack.pop_back();
            continue;
        }
        const TGridPoint D = Options[R.Below(static_cast<std::uint32_t>(N))];
        Seen[static_cast<std::size_t>(D.Y) * static_cast<std::size_t>(CW) +
             static_cast<std::size_t>(D.X)] = true;
        // The midpoint of 2C + 1 and 2D + 1 is C + D + 1: between cells 1 and 2, at grid 3 and 5,
        // it is 4. Along the other axis C and D are equal, which gives the cell's own coordinate.
        G.SetTerrain({C.X + D.X + 1, C.Y + D.Y + 1}, trFree); // the wall between, from 1
        Stack.push_back(D);
    }
}

void Rooms(TGrid& G, TSeededRandom& R) {
    constexpr int Room = 9; // 8 cells and a wall
    for (int Y = 1; Y <= G.Height(); ++Y)
        for (int X = 1; X <= G.Width(); ++X)
            if (X % Room == 0 || Y % Room == 0)
                G.SetTerrain({X, Y}, trWall);
    // A door of two cells in three walls out of four.
    for (int Y = 0; Y <= G.Height() / Room; ++Y)
        for (int X = 0; X <= G.Width() / Room; ++X) {
            // The wall lines just before the room, at 0, 9, 18 and so on; its cells are Left + 1
            // to Left + 8, and its far wall is Left + 9.
            const int Left = X * Room, Top = Y * Room;
            // The chance is drawn even where no wall follows, but the door's place only when there
            // is a door.
            if (R.Below(4) != 0 && Left + Room <= G.Width()) {
                // The draw is 0..6, so the two cells lie within Top + 1 to Top + 8, short of the
                // crossing at Top + 9. In a last row of rooms cut off by the edge, door cells
                // beyond the height are skipped.
                const int DoorY = Top + 1 + static_cast<int>(R.Below(Room - 2));
                for (int K = 0; K < 2 && DoorY + K <= G.Height(); ++K)
                    if ((DoorY + K) % Room != 0)
                        G.SetTerrain({Left + Room, DoorY + K}, trFree);
            }
            if (R.Below(4) != 0 && Top + Room <= G.Height()) {
                const int DoorX = Left + 1 + static_cast<int>(R.Below(Room - 2));
                for (int K = 0; K < 2 && DoorX + K <= G.Width(); ++K)
                    G.SetTerrain({DoorX + K, Top + Room}, trFree);
            }
        }
}

// Streets one to three cells wide at random intervals both ways; what lies between
// them is a building (walls), a tenth of them left open as squares.
void Streets(TGrid& G, TSeededRandom& R) {
    // Flags the street lines of one axis; index 0 is unused. Streets are 1 to 3 wide with 4 to 17
    // lines between them: a street at 3 of width 2 covers 3 and 4, and a draw of 5 puts the next
    // at 14.
    const auto Lines = [&](int Length) {
        std::vector<bool> Street(static_cast<std::size_t>(Length) + 1);
        for (int P = 1 + static_cast<int>(R.Below(6)); P <= Length;) {
            const int Width = 1 + static_cast<int>(R.Below(3));
            for (int K = 0; K < Width && P + K <= Length; ++K)
                Street[static_cast<std::size_t>(P + K)] = true;
            P += Width + 4 + static_cast<int>(R.Below(14));
        }
        return Street;
    };
    const std::vector<bool> Column = Lines(G.Width()), Row = Lines(G.Height());
    std::vector<int> BlockX(static_cast<std::size_t>(G.Width()) + 1), BlockY(BlockX.size());
    int Block = 0;
    for (int X = 1; X <= G.Width(); ++X)
        BlockX[static_cast<std::size_t>(X)] = Column[static_cast<std::size_t>(X)] ? -1 : Block,
        Block += Column[static_cast<std::size_t>(X)];
    std::vector<int> RowBlock(static_cast<std::size_t>(G.Height()) + 1);
    Block = 0;
    for (int Y = 1; Y <= G.Height(); ++Y)
        RowBlock[static_cast<std::size_t>(Y)] = Row[static_cast<std::size_t>(Y)] ? -1 : Block,
        Block += Row[static_cast<std::size_t>(Y)];
    // Whether block (i, j) is open, drawn from the seed and the block alone.
    const std::uint64_t Salt = R.Next();
    const auto Open = [&](int I, int J) {
        TSeededRandom B(Salt ^ (static_cast<std::uint64_t>(I) << 32) ^
                        static_cast<std::uint64_t>(J));
        return B.Chance(0.1);
    };
    for (int Y = 1; Y <= G.Height(); ++Y)
        for (int X = 1; X <= G.Width(); ++X) {
            const int I = BlockX[static_cast<std::size_t>(X)],
                      J = RowBlock[static_cast<std::size_t>(Y)];
            // A cell on a street either way stays as it is. The tests for -1 come first, so Open
            // sees real block numbers only.
            if (I >= 0 && J >= 0 && !Open(I, J))
                G.SetTerrain({X, Y}, trWall);
        }
}

} // namespace

// The density is read for the Random kind alone.
TGrid GenerateGrid(const TGridRecipe& Recipe) {
    TGrid G(Recipe.Width, Recipe.Height);
    TSeededRandom R(Recipe.Seed);
    switch (Recipe.Kind) {
    case TGridKind::Open:
        break;
    case TGridKind::Random:
        Scatter(G, R, Recipe.Density);
        break;
    case TGridKind::Weights:
        // Every cell draws one of six consecutive terrain codes from trWeight1 up.
        for (int Y = 1; Y <= G.Height(); ++Y)
            for (int X = 1; X <= G.Width(); ++X)
                G.SetTerrain({X, Y}, static_cast<std::uint8_t>(trWeight1 + R.Below(6)));
        break;
    case TGridKind::Maze:
        Maze(G, R);
        break;
    case TGridKind::Rooms:
        Rooms(G, R);
        break;
    case TGridKind::Streets:
        Streets(G, R);
        break;
    case TGridKind::Checkerboard:
        for (int Y = 1; Y <= G.Height(); ++Y)
            for (int X = 1; X <= G.Width(); ++X)
                if ((X + Y) % 2 != 0)
                    G.SetTerrain({X, Y}, trWeight1);
        break;
    }
    return G;
}

namespace {

// The cell farthest by steps from From, and how far.
TGridPoint Farthest(const TGrid& G, TGridPoint From) {
    // -1 marks a cell not yet reached. Neighbours are found by index without a bounds check, so
    // the field must have walls around it in the data.
    std::vector<std::int32_t> Steps(G.CellCount(), -1);
    std::vector<std::size_t> Queue{G.Index(From)};
    Steps[Queue[0]] = 0;
    const auto Stride = static_cast<std::ptrdiff_t>(G.Stride());
    const std::uint8_t* T = G.Data();
    // Breadth-first search takes cells in order of distance, so the last one taken is as far as
    // any; no comparison is needed. If nothing can be reached, it is From itself.
    std::size_t Last = Queue[0];
    for (std::size_t Head = 0; Head < Queue.size(); ++Head) {
        const std::size_t C = Queue[Head];
        Last = C;
        for (int i = 1; i <= 8; ++i) {
            const int DX = Directions[static_cast<std::size_t>(i)].DX;
            const int DY = Directions[static_cast<std::size_t>(i)].DY;
            // Signed arithmetic, as the offsets can be negative: with a stride of 12, the step
            // (-1, -1) from 30 leads to 17.
            const auto N =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(C) + DY * Stride + DX);
            if (T[N] == trWall || Steps[N] >= 0)
                continue;
            // A diagonal step needs both cells beside it to be passable, so routes do not cut the
            // corners of walls.
            if (DX != 0 && DY != 0 &&
                (T[static_cast<std::ptrdiff_t>(C) + DX] == trWall ||
                 T[static_cast<std::ptrdiff_t>(C) + DY * Stride] == trWall))
                continue;
            Steps[N] = Steps[C] + 1;
            Queue.push_back(N);
        }
    }
    return G.PointAt(Last);
}

} // namespace

// Searches the area of the first passable cell in row order, whatever its size; weighted cells
// count too. If that cell has no way out, both ends are the same cell. None is returned only when
// the whole grid is walls.
std::optional<TGridEnds> FarApartCells(const TGrid& G) {
    for (int Y = 1; Y <= G.Height(); ++Y)
        for (int X = 1; X <= G.Width(); ++X)
            if (G.Passable({X, Y})) {
                const TGridPoint A = Farthest(G, {X, Y});
                return TGridEnds{A, Farthest(G, A)};
            }
    return std::nullopt;
}
