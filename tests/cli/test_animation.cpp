// SPDX-License-Identifier: MIT
// The animated picture of a search, read back through giflib: one frame per
// Every expansions, the path cell by cell, the last frame the picture of Find.
#include "CliRun.h"
#include "MapFile.h"
#include "MapView.h"
#include "ReadGif.h"
#include "SearchAnimation.h"
#include "SearchRecord.h"
#include "SearchReport.h"
#include "Shrink.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>

#include <stdexcept>

namespace {

// Checks the pictures and animations of a search, made in this process by AnimateSearch or written
// to files by the program run through Cli. The files are decoded with ReadGif or ReadPngPixels and
// compared pixel for pixel with a picture drawn here from the map, or with a second file the
// program wrote. Both sides are brought to 0x00RRGGBB first, which is what Rgb does for a
// TPixelBuffer. Tests that run the program write into a TTempDir of their own and check the exit
// status before they read a result.
std::string ReadWholeFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// A PNG file read back with libpng, as 0x00RRGGBB pixels; empty unless it is
// Width x Height.
std::vector<std::uint32_t> ReadPngPixels(const std::string& Path, int Width, int Height) {
    const std::string Bytes = ReadWholeFile(Path);
    png_image Image{};
    Image.version = PNG_IMAGE_VERSION;
    // The size is compared before any pixel is unpacked, so a picture of the wrong size comes back
    // empty and cannot equal an expected one.
    if (!png_image_begin_read_from_memory(&Image, Bytes.data(), Bytes.size()) ||
        Image.width != static_cast<unsigned>(Width) ||
        Image.height != static_cast<unsigned>(Height))
        return {};
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which counts bytes by it: three a pixel here.
    Image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> Rgb(PNG_IMAGE_SIZE(Image));
    if (!png_image_finish_read(&Image, nullptr, Rgb.data(), 0, nullptr))
        return {};
    std::vector<std::uint32_t> Pixels;
    // Bytes 0x12, 0x34, 0x56 become 0x123456.
    for (std::size_t I = 0; I < Rgb.size(); I += 3)
        Pixels.push_back(std::uint32_t(Rgb[I]) << 16 | std::uint32_t(Rgb[I + 1]) << 8 | Rgb[I + 2]);
    return Pixels;
}

// A copy of the pixels with the top byte cleared, as ReadGif and ReadPngPixels leave it zero:
// 0xFF123456 becomes 0x00123456. Without this no drawn picture would equal a decoded one.
std::vector<std::uint32_t> Rgb(const TPixelBuffer& Picture) {
    std::vector<std::uint32_t> P(Picture.Data(),
                                 Picture.Data() + Picture.Width() * Picture.Height());
    for (auto& Pixel : P)
        Pixel &= 0xFFFFFF;
    return P;
}

// The picture the window shows after Find on a copy of the grid.
std::vector<std::uint32_t> AfterFind(const TTestGrid& T) {
    // RunFind marks the map it searches, so it gets a copy and the caller's grid stays as it was.
    // The two points are passed on separately and need no copy.
    TTestGrid Copy;
    Copy.Map = T.Map;
    RunFind(Copy.Map, T.StartPoint, T.FinishPoint);
    return Rgb(RenderMapPicture(Copy.Map));
}

// The pixel at the centre of cell (X, Y), where its mark shows. The row length is taken as
// PictureSize, so this fits a frame of one search and not the wider frames of a comparison.
std::uint32_t DotOf(const TGifFrame& F, int X, int Y) {
    const TGridPoint P = CellCentre(X, Y);
    return F.Pixels[static_cast<std::size_t>(P.Y) * PictureSize + P.X];
}

// One step width and the number of frames it must give: those of the search, then one for each
// path cell.
struct TCase {
    int Every;
    std::size_t Frames; // the worked example: 4 expansions, 2 cells between start and finish
};

// Runs the same map once for each TCase, so that only the step between frames differs.
class WorkedExampleAnimation : public ::testing::TestWithParam<TCase> {};

TEST_P(WorkedExampleAnimation, FramesSizeDelaysAndTheLastFrame) {
    TTestGrid T;
    LoadMapFile(ASTAR_WORKED_EXAMPLE_MAP, T.Map, T.StartPoint, T.FinishPoint);
    TAnimationOptions O;
    O.Every = GetParam().Every;
    // Both delays are multiples of 10 ms, the unit a GIF stores, so they come back exactly as
    // given.
    O.DelayMs = 70;
    O.HoldMs = 2500;
    const TGifPicture Gif = ReadGif(AnimateSearch(T.Map, T.StartPoint, T.FinishPoint, O));
    EXPECT_EQ(Gif.Width, PictureSize);
    EXPECT_EQ(Gif.Height, PictureSize);
    // An assertion that stops the test, since the lines below index the frames from both ends.
    ASSERT_EQ(Gif.Frames.size(), GetParam().Frames);
    // All frames but the last carry DelayMs; the last carries HoldMs. Adding to i rather than
    // subtracting from the size keeps the unsigned bound from wrapping.
    for (std::size_t i = 0; i + 1 < Gif.Frames.size(); ++i)
        EXPECT_EQ(Gif.Frames[i].DelayMs, 70) << i;
    EXPECT_EQ(Gif.Frames.back().DelayMs, 2500);
    EXPECT_EQ(Gif.Frames.back().Pixels, AfterFind(T));

    // The first frame: the start open, nothing else reached; then the path
    // comes cell by cell from the start's side, (11, 10) before (12, 11).
    const TGifFrame& First = Gif.Frames.front();
    EXPECT_EQ(DotOf(First, 10, 10), PixelOf(MarkColors[mkOpen]) & 0xFFFFFF);
    EXPECT_EQ(DotOf(First, 11, 10), PixelOf(TerrainColors[trFree]) & 0xFFFFFF);
    // The last frame but one has the first of the two path cells drawn; the second still has the
    // mark the search left on it.
    const TGifFrame& OnePathCell = Gif.Frames[Gif.Frames.size() - 2];
    EXPECT_EQ(DotOf(OnePathCell, 11, 10), PixelOf(MarkColors[mkPath]) & 0xFFFFFF);
    EXPECT_EQ(DotOf(OnePathCell, 12, 11), PixelOf(MarkColors[mkClosed]) & 0xFFFFFF);
}

// The search gives a frame at step 0, at each multiple of Every and at the last expansion even if
// Every does not divide it. With 4 expansions and Every 3 that is steps 0, 3 and 4, three frames,
// and the two path cells make five.
INSTANTIATE_TEST_SUITE_P(Every, WorkedExampleAnimation,
                         ::testing::Values(TCase{1, 5 + 2},  // steps 0, 1, 2, 3, 4
                                           TCase{3, 3 + 2},  // steps 0, 3, 4
                                           TCase{4, 2 + 2},  // steps 0, 4
                                           TCase{50, 2 + 2}) // the start, the end
);

TEST(Animation, WithoutAPathTheEndIsHeld) {
    TTestGrid T;
    T.PlaceStart(10, 10);
    T.PlaceFinish(40, 40);
    // A wall from the top edge to the bottom parts column 10 from column 40, so no path can exist.
    for (int Y = 1; Y <= MapSize; ++Y)
        T.SetTerrain(20, Y, trWall);
    TAnimationOptions O;
    O.Every = 100;
    O.DelayMs = 50;
    O.HoldMs = 20; // a delay longer than the hold is kept for the last frame too
    const TGifPicture Gif = ReadGif(AnimateSearch(T.Map, T.StartPoint, T.FinishPoint, O));
    // The start's side has 19 x 56 = 1064 cells to run through before the search gives up, far
    // more than two steps of 100, so a frame lies between the first and the last.
    ASSERT_GE(Gif.Frames.size(), 3u);
    EXPECT_EQ(Gif.Frames.back().DelayMs, 50);
    EXPECT_EQ(Gif.Frames.back().Pixels, AfterFind(T));
}

// AnimateSearch must search a map of its own: the caller's cells are copied beforehand and
// compared afterwards, so a mark left behind would show.
TEST(Animation, TheGridGivenIsNotChanged) {
    TTestGrid T;
    LoadMapFile(ASTAR_WORKED_EXAMPLE_MAP, T.Map, T.StartPoint, T.FinishPoint);
    TTestGrid Copy;
    Copy.Map = T.Map;
    AnimateSearch(T.Map, T.StartPoint, T.FinishPoint, {});
    EXPECT_TRUE(SameCells(T.Map, Copy.Map));
}

// The fields are Every, DelayMs and HoldMs in that order. A step of 0 would not advance, a delay
// cannot be negative, and 700000 ms is 70000 hundredths of a second, more than the 65535 that the
// 16 bits of a GIF delay hold.
TEST(Animation, RefusesWhatTheFileCannotHold) {
    TTestGrid T;
    LoadMapFile(ASTAR_WORKED_EXAMPLE_MAP, T.Map, T.StartPoint, T.FinishPoint);
    for (TAnimationOptions O : {TAnimationOptions{0, 100, 3000}, TAnimationOptions{1, -10, 3000},
                                TAnimationOptions{1, 700000, 3000}})
        EXPECT_THROW(AnimateSearch(T.Map, T.StartPoint, T.FinishPoint, O), std::invalid_argument);
}

} // namespace

