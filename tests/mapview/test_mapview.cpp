// SPDX-License-Identifier: MIT
// The map picture without a window: the canvas's drawing conventions, what a
// cell and the whole map look like, the cell <-> pixel mapping and the PNG.

#include "Canvas.h"
#include "MapView.h"
#include "Png.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <png.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr TPixel White = PixelOf(clWhite);

constexpr TPixel Rgb(int R, int G, int B) {
    return 0xFF000000u | static_cast<TPixel>(R << 16 | G << 8 | B);
}

// Which pixels of Image differ from Background, as one flag per pixel.
std::vector<bool> Unlike(const TPixelBuffer& Image, TPixel Background) {
    std::vector<bool> Mask;
    for (int Y = 0; Y < Image.Height(); ++Y)
        for (int X = 0; X < Image.Width(); ++X)
            Mask.push_back(Image.At(X, Y) != Background);
    return Mask;
}

std::vector<bool> Covering(int Size, std::initializer_list<TPixelRect> Rects) {
    std::vector<bool> Mask(static_cast<std::size_t>(Size * Size), false);
    for (const TPixelRect& R : Rects)
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                Mask[static_cast<std::size_t>(Y * Size + X)] = true;
    return Mask;
}

TPixelRect Bounds(const std::vector<bool>& Mask, int Size) {
    TPixelRect B;
    for (int I = 0; I < Size * Size; ++I)
        if (Mask[static_cast<std::size_t>(I)])
            B = B.United({I % Size, I / Size, I % Size + 1, I / Size + 1});
    return B;
}

TPixelRect Pixel(int X, int Y) {
    return {X, Y, X + 1, Y + 1};
}

TEST(PixelBuffer, PixelOfColourWord) {
    struct {
        TColor Word;
        TPixel Pixel;
    } const Cases[] = {
        {0x000000FF, Rgb(255, 0, 0)}, // red is the low byte
        {0x00FF0000, Rgb(0, 0, 255)}, // blue the third
        {0x0000DDDD, Rgb(221, 221, 0)},
        {0x00008000, Rgb(0, 128, 0)},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PixelOf(C.Word), C.Pixel) << std::hex << C.Word;
}

// Which pixels one drawing operation changes on a 20 x 20 white buffer.
TEST(Canvas, Covers) {
    enum TOp { Fill, Line, Ellipse };
    struct {
        const char* Name;
        TOp Op;
        int L, T, R, B;
        std::vector<bool> Covered;
    } const Cases[] = {
        {"fill leaves out right and bottom", Fill, 2, 3, 5, 7, Covering(20, {{2, 3, 5, 7}})},
        {"fill of an empty rectangle", Fill, 5, 5, 5, 9, Covering(20, {})},
        {"fill clipped to the buffer", Fill, -9, -9, 3, 2, Covering(20, {{0, 0, 3, 2}})},
        {"fill wholly outside", Fill, -9, -9, 0, 0, Covering(20, {})},
        {"line to the right stops short of its end", Line, 1, 4, 6, 4,
         Covering(20, {{1, 4, 6, 5}})},
        {"line to the left stops short of its end", Line, 6, 4, 1, 4, Covering(20, {{2, 4, 7, 5}})},
        {"line down stops short of its end", Line, 3, 0, 3, 19, Covering(20, {{3, 0, 4, 19}})},
        {"line beyond the buffer", Line, 0, 10, 30, 10, Covering(20, {{0, 10, 20, 11}})},
        {"diagonal line stops short of its end", Line, 1, 1, 4, 4,
         Covering(20, {Pixel(1, 1), Pixel(2, 2), Pixel(3, 3)})},
        {"ellipse stays inside its box, corners left out", Ellipse, 3, 3, 8, 8,
         Covering(20, {{4, 3, 7, 4}, {3, 4, 8, 7}, {4, 7, 7, 8}})},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPixelBuffer Image(20, 20);
        TCanvas Canvas(Image);
        Canvas.BrushColor = clBlack;
        Canvas.PenColor = clBlack;
        Canvas.PenWidth = C.Op == Ellipse ? 2 : 1;
        if (C.Op == Fill) {
            Canvas.FillRect(C.L, C.T, C.R, C.B);
        } else if (C.Op == Line) {
            Canvas.MoveTo(C.L, C.T);
            Canvas.LineTo(C.R, C.B);
            EXPECT_EQ(Canvas.PenPos().X, C.R);
            EXPECT_EQ(Canvas.PenPos().Y, C.B);
        } else {
            Canvas.Ellipse(C.L, C.T, C.R, C.B);
        }
        EXPECT_EQ(Unlike(Image, White), C.Covered);
        // The canvas reports what it changed, so the picture repaints only that.
        EXPECT_EQ(Canvas.TakeChangedRect(), Bounds(C.Covered, 20));
        EXPECT_TRUE(Canvas.ChangedRect().Empty());
    }
}

