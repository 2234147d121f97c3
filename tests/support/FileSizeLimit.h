// SPDX-License-Identifier: MIT
// A file-size limit on this process: writes past it fail with EFBIG instead of
// ending the process with SIGXFSZ. A fault that holds for root too.
#pragma once

#include <csignal>
#include <sys/resource.h>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit New = Old;
        New.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &New);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = SIG_DFL;
};

// Runs Action under a file-size limit of Bytes where Limited, else as it is:
// a save that may or may not meet a full disk, as the fault tables try it.
template <class TAction> auto UnderFileSizeLimit(bool Limited, rlim_t Bytes, TAction&& Action) {
    if (!Limited)
        return Action();
    const TFileSizeLimit Limit(Bytes);
    return Action();
}