namespace {

// The runner's --animate, against its own PNG of the same search, read back
// with libpng.
TEST(AnimateCommand, LastFrameIsTheFindPicture) {
    TTempDir Dir;
    const TProgramRun Gif = Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("search.gif"),
                                 "--animate", "--every", "2", "--delay", "50"});
    // Stops here with the program's own message if the run failed, since the file read below would
    // not be there.
    ASSERT_EQ(Gif.Status, 0) << Gif.Err;
    EXPECT_EQ(Gif.Out, "");
    const TProgramRun Png =
        Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("search.png"), "--find"});
    ASSERT_EQ(Png.Status, 0) << Png.Err;

    // Decoded from the file's bytes, so the container the program wrote is checked along with the
    // pixels.
    const TGifPicture G = ReadGif(ReadWholeFile(Dir.File("search.gif")));
    ASSERT_EQ(G.Frames.size(), 3u + 2u); // steps 0, 2, 4; then the two path cells
    EXPECT_EQ(G.Frames.front().DelayMs, 50);
    EXPECT_EQ(G.Width, PictureSize);
    EXPECT_EQ(G.Height, PictureSize);

    // The PNG must have the GIF's size: otherwise ReadPngPixels gives an empty vector and the
    // comparison fails.
    EXPECT_EQ(G.Frames.back().Pixels, ReadPngPixels(Dir.File("search.png"), G.Width, G.Height));
}

