// SPDX-License-Identifier: MIT
#include "AddressSpaceLimit.h"
#include "ChildProcess.h"
#include "FileError.h"
#include "FileReader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reads files, a pipe and lines of text, and compares the results with bytes the tests wrote
// themselves. ReadCases drives the whole-file and prefix reads around their limits, while
// LinesCases drives TTextLines, with SplitLines as the simple reference. Pattern supplies content
// that can be recomputed for the comparison. The memory test lowers a process-wide limit, so it
// does its reading in a child process.
struct TReadCase {
    const char* Name;
    std::size_t FileSize;
    std::size_t Limit;
    // Also picks the function under test: Refuse goes to ReadRegularFile, Ignore to
    // ReadRegularFilePrefix.
    TLonger Longer;
    bool Refused;      // "larger than Limit bytes"
    // For Ignore this is the smaller of FileSize and Limit: 100000 bytes under 6272 give 6272,
    // 6271 bytes give 6271.
    std::size_t Gives; // bytes read, when not refused
};

void PrintTo(const TReadCase& C, std::ostream* S) {
    *S << C.Name;
}

// Sizes around the limit and around the probe that looks for the end past a
// full buffer.
const TReadCase ReadCases[] = {
    {"Empty", 0, 100, TLonger::Refuse, false, 0},
    {"Below", 99, 100, TLonger::Refuse, false, 99},
    {"AtTheLimit", 100, 100, TLonger::Refuse, false, 100},
    {"OneOver", 101, 100, TLonger::Refuse, true, 0},
    {"FarOver", 100000, 100, TLonger::Refuse, true, 0},
    {"PrefixOfALongerFile", 100000, 6272, TLonger::Ignore, false, 6272},
    {"PrefixOfAShorterFile", 6271, 6272, TLonger::Ignore, false, 6271},
    {"LargerThanTheProbe", 50000, 1 << 20, TLonger::Refuse, false, 50000},
};

// Steps through the alphabet by 7, giving "ahovc..." and repeating after 26 bytes. No power of two
// is a multiple of 26, so a piece of such a size that is lost or doubled shows up. There is no LF
// in it, so it can also serve as one long line.
std::string Pattern(std::size_t Size) {
    std::string Bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        Bytes[i] = static_cast<char>('a' + i * 7 % 26);
    return Bytes;
}

class FileReader : public ::testing::TestWithParam<TReadCase> {};

