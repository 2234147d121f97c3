// SPDX-License-Identifier: MIT
#include "FileError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>

namespace {

// Turns an errno value or the mode of a non-regular file into an EInOutError, and that error into
// text. ErrorFromErrno gets its code from CodeFor, while NotARegularFile goes by the mode bits.
// The constructor then builds what() with WindowErrorText, which takes its numbered messages from
// InOutErrorText, mostly by way of Number. The runner's text starts in RunnerErrorText, whose
// helper rewords some codes and leaves the others to WindowErrorText.
bool FolderOfPathMissing(const std::string& Path) {
    const std::string::size_type Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return false; // the current folder
    // For "a/b/c" the folder is "a/b". For "/c" the part before the slash is empty, so the root is
    // named outright.
    const std::string Folder = Slash == 0 ? "/" : Path.substr(0, Slash);
    struct stat St {};
    // Any failure of stat counts as missing, also a folder that exists but cannot be reached.
    return stat(Folder.c_str(), &St) != 0 || !S_ISDIR(St.st_mode);
}

// Errno is passed by value because the stat made for ENOENT may overwrite errno. An empty result
// means that no named code fits.
std::optional<TFileCode> CodeFor(int Errno, const std::string& Path, TFileStage Stage) {
    switch (Errno) {
    // Opening "maps/a.map" gives FileNotFound when maps exists and InvalidFilename when it does
    // not. The folder is looked at after the failure, so the answer describes the disk at that
    // later moment.
    case ENOENT:
        // Creating a file fails this way only when its folder is missing.
        if (Stage != TFileStage::Open || FolderOfPathMissing(Path))
            return TFileCode::InvalidFilename;
        return TFileCode::FileNotFound;
    case ENOTDIR:
        return TFileCode::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return TFileCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return TFileCode::AccessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return TFileCode::DiskFull;
    case ENOMEM:
        return TFileCode::OutOfMemory;
    default:
        return std::nullopt;
    }
}

// What a file is that is not a regular one, in the runner's words.
std::string KindOf(const struct stat& St) {
    if (S_ISFIFO(St.st_mode))
        return "a pipe";
    if (S_ISSOCK(St.st_mode))
        return "a socket";
    if (S_ISCHR(St.st_mode)) {
        // Terminals are the character devices of majors 4 and 5 and the
        // pseudo-terminals' slaves (136..143).
        const unsigned Major = major(St.st_rdev);
        if (Major == 4 || Major == 5 || (Major >= 136 && Major <= 143))
            return "a terminal";
    }
    // Block devices end here, and so do character devices outside the majors above.
    return "a device";
}

// The space belongs to the name, so an empty path leaves "Invalid map file: ..." without a gap
// before the colon.
std::string Quoted(const std::string& Path) {
    return Path.empty() ? std::string() : " " + Path;
}

} // namespace

std::string InOutErrorText(int Number) {
    switch (Number) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(Number);
    }
}

// The number cannot be turned back into a code: three codes share 5, and a SystemError may carry 5
// as well.
std::optional<int> EInOutError::Number() const {
    switch (Code) {
    case TFileCode::FileNotFound:
        return 2;
    case TFileCode::InvalidFilename:
        return 3;
    case TFileCode::TooManyOpenFiles:
        return 4;
    case TFileCode::AccessDenied:
    case TFileCode::Folder:
    case TFileCode::NotARegularFile:
        return 5;
    case TFileCode::ReadBeyondEndOfFile:
        return 100;
    case TFileCode::DiskFull:
        return 101;
    case TFileCode::InvalidMapByte:
        return 102;
    case TFileCode::SystemError:
        return SystemError;
    case TFileCode::CannotCreateFile:
    case TFileCode::TooLarge:
    case TFileCode::OutOfMemory:
    case TFileCode::ChangedWhileSaving:
    case TFileCode::CannotEncode:
        break;
    }
    return std::nullopt;
}

