// SPDX-License-Identifier: MIT
#include "ChildProcess.h"
#include "Fd.h"
#include "FileError.h"
#include "FileSizeLimit.h"
#include "MapFile.h"
#include "SafeFile.h"
#include "StatsFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <iostream>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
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

std::string MapBytes(const TMap& Map) {
    const TMapBytes B = EncodeMap(Map);
    return std::string(reinterpret_cast<const char*>(B.data()), B.size());
}

struct stat StatOf(const std::string& Path) {
    struct stat St {};
    lstat(Path.c_str(), &St);
    return St;
}

// The three saves of the program, each with the bytes it writes.
struct TWriter {
    const char* Name;
    void (*Save)(const std::string& Path);
    std::string (*Bytes)();
};

const std::u16string StatsText = u"Выход и автосохранение статистики\n";

const TWriter Writers[] = {
    {"map",
     [](const std::string& P) {
         TTestGrid T;
         T.PlaceStart(3, 5);
         SaveMapFile(P, T.Map);
     },
     [] {
         TTestGrid T;
         T.PlaceStart(3, 5);
         return MapBytes(T.Map);
     }},
    {"stats", [](const std::string& P) { SaveStatsFile(P, StatsText); },
     [] { return EncodeStatsText(StatsText); }},
    {"picture", [](const std::string& P) { WriteFileSafely(P, "\x89PNG picture"); },
     [] { return std::string("\x89PNG picture"); }},
};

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
        EXPECT_EQ(E.Number(), F.Code);
        EXPECT_STREQ(E.what(), F.Text);
        EXPECT_EQ(E.Stage, F.Stage);
    }
    EXPECT_EQ(ReadBytes(Dir.File("old.map")), OldContent);
    EXPECT_EQ(Dir.EntryCount(), Entries);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, ::testing::ValuesIn(WriteFaults),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SafeSave, TooManyOpenFilesIsReportedForReadAndWrite) {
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
            EXPECT_EQ(E.Number(), 4);
            EXPECT_STREQ(E.what(), "Too many open files");
        }
        try {
            LoadMapFile(Dir.File("old.map"), T.Map, T.StartPoint, T.FinishPoint);
            ADD_FAILURE() << "loaded";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Number(), 4);
        }
    }
    EXPECT_EQ(ReadBytes(Dir.File("old.map")), OldContent);
}

TEST(SafeSave, ReplacesTheWholeFileAndKeepsItsPermissions) {
    for (const TTempFileKind Kind : {TTempFileKind::Unnamed, TTempFileKind::Named}) {
        TTempDir Dir;
        const std::string Path = Dir.File("old.map");
        WriteBytes(Path, std::string(10000, 'x'));
        chmod(Path.c_str(), 0640);
        WriteFileSafely(Path, "new", Kind);
        EXPECT_EQ(ReadBytes(Path), "new");
        EXPECT_EQ(StatOf(Path).st_mode & 07777, 0640u);
        EXPECT_EQ(Dir.EntryCount(), 1u);
    }
}

TEST(SafeSave, WritesThroughASymbolicLink) {
    TTempDir Dir;
    std::filesystem::create_directory(Dir.File("real"));
    WriteBytes(Dir.File("real/target.map"), OldContent);
    std::filesystem::create_symlink("real/target.map", Dir.File("link.map"));
    WriteFileSafely(Dir.File("link.map"), "through");
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("link.map")));
    EXPECT_EQ(ReadBytes(Dir.File("real/target.map")), "through");
    EXPECT_EQ(Dir.EntryCount(), 2u);
}