TEST_P(FileReader, ReadsToTheEndOrTheLimit) {
    const TReadCase& C = GetParam();
    TTempDir Dir;
    const std::string Path = Dir.File("in.txt");
    const std::string Bytes = Pattern(C.FileSize);
    WriteBytes(Path, Bytes);
    // Either way out is checked against Refused: a return fails the rows that expect a refusal, a
    // throw fails the others.
    try {
        const std::string Got = C.Longer == TLonger::Refuse ? ReadRegularFile(Path, C.Limit)
                                                            : ReadRegularFilePrefix(Path, C.Limit);
        EXPECT_FALSE(C.Refused) << "read " << Got.size() << " bytes";
        EXPECT_EQ(Got, Bytes.substr(0, C.Gives));
    } catch (const EInOutError& E) {
        EXPECT_TRUE(C.Refused) << E.what();
        EXPECT_EQ(std::string(E.what()), "larger than " + std::to_string(C.Limit) + " bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileReader, ::testing::ValuesIn(ReadCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A stream has no size to go by: what it holds is read, a long one within the
// limit only.
TEST(FileReaderStream, ReadsAPipeToItsEndWithinTheLimit) {
    // Zero bytes meet the end at once; 70000 are more than the 65536 a Linux pipe holds by
    // default.
    for (const std::size_t Size : {std::size_t(0), std::size_t(70000)}) {
        int Ends[2];
        ASSERT_EQ(pipe(Ends), 0);
        TFd Read(Ends[0]), Write(Ends[1]);
        const std::string Bytes = Pattern(Size);
        // Writing needs its own thread: on this one, write would block on the full pipe before the
        // reading below could start.
        std::thread Writer([&] {
            const ssize_t N = ::write(Write.Get(), Bytes.data(), Bytes.size());
            // The reader sees the end only once the write end is closed; left open, ReadToEnd
            // would wait forever.
            Write.Reset();
            EXPECT_EQ(N, static_cast<ssize_t>(Bytes.size()));
        });
        const std::string Got =
            ReadToEnd(Read.Get(), "standard input", 0, 1 << 20, TLonger::Refuse);
        // Must come before Bytes and Write go out of scope, as the thread uses them by reference.
        Writer.join();
        EXPECT_EQ(Got, Bytes);
    }
}

// The first field of statm is the total virtual size in pages, the same measure RLIMIT_AS limits.
// With pages of 4096 bytes, 1000 pages give 4096000.
std::size_t AddressSpaceInUse() {
    std::ifstream Statm("/proc/self/statm");
    std::size_t Pages = 0;
    Statm >> Pages;
    return Pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Finding the end of a file must not take a second buffer of its size: a
// large benchmark map is read under an address-space limit that leaves room for
// it once and a half.
TEST(FileReaderMemory, ReadsAFileWithRoomForItOnceAndAHalf) {
    if (!AddressSpaceLimitWorks)
        GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
    constexpr std::size_t Size = std::size_t(32) << 20;
    TTempDir Dir;
    const std::string Path = Dir.File("big.map");
    {
        // Writes 32 blocks of 1 MiB. The end of this scope flushes and closes Out, so the child
        // finds the whole file.
        const std::string Block = Pattern(1 << 20);
        std::ofstream Out(Path, std::ios::binary);
        for (std::size_t Done = 0; Done < Size; Done += Block.size())
            Out.write(Block.data(), static_cast<std::streamsize>(Block.size()));
    }
    const TChildOutcome O = RunInChild([&] {
        rlimit Limit{};
        // Fetched first to keep the hard limit: with rlim_max left at zero, setrlimit would reject
        // the higher soft limit.
        getrlimit(RLIMIT_AS, &Limit);
        // Leaves 48 MiB beyond what the child already uses: the 32 MiB result fits, a second
        // buffer of that size does not.
        Limit.rlim_cur = AddressSpaceInUse() + Size + Size / 2;
        ASSERT_EQ(setrlimit(RLIMIT_AS, &Limit), 0);
        try {
            EXPECT_EQ(ReadRegularFile(Path, Size).size(), Size);
        } catch (const std::exception& E) {
            ADD_FAILURE() << E.what();
        }
    });
    EXPECT_TRUE(O.Passed()) << O.Describe();
}

// The lines of Text split the obvious way: a last line without its LF counts, a
// text that ends in LF has no empty line after it.
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::size_t From = 0;
    // A text ending in LF leaves From equal to the size, so no empty line follows; an empty text
    // gives no lines.
    while (From < Text.size()) {
        // Without a further LF, find returns npos and min cuts it to the text's size. For "a\nb"
        // the second round gets End 3, adds "b" and sets From to 4, which ends the loop.
        const std::size_t End = std::min(Text.find('\n', From), Text.size());
        Lines.push_back(Text.substr(From, End - From));
        From = End + 1;
    }
    return Lines;
}

struct TLinesCase {
    const char* Name;
    std::string Text;
};

void PrintTo(const TLinesCase& C, std::ostream* S) {
    *S << C.Name;
}

// Keep this equal to the size TTextLines uses; otherwise the rows below still pass but no longer
// meet the edges of a piece.
constexpr std::size_t Piece = std::size_t(1) << 20; // what TTextLines reads at a time

// The long rows place a break or a line on an edge. With Piece - 1 letters the LF is the last byte
// of the first piece, with Piece letters the first byte of the second. In LineAcrossAPiece four of
// the ten y's fall before the edge and six after it.
const TLinesCase LinesCases[] = {
    {"Empty", ""},
    {"LastLineWithoutBreak", "type octile\nheight 2\nmap"},
    {"EmptyLinesKept", "a\n\n\nb\n"},
    {"OnlyBreaks", "\n\n"},
    {"CarriageReturnKept", "a\r\nb\r\n"},
    {"BreakLastInAPiece", std::string(Piece - 1, 'x') + "\nyy\n"},
    {"BreakFirstInAPiece", std::string(Piece, 'x') + "\nyy"},
    {"LineAcrossAPiece", std::string(Piece - 5, 'x') + "\n" + std::string(10, 'y') + "\nz"},
    {"LineLongerThanTwoPieces", "a\n" + Pattern(2 * Piece + 17) + "\nb\n"},
};

class TextLines : public ::testing::TestWithParam<TLinesCase> {};

TEST_P(TextLines, GivesEveryLineWithoutItsBreak) {
    TTempDir Dir;
    const std::string Path = Dir.File("lines.txt");
    WriteBytes(Path, GetParam().Text);
    // The limit is exactly the text's size, so a file that just fits must be read to its end, even
    // at 0 bytes.
    TTextLines Lines(Path, GetParam().Text.size());
    std::vector<std::string> Got;
    // Each line is copied into a string, so Got does not depend on how long a view from Next stays
    // valid.
    for (std::string_view Line; Lines.Next(Line);)
        Got.emplace_back(Line);
    EXPECT_EQ(Got, SplitLines(GetParam().Text));
    std::string_view After;
    EXPECT_FALSE(Lines.Next(After)); // the end stays the end
}

INSTANTIATE_TEST_SUITE_P(Texts, TextLines, ::testing::ValuesIn(LinesCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TextLinesLimit, RefusesAFileLargerThanTheLimit) {
    TTempDir Dir;
    const std::string Path = Dir.File("lines.txt");
    WriteBytes(Path, "ab\ncd\n");
    TTextLines Lines(Path, 5);
    std::string_view Line;
    try {
        // Reads on until the refusal, since it need not come with the first line; reaching the end
        // without one is the failure.
        while (Lines.Next(Line)) {
        }
        ADD_FAILURE() << "a file of 6 bytes read under a limit of 5";
    } catch (const EInOutError& E) {
        EXPECT_EQ(std::string(E.what()), "larger than 5 bytes");
    }
}

} // namespace
