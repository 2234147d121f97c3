// SPDX-License-Identifier: MIT
// The one way this program reads a file: maps, benchmark maps and scenario
// files. Only a regular file is opened by name: a FIFO would hold the open
// until some writer came and a device may never end, so both are refused
// without being read. The check is made again on the open descriptor, as the
// name may have been replaced in between.
#pragma once

#include "Fd.h"

#include <cstddef>
#include <string>
#include <string_view>

// Opens Path for reading, without blocking. Throws EInOutError.
TFd OpenRegularFile(const std::string& Path);

// What a read does with a file longer than its limit.
enum class TLonger {
    Refuse, // the whole file is wanted: the error is "larger than N bytes"
    Ignore, // only the first bytes are wanted: the rest is never read
};

// Reads Fd to its end, or to Limit bytes. SizeHint (the size fstat gave, or 0
// for a stream) sizes the buffer once; it grows only where the file did.
// Name names the input in an error. Throws EInOutError.
std::string ReadToEnd(int Fd, const std::string& Name, std::size_t SizeHint, std::size_t Limit,
                      TLonger Longer);

// The whole of a regular file of at most Limit bytes. Throws EInOutError.
std::string ReadRegularFile(const std::string& Path, std::size_t Limit);

// The first Bytes bytes of a regular file, fewer where it is shorter. Throws
// EInOutError.
std::string ReadRegularFilePrefix(const std::string& Path, std::size_t Bytes);
// The same into the caller's buffer of Size bytes, for a caller that reads many
// files: returns how many bytes were read.
std::size_t ReadRegularFilePrefix(const std::string& Path, char* Into, std::size_t Size);

// A regular file of at most Limit bytes a line at a time, read in pieces of a
// megabyte, so that a large file is never held whole.
class TTextLines {
public:
    // Opens as OpenRegularFile does. Throws EInOutError.
    TTextLines(const std::string& Path, std::size_t Limit);
    // The next line without its LF, valid until the next call; false at the end.
    // Throws EInOutError.
    bool Next(std::string_view& Line);

private:
    std::string Path;
    std::size_t Limit;
    TFd File;
    std::string Buffer;
    std::size_t From = 0;  // where the next line begins in Buffer
    std::size_t Total = 0; // bytes read
    bool Ended = false;
};
