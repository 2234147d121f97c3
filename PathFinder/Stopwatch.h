// SPDX-License-Identifier: MIT
// How long a search took, on a monotonic clock: started just before the call,
// read just after it, the one span given in whole milliseconds (as the log
// shows it) and in microseconds. Inline, so that reading it adds no call of its
// own to what is measured.
#pragma once

#include <chrono>
#include <cstdint>

struct TSpan {
    std::uint64_t Milliseconds = 0;
    std::uint64_t Microseconds = 0;
};

class TStopwatch {
public:
    TStopwatch() : Started(Clock::now()) {}

    // The time since the watch was made.
    TSpan Elapsed() const {
        const Clock::duration Span = Clock::now() - Started;
        TSpan S;
        S.Milliseconds = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Span).count());
        S.Microseconds = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Span).count());
        return S;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point Started;
};
