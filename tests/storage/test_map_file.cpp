// SPDX-License-Identifier: MIT
#include "ChildProcess.h"
#include "FileError.h"
#include "FileReader.h"
#include "MapFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Fixes the map file format as bytes and checks that a load either gives back the grid or changes
// nothing. The layout tests look at the bytes of EncodeMap directly; the later ones write files
// and read them with LoadMapFile, or with ReadRegularFilePrefix followed by DecodeMap or
// DecodeMapTerrain, and expect the same result from each way. The table of refused files at the
// end runs through those same three ways, each in a child process. Tests that need a file make it
// in a temporary folder of their own.
std::string AsString(const TMapBytes& Bytes) {
    return std::string(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
}

TEST(MapFileLayout, TheStartUpMapIsPairsOfFreeAndNoMark) {
    TTestGrid T;
    const TMapBytes Bytes = EncodeMap(T.Map);
    // Two bytes for each of 56 x 56 cells: 56 * 56 * 2 = 6272. The frame around the field is not
    // in the file.
    ASSERT_EQ(Bytes.size(), 6272u);
    for (std::size_t i = 0; i < Bytes.size(); i += 2) {
        ASSERT_EQ(Bytes[i], 0x06) << i;
        ASSERT_EQ(Bytes[i + 1], 0x02) << i;
    }
}

TEST(MapFileLayout, ColumnsOuterRowsInnerTerrainThenMark) {
    TTestGrid T;
    T.PlaceStart(1, 2);
    T.SetTerrain(1, 3, trWall);
    T.PlaceFinish(2, 1);
    T.SetTerrain(56, 56, trWeight3);
    const TMapBytes B = EncodeMap(T.Map);
    // The cells (1,1) to (1,4) in turn, terrain byte first: free and unmarked, free with the start
    // (0x05), wall (0x00) and unmarked, free and unmarked.
    const unsigned char Head[] = {0x06, 0x02, 0x06, 0x05, 0x00, 0x02, 0x06, 0x02};
    for (std::size_t i = 0; i < sizeof Head; ++i)
        EXPECT_EQ(B[i], Head[i]) << i;
    // Column 2 begins after the 56 cells of column 1, at 56 * 2 = 112. The finish placed at (2,1)
    // shows in the second byte of that pair.
    EXPECT_EQ(B[112], 0x06);
    EXPECT_EQ(B[113], 0x06);
    EXPECT_EQ(B[6270], 0x03);
    EXPECT_EQ(B[6271], 0x02);
    // Two full columns and four cells come before (3,5): (2 * 56 + 4) * 2 = 232 is its terrain
    // byte, so 233 is its mark.
    EXPECT_EQ(CellOffset(3, 5) + 1, 233u);
}

// The file holds no search mark, and the map it was written from is as it was.
TEST(MapFileSave, WritesSearchMarksAsNoneAndLeavesTheMapAlone) {
    TTempDir Dir;
    TTestGrid T;
    T.PlaceStart(3, 5);
    T.PlaceFinish(4, 7);
    T.At(4, 4).Mark = mkPath;
    T.At(4, 5).Mark = mkOpen;
    T.At(4, 6).Mark = mkClosed;
    T.At(4, 6).G = 3.25;
    // The copy has to be taken before the save, as it is the only record of the marks and of G to
    // compare with afterwards.
    const auto Before = std::make_unique<TMap>(T.Map);
    // Saving through a const reference makes the compiler check too that a save needs no write
    // access to the map.
    const TMap& Saved = T.Map;
    SaveMapFile(Dir.File("a.map"), Saved);
    const std::string Bytes = ReadBytes(Dir.File("a.map"));
    ASSERT_EQ(Bytes.size(), 6272u);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::uint8_t Mark = T.At(X, Y).Mark;
            // The start at (3,5) and the finish at (4,7) must come through as they are, while the
            // three search marks between them become mkNone. For (4,4) the byte looked at is (3 *
            // 56 + 3) * 2 + 1 = 343.
            ASSERT_EQ(Bytes[CellOffset(X, Y) + 1], IsSearchMark(Mark) ? mkNone : Mark) << X << Y;
        }
    EXPECT_TRUE(SameCells(*Before, T.Map));
}

