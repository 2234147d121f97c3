// SPDX-License-Identifier: MIT
#include "AddressSpaceLimit.h"
#include "ChildProcess.h"
#include "FileError.h"
#include "FileReader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

struct TReadCase {
    const char* Name;
    std::size_t FileSize;
    std::size_t Limit;
    TLonger Longer;
    bool Refused;      // "larger than Limit bytes"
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
    for (const std::size_t Size : {std::size_t(0), std::size_t(70000)}) {
        int Ends[2];
        ASSERT_EQ(pipe(Ends), 0);
        TFd Read(Ends[0]), Write(Ends[1]);
        const std::string Bytes = Pattern(Size);
        std::thread Writer([&] {
            const ssize_t N = ::write(Write.Get(), Bytes.data(), Bytes.size());
            Write.Reset();
            EXPECT_EQ(N, static_cast<ssize_t>(Bytes.size()));
        });
        const std::string Got =
            ReadToEnd(Read.Get(), "standard input", 0, 1 << 20, TLonger::Refuse);
        Writer.join();
        EXPECT_EQ(Got, Bytes);
    }
}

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
        const std::string Block = Pattern(1 << 20);
        std::ofstream Out(Path, std::ios::binary);
        for (std::size_t Done = 0; Done < Size; Done += Block.size())
            Out.write(Block.data(), static_cast<std::streamsize>(Block.size()));
    }
    const TChildOutcome O = RunInChild([&] {
        rlimit Limit{};
        getrlimit(RLIMIT_AS, &Limit);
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

} // namespace
