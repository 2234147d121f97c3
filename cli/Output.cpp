// SPDX-License-Identifier: MIT
#include "Output.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

namespace {

// 64 KiB pieces: a batch of 10,000 rows goes out in a few dozen writes.
constexpr std::size_t FlushAt = 1 << 16;

} // namespace

bool EOutputError::ClosedPipe() const {
    return Errno == EPIPE;
}

// Below 65,536 gathered bytes the text stays in memory, and no destructor writes it: the last
// piece needs a Flush or Close.
void TOutput::Write(std::string_view Text) {
    Pending.append(Text);
    if (Pending.size() >= FlushAt)
        Flush();
}

void TOutput::Line(std::string_view Text) {
    Pending.append(Text);
    Pending.push_back('\n');
    if (Pending.size() >= FlushAt)
        Flush();
}

void TOutput::Flush() {
    std::size_t Done = 0;
    while (Done < Pending.size()) {
        const ssize_t N = ::write(STDOUT_FILENO, Pending.data() + Done, Pending.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk instead of being
            // retried forever. The part that went out is dropped before the throw, so that a later
            // Flush does not repeat it.
            const int Error = N < 0 ? errno : ENOSPC;
            Pending.erase(0, Done);
            throw EOutputError{Error};
        }
        Done += static_cast<std::size_t>(N);
    }
    Pending.clear();
}

void TOutput::Close() {
    Flush();
    // On Linux the descriptor is already released when close reports EINTR.
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR)
        throw EOutputError{errno};
}

std::string Format(const char* Pattern, ...) {
    va_list Args;
    va_start(Args, Pattern);
    va_list Again;
    // Measuring uses up Args, so the second pass needs its own copy.
    va_copy(Again, Args);
    const int Size = std::vsnprintf(nullptr, 0, Pattern, Args);
    va_end(Args);
    std::string Text(Size > 0 ? static_cast<std::size_t>(Size) : 0, '\0');
    if (Size > 0)
        std::vsnprintf(Text.data(), Text.size() + 1, Pattern, Again);
    va_end(Again);
    return Text;
}

std::string ShortestNumber(double Value) {
    char Text[32];
    // to_chars adds no terminator; the longest double takes 24 characters.
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value);
    return std::string(Text, Result.ptr);
}