// A name ending in .gif without --animate: the same picture as the PNG, as a
// GIF of one frame.
TEST(RenderCommand, GifNameGivesTheStillPictureAsGif) {
    TTempDir Dir;
    // Once for the bare map and once after Find, each pass writing over the files of the one
    // before.
    for (const std::vector<std::string>& Extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--find"}}) {
        // The ending is in capitals on purpose: the name must be taken as a GIF whatever its case.
        std::vector<std::string> Gif{"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("still.GIF")};
        std::vector<std::string> Png{"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("still.png")};
        Gif.insert(Gif.end(), Extra.begin(), Extra.end());
        Png.insert(Png.end(), Extra.begin(), Extra.end());
        ASSERT_EQ(Cli(Gif).Status, 0);
        ASSERT_EQ(Cli(Png).Status, 0);
        const TGifPicture G = ReadGif(ReadWholeFile(Dir.File("still.GIF")));
        // One frame exactly, checked before Frames[0] is used.
        ASSERT_EQ(G.Frames.size(), 1u);
        EXPECT_EQ(G.Frames[0].Pixels, ReadPngPixels(Dir.File("still.png"), G.Width, G.Height));
    }
}

// Two searches side by side, stepped together: frame k shows each after its
// k-th expansion, or at its end once it has ended; the last frame both ends.
TEST(CompareCommand, PanesAreTheSearchesStepByStep) {
    TTempDir Dir;
    TTestGrid T;
    // The wall leaves rows 1 and 2 and the rows below 40 open, so both searches reach the finish,
    // but only by going round it.
    for (int Y = 3; Y <= 40; ++Y)
        T.SetTerrain(20, Y, trWall);
    T.PlaceStart(10, 20);
    T.PlaceFinish(35, 22);
    // Saved before the searches below are recorded, so the program and this process start from the
    // same unsearched map.
    SaveMapFile(Dir.File("wall.map"), T.Map);
    const TProgramRun R = Cli({"render", Dir.File("wall.map"), Dir.File("both.gif"), "--animate",
                               "--compare", "greedy,dijkstra", "--every", "50", "--delay", "20"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const TGifPicture G = ReadGif(ReadWholeFile(Dir.File("both.gif")));
    EXPECT_EQ(G.Width, 2 * PictureSize + ComparisonGap);
    EXPECT_EQ(G.Height, PictureSize);

    // The two searches are recorded here as well, with the rules and algorithms named to the
    // program. MapAt(k) then gives the map after k expansions, and one step past the last
    // expansion the finished search.
    TRecordedSearch Greedy(T.Map, T.StartPoint, T.FinishPoint, TRules::AstarGrid,
                           TAlgorithm::Greedy);
    TRecordedSearch Dijkstra(T.Map, T.StartPoint, T.FinishPoint, TRules::AstarGrid,
                             TAlgorithm::Dijkstra);
    // Without this gap there might be no checked frame in which one search has ended while the
    // other still runs.
    ASSERT_LT(Greedy.Expansions() + 50, Dijkstra.Expansions()); // greedy ends well before
    // The longer search sets the length of the animation; the added step is its end.
    const int Last = Dijkstra.Expansions() + 1;
    // Rounded up, plus the frame at step 0. If Last were 301, (301 + 49) / 50 + 1 = 8 frames:
    // steps 0, 50, 100 and so on to 300, then 301.
    ASSERT_EQ(G.Frames.size(), static_cast<std::size_t>((Last + 49) / 50 + 1));
    // Cuts one pane out of a frame, row by row, from column Left on. The gap between the panes
    // lies in neither half and is not compared.
    const auto Half = [&G](std::size_t Frame, int Left) {
        std::vector<std::uint32_t> P;
        for (int Y = 0; Y < PictureSize; ++Y) {
            const auto Row = G.Frames[Frame].Pixels.begin() + std::ptrdiff_t(Y) * G.Width + Left;
            P.insert(P.end(), Row, Row + PictureSize);
        }
        return P;
    };
    // The first two frames, the first one that finds greedy ended, and the last. If greedy took
    // 120 expansions, 120 / 50 + 1 = 3 is the frame at step 150, past its end at 121.
    const std::size_t Checked[] = {0, 1, static_cast<std::size_t>(Greedy.Expansions() / 50 + 1),
                                   G.Frames.size() - 1};
    for (std::size_t F : Checked) {
        // The last frame stands at Last, which need not be a multiple of 50.
        const int K = F + 1 == G.Frames.size() ? Last : static_cast<int>(F) * 50;
        SCOPED_TRACE("frame " + std::to_string(F));
        // Greedy is held at its own end once K has passed it. Dijkstra needs no such limit, as K
        // is at most Last, its own end.
        EXPECT_EQ(Half(F, 0),
                  Rgb(RenderMapPicture(Greedy.MapAt(std::min(K, Greedy.Expansions() + 1)))));
        EXPECT_EQ(Half(F, PictureSize + ComparisonGap), Rgb(RenderMapPicture(Dijkstra.MapAt(K))));
    }
    // The window's own search on the left, as the window shows it at its end.
    ASSERT_EQ(Cli({"render", Dir.File("wall.map"), Dir.File("own.gif"), "--animate", "--compare",
                   "astar-grid,astar", "--every", "1000"})
                  .Status,
              0);
    const TGifPicture Own = ReadGif(ReadWholeFile(Dir.File("own.gif")));
    const TProgramRun Png = Cli({"render", Dir.File("wall.map"), Dir.File("find.png"), "--find"});
    ASSERT_EQ(Png.Status, 0);
    std::vector<std::uint32_t> Left;
    // Only the left pane is taken: rows are Own.Width apart, but PictureSize pixels of each are
    // copied.
    for (int Y = 0; Y < PictureSize; ++Y) {
        const auto Row = Own.Frames.back().Pixels.begin() + std::ptrdiff_t(Y) * Own.Width;
        Left.insert(Left.end(), Row, Row + PictureSize);
    }
    EXPECT_EQ(Left, ReadPngPixels(Dir.File("find.png"), PictureSize, PictureSize));
}

TEST(CompareCommand, Refusals) {
    TTempDir Dir;
    // Each entry is added to an otherwise good command line, so the refusal can come only from
    // these options.
    const std::vector<std::vector<std::string>> Bad{
        {"--compare", "astar"},                                  // one search
        {"--compare", "astar,dijkstra,greedy"},                  // three
        {"--compare", "astar,best"},                             // no such search
        {"--compare", "astar,dijkstra", "--algorithm", "astar"}, // said twice
        {"--compare", "astar,jps"},                              // not under these rules
    };
    for (const auto& Options : Bad) {
        std::vector<std::string> Args{"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("out.gif"),
                                      "--animate"};
        Args.insert(Args.end(), Options.begin(), Options.end());
        // A refusal is status 2, a message and no output file. The cases share one file name, so a
        // file left by one would fail those after it as well.
        const TProgramRun R = Cli(Args);
        EXPECT_EQ(R.Status, 2) << Options[1];
        EXPECT_FALSE(R.Err.empty());
        EXPECT_FALSE(std::ifstream(Dir.File("out.gif")).good()) << Options[1];
    }
    // A benchmark map and a scale are refused each for its own reason.
    const std::string Bench = Dir.File("open.map");
    // The stream is a temporary and is closed at the end of this statement, so the map is complete
    // on disk before the program opens it.
    std::ofstream(Bench) << "type octile\nheight 3\nwidth 3\nmap\n...\n...\n...\n";
    // Names must appear in the message and NotNames must not. Each case uses the other's word as
    // NotNames, so a message that blamed both would fail.
    const struct {
        std::vector<std::string> Args;
        const char* Names;
        const char* NotNames;
    } Why[] = {
        {{"render", Bench, Dir.File("out.gif"), "--animate", "--compare", "astar,dijkstra",
          "--start", "1,1", "--finish", "3,3"},
         "benchmark map",
         "--scale"},
        {{"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("out.gif"), "--animate", "--compare",
          "astar,dijkstra", "--scale", "2"},
         "--scale",
         "benchmark map"},
    };
    for (const auto& W : Why) {
        const TProgramRun R = Cli(W.Args);
        EXPECT_EQ(R.Status, 2) << W.Names;
        // Only the first line is judged, so text that follows it may mention either word. If there
        // is no line break, find gives npos and the whole message is taken.
        const std::string First = R.Err.substr(0, R.Err.find('\n'));
        EXPECT_NE(First.find(W.Names), std::string::npos) << First;
        EXPECT_EQ(First.find(W.NotNames), std::string::npos) << First;
    }
    // Without --animate it is bad usage too.
    EXPECT_EQ(Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("out.gif"), "--compare",
                   "astar,dijkstra"})
                  .Status,
              2);
}

TEST(AnimateCommand, RefusedOptionsWriteNothing) {
    TTempDir Dir;
    // A delay of 655351 ms is one past 65535 hundredths of a second, the longest a GIF frame can
    // hold. The last two entries are good values, but have no meaning without --animate.
    const std::vector<std::vector<std::string>> Bad{{"--animate", "--every", "0"},
                                                    {"--animate", "--delay", "0"},
                                                    {"--animate", "--delay", "655351"},
                                                    {"--every", "2"},
                                                    {"--delay", "40"}};
    for (const auto& Options : Bad) {
        std::vector<std::string> Args{"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("out.gif")};
        Args.insert(Args.end(), Options.begin(), Options.end());
        const TProgramRun R = Cli(Args);
        EXPECT_EQ(R.Status, 2) << Options[1];
        EXPECT_FALSE(R.Err.empty());
        // The options must be checked before the output is opened, or an empty file would be left
        // behind.
        EXPECT_FALSE(std::ifstream(Dir.File("out.gif")).good()) << Options[1];
    }
}

TEST(AnimateCommand, MapWithoutAFinishIsAnError) {
    TTempDir Dir;
    TTestGrid T;
    // A start is placed and no finish, so the map alone does not say what to search for.
    T.PlaceStart(3, 3);
    SaveMapFile(Dir.File("nofinish.map"), T.Map);
    const TProgramRun R =
        Cli({"render", Dir.File("nofinish.map"), Dir.File("out.gif"), "--animate"});
    EXPECT_EQ(R.Status, 2);
    EXPECT_FALSE(std::ifstream(Dir.File("out.gif")).good());
    // --finish places it.
    EXPECT_EQ(Cli({"render", Dir.File("nofinish.map"), Dir.File("out.gif"), "--animate", "--finish",
                   "9,9"})
                  .Status,
              0);
    // At least a first and a last frame, which shows that a search was animated and not a still
    // picture written.
    EXPECT_GE(ReadGif(ReadWholeFile(Dir.File("out.gif"))).Frames.size(), 2u);
}

// Size is the text given to --size, Side the width and height the PNG must then have.
struct TThumbnailCase {
    const char* Size;
    int Side; // the picture is never enlarged past 561
};

// Runs the thumbnail check once for each size below.
class ThumbnailCommand : public ::testing::TestWithParam<TThumbnailCase> {};

// What a file manager's thumbnailer asks for: the Find picture shrunk to the size.
TEST_P(ThumbnailCommand, WritesTheFindPictureShrunkToTheSize) {
    TTempDir Dir;
    const TProgramRun R = Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("thumb.png"), "--find",
                               "--size", GetParam().Size});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const int Side = GetParam().Side;
    // ReadPngPixels checks the size too: an empty result means a picture that is not Side x Side
    // or cannot be read.
    const std::vector<std::uint32_t> Png = ReadPngPixels(Dir.File("thumb.png"), Side, Side);
    ASSERT_FALSE(Png.empty()) << "not a " << Side << " x " << Side << " PNG";

    // The expected picture is built here from the same map file: searched, drawn at full size,
    // then shrunk to Side.
    TTestGrid T;
    LoadMapFile(ASTAR_WORKED_EXAMPLE_MAP, T.Map, T.StartPoint, T.FinishPoint);
    RunFind(T.Map, T.StartPoint, T.FinishPoint);
    EXPECT_EQ(Png, Rgb(ShrinkToFit(RenderMapPicture(T.Map), Side)));
}

// The full picture is 561 pixels wide, so 1024 leaves it as it is. The sizes serve as test names
// too, which must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, ThumbnailCommand,
                         ::testing::Values(TThumbnailCase{"128", 128}, TThumbnailCase{"256", 256},
                                           TThumbnailCase{"561", 561}, TThumbnailCase{"1024", 561}),
                         [](const auto& Info) { return std::string(Info.param.Size); });