// A dot is the 2-pixel pen's outline filled with the brush; with both in one
// colour it is a solid disc in the 5 x 5 box 10X-7 .. 10X-3.
TEST(MapView, DotIsRoundAndInsideItsBox) {
    TTestGrid G;
    G.At(4, 6).Mark = mkFinish;
    const TPixelBuffer Picture = RenderMapPicture(G.Map);
    const int L = 10 * 4 - 7, T = 10 * 6 - 7;
    const std::vector<bool> Expected = Covering(
        PictureSize,
        {{L + 1, T, L + 4, T + 1}, {L, T + 1, L + 5, T + 4}, {L + 1, T + 4, L + 4, T + 5}});
    std::vector<bool> Red;
    for (int Y = 0; Y < PictureSize; ++Y)
        for (int X = 0; X < PictureSize; ++X)
            Red.push_back(Picture.At(X, Y) == Rgb(255, 0, 0));
    EXPECT_EQ(Red, Expected);
}

// Fill and dot colours of a cell, by the RGB values of the colour tables.
TEST(MapView, CellColours) {
    struct {
        const char* Name;
        std::uint8_t Terrain, Mark;
        TPixel Fill, Dot; // the fill colour again where no dot is drawn
    } const Cases[] = {
        {"wall", trWall, mkNone, Rgb(85, 85, 85), Rgb(85, 85, 85)},
        {"weight 1", trWeight1, mkNone, Rgb(153, 153, 153), Rgb(153, 153, 153)},
        {"weight 2", trWeight2, mkNone, Rgb(170, 170, 170), Rgb(170, 170, 170)},
        {"weight 3", trWeight3, mkNone, Rgb(187, 187, 187), Rgb(187, 187, 187)},
        {"weight 4", trWeight4, mkNone, Rgb(204, 204, 204), Rgb(204, 204, 204)},
        {"weight 5", trWeight5, mkNone, Rgb(221, 221, 221), Rgb(221, 221, 221)},
        {"free", trFree, mkNone, White, White},
        {"path dot", trFree, mkPath, White, Rgb(0, 0, 255)},
        {"open dot", trWeight3, mkOpen, Rgb(187, 187, 187), Rgb(221, 221, 0)},
        {"closed dot", trFree, mkClosed, White, Rgb(0, 187, 0)},
        {"start dot", trFree, mkStart, White, Rgb(0, 128, 0)},
        {"finish dot", trWeight1, mkFinish, Rgb(153, 153, 153), Rgb(255, 0, 0)},
        {"mark 0 gets a white dot", trWall, 0, Rgb(85, 85, 85), White},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTestGrid G;
        TPixelBuffer Picture = RenderMapPicture(G.Map);
        TCanvas Canvas(Picture);
        G.At(17, 33).Terrain = C.Terrain;
        G.At(17, 33).Mark = C.Mark;
        DrawMapCell(Canvas, G.Map, 17, 33);
        // The cell's rectangle (161, 321) .. (169, 329): corner of the fill, centre of the dot.
        EXPECT_EQ(Picture.At(161, 321), C.Fill);
        EXPECT_EQ(Picture.At(169, 329), C.Fill);
        EXPECT_EQ(Picture.At(165, 325), C.Dot);
        // A cell never draws on its grid lines.
        EXPECT_EQ(Canvas.ChangedRect(), (TPixelRect{161, 321, 170, 330}));
        EXPECT_EQ(Picture.At(160, 325), Rgb(0, 0, 0));
        EXPECT_EQ(Picture.At(170, 325), Rgb(0, 0, 0));
    }
}

