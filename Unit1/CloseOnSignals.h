// SPDX-License-Identifier: MIT
// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) close the
// window as its close button does: the exit line is appended and the log saved
// to Autosave.sts, and a close that cannot save asks as it always does. The
// signal handler only writes one byte to a pipe; the event loop reads it and
// does the closing, as nothing else is safe inside a handler. A signal that is
// ignored when they are taken over stays ignored.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

class TCloseOnSignals : public QObject {
public:
    // Takes the three signals over until destroyed; one at a time in a process.
    explicit TCloseOnSignals(QWidget& Window);
    ~TCloseOnSignals() override;
    TCloseOnSignals(const TCloseOnSignals&) = delete;
    TCloseOnSignals& operator=(const TCloseOnSignals&) = delete;

private:
    void SignalArrived();

    QWidget& Window;
    QSocketNotifier* Notifier = nullptr;
    bool Closing = false;
};