TEST(MapFileRoundTrip, GivesBackTerrainMarksPointsAndCosts) {
    TTempDir Dir;
    TTestGrid T;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            T.SetTerrain(X, Y, static_cast<std::uint8_t>((X * 7 + Y * 3) % 7));
    T.PlaceStart(3, 5);
    T.PlaceFinish(50, 2);
    SaveMapFile(Dir.File("round.map"), T.Map);

    TTestGrid L;
    LoadMapFile(Dir.File("round.map"), L.Map, L.StartPoint, L.FinishPoint);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            ASSERT_EQ(L.At(X, Y).Terrain, T.At(X, Y).Terrain);
            ASSERT_EQ(L.At(X, Y).Mark, T.At(X, Y).Mark);
            // The file has no byte for a cost, so the load must work it out from the terrain code.
            ASSERT_EQ(L.At(X, Y).Cost, TerrainCosts[L.At(X, Y).Terrain]);
        }
    EXPECT_TRUE(PointsEqual(L.StartPoint, {3, 5}));
    EXPECT_TRUE(PointsEqual(L.FinishPoint, {50, 2}));

    // Read into a buffer of the caller's and decoded with the terrain codes: the
    // same map, each field cell's code, the frame's codes left as they were.
    char Buffer[MapFileSize];
    const std::size_t Got = ReadRegularFilePrefix(Dir.File("round.map"), Buffer, sizeof Buffer);
    ASSERT_EQ(Got, MapFileSize);
    TTestGrid C;
    TTerrainCodes Codes;
    // 0xee is no terrain code, so an entry still holding it was not written by the decoding.
    Codes.fill(0xee);
    DecodeMap(std::string_view(Buffer, Got), C.Map, C.StartPoint, C.FinishPoint, Codes,
              "round.map");
    EXPECT_TRUE(SameCells(C.Map, L.Map));
    EXPECT_TRUE(PointsEqual(C.StartPoint, {3, 5}));
    EXPECT_TRUE(PointsEqual(C.FinishPoint, {50, 2}));
    // Runs from 0 to MapSize + 1 to take in the frame, where the fill value must still stand.
    for (int X = 0; X <= MapSize + 1; ++X)
        for (int Y = 0; Y <= MapSize + 1; ++Y) {
            const bool Field = X >= 1 && X <= MapSize && Y >= 1 && Y <= MapSize;
            ASSERT_EQ(Codes[CellIndex({X, Y})], Field ? T.At(X, Y).Terrain : 0xee) << X << "," << Y;
        }

    // The terrain codes alone: the same codes and points, no map.
    TTerrainCodes Alone;
    Alone.fill(0xee);
    TGridPoint Start = NoPoint, Finish = NoPoint;
    DecodeMapTerrain(std::string_view(Buffer, Got), Alone, Start, Finish, "round.map");
    // Compares the frame entries as well, which agree only because both arrays were filled with
    // 0xee beforehand.
    EXPECT_TRUE(Alone == Codes);
    EXPECT_TRUE(PointsEqual(Start, {3, 5}));
    EXPECT_TRUE(PointsEqual(Finish, {50, 2}));
}

TEST(MapFileLoad, TheLaterOfTwoStartsWinsAndBothKeepTheirMark) {
    TTempDir Dir;
    TTestGrid T;
    // Offset (1 * 56 + 39) * 2 = 190, ahead of (3,1) at 2 * 56 * 2 = 224, although its Y is
    // larger. The two finishes share a column, so there the larger Y comes later.
    T.PlaceStart(2, 40);
    T.PlaceStart(3, 1); // later in file order: a larger X
    T.PlaceFinish(9, 9);
    T.PlaceFinish(9, 10);
    WriteBytes(Dir.File("two.map"), AsString(EncodeMap(T.Map)));
    TTestGrid L;
    LoadMapFile(Dir.File("two.map"), L.Map, L.StartPoint, L.FinishPoint);
    EXPECT_TRUE(PointsEqual(L.StartPoint, {3, 1}));
    EXPECT_TRUE(PointsEqual(L.FinishPoint, {9, 10}));
    EXPECT_EQ(L.At(2, 40).Mark, mkStart);
    EXPECT_EQ(L.At(9, 9).Mark, mkFinish);
}

TEST(MapFileLoad, AMapWithoutStartOrFinishLeavesThemUnplaced) {
    TTempDir Dir;
    TTestGrid Empty;
    WriteBytes(Dir.File("none.map"), AsString(EncodeMap(Empty.Map)));
    TTestGrid L;
    // Points are placed beforehand so that a load which merely left them alone would fail the
    // test: finding no mark must reset them to NoPoint.
    L.PlaceStart(4, 4);
    L.PlaceFinish(8, 8);
    LoadMapFile(Dir.File("none.map"), L.Map, L.StartPoint, L.FinishPoint);
    EXPECT_TRUE(PointsEqual(L.StartPoint, NoPoint));
    EXPECT_TRUE(PointsEqual(L.FinishPoint, NoPoint));
}

