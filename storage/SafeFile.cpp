// SPDX-License-Identifier: MIT
#include "SafeFile.h"

#include "Fd.h"
#include "FileError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The kernel follows at most this many links in one name; one more is ELOOP.
constexpr int MaxLinks = 40;

// Every temporary name starts so, and is short whatever the target's name:
// a target of 255 bytes, the longest name a folder holds, still saves. The
// prefix is long enough that no file of the user's is taken for a leftover.
constexpr std::string_view TempPrefix = ".astar-grid-save-";
constexpr int TempRandomChars = 6;

std::string FolderOf(const std::string& Path) {
    const std::string::size_type Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

bool ReadLink(const std::string& Path, std::string& Link) {
    Link.resize(256);
    for (;;) {
        const ssize_t N = readlink(Path.c_str(), Link.data(), Link.size());
        if (N < 0)
            return false;
        if (static_cast<std::size_t>(N) < Link.size()) {
            Link.resize(static_cast<std::size_t>(N));
            return true;
        }
        Link.resize(Link.size() * 2);
    }
}

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// The name a save writes: Path with every symbolic link followed, so that the
// link stays a link. Exists tells whether that name is taken; St is what takes it.
struct TTarget {
    std::string Name;
    bool Exists = false;
    struct stat St {};
};

// The target changed between two steps of a save (another program saved the
// same name meanwhile): the save starts over once.
struct TTargetChanged {};

// A new file, or a link to one: the links are followed by hand, as the system
// resolves only names that exist.
TTarget ResolveNewTarget(const std::string& Path) {
    TTarget T;
    T.Name = Path;
    for (int Links = 0;; ++Links) {
        if (lstat(T.Name.c_str(), &T.St) != 0) {
            if (errno == ENOENT)
                return T; // a missing folder shows on create
            throw ErrorFromErrno(errno, Path, TFileStage::Open);
        }
        if (!S_ISLNK(T.St.st_mode))
            throw TTargetChanged{}; // made since the name was looked up
        // A loop is the load's error too: nothing is put in the link's place.
        if (Links == MaxLinks)
            throw ErrorFromErrno(ELOOP, Path, TFileStage::Open);
        std::string Link;
        if (!ReadLink(T.Name, Link))
            throw ErrorFromErrno(errno, Path, TFileStage::Open);
        T.Name = (!Link.empty() && Link[0] == '/') ? Link : FolderOf(T.Name) + "/" + Link;
    }
}

TTarget ResolveTarget(const std::string& Path) {
    struct stat St {};
    if (stat(Path.c_str(), &St) != 0) {
        if (errno == ENOENT)
            return ResolveNewTarget(Path);
        throw ErrorFromErrno(errno, Path, TFileStage::Open);
    }
    // What the name resolves to is refused unless it is a regular file: a pipe
    // or a terminal reached through /dev/stdout too, which names no file.
    if (!S_ISREG(St.st_mode))
        throw NotARegularFile(Path, St, TFileStage::Open);
    TTarget T;
    T.Exists = true;
    char* Real = realpath(Path.c_str(), nullptr);
    if (!Real) {
        if (errno == ENOENT)
            throw TTargetChanged{};
        throw ErrorFromErrno(errno, Path, TFileStage::Open);
    }
    T.Name = Real;
    std::free(Real);
    if (lstat(T.Name.c_str(), &T.St) != 0 || !SameFile(T.St, St))
        throw TTargetChanged{};
    return T;
}

std::string RandomTempName(const std::string& Folder) {
    static constexpr char Chars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 Random{std::random_device{}()};
    std::string Name = Folder + "/" + std::string(TempPrefix);
    for (int i = 0; i < TempRandomChars; ++i)
        Name += Chars[Random() % (sizeof Chars - 1)];
    return Name;
}

// The new content before it takes the target's place. An unnamed file where the
// file system has them (O_TMPFILE); elsewhere a short name of our own. While a
// save runs its file is locked, so a later save can tell a leftover of a killed
// one (unlocked) from the file of a save still running.
class TTempFile {
public:
    // Creates the file; false with errno set where the folder refuses.
    bool Create(const std::string& InFolder, bool Unnamed) {
        Folder = InFolder;
        if (Unnamed) {
            File.Reset(open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (File.Get() < 0)
                return false;
            flock(File.Get(), LOCK_EX);
            IsUnnamed = true;
            return true;
        }
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            Name = RandomTempName(Folder);
            File.Reset(open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (File.Get() < 0) {
                if (errno == EEXIST)
                    continue;
                Name.clear();
                return false;
            }
            // A clean-up may have taken the name before the lock was held.
            struct stat Mine {
            }, Named{};
            flock(File.Get(), LOCK_EX);
            if (fstat(File.Get(), &Mine) == 0 && lstat(Name.c_str(), &Named) == 0 &&
                SameFile(Mine, Named))
                return true;
            File.Reset();
        }
        Name.clear();
        errno = EEXIST;
        return false;
    }

    ~TTempFile() {
        if (!Name.empty())
            unlink(Name.c_str());
    }

    // Gives an unnamed file a name: Target itself where that name is free,
    // else a short name of ours for the rename. false with errno set.
    bool GiveName(const std::string& Target, bool TargetExists) {
        if (!TargetExists) {
            if (!Link(Target))
                return false;
            InPlace = true;
            return true;
        }
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            const std::string Candidate = RandomTempName(Folder);
            if (Link(Candidate)) {
                Name = Candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    // Renames the named file over Target. false with errno set.
    bool Rename(const std::string& Target) {
        if (InPlace)
            return true;
        if (rename(Name.c_str(), Target.c_str()) != 0)
            return false;
        Name.clear();
        return true;
    }

    int Fd() const { return File.Get(); }
    bool Unnamed() const { return IsUnnamed; }

private:
    bool Link(const std::string& To) {
        // Through /proc any user may link a file they hold open; the empty-path
        // form needs a capability, and is the way where /proc is not mounted.
        const std::string Self = "/proc/self/fd/" + std::to_string(File.Get());
        if (linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, To.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != ENOENT)
            return false;
        return linkat(File.Get(), "", AT_FDCWD, To.c_str(), AT_EMPTY_PATH) == 0;
    }

    TFd File;
    std::string Folder;
    std::string Name; // while a name of ours exists, to be removed on failure
    bool IsUnnamed = false;
    bool InPlace = false;
};

bool WriteAt(int Fd, std::string_view Bytes, off_t Offset) {
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N =
            pwrite(Fd, Bytes.data() + Done, Bytes.size() - Done, Offset + static_cast<off_t>(Done));
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (N == 0) {
            errno = ENOSPC;
            return false;
        }
        Done += static_cast<std::size_t>(N);
    }
    return true;
}

// Whether the file-size limit or the space left refuses Size bytes in the file
// Fd, which holds St now: the errno it would end with, or 0. A write in place
// must know before its first byte, as a failure half-way leaves neither file.
int RefusalKnownBefore(int Fd, const struct stat& St, std::size_t Size) {
    rlimit Limit{};
    if (getrlimit(RLIMIT_FSIZE, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY &&
        Size > Limit.rlim_cur)
        return EFBIG;
    struct statvfs Fs {};
    if (fstatvfs(Fd, &Fs) != 0 || Fs.f_frsize == 0)
        return 0; // nothing known: the write itself will tell
    const unsigned long long Block = Fs.f_frsize;
    const unsigned long long Wanted = (Size + Block - 1) / Block * Block;
    const unsigned long long Held = static_cast<unsigned long long>(St.st_blocks) * 512;
    // The blocks kept for root are root's to use.
    const unsigned long long Free = (geteuid() == 0 ? Fs.f_bfree : Fs.f_bavail) * Block;
    return Wanted > Held && Wanted - Held > Free ? ENOSPC : 0;
}

// Where no other file can take the target's place, the target itself is
// rewritten. What can be known to fail is refused before the first byte
// changes; the part past the old end goes first, so that a disk that fills
// meanwhile refuses it and the file is cut back to its old bytes. Only a
// failure while the old bytes are overwritten (a disk error, a quota or a
// copy-on-write file system out of space) can leave a file of both.
void WriteInPlace(int Fd, std::string_view Bytes, const std::string& Path) {
    struct stat St {};
    if (fstat(Fd, &St) != 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Write);
    if (const int Refusal = RefusalKnownBefore(Fd, St, Bytes.size()))
        throw ErrorFromErrno(Refusal, Path, TFileStage::Write);
    const auto OldSize = static_cast<std::size_t>(St.st_size);
    if (Bytes.size() > OldSize &&
        !WriteAt(Fd, Bytes.substr(OldSize), static_cast<off_t>(OldSize))) {
        const int Error = errno;
        if (ftruncate(Fd, St.st_size) == 0)
            fsync(Fd);
        throw ErrorFromErrno(Error, Path, TFileStage::Write);
    }
    if (!WriteAt(Fd, Bytes.substr(0, std::min(Bytes.size(), OldSize)), 0) ||
        ftruncate(Fd, static_cast<off_t>(Bytes.size())) != 0 || fsync(Fd) != 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Write);
}

bool FolderRefuses(int Errno) {
    return Errno == EACCES || Errno == EPERM || Errno == EROFS;
}

bool NoUnnamedFiles(int Errno) {
    // EISDIR: a kernel older than O_TMPFILE took it for opening the folder.
    return Errno == EOPNOTSUPP || Errno == EISDIR || Errno == EINVAL;
}

void SyncFolder(const std::string& Folder) {
    TFd Dir(open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Get() >= 0)
        fsync(Dir.Get()); // the new file is in place; a folder that cannot be synced loses nothing
}

// A save killed between naming its file and the rename leaves that name
// behind; it is ours when it has our prefix and nobody holds its lock.
void RemoveLeftovers(const std::string& Folder) {
    DIR* Dir = opendir(Folder.c_str());
    if (!Dir)
        return;
    const uid_t Me = geteuid();
    while (const dirent* Entry = readdir(Dir)) {
        const std::string_view Name(Entry->d_name);
        if (Name.size() != TempPrefix.size() + TempRandomChars ||
            Name.substr(0, TempPrefix.size()) != TempPrefix)
            continue;
        const std::string Path = Folder + "/" + std::string(Name);
        TFd File(open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat Held {
        }, Named{};
        if (File.Get() < 0 || fstat(File.Get(), &Held) != 0 || !S_ISREG(Held.st_mode) ||
            Held.st_uid != Me || flock(File.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (lstat(Path.c_str(), &Named) == 0 && SameFile(Held, Named))
            unlink(Path.c_str());
    }
    closedir(Dir);
}

// One attempt at a save. Throws TTargetChanged where another program changed
// the target meanwhile, EInOutError for anything else.
void WriteOnce(const std::string& Path, std::string_view Bytes, TTempFileKind First) {
    const TTarget Target = ResolveTarget(Path);
    const std::string Folder = FolderOf(Target.Name);

    // An existing file is opened for writing, without truncating it: that asks
    // the system whether this user may change it (mode, ACLs, a read-only
    // mount), and the descriptor is there for writing in place.
    TFd Existing;
    if (Target.Exists) {
        if (!S_ISREG(Target.St.st_mode))
            throw NotARegularFile(Path, Target.St, TFileStage::Open);
        Existing.Reset(
            open(Target.Name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (Existing.Get() < 0) {
            if (errno == ENOENT || errno == ELOOP)
                throw TTargetChanged{}; // removed, or replaced by a link
            throw ErrorFromErrno(errno, Path, TFileStage::Open);
        }
        struct stat Now {};
        if (fstat(Existing.Get(), &Now) != 0)
            throw ErrorFromErrno(errno, Path, TFileStage::Open);
        if (!SameFile(Now, Target.St))
            throw TTargetChanged{};
    }

    for (bool Unnamed : {true, false}) {
        if (Unnamed && First == TTempFileKind::Named)
            continue;
        TTempFile Temp;
        if (!Temp.Create(Folder, Unnamed)) {
            const int Error = errno;
            if (Unnamed && NoUnnamedFiles(Error))
                continue;
            if (Target.Exists && FolderRefuses(Error)) {
                WriteInPlace(Existing.Get(), Bytes, Path);
                return;
            }
            // Whether a folder is missing is asked of the name the links lead
            // to; the message names the file as it was given.
            const EInOutError E = ErrorFromErrno(Error, Target.Name, TFileStage::Open);
            throw EInOutError(E.Code, Path, E.Stage, E.SystemError, E.Detail);
        }
        if (!WriteAt(Temp.Fd(), Bytes, 0))
            throw ErrorFromErrno(errno, Path, TFileStage::Write);
        if (Target.Exists) {
            // A replaced file keeps its owner and group; where this user may not
            // give them to the new file, the old one is rewritten instead.
            struct stat New {};
            if (fstat(Temp.Fd(), &New) != 0)
                throw ErrorFromErrno(errno, Path, TFileStage::Write);
            if ((New.st_uid != Target.St.st_uid || New.st_gid != Target.St.st_gid) &&
                fchown(Temp.Fd(), Target.St.st_uid, Target.St.st_gid) != 0) {
                WriteInPlace(Existing.Get(), Bytes, Path);
                return;
            }
            if (fchmod(Temp.Fd(), Target.St.st_mode & 07777) != 0)
                throw ErrorFromErrno(errno, Path, TFileStage::Write);
        }
        if (fsync(Temp.Fd()) != 0)
            throw ErrorFromErrno(errno, Path, TFileStage::Write);
        if (Temp.Unnamed() && !Temp.GiveName(Target.Name, Target.Exists)) {
            const int Error = errno;
            // Another save made the new name first: this one replaces it.
            if (Error == EEXIST)
                throw TTargetChanged{};
            // No way to name an unnamed file here (no /proc, no capability):
            // the next round writes a named one.
            if (FolderRefuses(Error) || Error == ENOSPC || Error == EDQUOT)
                throw ErrorFromErrno(Error, Path, TFileStage::Write);
            continue;
        }
        if (!Temp.Rename(Target.Name))
            throw ErrorFromErrno(errno, Path, TFileStage::Write);
        SyncFolder(Folder);
        RemoveLeftovers(Folder);
        return;
    }
}

} // namespace

void WriteFileSafely(const std::string& Path, std::string_view Bytes, TTempFileKind First) {
    for (int Attempt = 0;; ++Attempt) {
        try {
            WriteOnce(Path, Bytes, First);
            return;
        } catch (const TTargetChanged&) {
            if (Attempt == 1)
                throw EInOutError(TFileCode::ChangedWhileSaving, Path, TFileStage::Write);
        }
    }
}

void WriteFileSafely(const std::string& Path, std::string_view Bytes) {
    WriteFileSafely(Path, Bytes, TTempFileKind::Unnamed);
}
