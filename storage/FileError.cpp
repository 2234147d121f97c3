#include "FileError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

std::string InOutErrorText(int ErrorCode) {
    switch (ErrorCode) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case ReadBeyondEndOfFile:
        return "Read beyond end of file";
    case DiskFull:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(ErrorCode);
    }
}

namespace {

bool FolderOfPathMissing(const std::string& Path) {
    const std::string::size_type Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return false; // the current folder
    const std::string Folder = Slash == 0 ? "/" : Path.substr(0, Slash);
    struct stat St {};
    return stat(Folder.c_str(), &St) != 0 || !S_ISDIR(St.st_mode);
}

int ErrorNumberFor(int Errno, const std::string& Path, TFileStage Stage) {
    switch (Errno) {
    case ENOENT:
        // Creating a file fails this way only when its folder is missing.
        if (Stage != TFileStage::Open || FolderOfPathMissing(Path))
            return 3;
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return DiskFull;
    default:
        return -1;
    }
}

} // namespace

EInOutError ErrorFromErrno(int Errno, const std::string& Path, TFileStage Stage) {
    const int Code = ErrorNumberFor(Errno, Path, Stage);
    // Other system errors keep their own number; it may coincide with one of ours
    // (EIO is 5), so their text is built here rather than looked up.
    if (Code < 0)
        return EInOutError(Errno, "I/O error " + std::to_string(Errno), Stage);
    return EInOutError(Code, InOutErrorText(Code), Stage);
}

EInOutError NotARegularFile(const std::string& Path, const struct stat& St, TFileStage Stage) {
    if (S_ISDIR(St.st_mode))
        return EInOutError(5, InOutErrorText(5), Stage);
    return EInOutError(5, InOutErrorText(5) + ": " + Path + " is not a regular file", Stage);
}
