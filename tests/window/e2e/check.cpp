// SPDX-License-Identifier: MIT
// Checks a screenshot of the window that the end-to-end run drew on.
//   astar-e2e-check [--unsearched] SHOT.png CELL...
//   astar-e2e-check --same SHOT.png OTHER.png
// Each CELL is KIND=X,Y with KIND wall, weight1..weight5, start or finish: the
// map the run drew. The check searches that map as Find does, prints the path
// length (or "none"), and compares the picture in the screenshot with the one a
// full redraw of the searched map makes, plus a few colours named outright.
// --unsearched compares with the map as drawn, no search run. --same compares
// the map pictures of two screenshots.
//   astar-e2e-check --stroke SHOT.png OTHER.png X,Y...
// OTHER's map picture is SHOT's with a wall stroke over the cells X,Y: each of
// them changed and grey, every other pixel as it was.
//   astar-e2e-check --save-map OUT.map SHOT.png CELL...
// The same, and the drawn map written to OUT.map for the runner.
//   astar-e2e-check --panes SHOT.png GIF
// The replay window with its second pane beside the first: its two pictures
// against the two halves of the last frame of the runner's render --animate
// --compare.

#include "MapFile.h"
#include "MapView.h"
#include "SearchAnimation.h"
#include "SearchReport.h"

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int Failures = 0;

void Expect(bool Ok, const char* What) {
    if (!Ok) {
        std::fprintf(stderr, "astar-e2e-check: %s\n", What);
        ++Failures;
    }
}

QRgb CellPixel(const QImage& Picture, TGridPoint P, int DX, int DY) {
    const TPixelRect R = CellRect(P.X, P.Y);
    return Picture.pixel(R.Left + DX, R.Top + DY);
}

// The picture at Left, Top of Shot against the one at GifLeft, 0 of Frame.
void ComparePicture(const QImage& Shot, int Left, int Top, const QImage& Frame, int GifLeft,
                    const char* What) {
    int Wrong = 0;
    for (int Y = 0; Y < PictureSize; ++Y)
        for (int X = 0; X < PictureSize; ++X) {
            const QRgb A = Shot.pixel(Left + X, Top + Y) & 0xFFFFFFu;
            const QRgb B = Frame.pixel(GifLeft + X, Y) & 0xFFFFFFu;
            if (A != B && Wrong++ < 5)
                std::fprintf(stderr, "astar-e2e-check: %s pixel %d,%d is %06x, not %06x\n", What, X,
                             Y, A, B);
        }
    Expect(Wrong == 0, What);
}

int ComparePanes(const char* ShotFile, const char* GifFile) {
    QImage Shot;
    if (!Shot.load(QString::fromLocal8Bit(ShotFile))) {
        std::fprintf(stderr, "astar-e2e-check: cannot read %s\n", ShotFile);
        return 1;
    }
    Shot = Shot.convertToFormat(QImage::Format_RGB32);
    QImageReader Reader(QString::fromLocal8Bit(GifFile));
    QImage Frame;
    for (QImage Next; Reader.canRead() && !(Next = Reader.read()).isNull();)
        Frame = Next;
    if (Frame.isNull() || Frame.width() != 2 * PictureSize + ComparisonGap) {
        std::fprintf(stderr, "astar-e2e-check: cannot read the comparison %s\n", GifFile);
        return 1;
    }
    Frame = Frame.convertToFormat(QImage::Format_RGB32);
    // The first pane's picture at (0, 8), the second's beside it at (920, 8).
    ComparePicture(Shot, 0, 8, Frame, 0, "the first pane differs from the runner's");
    ComparePicture(Shot, 920, 8, Frame, PictureSize + ComparisonGap,
                   "the second pane differs from the runner's");
    return Failures == 0 ? 0 : 1;
}

// The map picture of a screenshot of either window: Image1 stands at (0, 8)
// of the client area.
bool LoadPicture(const char* Path, QImage& Picture) {
    QImage Shot;
    if (!Shot.load(QString::fromLocal8Bit(Path))) {
        std::fprintf(stderr, "astar-e2e-check: cannot read %s\n", Path);
        return false;
    }
    Shot = Shot.convertToFormat(QImage::Format_RGB32);
    // The main window, or the replay window with its open list beside the picture.
    Expect(Shot.size() == QSize(792, 573) || Shot.size() == QSize(912, 573),
           "the window is neither 792 x 573 nor 912 x 573");
    Picture = Shot.copy(0, 8, PictureSize, PictureSize);
    return Failures == 0;
}

int Same(const char* A, const char* B) {
    QImage First, Second;
    if (!LoadPicture(A, First) || !LoadPicture(B, Second))
        return 1;
    Expect(First == Second, "the two pictures differ");
    return Failures == 0 ? 0 : 1;
}