TEST(SafeSave, ANewFileGetsTheUsualPermissions) {
    for (const TTempFileKind Kind : {TTempFileKind::Unnamed, TTempFileKind::Named}) {
        TTempDir Dir;
        const mode_t Old = umask(022);
        WriteFileSafely(Dir.File("new.sts"), "x", Kind);
        umask(Old);
        EXPECT_EQ(StatOf(Dir.File("new.sts")).st_mode & 07777, 0644u);
        EXPECT_EQ(Dir.EntryCount(), 1u);
    }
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

// Things that are not regular files, made in a temporary folder. Make returns
// an empty string, or why it could not be made here.
struct TSpecialFile {
    const char* Name;
    std::string (*Make)(const std::string& Path);
};

void PrintTo(const TSpecialFile& F, std::ostream* S) {
    *S << F.Name;
}

const TSpecialFile SpecialFiles[] = {
    {"Fifo",
     [](const std::string& P) {
         return mkfifo(P.c_str(), 0666) == 0 ? std::string() : std::string("mkfifo failed");
     }},
    {"DevNullNode", [](const std::string& P) { return MakeDeviceLike(P, "/dev/null"); }},
    {"DevFullNode", [](const std::string& P) { return MakeDeviceLike(P, "/dev/full"); }},
    {"Socket",
     [](const std::string& P) {
         sockaddr_un A{};
         A.sun_family = AF_UNIX;
         if (P.size() >= sizeof A.sun_path)
             return std::string("folder name too long for a socket");
         P.copy(A.sun_path, P.size());
         const int S = socket(AF_UNIX, SOCK_STREAM, 0);
         const bool Bound = S >= 0 && bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
         if (S >= 0)
             close(S);
         return Bound ? std::string() : std::string("cannot bind a socket");
     }},
};

class SaveOntoSpecialFile : public ::testing::TestWithParam<TSpecialFile> {};

// Every save refuses it with error 5 and a text naming it, and leaves it as it
// was, also when a symbolic link leads to it.
TEST_P(SaveOntoSpecialFile, IsRefusedAndLeftAsItWas) {
    TTempDir Dir;
    const std::string Special = Dir.File("special");
    if (const std::string Why = GetParam().Make(Special); !Why.empty())
        GTEST_SKIP() << Why;
    std::filesystem::create_symlink("special", Dir.File("link"));
    const struct stat Before = StatOf(Special);
    for (const char* Name : {"special", "link"})
        for (const TWriter& W : Writers) {
            SCOPED_TRACE(std::string(W.Name) + " onto " + Name);
            const std::string Path = Dir.File(Name);
            const TChildOutcome O = RunInChild([&] {
                try {
                    W.Save(Path);
                    ADD_FAILURE() << "saved";
                } catch (const EInOutError& E) {
                    EXPECT_EQ(E.Number(), 5);
                    EXPECT_EQ(E.Stage, TFileStage::Open);
                    EXPECT_EQ(std::string(E.what()),
                              "File access denied: " + Path + " is not a regular file");
                }
            });
            EXPECT_TRUE(O.Passed()) << O.Describe();
            const struct stat After = StatOf(Special);
            EXPECT_EQ(After.st_mode, Before.st_mode);
            EXPECT_EQ(After.st_ino, Before.st_ino);
            EXPECT_EQ(After.st_rdev, Before.st_rdev);
            EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("link")));
            EXPECT_EQ(Dir.EntryCount(), 2u);
        }
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveOntoSpecialFile, ::testing::ValuesIn(SpecialFiles),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// What an ordinary user's save does with files and folders of their own and of
// another user. Run in a child that is that user: root ignores file modes.
enum class TOwner { Me, Other };
enum class TOutcome { Refused, Replaced, InPlace };

struct TUserCase {
    const char* Name;
    TOwner FolderOwner;
    mode_t FolderMode;
    bool FileExists;
    TOwner FileOwner, FileGroup;
    mode_t FileMode;
    std::size_t OldSize;
    TOutcome Outcome;
};

void PrintTo(const TUserCase& C, std::ostream* S) {
    *S << C.Name;
}