TEST(MapView, StartupPicture) {
    TTestGrid G;
    const TPixelBuffer Picture = RenderMapPicture(G.Map);
    ASSERT_EQ(Picture.Width(), 561);
    ASSERT_EQ(Picture.Height(), 561);
    for (int Y = 0; Y < 561; ++Y)
        for (int X = 0; X < 561; ++X) {
            const bool OnLine = X % 10 == 0 || Y % 10 == 0;
            // Each line stops short of 560, so the far corner is never drawn.
            const bool Corner = X == 560 && Y == 560;
            ASSERT_EQ(Picture.At(X, Y), OnLine && !Corner ? Rgb(0, 0, 0) : White)
                << "pixel " << X << ", " << Y;
        }
}

// Both directions of the mapping agree: every pixel of a cell's rectangle, and
// its centre, lead back to that cell, and the rectangles tile the picture.
TEST(MapView, CellGeometryRoundTrip) {
    std::vector<int> Owners(PictureSize * PictureSize, 0);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const TPixelRect R = CellRect(X, Y);
            ASSERT_EQ(R.Width(), CellSize - 1);
            ASSERT_EQ(R.Height(), CellSize - 1);
            const TGridPoint C = CellCentre(X, Y);
            ASSERT_TRUE(C.X >= R.Left && C.X < R.Right && C.Y >= R.Top && C.Y < R.Bottom);
            for (int PY = R.Top; PY < R.Bottom; ++PY)
                for (int PX = R.Left; PX < R.Right; ++PX) {
                    ASSERT_TRUE(PointsEqual(CellAtPixel(PX, PY), {X, Y})) << PX << ", " << PY;
                    ++Owners[static_cast<std::size_t>(PY * PictureSize + PX)];
                }
        }
    // What no fill covers is the grid: every tenth row and column.
    for (int PY = 0; PY < PictureSize; ++PY)
        for (int PX = 0; PX < PictureSize; ++PX)
            ASSERT_EQ(Owners[static_cast<std::size_t>(PY * PictureSize + PX)],
                      PX % CellSize == 0 || PY % CellSize == 0 ? 0 : 1);
    const TPixelRect Outside = CellRect(0, 0);
    EXPECT_TRUE(Outside.Right <= 0 && Outside.Bottom <= 0);
}

// A cell's area, where its tooltip holds, is exactly the pixels the pointer
// mapping gives to it: the picture but its last grid line, without overlap.
TEST(MapView, CellAreaIsWhatThePointerMapsToTheCell) {
    for (int PY = 0; PY < PictureSize; ++PY)
        for (int PX = 0; PX < PictureSize; ++PX) {
            const TGridPoint C = CellAtPixel(PX, PY);
            if (PointsEqual(C, NoPoint)) {
                ASSERT_TRUE(PX == PictureSize - 1 || PY == PictureSize - 1) << PX << ", " << PY;
                continue;
            }
            const TPixelRect A = CellArea(C.X, C.Y);
            ASSERT_EQ(A.Width(), CellSize);
            ASSERT_EQ(A.Height(), CellSize);
            ASSERT_TRUE(PX >= A.Left && PX < A.Right && PY >= A.Top && PY < A.Bottom)
                << PX << ", " << PY;
        }
}

// The edges of the pointer mapping, where truncation toward zero matters.
TEST(MapView, CellAtPixelEdges) {
    struct {
        int X, Y;
        TGridPoint Cell;
    } const Cases[] = {
        {0, 0, {1, 1}},   {559, 559, {56, 56}}, {560, 5, NoPoint},  {5, 560, NoPoint},
        {-9, 25, {1, 3}}, {45, -9, {5, 1}},     {-10, 25, NoPoint}, {25, -10, NoPoint},
        {10, 10, {2, 2}}, {9, 19, {1, 2}},
    };
    for (const auto& C : Cases)
        EXPECT_TRUE(PointsEqual(CellAtPixel(C.X, C.Y), C.Cell)) << C.X << ", " << C.Y;
}

TEST(MapView, WallWithStartDot) {
    TTestGrid G;
    G.SetTerrain(1, 1, trWall);
    G.PlaceStart(1, 1);
    const TPixelBuffer Picture = RenderMapPicture(G.Map);
    EXPECT_EQ(Picture.At(1, 1), Rgb(85, 85, 85));
    EXPECT_EQ(Picture.At(9, 9), Rgb(85, 85, 85));
    EXPECT_EQ(Picture.At(5, 5), Rgb(0, 128, 0));
    EXPECT_EQ(Picture.At(3, 4), Rgb(0, 128, 0));
    EXPECT_EQ(Picture.At(3, 3), Rgb(85, 85, 85)); // a corner of the dot's box
    EXPECT_EQ(Picture.At(11, 5), White);
}

