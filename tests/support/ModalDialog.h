// SPDX-License-Identifier: MIT
// A modal dialog as a test meets it: the real window, shown by the real code,
// inspected and answered while its own event loop runs.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// Runs Act on the first modal window that opens while Run runs.
template <class TRun, class TAct> void WhenModal(TRun Run, TAct Act) {
    QTimer Poll;
    bool Done = false;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (QWidget* Modal = QApplication::activeModalWidget(); Modal && !Done) {
            Done = true;
            QPointer<QWidget> Open(Modal);
            Act(Modal);
            // A check that failed in Act must not leave the test waiting.
            if (Open && Open->isVisible())
                Open->close();
        }
    });
    Poll.start(10);
    Run();
    QVERIFY(Done);
}