const TUserCase UserCases[] = {
    {"ReadOnlyFile", TOwner::Me, 0755, true, TOwner::Me, TOwner::Me, 0444, 100, TOutcome::Refused},
    {"AnotherUsersFile", TOwner::Me, 0755, true, TOwner::Other, TOwner::Other, 0644, 100,
     TOutcome::Refused},
    {"NewFileInAFolderOfAnother", TOwner::Other, 0755, false, TOwner::Me, TOwner::Me, 0, 0,
     TOutcome::Refused},
    {"OwnFile", TOwner::Me, 0755, true, TOwner::Me, TOwner::Me, 0640, 100, TOutcome::Replaced},
    {"FolderRefusesTemporary", TOwner::Other, 0755, true, TOwner::Me, TOwner::Me, 0600, 10000,
     TOutcome::InPlace},
    {"FolderRefusesTemporaryFileGrows", TOwner::Other, 0755, true, TOwner::Me, TOwner::Me, 0600, 3,
     TOutcome::InPlace},
    {"OwnerCannotBeKept", TOwner::Me, 0755, true, TOwner::Other, TOwner::Other, 0666, 100,
     TOutcome::InPlace},
    {"GroupCannotBeKept", TOwner::Me, 0755, true, TOwner::Me, TOwner::Other, 0664, 100,
     TOutcome::InPlace},
};

class SaveAsUser : public ::testing::TestWithParam<TUserCase> {};