// A full redraw repaints every cell from the map, whatever the picture held.
TEST(MapView, RedrawRemovesOldDots) {
    TTestGrid G;
    G.At(30, 30).Mark = mkOpen;
    TPixelBuffer Picture = RenderMapPicture(G.Map);
    G.At(30, 30).Mark = mkNone;
    TCanvas Canvas(Picture);
    DrawWholeMap(Canvas, G.Map);
    EXPECT_EQ(Picture, RenderMapPicture(TTestGrid().Map));
    EXPECT_EQ(Canvas.ChangedRect(), (TPixelRect{0, 0, 561, 561}));
}

// A buffer of pseudo-random pixels, so that a pixel a drawing should leave alone
// and one it paints cannot look alike by chance.
TPixelBuffer Noise(int Width, int Height, std::uint32_t Seed) {
    TPixelBuffer B(Width, Height);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            Seed = Seed * 1664525u + 1013904223u;
            B.Row(Y)[X] = 0xFF000000u | (Seed >> 8);
        }
    return B;
}

// The tiles against the drawing they were made from, for every pair of codes
// in the tables, anywhere on the picture and at its edges.
TEST(Tiles, CellMatchesTheCanvasDrawingForEveryPair) {
    const TGridPoint Cells[] = {{1, 1}, {56, 56}, {1, 56}, {23, 41}, {0, 0}, {57, 3}};
    for (int Terrain = 0; Terrain < 7; ++Terrain)
        for (int Mark = 0; Mark < 7; ++Mark)
            for (const TGridPoint P : Cells) {
                SCOPED_TRACE(testing::Message() << "terrain " << Terrain << ", mark " << Mark
                                                << ", cell " << P.X << ", " << P.Y);
                TTestGrid G;
                G.At(P.X, P.Y).Terrain = static_cast<std::uint8_t>(Terrain);
                G.At(P.X, P.Y).Mark = static_cast<std::uint8_t>(Mark);
                TPixelBuffer Tiled = Noise(PictureSize, PictureSize, 7);
                TPixelBuffer Drawn = Tiled;
                TCanvas TileCanvas(Tiled);
                TCanvas DrawCanvas(Drawn);
                DrawMapCell(TileCanvas, G.Map, P.X, P.Y);
                DrawCellOnCanvas(DrawCanvas, G.At(P.X, P.Y).Terrain, G.At(P.X, P.Y).Mark, P.X, P.Y);
                ASSERT_TRUE(Tiled == Drawn);
                ASSERT_EQ(TileCanvas.ChangedRect(), DrawCanvas.ChangedRect());
            }
}

// Whole maps over a picture that held something else: every pair, and codes
// beyond the tables, which keep the general drawing; buffers smaller and larger
// than the picture.
TEST(Tiles, WholeMapMatchesTheCanvasDrawing) {
    struct {
        const char* Name;
        int Size;
        int OddCells; // cells given codes beyond the tables
    } const Cases[] = {
        {"the picture", PictureSize, 0},
        {"codes beyond the tables", PictureSize, 40},
        {"a buffer too small for the tiles", 300, 5},
        {"a larger buffer", 600, 5},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTestGrid G;
        std::uint32_t Seed = 99;
        auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u, Seed >> 16; };
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const int Pair = ((X - 1) * MapSize + (Y - 1)) % 49;
                G.At(X, Y).Terrain = static_cast<std::uint8_t>(Pair / 7);
                G.At(X, Y).Mark = static_cast<std::uint8_t>(Pair % 7);
            }
        for (int I = 0; I < C.OddCells; ++I) {
            TCell& Cell = G.At(1 + static_cast<int>(Next() % MapSize),
                               1 + static_cast<int>(Next() % MapSize));
            if (I % 2 == 0)
                Cell.Terrain = static_cast<std::uint8_t>(7 + Next() % 249);
            if (I % 3 != 1)
                Cell.Mark = static_cast<std::uint8_t>(7 + Next() % 249);
        }
        TPixelBuffer Tiled = Noise(C.Size, C.Size, 3);
        TPixelBuffer Drawn = Tiled;
        TCanvas TileCanvas(Tiled);
        TCanvas DrawCanvas(Drawn);
        DrawWholeMap(TileCanvas, G.Map);
        DrawMapOnCanvas(DrawCanvas, G.Map);
        EXPECT_TRUE(Tiled == Drawn);
        EXPECT_EQ(TileCanvas.ChangedRect(), DrawCanvas.ChangedRect());
        EXPECT_EQ(TileCanvas.PenPos().X, DrawCanvas.PenPos().X);
        EXPECT_EQ(TileCanvas.PenPos().Y, DrawCanvas.PenPos().Y);
    }
}

