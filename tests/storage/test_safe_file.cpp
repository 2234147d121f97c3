#include "FileError.h"
#include "MapFile.h"
#include "SafeFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Holds a resource limit of this process for the life of one test.
class TLimit {
public:
    TLimit(int Resource, rlim_t Soft) : Resource(Resource) {
        getrlimit(Resource, &Old);
        rlimit New = Old;
        New.rlim_cur = Soft;
        setrlimit(Resource, &New);
    }
    ~TLimit() { setrlimit(Resource, &Old); }

private:
    int Resource;
    rlimit Old{};
};

const std::string OldContent = "the old file, which must survive\n";

// A save that fails must leave the old file byte for byte and nothing else behind.
struct TWriteFault {
    const char* Name;
    const char* Target; // relative to the folder
    void (*Arrange)(const TTempDir&);
    int Code;
    const char* Text;
    TFileStage Stage;
};

void PrintTo(const TWriteFault& F, std::ostream* S) {
    *S << F.Name;
}

const TWriteFault WriteFaults[] = {
    {"FileSizeLimit", "old.map", [](const TTempDir&) {}, 101, "Disk full", TFileStage::Write},
    {"FolderInPlace", "dir.map",
     [](const TTempDir& D) { std::filesystem::create_directory(D.File("dir.map")); }, 5,
     "File access denied", TFileStage::Open},
    {"MissingFolder", "gone/old.map", [](const TTempDir&) {}, 3, "Invalid filename",
     TFileStage::Open},
    {"FileAsFolder", "old.map/x.map", [](const TTempDir&) {}, 3, "Invalid filename",
     TFileStage::Open},
};

class FailedSave : public ::testing::TestWithParam<TWriteFault> {};

TEST_P(FailedSave, KeepsTheOldFileAndLeavesNoTemporary) {
    const TWriteFault& F = GetParam();
    TTempDir Dir;
    WriteBytes(Dir.File("old.map"), OldContent);
    F.Arrange(Dir);
    const std::size_t Entries = Dir.EntryCount();

    std::signal(SIGXFSZ, SIG_IGN);
    try {
        // Only the file-size case needs the limit; it is harmless to the others.
        TLimit Limit(RLIMIT_FSIZE, std::string(F.Name) == "FileSizeLimit" ? 100 : RLIM_INFINITY);
        TTestGrid T;
        SaveMapFile(Dir.File(F.Target), T.Map);
        FAIL() << "saved";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.ErrorCode, F.Code);
        EXPECT_STREQ(E.what(), F.Text);
        EXPECT_EQ(E.Stage, F.Stage);
    }
    EXPECT_EQ(ReadBytes(Dir.File("old.map")), OldContent);
    EXPECT_EQ(Dir.EntryCount(), Entries);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, ::testing::ValuesIn(WriteFaults),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(AtomicSave, TooManyOpenFilesIsReportedForReadAndWrite) {
    TTempDir Dir;
    WriteBytes(Dir.File("old.map"), OldContent);
    TTestGrid T;
    {
        // Every descriptor up to the lowest free one is in use: the next open fails.
        const int Free = dup(0);
        close(Free);
        TLimit Limit(RLIMIT_NOFILE, static_cast<rlim_t>(Free));
        try {
            SaveMapFile(Dir.File("old.map"), T.Map);
            ADD_FAILURE() << "saved";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.ErrorCode, 4);
            EXPECT_STREQ(E.what(), "Too many open files");
        }
        try {
            LoadMapFile(Dir.File("old.map"), T.Map, T.StartPoint, T.FinishPoint);
            ADD_FAILURE() << "loaded";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.ErrorCode, 4);
        }
    }
    EXPECT_EQ(ReadBytes(Dir.File("old.map")), OldContent);
}

TEST(AtomicSave, ReplacesTheWholeFileAndKeepsItsPermissions) {
    TTempDir Dir;
    const std::string Path = Dir.File("old.map");
    WriteBytes(Path, std::string(10000, 'x'));
    chmod(Path.c_str(), 0640);
    WriteFileSafely(Path, "new");
    EXPECT_EQ(ReadBytes(Path), "new");
    struct stat St {};
    stat(Path.c_str(), &St);
    EXPECT_EQ(St.st_mode & 07777, 0640u);
    EXPECT_EQ(Dir.EntryCount(), 1u);
}

TEST(AtomicSave, WritesThroughASymbolicLink) {
    TTempDir Dir;
    std::filesystem::create_directory(Dir.File("real"));
    WriteBytes(Dir.File("real/target.map"), OldContent);
    std::filesystem::create_symlink("real/target.map", Dir.File("link.map"));
    WriteFileSafely(Dir.File("link.map"), "through");
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("link.map")));
    EXPECT_EQ(ReadBytes(Dir.File("real/target.map")), "through");
}

TEST(AtomicSave, ANewFileGetsTheUsualPermissions) {
    TTempDir Dir;
    const mode_t Old = umask(022);
    WriteFileSafely(Dir.File("new.sts"), "x");
    umask(Old);
    struct stat St {};
    stat(Dir.File("new.sts").c_str(), &St);
    EXPECT_EQ(St.st_mode & 07777, 0644u);
}

TEST(InOutErrorText, NamesTheNumbersOfTheTableAndAnyOther) {
    const std::vector<std::pair<int, std::string>> Table{
        {2, "File not found"},     {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {32, "I/O error 32"}};
    for (const auto& [Code, Text] : Table)
        EXPECT_EQ(InOutErrorText(Code), Text);
    EXPECT_STREQ(ErrorFromErrno(ENOSPC, "x", TFileStage::Write).what(), "Disk full");
    EXPECT_STREQ(ErrorFromErrno(EFBIG, "x", TFileStage::Write).what(), "Disk full");
    EXPECT_STREQ(ErrorFromErrno(EROFS, "x", TFileStage::Open).what(), "File access denied");
    EXPECT_STREQ(ErrorFromErrno(EIO, "x", TFileStage::Read).what(), "I/O error 5");
}

} // namespace

namespace {

// A process killed at any moment of a save leaves the target either the old file
// or the new one, whole.
TEST(AtomicSave, AProcessKilledMidSaveLeavesOldOrNewNeverAMix) {
    TTempDir Dir;
    const std::string Path = Dir.File("killed.map");
    TTestGrid A, B;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            B.SetTerrain(X, Y, trWeight3);
    const TMapBytes BytesA = EncodeMap(A.Map), BytesB = EncodeMap(B.Map);
    const std::string OldA(BytesA.begin(), BytesA.end()), NewB(BytesB.begin(), BytesB.end());
    SaveMapFile(Path, A.Map);

    int Kills = 0;
    for (int Round = 0; Round < 40; ++Round) {
        const pid_t Child = fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            for (int i = 0;; ++i)
                SaveMapFile(Path, i % 2 ? A.Map : B.Map);
        }
        usleep(static_cast<useconds_t>(200 + Round * 137 % 3000));
        kill(Child, SIGKILL);
        int Status = 0;
        waitpid(Child, &Status, 0);
        Kills += WIFSIGNALED(Status);
        const std::string Now = ReadBytes(Path);
        ASSERT_TRUE(Now == OldA || Now == NewB) << "round " << Round << ": " << Now.size();
    }
    EXPECT_EQ(Kills, 40);
}

} // namespace
