// SPDX-License-Identifier: MIT
// An open file descriptor, closed exactly once.
#pragma once

#include <unistd.h>

// Owns one descriptor, with -1 standing for none: a move hands it over and leaves -1 behind, so
// one object closes it.
class TFd {
public:
    explicit TFd(int Fd = -1) : Fd(Fd) {}
    ~TFd() { Reset(); }
    TFd(TFd&& Other) noexcept : Fd(Other.Fd) { Other.Fd = -1; }
    TFd& operator=(TFd&& Other) noexcept {
        // Without this test a self-move would close the descriptor and then lose it.
        if (this != &Other) {
            Reset(Other.Fd);
            Other.Fd = -1;
        }
        return *this;
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    void Reset(int New = -1) {
        if (Fd >= 0)
            ::close(Fd);
        Fd = New;
    }
    int Get() const { return Fd; }

private:
    int Fd;
};
