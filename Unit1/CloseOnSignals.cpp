// SPDX-License-Identifier: MIT
#include "CloseOnSignals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> ClosingSignals{SIGTERM, SIGHUP, SIGINT};

int SignalPipe[2] = {-1, -1};
struct sigaction Previous[ClosingSignals.size()];

void OnSignal(int Signal) {
    const int SavedErrno = errno;
    const char Byte = static_cast<char>(Signal);
    // A full pipe already holds a close to do: the byte may be dropped.
    [[maybe_unused]] const ssize_t Ignored = write(SignalPipe[1], &Byte, 1);
    errno = SavedErrno;
}

} // namespace

TCloseOnSignals::TCloseOnSignals(QWidget& Window) : Window(Window) {
    if (SignalPipe[0] >= 0)
        throw std::logic_error("the closing signals are already taken");
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the closing signals");
    Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    struct sigaction Action {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    // A signal ignored when the program starts (nohup, a service manager) is
    // left ignored: that is what whoever started it asked for.
    for (std::size_t i = 0; i < ClosingSignals.size(); ++i)
        if (sigaction(ClosingSignals[i], nullptr, &Previous[i]) == 0 &&
            Previous[i].sa_handler != SIG_IGN)
            sigaction(ClosingSignals[i], &Action, nullptr);
}

TCloseOnSignals::~TCloseOnSignals() {
    for (std::size_t i = 0; i < ClosingSignals.size(); ++i)
        sigaction(ClosingSignals[i], &Previous[i], nullptr);
    close(SignalPipe[0]);
    close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

void TCloseOnSignals::SignalArrived() {
    char Bytes[16];
    while (read(SignalPipe[0], Bytes, sizeof Bytes) > 0) {
    }
    // A signal that comes while the close asks its question is the same close.
    if (Closing)
        return;
    Closing = true;
    Window.close();
    Closing = false;
}
