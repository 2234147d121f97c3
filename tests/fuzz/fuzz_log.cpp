// Arbitrary typing and edits in the statistics log, with the program's own lines
// appended in between and the log saved: appends must keep what was there and put
// the line on a line of its own, and the file must be the text in its code page.
#include "FileError.h"
#include "StatsFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdlib>
#include <fstream>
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App = new QApplication(*Argc, *Argv);
    Folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    QPlainTextEdit Memo;
    std::size_t i = 0;
    auto Next = [&]() -> unsigned { return i < Size ? Data[i++] : 0u; };
    while (i < Size) {
        const unsigned Op = Next() % 6;
        if (Op == 0) { // type a few characters where the caret is
            const std::size_t Length = Next() % 16;
            const std::size_t Take = std::min(Length, Size - i);
            Memo.insertPlainText(
                QString::fromUtf8(reinterpret_cast<const char*>(Data + i), static_cast<int>(Take)));
            i += Take;
        } else if (Op == 1) { // move the caret, maybe selecting
            QTextCursor C = Memo.textCursor();
            const int Length = static_cast<int>(Memo.toPlainText().size());
            const int To = Length == 0 ? 0 : static_cast<int>(Next() * 7 % (Length + 1));
            C.setPosition(To, (Next() & 1) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            Memo.setTextCursor(C);
        } else if (Op == 2) { // the program appends one of its lines, or three in one edit
            const QString Before = Memo.toPlainText();
            QStringList Lines;
            const unsigned Count = Next() % 3 == 0 ? 3 : 1;
            for (unsigned k = 0; k < Count; ++k)
                Lines.push_back(ProgramLines[Next() % std::size(ProgramLines)]);
            if (Count == 1)
                AppendLogLine(Memo, Lines[0]);
            else
                AppendLogLines(Memo, Lines);
            QString Expected = Before;
            for (const QString& Line : Lines)
                Expected = Expected.isEmpty() || Expected.endsWith('\n') ? Expected + Line + '\n'
                                                                         : Expected + '\n' + Line;
            Check(Memo.toPlainText() == Expected);
            Check(!Memo.textCursor().hasSelection());
        } else if (Op == 3) {
            Memo.clear();
        } else if (Op == 4) { // save, as Save stats and the autosave do
            const std::string Path = Folder->filePath("fuzz.sts").toStdString();
            const QString Text = Memo.toPlainText();
            SaveStatsFile(Path, Text.toStdU16String());
            Check(ReadFile(Path) == EncodeStatsText(Text.toStdU16String()));
            const std::string Bytes = ReadFile(Path);
            for (std::size_t k = 0; k < Bytes.size(); ++k)
                Check(Bytes[k] != '\n' || (k > 0 && Bytes[k - 1] == '\r'));
        } else { // a line break typed at the end
            QTextCursor C = Memo.textCursor();
            C.movePosition(QTextCursor::End);
            Memo.setTextCursor(C);
            Memo.insertPlainText(QStringLiteral("\n"));
        }
    }
    return 0;
}
