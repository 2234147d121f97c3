// Failures of file input and output, each with the number and text the program
// shows for it.
#pragma once

#include <stdexcept>
#include <string>
#include <sys/stat.h>

enum class TFileStage {
    Open, // opening an existing file, or creating a new one
    Read,
    Write, // writing, flushing or putting the new file in place
    Close,
};

class EInOutError : public std::runtime_error {
public:
    EInOutError(int ErrorCode, const std::string& Message, TFileStage Stage = TFileStage::Read)
        : std::runtime_error(Message), ErrorCode(ErrorCode), Stage(Stage) {}
    int ErrorCode;
    TFileStage Stage;
};

// Error numbers that are not the system's own.
constexpr int ReadBeyondEndOfFile = 100;
constexpr int DiskFull = 101;

// The text shown for an error number: "File not found", ..., "I/O error 13".
std::string InOutErrorText(int ErrorCode);

// Anything but a regular file where a file is to be read or written: error 5.
// A folder has the plain text, as the system's own refusal (EISDIR) gives it;
// a device, a FIFO or a socket gets a text that names the file, since nothing
// else tells the user why a name they could pick was refused.
EInOutError NotARegularFile(const std::string& Path, const struct stat& St, TFileStage Stage);

// The program's error for a system error (errno) met while working at Stage on Path.
EInOutError ErrorFromErrno(int Errno, const std::string& Path, TFileStage Stage);