std::string WindowErrorText(const EInOutError& E) {
    switch (E.Code) {
    case TFileCode::FileNotFound:
    case TFileCode::InvalidFilename:
    case TFileCode::TooManyOpenFiles:
    case TFileCode::AccessDenied:
    case TFileCode::Folder: // as the system's own refusal (EISDIR) gives it
    case TFileCode::ReadBeyondEndOfFile:
    case TFileCode::DiskFull:
        // Number has a value for each code of this group. A code added here needs one there first,
        // or the dereference is undefined.
        return InOutErrorText(*E.Number());
    case TFileCode::SystemError:
        // Its number may be one of the table's (EIO is 5): the text is the
        // number's own.
        return "I/O error " + std::to_string(E.SystemError);
    case TFileCode::NotARegularFile:
        // Named, since nothing else tells the user why a name they could pick
        // was refused.
        return InOutErrorText(5) + ":" + Quoted(E.Path) + " is not a regular file";
    case TFileCode::InvalidMapByte:
        return "Invalid map file" + Quoted(E.Path) + ": " + E.Detail;
    case TFileCode::CannotCreateFile:
        return "Cannot create file " + E.Path;
    case TFileCode::TooLarge:
        return "larger than " + E.Detail + " bytes";
    case TFileCode::OutOfMemory:
        return "Out of memory";
    case TFileCode::ChangedWhileSaving:
        return E.Path + " changed while saving";
    case TFileCode::CannotEncode:
        return E.Detail;
    }
    // Reached only if Code holds a value that is not one of the enumerators.
    return std::string();
}

std::string RunnerErrorReason(const EInOutError& E) {
    switch (E.Code) {
    // The window shows a folder as a plain refusal; here the reason is spelled out.
    case TFileCode::Folder:
        return InOutErrorText(5) + ": a folder, not a regular file";
    case TFileCode::NotARegularFile:
        return InOutErrorText(5) + ": " + E.Detail + ", not a regular file";
    case TFileCode::InvalidMapByte:
        return "Invalid map file: " + E.Detail;
    case TFileCode::CannotCreateFile:
        return "Cannot create file";
    case TFileCode::OutOfMemory:
        return "out of memory";
    case TFileCode::ChangedWhileSaving:
        return "changed while saving";
    // The window texts of the remaining codes do not insert Path, which keeps the file from being
    // named twice in RunnerErrorText.
    default:
        return WindowErrorText(E);
    }
}

std::string RunnerErrorText(const EInOutError& E) {
    return E.Path.empty() ? RunnerErrorReason(E) : E.Path + ": " + RunnerErrorReason(E);
}

// Path and Detail are moved from in the initialisers, and inside the body those names still mean
// the emptied parameters, so the text is built through *this. Changing a member afterwards does
// not update what().
EInOutError::EInOutError(TFileCode Code, std::string Path, TFileStage Stage, int SystemError,
                         std::string Detail)
    : std::runtime_error(std::string()), Code(Code), Path(std::move(Path)), Stage(Stage),
      SystemError(SystemError), Detail(std::move(Detail)) {
    // The text follows from the members, which are set after the base.
    static_cast<std::runtime_error&>(*this) = std::runtime_error(WindowErrorText(*this));
}

// The errno is kept beside a named code too. EIO has no case in CodeFor, so it becomes SystemError
// and reads "I/O error 5".
EInOutError ErrorFromErrno(int Errno, const std::string& Path, TFileStage Stage) {
    return EInOutError(CodeFor(Errno, Path, Stage).value_or(TFileCode::SystemError), Path, Stage,
                       Errno);
}

// St must not describe a regular file, since KindOf would call it a device. Folders are sorted out
// first because KindOf has no word for them.
EInOutError NotARegularFile(const std::string& Path, const struct stat& St, TFileStage Stage) {
    if (S_ISDIR(St.st_mode))
        return EInOutError(TFileCode::Folder, Path, Stage, EISDIR);
    return EInOutError(TFileCode::NotARegularFile, Path, Stage, 0, KindOf(St));
}
