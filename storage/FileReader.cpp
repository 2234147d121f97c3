// SPDX-License-Identifier: MIT
#include "FileReader.h"

#include "FileError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void RefuseLarger(const std::string& Name, std::size_t Limit) {
    throw EInOutError(TFileCode::TooLarge, Name, TFileStage::Read, 0, std::to_string(Limit));
}

// One read, with a signal's interruption taken as a reason to try again.
ssize_t ReadSome(int Fd, char* Into, std::size_t Size, const std::string& Name) {
    for (;;) {
        const ssize_t N = ::read(Fd, Into, Size);
        if (N >= 0)
            return N;
        if (errno != EINTR)
            throw ErrorFromErrno(errno, Name, TFileStage::Read);
    }
}

// Reads until Size bytes are in or the file ends; returns how many came.
std::size_t ReadFull(int Fd, char* Into, std::size_t Size, const std::string& Name) {
    std::size_t Done = 0;
    while (Done < Size) {
        const ssize_t N = ReadSome(Fd, Into + Done, Size - Done, Name);
        if (N == 0)
            break;
        Done += static_cast<std::size_t>(N);
    }
    return Done;
}

std::string ReadInto(int Fd, const std::string& Name, std::size_t SizeHint, std::size_t Limit,
                     TLonger Longer) {
    if (Longer == TLonger::Refuse && SizeHint > Limit)
        RefuseLarger(Name, Limit);
    std::string Bytes(std::min(SizeHint, Limit), '\0');
    std::size_t Done = 0;
    for (;;) {
        const std::size_t Room = Bytes.size() - Done;
        const std::size_t Filled = ReadFull(Fd, Bytes.data() + Done, Room, Name);
        Done += Filled;
        if (Filled < Room)
            break; // the file ended
        if (Done == Limit && Longer == TLonger::Ignore)
            break;
        // The buffer is full: the file is at its end, or it grew since it was
        // measured (or it is a stream). A small read tells which, so that a file
        // that did not grow costs no second buffer.
        char Probe[16384];
        const ssize_t N = ReadSome(Fd, Probe, sizeof Probe, Name);
        if (N == 0)
            break;
        const auto Got = static_cast<std::size_t>(N);
        if (Done + Got > Limit && Longer == TLonger::Refuse)
            RefuseLarger(Name, Limit);
        const std::size_t Keep = std::min(Got, Limit - Done);
        Bytes.append(Probe, Keep);
        Done += Keep;
        // Room for what may follow, within the limit: the string doubles as it
        // grows, so a long stream is copied only a few times.
        Bytes.resize(std::min(Limit, std::max(Bytes.capacity(), Done + sizeof Probe)));
    }
    Bytes.resize(Done);
    return Bytes;
}

} // namespace

TFd OpenRegularFile(const std::string& Path) {
    struct stat St {};
    if (::stat(Path.c_str(), &St) == 0 && !S_ISREG(St.st_mode))
        throw NotARegularFile(Path, St, TFileStage::Open);
    TFd File(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (File.Get() < 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Open);
    if (::fstat(File.Get(), &St) != 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Open);
    if (!S_ISREG(St.st_mode))
        throw NotARegularFile(Path, St, TFileStage::Open);
    return File;
}

std::string ReadToEnd(int Fd, const std::string& Name, std::size_t SizeHint, std::size_t Limit,
                      TLonger Longer) {
    try {
        return ReadInto(Fd, Name, SizeHint, Limit, Longer);
    } catch (const std::bad_alloc&) {
        throw EInOutError(TFileCode::OutOfMemory, Name, TFileStage::Read);
    }
}

std::string ReadRegularFile(const std::string& Path, std::size_t Limit) {
    const TFd File = OpenRegularFile(Path);
    struct stat St {};
    if (::fstat(File.Get(), &St) != 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Read);
    return ReadToEnd(File.Get(), Path, static_cast<std::size_t>(St.st_size), Limit,
                     TLonger::Refuse);
}

std::string ReadRegularFilePrefix(const std::string& Path, std::size_t Bytes) {
    const TFd File = OpenRegularFile(Path);
    return ReadToEnd(File.Get(), Path, Bytes, Bytes, TLonger::Ignore);
}

std::size_t ReadRegularFilePrefix(const std::string& Path, char* Into, std::size_t Size) {
    const TFd File = OpenRegularFile(Path);
    return ReadFull(File.Get(), Into, Size, Path);
}

TTextLines::TTextLines(const std::string& Path, std::size_t Limit)
    : Path(Path), Limit(Limit), File(OpenRegularFile(Path)) {}

bool TTextLines::Next(std::string_view& Line) {
    constexpr std::size_t Piece = std::size_t(1) << 20;
    for (;;) {
        const std::size_t End = Buffer.find('\n', From);
        if (End != std::string::npos) {
            Line = std::string_view(Buffer).substr(From, End - From);
            From = End + 1;
            return true;
        }
        if (Ended) {
            if (From == Buffer.size())
                return false;
            Line = std::string_view(Buffer).substr(From);
            From = Buffer.size();
            return true;
        }
        Buffer.erase(0, From);
        From = 0;
        const std::size_t Kept = Buffer.size();
        Buffer.resize(Kept + Piece);
        const ssize_t N = ReadSome(File.Get(), Buffer.data() + Kept, Piece, Path);
        Buffer.resize(Kept + static_cast<std::size_t>(N));
        Total += static_cast<std::size_t>(N);
        if (Total > Limit)
            RefuseLarger(Path, Limit);
        Ended = N == 0;
    }
}
