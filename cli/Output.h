// SPDX-License-Identifier: MIT
// Standard output with every write checked. Text is gathered and written in
// large pieces; a failed write, flush or close is an error the program reports
// (exit 2), so that a full disk or a file-size limit never passes for success.
#pragma once

#include <string>
#include <string_view>

// A write to standard output that failed, with the system's error number.
struct EOutputError {
    int Errno;
    bool ClosedPipe() const;
};

class TOutput {
public:
    TOutput() = default;
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    void Write(std::string_view Text);
    void Line(std::string_view Text); // Text and a line end
    // Writes out what is gathered. Throws EOutputError.
    void Flush();
    // Flushes, then closes standard output, so that an error the system reports
    // only on close is not lost either. Throws EOutputError.
    void Close();

private:
    std::string Pending;
};

// printf-style text of any length.
std::string Format(const char* Pattern, ...) __attribute__((format(printf, 1, 2)));

// The shortest decimal text that reads back as exactly Value ("2.42", "55").
std::string ShortestNumber(double Value);