TEST(ThumbnailCommand, RefusedSizesWriteNothing) {
    TTempDir Dir;
    struct TBad {
        std::string Out, Size;
        std::vector<std::string> More;
    };
    // Numbers outside the accepted range, a number with a tail, and GIF output, for which --size
    // is refused with and without --animate.
    const std::vector<TBad> Bad{{"out.png", "0", {}},
                                {"out.png", "4097", {}},
                                {"out.png", "12px", {}},
                                {"out.gif", "64", {}},
                                {"out.gif", "64", {"--animate"}}};
    for (const TBad& B : Bad) {
        std::vector<std::string> Args{"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File(B.Out), "--size",
                                      B.Size};
        Args.insert(Args.end(), B.More.begin(), B.More.end());
        const TProgramRun R = Cli(Args);
        EXPECT_EQ(R.Status, 2) << B.Out << " " << B.Size;
        // The message must name --size, so that a refusal for some other reason does not pass for
        // this one.
        EXPECT_NE(R.Err.find("--size"), std::string::npos) << R.Err;
        EXPECT_FALSE(std::ifstream(Dir.File(B.Out)).good()) << B.Out << " " << B.Size;
    }
}

// A grid drawn at a scale (a benchmark map, or --scale) takes the largest scale
// the size holds, and is shrunk only where one pixel a cell is still too big.
struct TGridThumbnailCase {
    const char* Name;
    std::vector<std::string> Options;
    int Width, Height;
    // The last entry must be the scale itself: FitsTheSize reads it to choose how to compare.
    std::vector<std::string> SameAs; // options that draw the same picture without --size
};

