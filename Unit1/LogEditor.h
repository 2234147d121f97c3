// SPDX-License-Identifier: MIT
// The statistics log's plumbing: how the editor is set up, its one way of
// appending lines, and how its text is saved.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

// Makes Memo the log: Tab moves no focus and types nothing, appends repaint
// only what they add, and each line's glyphs are shaped once.
void SetUpLog(QPlainTextEdit& Memo);

// The log's one write: Line on a line of its own at the end of the text, the
// caret after it, any selection dropped.
void AppendLogLine(QPlainTextEdit& Memo, const QString& Line);
// Several lines in one edit, the text exactly as AppendLogLine for each in turn
// would leave it.
void AppendLogLines(QPlainTextEdit& Memo, const QStringList& Lines);

// Saves the log's text, exactly as it holds it, as the statistics file Name, as
// Save stats and the close do. A file that cannot be created is reported with
// its name; a refusal that already names the file and says why (a device, a
// FIFO) is passed on as it is. Throws EInOutError.
void SaveLog(const QPlainTextEdit& Memo, const QString& Name);
