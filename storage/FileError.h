// SPDX-License-Identifier: MIT
// Failures of file input and output. One exception type carries the file, a
// named code and the system's detail; one formatter turns it into the text the
// window shows and into the runner's "NAME: text".
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

enum class TFileStage {
    Open, // opening an existing file, or creating a new one
    Read,
    Write, // writing, flushing or putting the new file in place
    Close,
};

// What went wrong. The first names are the failures the window numbers; the
// rest have no number of their own.
enum class TFileCode {
    FileNotFound,        // 2
    InvalidFilename,     // 3: a folder on the path is missing
    TooManyOpenFiles,    // 4
    AccessDenied,        // 5
    Folder,              // 5 as well: a folder where a file was wanted
    NotARegularFile,     // 5 as well: a FIFO, a device or a socket
    ReadBeyondEndOfFile, // 100: a map file shorter than a map
    DiskFull,            // 101: no space, or the file-size limit
    InvalidMapByte,      // 102: a byte that is no terrain or mark code
    SystemError,         // any other error of the system: its own number
    // No number:
    CannotCreateFile,   // the statistics file could not be created
    TooLarge,           // larger than the reader's limit
    OutOfMemory,        // no memory to hold the file or its content
    ChangedWhileSaving, // another program replaced the file during a save
    CannotEncode,       // the picture's encoder refused
};

class EInOutError : public std::runtime_error {
public:
    // Detail: what the code alone does not say (the offending byte, the limit,
    // the kind of file that is not a regular one, the encoder's message).
    EInOutError(TFileCode Code, std::string Path, TFileStage Stage, int SystemError = 0,
                std::string Detail = std::string());

    TFileCode Code;
    std::string Path;
    TFileStage Stage;
    int SystemError; // errno, 0 where the system reported nothing
    std::string Detail;

    // The window's error number; none for the codes without one.
    std::optional<int> Number() const;
    // what() is the window's text.
};

// The text the window shows for an error number of the map file's table:
// "File not found", ..., "Disk full", "I/O error 13".
std::string InOutErrorText(int Number);

// The window's text: the table's text, or the refusal with its file named
// ("File access denied: PATH is not a regular file", "Invalid map file PATH:
// byte 7 at offset 4000 is not a terrain code", "Cannot create file PATH").
std::string WindowErrorText(const EInOutError& E);

// The runner's message after "astar-grid-cli: ": the file, then what happened,
// the file named once whatever its name.
std::string RunnerErrorText(const EInOutError& E);

// The same without the file, for a row that names its file in a column of its own.
std::string RunnerErrorReason(const EInOutError& E);

// Anything but a regular file where a file is to be read or written: Folder or
// NotARegularFile, the kind of file (a pipe, a terminal, ...) as the detail.
EInOutError NotARegularFile(const std::string& Path, const struct stat& St, TFileStage Stage);

// The program's error for a system error (errno) met while working at Stage on Path.
EInOutError ErrorFromErrno(int Errno, const std::string& Path, TFileStage Stage);