class GridThumbnail : public ::testing::TestWithParam<TGridThumbnailCase> {};

TEST_P(GridThumbnail, FitsTheSize) {
    const TGridThumbnailCase& C = GetParam();
    TTempDir Dir;
    {
        // The inner block closes the stream before the program runs, so the whole map of 8 x 4
        // cells is on disk by then.
        std::ofstream Out(Dir.File("bench.map"));
        Out << "type octile\nheight 4\nwidth 8\nmap\n@@@@@@@@\n@..T.S.@\n@.G..W.@\n@@@@@@@@\n";
    }
    std::vector<std::string> Args{"render", Dir.File("bench.map"), Dir.File("thumb.png")};
    Args.insert(Args.end(), C.Options.begin(), C.Options.end());
    const TProgramRun R = Cli(Args);
    ASSERT_EQ(R.Status, 0) << R.Err;
    const std::vector<std::uint32_t> Thumb =
        ReadPngPixels(Dir.File("thumb.png"), C.Width, C.Height);
    ASSERT_FALSE(Thumb.empty()) << "not a " << C.Width << " x " << C.Height << " PNG";

    // The same map drawn without --size gives the picture to compare with.
    std::vector<std::string> Plain{"render", Dir.File("bench.map"), Dir.File("plain.png")};
    Plain.insert(Plain.end(), C.SameAs.begin(), C.SameAs.end());
    ASSERT_EQ(Cli(Plain).Status, 0);
    // At scale 1 the plain picture is 8 x 4 and still larger than the thumbnail, so it is shrunk
    // here first. At other scales the two files must be equal as they are.
    if (C.SameAs.back() == "1") { // drawn at one pixel a cell, then shrunk
        const std::vector<std::uint32_t> Full = ReadPngPixels(Dir.File("plain.png"), 8, 4);
        ASSERT_FALSE(Full.empty());
        TPixelBuffer Picture(8, 4);
        // ReadPngPixels left the top byte zero; it is set to opaque again for shrinking, and Rgb
        // clears it afterwards.
        for (std::size_t I = 0; I < Full.size(); ++I)
            Picture.Data()[I] = 0xFF000000u | Full[I];
        EXPECT_EQ(Thumb, Rgb(ShrinkToFit(Picture, C.Width)));
    } else {
        EXPECT_EQ(Thumb, ReadPngPixels(Dir.File("plain.png"), C.Width, C.Height));
    }
}