// A redraw that notes what it drew tells the part of the picture that changed:
// every pixel that differs from before lies in it, and a redraw of the same map
// changes nothing.
TEST(Tiles, RedrawTellsWhatChanged) {
    struct {
        const char* Name;
        std::vector<TGridPoint> Cells; // given an open mark, or codes beyond the tables
        bool Odd;
        TPixelRect Expected;
    } const Cases[] = {
        {"nothing", {}, false, {}},
        {"one cell", {{3, 4}}, false, CellRect(3, 4)},
        {"two far apart", {{1, 1}, {56, 56}}, false, {1, 1, 560, 560}},
        {"a cell without a tile", {{20, 30}}, true, CellRect(20, 30)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTestGrid G;
        TPixelBuffer Picture(PictureSize, PictureSize);
        TCanvas Canvas(Picture);
        TDrawnCells Drawn;
        EXPECT_EQ(DrawWholeMap(Canvas, G.Map, Drawn), (TPixelRect{0, 0, 561, 561}));
        for (const TGridPoint P : C.Cells)
            G.At(P.X, P.Y).Mark = C.Odd ? 9 : mkOpen;
        const TPixelBuffer Before = Picture;
        const TPixelRect Changed = DrawWholeMap(Canvas, G.Map, Drawn);
        EXPECT_EQ(Changed, C.Expected);
        for (int Y = 0; Y < PictureSize; ++Y)
            for (int X = 0; X < PictureSize; ++X)
                if (Picture.At(X, Y) != Before.At(X, Y)) {
                    ASSERT_TRUE(X >= Changed.Left && X < Changed.Right && Y >= Changed.Top &&
                                Y < Changed.Bottom)
                        << X << ", " << Y;
                }
        EXPECT_TRUE(Picture == RenderMapPicture(G.Map) || C.Odd);
        // DrawCell notes its cell too: a full redraw after it changes nothing more.
        if (!C.Odd && !C.Cells.empty()) {
            G.At(C.Cells[0].X, C.Cells[0].Y).Mark = mkClosed;
            DrawMapCell(Canvas, G.Map, C.Cells[0].X, C.Cells[0].Y, Drawn);
            EXPECT_TRUE(DrawWholeMap(Canvas, G.Map, Drawn).Empty());
        }
    }
}

// The PNG read back with libpng holds every pixel of the picture.
TEST(Png, ReadsBackAsThePicture) {
    TTestGrid G;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            G.At(X, Y).Terrain = static_cast<std::uint8_t>((X + Y) % 7);
            G.At(X, Y).Mark = static_cast<std::uint8_t>((X * 3 + Y) % 7);
        }
    const TPixelBuffer Picture = RenderMapPicture(G.Map);
    const std::string Bytes = EncodePng(Picture);

    png_image Image{};
    Image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&Image, Bytes.data(), Bytes.size()))
        << Image.message;
    EXPECT_EQ(Image.width, 561u);
    EXPECT_EQ(Image.height, 561u);
    EXPECT_EQ(Image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    Image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> Rgb(PNG_IMAGE_SIZE(Image));
    ASSERT_TRUE(png_image_finish_read(&Image, nullptr, Rgb.data(), 0, nullptr)) << Image.message;
    for (int Y = 0; Y < 561; ++Y)
        for (int X = 0; X < 561; ++X) {
            const std::size_t I = static_cast<std::size_t>(Y * 561 + X) * 3;
            ASSERT_EQ(0xFF000000u |
                          static_cast<TPixel>(Rgb[I] << 16 | Rgb[I + 1] << 8 | Rgb[I + 2]),
                      Picture.At(X, Y))
                << X << ", " << Y;
        }
}

TEST(Png, NothingToEncodeIsAnError) {
    EXPECT_THROW(EncodePng(TPixelBuffer(0, 0)), EPngError);
}

} // namespace