TEST(MapFileLoad, BytesAfterTheMapAreIgnored) {
    TTempDir Dir;
    TTestGrid T;
    // The last cell lies right before the surplus bytes, so its terrain and cost show that the map
    // is still read to its very end.
    T.SetTerrain(56, 56, trWeight5);
    WriteBytes(Dir.File("long.map"), AsString(EncodeMap(T.Map)) + std::string(100, '\x7f'));
    TTestGrid L;
    LoadMapFile(Dir.File("long.map"), L.Map, L.StartPoint, L.FinishPoint);
    EXPECT_EQ(L.At(56, 56).Terrain, trWeight5);
    EXPECT_EQ(L.At(56, 56).Cost, 2.0);
}

// Every way a file can be refused, and what each says. None of them may change
// the grid or the points, and none may wait: a FIFO without a writer would
// hold a blocking open for ever.
struct TRefusal {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    // Makes the file; an empty string, or why it cannot be made here.
    std::string (*Make)(const TTempDir&, const std::string& Path);
    const char* Path; // relative to the folder
    int Code;
    const char* Text; // nullptr: the text names the offset and the value instead
    // A part the message must contain, besides the full path. Each row sets either this or Text
    // and leaves the other null.
    const char* Names;
};

std::string ValidBytes() {
    TTestGrid T;
    return AsString(EncodeMap(T.Map));
}
// Starts from a valid map so that the one changed byte is the only ground for refusal. Offset must
// lie inside the 6272 bytes, and the empty result tells the caller that the file was made.
std::string WriteWith(const std::string& Path, std::size_t Offset, char Value) {
    std::string B = ValidBytes();
    B[Offset] = Value;
    WriteBytes(Path, B);
    return {};
}
std::string Write(const std::string& Path, const std::string& Bytes) {
    WriteBytes(Path, Bytes);
    return {};
}
// A path of some 400 bytes, longer than any fixed buffer for a message would be.
const std::string DeepFolder =
    std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');
// Refusals keeps a pointer into this string, so it must stay a named constant defined above that
// table: constants of one source file are initialised in order of definition.
const std::string DeepPath = DeepFolder + "/a.map";

const char* const NotRegular = "File access denied: %s is not a regular file";

// Even offsets hit a terrain byte and odd ones a mark: 4000 is the terrain of (36,41), 6271 the
// mark of (56,56). Terrain 7 is one past the highest code, and marks 0 and 7 lie just outside the
// range on either side.
const TRefusal Refusals[] = {
    {"Empty", [](const TTempDir&, const std::string& P) { return Write(P, ""); }, "a.map", 100,
     "Read beyond end of file", nullptr},
    {"OneByte", [](const TTempDir&, const std::string& P) { return Write(P, "\x06"); }, "a.map",
     100, "Read beyond end of file", nullptr},
    {"OneByteShort",
     [](const TTempDir&, const std::string& P) { return Write(P, ValidBytes().substr(0, 6271)); },
     "a.map", 100, "Read beyond end of file", nullptr},
    {"TerrainSeven", [](const TTempDir&, const std::string& P) { return WriteWith(P, 4000, 7); },
     "a.map", 102, nullptr, "byte 7 at offset 4000"},
    {"MarkZero", [](const TTempDir&, const std::string& P) { return WriteWith(P, 6271, 0); },
     "a.map", 102, nullptr, "byte 0 at offset 6271"},
    {"MarkSeven", [](const TTempDir&, const std::string& P) { return WriteWith(P, 1, 7); }, "a.map",
     102, nullptr, "byte 7 at offset 1"},
    {"BadByteUnderALongPath",
     [](const TTempDir& D, const std::string& P) {
         std::filesystem::create_directories(D.File(DeepFolder));
         return WriteWith(P, 6001, 9);
     },
     DeepPath.c_str(), 102, nullptr, "byte 9 at offset 6001 is not a mark code"},
    {"Folder",
     [](const TTempDir&, const std::string& P) {
         // A folder is refused with the same number as a FIFO or a device, but with the plain text
         // that names no path.
         std::filesystem::create_directory(P);
         return std::string();
     },
     "a.map", 5, "File access denied", nullptr},
    {"Fifo",
     [](const TTempDir&, const std::string& P) {
         return mkfifo(P.c_str(), 0666) == 0 ? std::string() : std::string("mkfifo failed");
     },
     "a.map", 5, NotRegular, nullptr},
    {"LinkToFifo",
     [](const TTempDir& D, const std::string& P) {
         // A link may be made before its target exists. The relative name is looked up from the
         // link's own folder, which is where the FIFO is then made.
         std::filesystem::create_symlink("fifo", P);
         return mkfifo(D.File("fifo").c_str(), 0666) == 0 ? std::string()
                                                          : std::string("mkfifo failed");
     },
     "a.map", 5, NotRegular, nullptr},
    {"DevNullNode",
     [](const TTempDir&, const std::string& P) { return MakeDeviceLike(P, "/dev/null"); }, "a.map",
     5, NotRegular, nullptr},
    {"DevZeroNode",
     [](const TTempDir&, const std::string& P) { return MakeDeviceLike(P, "/dev/zero"); }, "a.map",
     5, NotRegular, nullptr},
    {"Missing", [](const TTempDir&, const std::string&) { return std::string(); }, "a.map", 2,
     "File not found", nullptr},
    {"MissingFolder", [](const TTempDir&, const std::string&) { return std::string(); },
     "no/such/a.map", 3, "Invalid filename", nullptr},
    {"FileAsFolder", [](const TTempDir& D, const std::string&) { return Write(D.File("f"), "x"); },
     "f/a.map", 3, "Invalid filename", nullptr},
};