// The map is 8 cells wide. A size of 35 holds 4 pixels a cell (35 / 8 = 4), giving 32 x 16. A size
// of 100 would hold 12, but the scale given, 2, is kept. A size of 5 holds less than one, so the 8
// x 4 picture is shrunk to 5 x 3, the height of 2.5 rounded up.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridThumbnail,
    ::testing::Values(
        TGridThumbnailCase{"LargestScaleThatFits", {"--size", "35"}, 32, 16, {"--scale", "4"}},
        TGridThumbnailCase{
            "ScaleGivenFits", {"--size", "100", "--scale", "2"}, 16, 8, {"--scale", "2"}},
        TGridThumbnailCase{"OnePixelACellShrunk", {"--size", "5"}, 5, 3, {"--scale", "1"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A map file searched by another search keeps the window's picture, shrunk.
TEST(ThumbnailCommand, OtherSearchOnAMapFileShrinksTheWindowPicture) {
    TTempDir Dir;
    const TProgramRun R = Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Dir.File("thumb.png"), "--find",
                               "--algorithm", "astar", "--size", "128"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    // Only the size is checked here: a square of 128 shows that the window's picture was shrunk,
    // not what the other search marked on it.
    EXPECT_FALSE(ReadPngPixels(Dir.File("thumb.png"), 128, 128).empty());
}

} // namespace