TEST_P(SaveAsUser, ChecksTheFileAsTheUserCanUseIt) {
    const TUserCase& C = GetParam();
    const bool Root = CanActAsAnotherUser();
    const bool NeedsOther =
        C.FolderOwner == TOwner::Other ||
        (C.FileExists && (C.FileOwner == TOwner::Other || C.FileGroup == TOwner::Other));
    if (NeedsOther && !Root)
        GTEST_SKIP() << "needs root to give a file or folder to another user";
    const uid_t Me = Root ? NobodyId : geteuid();
    const gid_t MyGroup = Root ? NobodyId : getegid();
    auto Uid = [&](TOwner O) { return O == TOwner::Me ? Me : 0; };
    auto Gid = [&](TOwner O) { return O == TOwner::Me ? MyGroup : 0; };

    for (const TWriter& W : Writers) {
        SCOPED_TRACE(W.Name);
        TTempDir Dir;
        chmod(Dir.Path().c_str(), 0755);
        const std::string Folder = Dir.File("folder");
        const std::string Path = Folder + "/target";
        std::filesystem::create_directory(Folder);
        const std::string Old(C.OldSize, 'o');
        if (C.FileExists) {
            WriteBytes(Path, Old);
            ASSERT_EQ(chown(Path.c_str(), Uid(C.FileOwner), Gid(C.FileGroup)), 0);
            ASSERT_EQ(chmod(Path.c_str(), C.FileMode), 0);
        }
        ASSERT_EQ(chown(Folder.c_str(), Uid(C.FolderOwner), Gid(C.FolderOwner)), 0);
        ASSERT_EQ(chmod(Folder.c_str(), C.FolderMode), 0);
        const struct stat Before = StatOf(Path);

        const TChildOutcome O = RunInChild(
            [&] {
                try {
                    W.Save(Path);
                    EXPECT_NE(C.Outcome, TOutcome::Refused) << "saved";
                } catch (const EInOutError& E) {
                    EXPECT_EQ(C.Outcome, TOutcome::Refused) << E.what();
                    EXPECT_EQ(E.Number(), 5);
                    EXPECT_STREQ(E.what(), "File access denied");
                }
            },
            Root);
        ASSERT_TRUE(O.Passed()) << O.Describe();

        const struct stat After = StatOf(Path);
        if (C.Outcome == TOutcome::Refused) {
            EXPECT_EQ(ReadBytes(Path), C.FileExists ? Old : "");
            EXPECT_EQ(std::filesystem::exists(Path), C.FileExists);
        } else {
            EXPECT_EQ(ReadBytes(Path), W.Bytes());
            EXPECT_EQ(After.st_ino == Before.st_ino, C.Outcome == TOutcome::InPlace);
        }
        if (C.FileExists) {
            EXPECT_EQ(After.st_mode, Before.st_mode);
            EXPECT_EQ(After.st_uid, Before.st_uid);
            EXPECT_EQ(After.st_gid, Before.st_gid);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder),
                                std::filesystem::directory_iterator()),
                  C.FileExists || C.Outcome != TOutcome::Refused ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveAsUser, ::testing::ValuesIn(UserCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Root may give the new file the old one's owner and group, and does.
TEST(SafeSave, AFileReplacedByRootKeepsItsOwnerAndGroup) {
    if (!CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to give a file to another user";
    TTempDir Dir;
    const std::string Path = Dir.File("theirs.map");
    WriteBytes(Path, OldContent);
    ASSERT_EQ(chown(Path.c_str(), NobodyId, NobodyId), 0);
    ASSERT_EQ(chmod(Path.c_str(), 0604), 0);
    const struct stat Before = StatOf(Path);
    WriteFileSafely(Path, "new");
    const struct stat After = StatOf(Path);
    EXPECT_NE(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_uid, NobodyId);
    EXPECT_EQ(After.st_gid, NobodyId);
    EXPECT_EQ(After.st_mode & 07777, 0604u);
}

// Written in place, a file the file-size limit cannot hold in full keeps its
// old bytes, whether the new content is longer, as long or shorter than the old:
// the refusal is known before the first byte changes.
TEST(SafeSave, InPlaceAFileTheLimitCannotHoldKeepsItsOldBytes) {
    if (!CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to make a folder that refuses this user";
    const struct {
        const char* Name;
        std::size_t OldSize;
        rlim_t Limit;
    } Cases[] = {
        {"longer", OldContent.size(), 1000},
        {"as long", MapFileSize, 4096},
        {"shorter", 8000, 4096},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTempDir Dir;
        chmod(Dir.Path().c_str(), 0755);
        const std::string Folder = Dir.File("folder");
        std::filesystem::create_directory(Folder);
        const std::string Path = Folder + "/old.map";
        std::string Old = OldContent;
        Old.resize(C.OldSize, 'o');
        WriteBytes(Path, Old);
        ASSERT_EQ(chown(Path.c_str(), NobodyId, NobodyId), 0);
        const TChildOutcome O = RunInChild(
            [&] {
                TFileSizeLimit Limit(C.Limit);
                try {
                    TTestGrid T;
                    SaveMapFile(Path, T.Map);
                    ADD_FAILURE() << "saved";
                } catch (const EInOutError& E) {
                    EXPECT_EQ(E.Number(), 101);
                    EXPECT_STREQ(E.what(), "Disk full");
                }
            },
            true);
        EXPECT_TRUE(O.Passed()) << O.Describe();
        EXPECT_EQ(ReadBytes(Path), Old);
    }
}

// A small file system of its own, in a mount namespace of the child's: where
// that cannot be made (no right to mount), the test is skipped.
bool MountSmallFileSystem(const std::string& At, const char* Size) {
    return unshare(CLONE_NEWNS) == 0 &&
           mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("astar-test", At.c_str(), "tmpfs", 0, (std::string("size=") + Size).c_str()) == 0;
}

constexpr int CannotMountStatus = 91;

// On a nearly full file system, an in-place save that needs more room than is
// left is refused and the old file stays; with the room it needs, or needing
// none, it saves.
TEST(SafeSave, InPlaceOnANearlyFullFileSystem) {
    if (!CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to mount a file system and to become another user";
    const struct {
        const char* Name;
        std::size_t OldSize;
        std::size_t Room; // bytes freed after the file system was filled
        bool Saves;
    } Cases[] = {
        {"full, the file to grow", OldContent.size(), 0, false},
        {"room for the growth", OldContent.size(), 4096, true},
        {"full, the file as long as before", MapFileSize, 0, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTempDir Dir;
        chmod(Dir.Path().c_str(), 0755);
        const TChildOutcome O = RunInChild([&] {
            const std::string Mount = Dir.File("fs");
            std::filesystem::create_directory(Mount);
            if (!MountSmallFileSystem(Mount, "256k"))
                _exit(CannotMountStatus);
            chmod(Mount.c_str(), 0755);
            const std::string Path = Mount + "/old.map";
            std::string Old = OldContent;
            Old.resize(C.OldSize, 'o');
            WriteBytes(Path, Old);
            ASSERT_EQ(chown(Path.c_str(), NobodyId, NobodyId), 0);
            {
                // Filled to the last block, then the room of the case given back.
                const std::string Filler = Mount + "/filler";
                const TFd Fd(open(Filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
                const std::string Block(4096, 'f');
                off_t Size = 0;
                while (write(Fd.Get(), Block.data(), Block.size()) ==
                       static_cast<ssize_t>(Block.size()))
                    Size += static_cast<off_t>(Block.size());
                ASSERT_EQ(ftruncate(Fd.Get(), Size - static_cast<off_t>(C.Room)), 0);
            }
            ASSERT_EQ(setgroups(0, nullptr), 0);
            ASSERT_EQ(setresgid(NobodyId, NobodyId, NobodyId), 0);
            ASSERT_EQ(setresuid(NobodyId, NobodyId, NobodyId), 0);
            TTestGrid T;
            try {
                SaveMapFile(Path, T.Map);
                EXPECT_TRUE(C.Saves) << "saved";
                EXPECT_EQ(ReadBytes(Path), MapBytes(T.Map));
            } catch (const EInOutError& E) {
                EXPECT_FALSE(C.Saves) << E.what();
                EXPECT_STREQ(E.what(), "Disk full");
                EXPECT_EQ(ReadBytes(Path), Old);
            }
        });
        if (O.Exited && O.Status == CannotMountStatus)
            GTEST_SKIP() << "cannot mount a small file system here";
        EXPECT_TRUE(O.Passed()) << O.Describe();
    }
}

// Any name the folder takes can be saved, the longest too.
TEST(SafeSave, TheLongestNamesAFolderTakesAreSaved) {
    for (const TTempFileKind Kind : {TTempFileKind::Unnamed, TTempFileKind::Named})
        for (const std::size_t Length : {242u, 250u, 255u}) {
            SCOPED_TRACE(Length);
            TTempDir Dir;
            const std::string Path = Dir.File(std::string(Length - 4, 'n') + ".map");
            TTestGrid T;
            T.PlaceStart(2, 2);
            for (int Round = 0; Round < 2; ++Round) { // a new file, then a replace
                WriteFileSafely(Path, MapBytes(T.Map), Kind);
                TTestGrid L;
                LoadMapFile(Path, L.Map, L.StartPoint, L.FinishPoint);
                EXPECT_TRUE(PointsEqual(L.StartPoint, {2, 2}));
                EXPECT_EQ(Dir.EntryCount(), 1u);
            }
        }
}

// A save onto a loop of symbolic links fails as a load of that name does, and
// the links stay.
TEST(SafeSave, ALoopOfLinksGivesTheLoadsErrorAndStays) {
    struct TLoop {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Links; // name, what it points to
        const char* Target;
    };
    const TLoop Loops[] = {
        {"itself", {{"a.map", "a.map"}}, "a.map"},
        {"two links", {{"a.map", "b.map"}, {"b.map", "a.map"}}, "a.map"},
        {"a looping folder", {{"d", "d"}}, "d/x.map"},
    };
    for (const TLoop& L : Loops) {
        SCOPED_TRACE(L.Name);
        TTempDir Dir;
        for (const auto& [Name, To] : L.Links)
            std::filesystem::create_symlink(To, Dir.File(Name));
        const std::string Path = Dir.File(L.Target);
        std::string LoadError, SaveError;
        try {
            TTestGrid T;
            LoadMapFile(Path, T.Map, T.StartPoint, T.FinishPoint);
        } catch (const EInOutError& E) {
            LoadError = E.what();
        }
        for (const TWriter& W : Writers) {
            try {
                W.Save(Path);
                SaveError = "saved";
            } catch (const EInOutError& E) {
                SaveError = E.what();
            }
            EXPECT_EQ(SaveError, LoadError) << W.Name;
            EXPECT_EQ(SaveError, "I/O error 40");
            for (const auto& [Name, To] : L.Links) {
                EXPECT_TRUE(std::filesystem::is_symlink(Dir.File(Name)));
                EXPECT_EQ(std::filesystem::read_symlink(Dir.File(Name)), To);
            }
            EXPECT_EQ(Dir.EntryCount(), L.Links.size());
        }
    }
}

// A file named as a save's own is removed only when no save holds it: a save
// running beside this one, in this process or another, keeps its file.
TEST(SafeSave, TheFileOfASaveStillRunningIsLeftAlone) {
    TTempDir Dir;
    const std::string Running = Dir.File(".astar-grid-save-ab12CD");
    WriteBytes(Running, "half a save");
    const int Held = open(Running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(flock(Held, LOCK_EX), 0);
    WriteFileSafely(Dir.File("a.map"), "new");
    EXPECT_EQ(ReadBytes(Running), "half a save");
    close(Held); // the save that held it was killed
    WriteFileSafely(Dir.File("a.map"), "newer");
    EXPECT_FALSE(std::filesystem::exists(Running));
    EXPECT_EQ(Dir.EntryCount(), 1u);
}

// Whether files can be made in Folder without a name (not every file system takes
// them; the save falls back to a named file there).
bool TakesUnnamedFiles(const std::filesystem::path& Folder) {
    const int File = open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (File < 0)
        return false;
    close(File);
    return true;
}

// How a save in a child ended: killed where asked, or run to its end first.
enum class TKilledSave { Killed, Finished, Failed };

// Whether the traced child stops at the entry of a call that only maps memory,
// as the allocator's calls do: killed there, a save leaves the disk as killed
// before its next call, and how many of them a save makes turns on what the
// heap held before, not on the save.
bool OnlyMapsMemory(pid_t Child) {
    __ptrace_syscall_info Info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, Child, reinterpret_cast<void*>(sizeof Info), &Info) <= 0 ||
        Info.op != PTRACE_SYSCALL_INFO_ENTRY)
        return false;
    switch (Info.entry.nr) {
    case SYS_mmap:
    case SYS_munmap:
    case SYS_mremap:
    case SYS_brk:
    case SYS_madvise:
    case SYS_mprotect:
        return true;
    default:
        return false;
    }
}

// Runs Save in a traced child and kills it just before its system call number
// Call (counting from 0, and leaving out the calls that only map memory).
// Everything a save leaves on disk it leaves through a system call, so killing
// it before each call in turn, until one run finishes, stops it at every moment
// that can leave something different behind.
TKilledSave KillSaveBeforeCall(const std::function<void()>& Save, int Call) {
    std::fflush(nullptr);
    const pid_t Child = fork();
    if (Child < 0)
        return TKilledSave::Failed;
    if (Child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(2);
        raise(SIGSTOP); // the parent takes over from here
        try {
            Save();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int Status = 0;
    if (waitpid(Child, &Status, 0) != Child || !WIFSTOPPED(Status) ||
        ptrace(PTRACE_SETOPTIONS, Child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        return TKilledSave::Failed;
    }
    // The stops of a call come in pairs, its entry and its exit.
    int Entries = 0;
    bool Inside = false;
    int Pass = 0; // a signal of the child's own, handed on
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, Child, nullptr, Pass) != 0)
            break;
        Pass = 0;
        if (waitpid(Child, &Status, 0) != Child)
            break;
        if (WIFEXITED(Status))
            return WEXITSTATUS(Status) == 0 ? TKilledSave::Finished : TKilledSave::Failed;
        if (WIFSIGNALED(Status))
            return TKilledSave::Failed;
        if (WSTOPSIG(Status) != (SIGTRAP | 0x80)) {
            Pass = WSTOPSIG(Status);
            continue;
        }
        if (!Inside && !OnlyMapsMemory(Child) && Entries++ == Call) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL ? TKilledSave::Killed
                                                                      : TKilledSave::Failed;
        }
        Inside = !Inside;
    }
    kill(Child, SIGKILL);
    waitpid(Child, &Status, 0);
    return TKilledSave::Failed;
}

// A process killed at any moment of a save leaves the target either the old
// file (or none, for a new name) or the new one, whole, and no file of its own
// for good: where it was killed between naming its file and the rename, the
// next save removes it.
TEST(SafeSave, AProcessKilledMidSaveLeavesOldOrNewAndNothingElse) {
    TTestGrid A, B;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            B.SetTerrain(X, Y, trWeight3);
    const std::string OldA = MapBytes(A.Map), NewB = MapBytes(B.Map);
    for (const TTempFileKind Kind : {TTempFileKind::Unnamed, TTempFileKind::Named})
        for (const bool Exists : {true, false}) {
            const bool Unnamed = Kind == TTempFileKind::Unnamed;
            SCOPED_TRACE(std::string(Unnamed ? "unnamed" : "named") +
                         (Exists ? ", a replace" : ", a new file"));
            TTempDir Dir;
            const std::string Path = Dir.File("killed.map");
            if (Exists)
                WriteFileSafely(Path, OldA, Kind);
            int Kills = 0, LeftBehind = 0;
            for (int Call = 0;; ++Call) {
                ASSERT_LT(Call, 2000) << "the save never finished";
                const TKilledSave Ended =
                    KillSaveBeforeCall([&] { WriteFileSafely(Path, NewB, Kind); }, Call);
                ASSERT_NE(Ended, TKilledSave::Failed)
                    << "call " << Call << ": the traced save failed (can this system trace?)";
                const bool There = std::filesystem::exists(Path);
                const std::string Now = There ? ReadBytes(Path) : std::string();
                if (Ended == TKilledSave::Finished) {
                    EXPECT_EQ(Now, NewB);
                    EXPECT_EQ(Dir.EntryCount(), 1u);
                    break;
                }
                ++Kills;
                // The old file (none, for a new name) or the new one, never a part.
                if (There) {
                    ASSERT_TRUE(Now == NewB || (Exists && Now == OldA))
                        << "killed before call " << Call << ": " << Now.size() << " bytes";
                } else {
                    ASSERT_FALSE(Exists) << "killed before call " << Call << ": no file";
                }
                LeftBehind += Dir.EntryCount() > (There ? 1u : 0u);
                // The next save, over what there is, clears what the killed one left.
                WriteFileSafely(Path, There ? Now : OldA, Kind);
                ASSERT_EQ(Dir.EntryCount(), 1u) << "killed before call " << Call;
                if (Exists)
                    WriteFileSafely(Path, OldA, Kind);
                else
                    std::filesystem::remove(Path);
            }
            EXPECT_GT(Kills, 5);
            if (Unnamed && TakesUnnamedFiles(Dir.Path())) {
                EXPECT_LE(LeftBehind, 1)
                    << "an unnamed file has a name only from its link to the rename";
            }
            std::cout << "killed saves that left a file until the next save: " << LeftBehind
                      << " of " << Kills << "\n";
        }
}

} // namespace

namespace {

// Two saves of one name at the same moment, many times over, on a new name and
// on an existing one: both succeed (the later one replaces the earlier), and
// the file is always one of the two, whole.
TEST(SafeSave, TwoSavesRacingOnOneNameBothSucceed) {
    const std::string Contents[2] = {std::string(MapFileSize, 'a'), std::string(5000, 'b')};
    for (const bool Exists : {false, true}) {
        SCOPED_TRACE(Exists ? "an existing name" : "a new name");
        TTempDir Dir;
        const std::string Path = Dir.File("raced.map");
        for (int Round = 0; Round < 20; ++Round) {
            if (Exists)
                WriteBytes(Path, OldContent);
            else
                std::filesystem::remove(Path);
            std::atomic<int> Ready{0};
            std::string Errors[2];
            auto Save = [&](int Which) {
                ++Ready;
                while (Ready.load() < 2) {
                }
                try {
                    WriteFileSafely(Path, Contents[Which]);
                } catch (const EInOutError& E) {
                    Errors[Which] = E.what();
                }
            };
            std::thread First(Save, 0), Second(Save, 1);
            First.join();
            Second.join();
            ASSERT_EQ(Errors[0], "") << "round " << Round;
            ASSERT_EQ(Errors[1], "") << "round " << Round;
            const std::string Now = ReadBytes(Path);
            ASSERT_TRUE(Now == Contents[0] || Now == Contents[1]) << "round " << Round;
            ASSERT_EQ(Dir.EntryCount(), 1u);
        }
    }
}

} // namespace