// Must stay in the namespace of TRefusal, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const TRefusal& R, std::ostream* S) {
    *S << R.Name;
}

class MapFileRefuses : public ::testing::TestWithParam<TRefusal> {};

TEST_P(MapFileRefuses, WithItsNumberAndTextAndChangesNothing) {
    const TRefusal& R = GetParam();
    TTempDir Dir;
    const std::string Path = Dir.File(R.Path);
    // A system that cannot make this kind of file skips the case with the reason instead of
    // failing it.
    if (const std::string Why = R.Make(Dir, Path); !Why.empty())
        GTEST_SKIP() << Why;

    TTestGrid T;
    T.SetTerrain(7, 7, trWeight2);
    T.PlaceStart(1, 1);
    T.PlaceFinish(2, 2);
    T.At(5, 5).G = 1.5;
    const auto Keep = std::make_unique<TMap>(T.Map);
    const TMap& Before = *Keep;
    // Every way of loading: a map file by name, the batch's read into a buffer of
    // its own decoded with the terrain codes, and find's decoding of the terrain
    // codes alone, which must leave them as they were.
    TTerrainCodes Codes;
    Codes.fill(0xee);
    const TTerrainCodes CodesBefore = Codes;
    enum class TWay { ByName, IntoBuffer, TerrainAlone };
    // The view passed on ends at Got, the count of bytes read, so that the unfilled rest of Buffer
    // never reaches the decoding.
    const auto LoadIntoBuffer = [&Path, &Codes](TTestGrid& Into, TWay Way) {
        char Buffer[MapFileSize];
        const std::size_t Got = ReadRegularFilePrefix(Path, Buffer, sizeof Buffer);
        if (Way == TWay::TerrainAlone)
            DecodeMapTerrain(std::string_view(Buffer, Got), Codes, Into.StartPoint,
                             Into.FinishPoint, Path);
        else
            DecodeMap(std::string_view(Buffer, Got), Into.Map, Into.StartPoint, Into.FinishPoint,
                      Codes, Path);
    };
    for (const TWay Way : {TWay::ByName, TWay::IntoBuffer, TWay::TerrainAlone}) {
        SCOPED_TRACE(Way == TWay::ByName       ? "by name"
                     : Way == TWay::IntoBuffer ? "into a buffer"
                                               : "terrain alone");
        // The checks on T and Codes sit inside the lambda because a child's changes to its memory
        // do not reach the parent. For the same reason each way starts from the same untouched
        // grid.
        const TChildOutcome O = RunInChild(
            [&] {
                try {
                    if (Way == TWay::ByName)
                        LoadMapFile(Path, T.Map, T.StartPoint, T.FinishPoint);
                    else
                        LoadIntoBuffer(T, Way);
                    // Not a fatal failure, so the comparisons after the try block still run and
                    // show what a wrong load changed.
                    ADD_FAILURE() << "loaded";
                } catch (const EInOutError& E) {
                    EXPECT_EQ(E.Number(), R.Code);
                    if (R.Text) {
                        std::string Text = R.Text;
                        // The folder is known only at run time, so the path is put in place of the
                        // two characters of %s here.
                        if (const auto At = Text.find("%s"); At != std::string::npos)
                            Text.replace(At, 2, Path);
                        EXPECT_EQ(E.what(), Text);
                    }
                    if (R.Names) {
                        EXPECT_NE(std::string(E.what()).find(R.Names), std::string::npos)
                            << E.what();
                        // The whole path must be there, which for the long one means that the
                        // message was not cut short.
                        EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
                    }
                }
                EXPECT_TRUE(SameCells(Before, T.Map));
                EXPECT_TRUE(Codes == CodesBefore);
                EXPECT_TRUE(PointsEqual(T.StartPoint, {1, 1}));
                EXPECT_TRUE(PointsEqual(T.FinishPoint, {2, 2}));
            },
            false, 10);
        EXPECT_TRUE(O.Passed()) << O.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MapFileRefuses, ::testing::ValuesIn(Refusals),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