int Stroke(const char* A, const char* B, int Count, char* Cells[]) {
    QImage Before, After;
    if (!LoadPicture(A, Before) || !LoadPicture(B, After))
        return 1;
    QImage Rest = After;
    for (int i = 0; i < Count; ++i) {
        int X = 0, Y = 0;
        if (std::sscanf(Cells[i], "%d,%d", &X, &Y) != 2 || X < 1 || X > MapSize || Y < 1 ||
            Y > MapSize) {
            std::fprintf(stderr, "astar-e2e-check: bad cell %s\n", Cells[i]);
            return 2;
        }
        const TPixelRect R = CellRect(X, Y);
        const QRect Cell(R.Left, R.Top, R.Width(), R.Height());
        Expect(Before.copy(Cell) != After.copy(Cell), "a cell of the stroke is as it was");
        Expect(CellPixel(After, {X, Y}, 0, 0) == qRgb(85, 85, 85),
               "a cell of the stroke is not grey");
        // Outside the stroke the two are to be equal.
        for (int Yp = R.Top; Yp < R.Bottom; ++Yp)
            for (int Xp = R.Left; Xp < R.Right; ++Xp)
                Rest.setPixel(Xp, Yp, Before.pixel(Xp, Yp));
    }
    Expect(Rest == Before, "the picture changed outside the stroke");
    return Failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--panes") == 0)
        return ComparePanes(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--same") == 0)
        return Same(argv[2], argv[3]);
    if (argc > 4 && std::strcmp(argv[1], "--stroke") == 0)
        return Stroke(argv[2], argv[3], argc - 4, argv + 4);
    const char* MapOut = nullptr;
    if (argc > 3 && std::strcmp(argv[1], "--save-map") == 0) {
        MapOut = argv[2];
        argc -= 2;
        argv += 2;
    }
    const bool Unsearched = argc > 1 && std::strcmp(argv[1], "--unsearched") == 0;
    if (Unsearched) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: astar-e2e-check [--save-map OUT.map] [--unsearched] SHOT.png "
                             "KIND=X,Y...\n"
                             "       astar-e2e-check --panes SHOT.png COMPARE.gif\n"
                             "       astar-e2e-check --same SHOT.png OTHER.png\n"
                             "       astar-e2e-check --stroke SHOT.png OTHER.png X,Y...\n");
        return 2;
    }
    auto Map = std::make_unique<TMap>();
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    InitMap(*Map, Start, Finish);
    TGridPoint FirstWall = NoPoint;
    TGridPoint FirstWeight = NoPoint;
    for (int i = 2; i < argc; ++i) {
        char Kind[16] = {};
        int X = 0;
        int Y = 0;
        if (std::sscanf(argv[i], "%15[a-z0-9]=%d,%d", Kind, &X, &Y) != 3 || X < 1 || X > MapSize ||
            Y < 1 || Y > MapSize) {
            std::fprintf(stderr, "astar-e2e-check: bad cell %s\n", argv[i]);
            return 2;
        }
        TCell& C = (*Map)[X][Y];
        if (std::strcmp(Kind, "start") == 0) {
            C.Mark = mkStart;
            Start = {X, Y};
        } else if (std::strcmp(Kind, "finish") == 0) {
            C.Mark = mkFinish;
            Finish = {X, Y};
        } else if (std::strcmp(Kind, "wall") == 0) {
            SetTerrain(C, trWall);
            if (PointsEqual(FirstWall, NoPoint))
                FirstWall = {X, Y};
        } else if (std::strncmp(Kind, "weight", 6) == 0 && Kind[6] >= '1' && Kind[6] <= '5') {
            SetTerrain(C, static_cast<std::uint8_t>(trWeight1 + (Kind[6] - '1')));
            if (PointsEqual(FirstWeight, NoPoint))
                FirstWeight = {X, Y};
        } else {
            std::fprintf(stderr, "astar-e2e-check: bad kind %s\n", Kind);
            return 2;
        }
    }
    if (MapOut)
        SaveMapFile(MapOut, *Map);
    TFindResult Found;
    if (!Unsearched) {
        Found = RunFind(*Map, Start, Finish);
        if (Found.Found)
            std::printf("%u\n", static_cast<unsigned>(Found.PathLength));
        else
            std::printf("none\n");
    }

    QImage Picture;
    if (!LoadPicture(argv[1], Picture))
        return 1;
    const TPixelBuffer Expected = RenderMapPicture(*Map);
    int Wrong = 0;
    for (int Y = 0; Y < PictureSize; ++Y)
        for (int X = 0; X < PictureSize; ++X)
            if (Picture.pixel(X, Y) != Expected.At(X, Y)) {
                if (Wrong < 5)
                    std::fprintf(stderr, "astar-e2e-check: pixel %d,%d is %06x, not %06x\n", X, Y,
                                 Picture.pixel(X, Y) & 0xFFFFFFu, Expected.At(X, Y) & 0xFFFFFFu);
                ++Wrong;
            }
    Expect(Wrong == 0, "the picture differs from the searched map");

    Expect(Picture.pixel(0, 0) == qRgb(0, 0, 0), "no grid line at the corner");
    Expect(Picture.pixel(280, 560) == qRgb(0, 0, 0), "no grid line at the bottom");
    if (!PointsEqual(FirstWall, NoPoint))
        Expect(CellPixel(Picture, FirstWall, 0, 0) == qRgb(85, 85, 85), "a wall is not grey");
    if (!PointsEqual(FirstWeight, NoPoint))
        Expect((CellPixel(Picture, FirstWeight, 0, 0) & 0xFFFFFFu) != 0xFFFFFFu,
               "a weight is not drawn");
    Expect(CellPixel(Picture, Start, 4, 4) == qRgb(0, 128, 0), "no green start dot");
    Expect(CellPixel(Picture, Finish, 4, 4) == qRgb(255, 0, 0), "no red finish dot");
    bool PathDot = false;
    for (int Y = 0; Y < PictureSize && !PathDot; ++Y)
        for (int X = 0; X < PictureSize && !PathDot; ++X)
            PathDot = Picture.pixel(X, Y) == qRgb(0, 0, 255);
    Expect(PathDot == (Found.Found && Found.PathLength > 1), "the path's blue dots");
    return Failures == 0 ? 0 : 1;
}
