// SPDX-License-Identifier: MIT
#include "LogEditor.h"

#include "FileDialog.h"
#include "StatsFile.h"

#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string_view>

namespace {

// Exactly the characters the log holds. toPlainText() would give a no-break
// space as a plain one; the raw text keeps it, and holds U+2029 between
// paragraphs.
QString LogText(const QPlainTextEdit& Memo) {
    QString Text = Memo.document()->toRawText();
    Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return Text;
}

// Tab in the log types nothing: the key is for moving the focus, and with the
// log the only control that takes it, the focus stays where it is. Left alone,
// Qt finds no other control to move to and inserts a tab character instead.
class TTabMovesFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        const auto* Key = static_cast<const QKeyEvent*>(Event);
        const bool Tab = Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab;
        return Tab && !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
};

// The log's layout. Qt repaints the whole log whenever the number of lines
// changes, which is every append: 20-odd lines of text drawn again for the three
// of a Find, most of the click's time (bench/README.md). An append
// changes nothing above the point where it starts, so while AppendLogLines
// works the layout keeps its repaint request to itself and the append repaints
// from that point down; a scroll that follows moves the pixels already there.
// Any other change (typing, Clear stats) is repainted as Qt does it.
class TLogLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    bool Appending = false;

protected:
    void documentChanged(int From, int Removed, int Added) override {
        if (!Appending) {
            QPlainTextDocumentLayout::documentChanged(From, Removed, Added);
            return;
        }
        {
            const QSignalBlocker Quiet(this);
            QPlainTextDocumentLayout::documentChanged(From, Removed, Added);
        }
        // The view's scrolling follows the size of the text.
        emit documentSizeChanged(documentSize());
    }
};

// Glyphs shaped once per line and kept: a repaint draws them without shaping
// the text again, which halves the cost of drawing a line.
void KeepShapedGlyphs(QTextDocument& Doc, int From, int Added) {
    for (QTextBlock B = Doc.findBlock(From); B.isValid() && B.position() <= From + Added;
         B = B.next())
        B.layout()->setCacheEnabled(true);
}

} // namespace

void SetUpLog(QPlainTextEdit& Memo) {
    Memo.setTabChangesFocus(true);
    Memo.installEventFilter(new TTabMovesFocus(&Memo));
    auto* Log = new QTextDocument(&Memo);
    Log->setDefaultFont(Memo.font()); // as the memo's own document has it
    Log->setDocumentLayout(new TLogLayout(Log));
    Memo.setDocument(Log);
    QObject::connect(Log, &QTextDocument::contentsChange, &Memo,
                     [Log](int From, int, int Added) { KeepShapedGlyphs(*Log, From, Added); });
}

void AppendLogLines(QPlainTextEdit& Memo, const QStringList& Lines) {
    if (Lines.isEmpty())
        return;
    QTextDocument& Doc = *Memo.document();
    QTextCursor Cursor(&Doc);
    Cursor.movePosition(QTextCursor::End);
    const int End = Cursor.position();
    const QChar Last = End > 0 ? Doc.characterAt(End - 1) : QChar();
    // Whether the text ends on a line break stays as it was after each line
    // appended, so one rule holds for all of them.
    const bool AtLineStart =
        End == 0 || Last == QChar::ParagraphSeparator || Last == QChar::LineSeparator;
    QString Text;
    for (const QString& Line : Lines)
        // A line the user left unfinished keeps its text: the new line goes below it.
        Text += AtLineStart ? Line + QLatin1Char('\n') : QLatin1Char('\n') + Line;
    // One edit: the document is laid out, and the log repainted, once for all
    // the lines.
    auto* Layout = dynamic_cast<TLogLayout*>(Doc.documentLayout());
    if (Layout == nullptr) {
        Cursor.insertText(Text);
        Memo.setTextCursor(Cursor);
        return;
    }
    Layout->Appending = true;
    try {
        Cursor.insertText(Text);
    } catch (...) {
        Layout->Appending = false;
        throw;
    }
    Layout->Appending = false;
    // Everything from the top of the line the append started on down.
    QTextCursor Start(&Doc);
    Start.setPosition(End);
    QWidget& Viewport = *Memo.viewport();
    const int Top = std::max(0, Memo.cursorRect(Start).top());
    Viewport.update(0, Top, Viewport.width(), Viewport.height() - Top);
    Memo.setTextCursor(Cursor);
}

void AppendLogLine(QPlainTextEdit& Memo, const QString& Line) {
    AppendLogLines(Memo, {Line});
}

void SaveLog(const QPlainTextEdit& Memo, const QString& Name) {
    const QString Text = LogText(Memo);
    try {
        SaveStatsFile(FilePath(Name),
                      std::u16string_view(reinterpret_cast<const char16_t*>(Text.constData()),
                                          static_cast<std::size_t>(Text.size())));
    } catch (const EInOutError& E) {
        throw AsStatisticsFileError(E);
    }
}
