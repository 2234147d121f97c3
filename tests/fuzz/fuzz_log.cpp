// SPDX-License-Identifier: MIT
// Arbitrary typing and edits in the statistics log, with the program's own lines
// appended in between and the log saved. Beside the log the fuzzer keeps its own
// copy of what was typed: the log must hold exactly that, appends must keep it
// and put each line on a line of its own, and a save must write those very
// characters in the code page, worked out here from glibc's table one
// character at a time.
#include "FileError.h"
#include "StatsFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <iterator>

namespace {

void Check(bool Holds) {
    if (!Holds)
        std::abort();
}

// Made once and never destroyed: the fuzzer ends the process with exit(), after
// which Qt's own globals are no longer there to tear the application down.
QApplication* App = nullptr;
QTemporaryDir* Folder = nullptr;

const QString ProgramLines[] = {QStringLiteral("Длина найденного пути: 12"),
                                QStringLiteral("Пути не существует!"),
                                QStringLiteral("Затрачено времени: 00:00:00.012 сек."),
                                QStringLiteral("------------------------------"),
                                QStringLiteral("Выход и автосохранение статистики")};

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The byte of the code page for each UTF-16 unit, '?' where it has none.
std::array<char, 0x10000> CodePage;

void FillCodePage() {
    iconv_t Cd = iconv_open("CP1251", "UTF-16LE");
    Check(Cd != reinterpret_cast<iconv_t>(-1));
    for (unsigned C = 0; C < 0x10000; ++C) {
        char In[2] = {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
        char Out[4];
        char* InP = In;
        char* OutP = Out;
        std::size_t InLeft = 2, OutLeft = sizeof Out;
        const bool Done = iconv(Cd, &InP, &InLeft, &OutP, &OutLeft) != static_cast<std::size_t>(-1);
        iconv(Cd, nullptr, nullptr, nullptr, nullptr);
        CodePage[C] = Done && OutLeft == sizeof Out - 1 ? Out[0] : '?';
    }
    iconv_close(Cd);
}

// What the statistics file holds for the typed text: each line break as CR LF,
// a character outside the code page (a pair of surrogates is one) as '?'.
std::string FileBytes(const QString& Typed) {
    std::string Bytes;
    for (int k = 0; k < Typed.size(); ++k) {
        const QChar C = Typed[k];
        if (C == QLatin1Char('\n') || C == QChar::LineSeparator) {
            Bytes += "\r\n";
        } else if (C.isHighSurrogate() && k + 1 < Typed.size() && Typed[k + 1].isLowSurrogate()) {
            Bytes += '?';
            ++k;
        } else {
            Bytes += CodePage[C.unicode()];
        }
    }
    return Bytes;
}

// The log's own account of its text, each paragraph break as '\n'.
QString LogHolds(const QPlainTextEdit& Memo) {
    QString Text = Memo.document()->toRawText();
    Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return Text;
}

// What the fuzzer typed and where the caret and the selection's anchor are.
struct TTyped {
    QString Text;
    int Anchor = 0, Caret = 0;

    // Inserted text as the log takes it: CR LF, CR, LF and the paragraph
    // separator each start a new paragraph.
    void Insert(const QString& In) {
        QString Paragraphs;
        for (int k = 0; k < In.size(); ++k) {
            const QChar C = In[k];
            if (C == QLatin1Char('\r') && k + 1 < In.size() && In[k + 1] == QLatin1Char('\n'))
                continue;
            const bool Break = C == QLatin1Char('\r') || C == QLatin1Char('\n') ||
                               C == QChar::ParagraphSeparator || C.unicode() == 0xFDD0 ||
                               C.unicode() == 0xFDD1;
            Paragraphs += Break ? QChar(QLatin1Char('\n')) : C;
        }
        const int From = std::min(Anchor, Caret);
        Text.replace(From, std::max(Anchor, Caret) - From, Paragraphs);
        Anchor = Caret = From + static_cast<int>(Paragraphs.size());
    }
    void Append(const QString& Line) {
        const bool AtLineStart = Text.isEmpty() || Text.endsWith(QLatin1Char('\n')) ||
                                 Text.endsWith(QChar::LineSeparator);
        Text += AtLineStart ? Line + QLatin1Char('\n') : QLatin1Char('\n') + Line;
        Anchor = Caret = static_cast<int>(Text.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App = new QApplication(*Argc, *Argv);
    Folder = new QTemporaryDir();
    FillCodePage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    QPlainTextEdit Memo;
    TTyped Typed;
    std::size_t i = 0;
    auto Next = [&]() -> unsigned { return i < Size ? Data[i++] : 0u; };
    while (i < Size) {
        const unsigned Op = Next() % 6;
        if (Op == 0) { // type a few characters where the caret is
            const std::size_t Length = Next() % 16;
            const std::size_t Take = std::min(Length, Size - i);
            const QString Text =
                QString::fromUtf8(reinterpret_cast<const char*>(Data + i), static_cast<int>(Take));
            i += Take;
            Memo.insertPlainText(Text);
            Typed.Insert(Text);
        } else if (Op == 1) { // move the caret, maybe selecting
            QTextCursor C = Memo.textCursor();
            const int Length = static_cast<int>(Typed.Text.size());
            const int To = Length == 0 ? 0 : static_cast<int>(Next() * 7 % (Length + 1));
            const bool Select = Next() & 1;
            C.setPosition(To, Select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            Memo.setTextCursor(C);
            Typed.Caret = To;
            if (!Select)
                Typed.Anchor = To;
        } else if (Op == 2) { // the program appends one of its lines, or three in one edit
            QStringList Lines;
            const unsigned Count = Next() % 3 == 0 ? 3 : 1;
            for (unsigned k = 0; k < Count; ++k)
                Lines.push_back(ProgramLines[Next() % std::size(ProgramLines)]);
            if (Count == 1)
                AppendLogLine(Memo, Lines[0]);
            else
                AppendLogLines(Memo, Lines);
            for (const QString& Line : Lines)
                Typed.Append(Line);
            Check(!Memo.textCursor().hasSelection());
            Check(Memo.textCursor().position() == Typed.Caret);
        } else if (Op == 3) {
            Memo.clear();
            Typed = TTyped();
        } else if (Op == 4) { // save, as Save stats and the autosave do
            const QString Path = Folder->filePath("fuzz.sts");
            SaveLog(Memo, Path);
            const std::string Bytes = ReadFile(Path.toStdString());
            Check(Bytes == FileBytes(Typed.Text));
            for (std::size_t k = 0; k < Bytes.size(); ++k)
                Check(Bytes[k] != '\n' || (k > 0 && Bytes[k - 1] == '\r'));
        } else { // a line break typed at the end
            QTextCursor C = Memo.textCursor();
            C.movePosition(QTextCursor::End);
            Memo.setTextCursor(C);
            Memo.insertPlainText(QStringLiteral("\n"));
            Typed.Anchor = Typed.Caret = static_cast<int>(Typed.Text.size());
            Typed.Insert(QStringLiteral("\n"));
        }
        Check(LogHolds(Memo) == Typed.Text);
    }
    return 0;
}
