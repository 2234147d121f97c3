// SPDX-License-Identifier: MIT
// Files through the window's commands: a FIFO is neither read nor replaced,
// the log's saves keep exactly the characters it holds, a close that cannot
// save the log asks whether to close all the same, and the signals of a
// logout, a closed terminal or Ctrl+C close the window as its close button
// does, in the window and in the real program; the real program opens a map
// named on its command line, and answers --help and --version, or refuses a
// bad command line, without a display.

#include "WindowFixture.h"

#include "CloseOnSignals.h"
#include "QtFiles.h"
#include "StartArguments.h"
#include "TestGrid.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString ExitLine = QStringLiteral("Выход и автосохранение статистики");
const QString StatsSavedLine = QStringLiteral("Статистика сохранена в файле :");

// Types Text into the log as a keyboard would: one key event per character,
// a line separator as Shift+Enter.
void Type(QWidget* Log, const QString& Text) {
    for (const QChar C : Text) {
        if (C == QChar::LineSeparator) {
            QTest::keyClick(Log, Qt::Key_Return, Qt::ShiftModifier);
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, Log, Qt::Key_unknown, QString(C), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, Log, Qt::Key_unknown, QString(C), Qt::NoModifier);
    }
}

// Whether Signal is in one of the sets the kernel shows for the process (its
// main thread): SigCgt has a handler of its own, SigIgn ignored, SigBlk
// blocked, SigPnd and ShdPnd pending. 1 or 0; -1 where the process or the set
// cannot be read, so that a check that it is not in the set fails rather than
// passes on nothing.
int InSignalSet(qint64 Pid, const QByteArray& Set, int Signal) {
    QFile Status(QStringLiteral("/proc/%1/status").arg(Pid));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray Field = Set + ':';
    for (const QByteArray& Line : Status.readAll().split('\n'))
        if (Line.startsWith(Field)) {
            bool Read = false;
            const qulonglong Bits = Line.mid(Field.size()).trimmed().toULongLong(&Read, 16);
            return Read ? static_cast<int>((Bits >> (Signal - 1)) & 1) : -1;
        }
    return -1;
}

bool CatchesSignal(qint64 Pid, int Signal) {
    return InSignalSet(Pid, "SigCgt", Signal) == 1;
}

// Marks a folder immutable for the life of the object: no file can be made in
// it, root's included, while the files it holds stay writable. Made() is false
// where the file system or the user's rights do not allow it.
class TImmutableFolder {
public:
    explicit TImmutableFolder(const QString& Folder)
        : Fd(open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        Set = Fd >= 0 && Change(true);
    }
    ~TImmutableFolder() {
        if (Set)
            Change(false);
        if (Fd >= 0)
            close(Fd);
    }
    TImmutableFolder(const TImmutableFolder&) = delete;
    TImmutableFolder& operator=(const TImmutableFolder&) = delete;
    bool Made() const { return Set; }

private:
    bool Change(bool On) {
        int Flags = 0;
        if (ioctl(Fd, FS_IOC_GETFLAGS, &Flags) != 0)
            return false;
        Flags = On ? Flags | FS_IMMUTABLE_FL : Flags & ~FS_IMMUTABLE_FL;
        return ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
    }
    int Fd;
    bool Set = false;
};

} // namespace

class TFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void aFifoIsNeitherReadNorReplaced_data();
    void aFifoIsNeitherReadNorReplaced();
    void savesExactlyWhatTheLogHolds_data();
    void savesExactlyWhatTheLogHolds();
    void closeWhereTheFolderTakesNoNewFile();
    void failedCloseAsks_data();
    void failedCloseAsks();
    void failedCloseQuestionBox_data();
    void failedCloseQuestionBox();
    void signalClosesTheWindow_data();
    void signalClosesTheWindow();
    void signalWhileTheLogCannotBeSaved();
    void signalClosesTheProgram_data();
    void signalClosesTheProgram();
    void signalIgnoredAtStartStaysIgnored();
    void closedStandardDescriptorsAreOpenedOnDevNull();
    void startArguments_data();
    void startArguments();
    void mapGivenAtStart_data();
    void mapGivenAtStart();
    void commandLineAnsweredWithoutDisplay_data();
    void commandLineAnsweredWithoutDisplay();

private:
    std::optional<QTemporaryDir> Temp;
    std::optional<TWindowFixture> F;
    QString Folder; // the current folder, where the close writes Autosave.sts
};

void TFilesTest::init() {
    // Started under nohup, the tests would inherit an ignored SIGHUP, which
    // the window rightly leaves ignored.
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(Signal, SIG_DFL);
    Temp.emplace();
    QVERIFY(Temp->isValid());
    Folder = Temp->path();
    QVERIFY(QDir::setCurrent(Folder));
    F.emplace();
}

void TFilesTest::cleanup() {
    F.reset();
    QDir::setCurrent(QDir::tempPath());
    Temp.reset();
}

void TFilesTest::aFifoIsNeitherReadNorReplaced_data() {
    QTest::addColumn<QString>("Command");
    QTest::addColumn<QString>("Line");
    QTest::newRow("Open") << "OpenButton" << QStringLiteral("Открыта карта: ");
    QTest::newRow("Save") << "SaveButton" << QStringLiteral("Сохранена карта: ");
    QTest::newRow("Save stats") << "SvStatButton" << StatsSavedLine;
}

// The command logs its line and reports the refusal, naming the file; the
// FIFO stays a FIFO and the map is as it was. Opening it must not wait for a
// writer that never comes.
void TFilesTest::aFifoIsNeitherReadNorReplaced() {
    QFETCH(QString, Command);
    QFETCH(QString, Line);
    const QString Fifo = Folder + QStringLiteral("/pipe.map");
    QVERIFY(mkfifo(QFile::encodeName(Fifo).constData(), 0666) == 0);
    F->ClickCell(3, 3); // no tool: nothing changes, but the map has been drawn
    const auto Before = std::make_unique<TMap>(Map);
    const TGridPoint Start = StartPoint;
    F->Choose(Fifo);
    F->Click(F->Form->findChild<QToolButton*>(Command));
    QCOMPARE(F->Errors, QStringList{QStringLiteral("File access denied: ") + Fifo +
                                    QStringLiteral(" is not a regular file")});
    QVERIFY(F->Log().startsWith(Line + Fifo));
    struct stat St {};
    QVERIFY(lstat(QFile::encodeName(Fifo).constData(), &St) == 0 && S_ISFIFO(St.st_mode));
    QVERIFY(SameCells(*Before, Map));
    QVERIFY(PointsEqual(StartPoint, Start));
}

void TFilesTest::savesExactlyWhatTheLogHolds_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QByteArray>("Bytes");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b")
                                    << QByteArray("a\xA0"
                                                  "b");
    QTest::newRow("soft hyphen, dash, quotes")
        << QStringLiteral("x\u00AD\u2013\u00ABy\u00BB") << QByteArray("x\xAD\x96\xABy\xBB");
    QTest::newRow("Cyrillic") << QStringLiteral("Путь Ёж")
                              << QByteArray("\xCF\xF3\xF2\xFC \xA8\xE6");
    QTest::newRow("a line broken with Shift+Enter")
        << QStringLiteral("a\u2028b") << QByteArray("a\r\nb");
    QTest::newRow("outside the code page") << QStringLiteral("日本") << QByteArray("??");
}

// Save stats and the close write the characters that were typed, not a
// rewritten copy of them.
void TFilesTest::savesExactlyWhatTheLogHolds() {
    QFETCH(QString, Typed);
    QFETCH(QByteArray, Bytes);
    Type(F->Form->Memo1, Typed);
    const QString Path = Folder + QStringLiteral("/log.sts");
    F->Choose(Path);
    F->Click(F->Form->SvStatButton);
    QVERIFY(F->Errors.isEmpty());
    const QByteArray Saved = Bytes + "\r\n" + Cp1251(StatsSavedLine + Path);
    QCOMPARE(ReadBytes(Path), Saved);
    QVERIFY(F->Form->close());
    QCOMPARE(ReadBytes(Folder + QStringLiteral("/Autosave.sts")),
             Saved + "\r\n" + Cp1251(ExitLine));
}

// A current folder that takes no new file, with an Autosave.sts that may be
// written: the close writes it in place and the window closes.
void TFilesTest::closeWhereTheFolderTakesNoNewFile() {
    const QString Autosave = Folder + QStringLiteral("/Autosave.sts");
    QVERIFY(WriteBytes(Autosave, QByteArray(5000, 'o')));
    struct stat Before {
    }, After{};
    QVERIFY(stat(QFile::encodeName(Autosave).constData(), &Before) == 0);
    Type(F->Form->Memo1, QStringLiteral("note"));
    {
        TImmutableFolder Immutable(Folder);
        if (!Immutable.Made())
            QSKIP("this file system or user cannot make a folder immutable");
        QVERIFY(F->Form->close());
    }
    QVERIFY(F->Errors.isEmpty());
    QCOMPARE(ReadBytes(Autosave), QByteArray("note\r\n") + Cp1251(ExitLine));
    QVERIFY(stat(QFile::encodeName(Autosave).constData(), &After) == 0);
    QCOMPARE(After.st_ino, Before.st_ino);
}

void TFilesTest::failedCloseAsks_data() {
    QTest::addColumn<bool>("CloseWithoutSaving");
    QTest::newRow("stay") << false;
    QTest::newRow("close without saving") << true;
}

// The error of a failed close comes with the question; staying keeps the
// window and the log, closing leaves the folder as it was.
void TFilesTest::failedCloseAsks() {
    QFETCH(bool, CloseWithoutSaving);
    QVERIFY(QDir(Folder).mkdir(QStringLiteral("Autosave.sts")));
    Type(F->Form->Memo1, QStringLiteral("note"));
    F->CloseWithoutSaving = CloseWithoutSaving;
    const bool Closed = F->Form->close();
    QCOMPARE(F->CloseQuestions, 1);
    QCOMPARE(F->Errors, QStringList{QStringLiteral("Cannot create file Autosave.sts")});
    QCOMPARE(Closed, CloseWithoutSaving);
    QCOMPARE(F->Form->isVisible(), !CloseWithoutSaving);
    QCOMPARE(F->Log(), QStringLiteral("note\n") + ExitLine);
    QVERIFY(QFileInfo(Folder + QStringLiteral("/Autosave.sts")).isDir());
    QCOMPARE(QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Autosave.sts")});
}

void TFilesTest::failedCloseQuestionBox_data() {
    QTest::addColumn<QString>("Answer"); // a key, or the button's text
    QTest::addColumn<bool>("Closes");
    QTest::newRow("Enter") << "Enter" << false;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("Остаться") << "Остаться" << false;
    QTest::newRow("Закрыть без сохранения") << "Закрыть без сохранения" << true;
}

// The real question box: the error, what closing costs, and staying as the
// answer of Enter and Escape.
void TFilesTest::failedCloseQuestionBox() {
    QFETCH(QString, Answer);
    QFETCH(bool, Closes);
    SetCloseQuestionHook({});
    QVERIFY(QDir(Folder).mkdir(QStringLiteral("Autosave.sts")));
    QString Text, Informative, Default;
    QStringList Buttons;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        Poll.stop();
        Text = Box->text();
        Informative = Box->informativeText();
        Default = Box->defaultButton() ? Box->defaultButton()->text() : QString();
        for (QAbstractButton* B : Box->buttons())
            Buttons << B->text();
        if (Answer == "Enter")
            QTest::keyClick(Box, Qt::Key_Return);
        else if (Answer == "Escape")
            QTest::keyClick(Box, Qt::Key_Escape);
        else
            for (QAbstractButton* B : Box->buttons())
                if (B->text() == Answer)
                    B->click();
    });
    Poll.start(10);
    const bool Closed = F->Form->close();
    Poll.stop();
    QCOMPARE(Text, QStringLiteral("Cannot create file Autosave.sts"));
    QVERIFY2(Informative.contains(QStringLiteral("будет потеряна")), qPrintable(Informative));
    QVERIFY2(Informative.contains(QStringLiteral("Save stats")), qPrintable(Informative));
    Buttons.sort();
    QCOMPARE(Buttons,
             (QStringList{QStringLiteral("Закрыть без сохранения"), QStringLiteral("Остаться")}));
    QCOMPARE(Default, QStringLiteral("Остаться"));
    QCOMPARE(Closed, Closes);
    QCOMPARE(F->Form->isVisible(), !Closes);
}

void TFilesTest::signalClosesTheWindow_data() {
    QTest::addColumn<int>("Signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// A signal is a close: the exit line, the log with what was typed saved to
// Autosave.sts, the window gone.
void TFilesTest::signalClosesTheWindow() {
    QFETCH(int, Signal);
    TCloseOnSignals Signals(*F->Form);
    Type(F->Form->Memo1, QStringLiteral("typed\u00A0note"));
    raise(Signal);
    QTRY_VERIFY(!F->Form->isVisible());
    QVERIFY(F->Errors.isEmpty());
    QCOMPARE(ReadBytes(Folder + QStringLiteral("/Autosave.sts")),
             QByteArray("typed\xA0note\r\n") + Cp1251(ExitLine));
}

// A signal's close that cannot save asks as any close does, and staying
// keeps the window; a later signal asks again.
void TFilesTest::signalWhileTheLogCannotBeSaved() {
    TCloseOnSignals Signals(*F->Form);
    QVERIFY(QDir(Folder).mkdir(QStringLiteral("Autosave.sts")));
    raise(SIGTERM);
    QTRY_COMPARE(F->CloseQuestions, 1);
    QVERIFY(F->Form->isVisible());
    raise(SIGHUP);
    QTRY_COMPARE(F->CloseQuestions, 2);
    QVERIFY(F->Form->isVisible());
    QCOMPARE(F->Log(), ExitLine + "\n" + ExitLine + "\n");
}

void TFilesTest::signalClosesTheProgram_data() {
    signalClosesTheWindow_data();
}

// The real program on the offscreen platform in the test's folder; Modify runs
// in the child before the program starts. Returns once the program has taken
// the closing signals over (before that, a signal would end it at once): each
// has its handler, or stays ignored.
bool StartProgram(QProcess& Program, const QString& Folder,
                  const std::function<void()>& Modify = nullptr) {
    Program.setProgram(QStringLiteral(ASTAR_GRID_PROGRAM));
    Program.setWorkingDirectory(Folder);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The user's settings, should the run write any, in the test's folder.
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder + QStringLiteral("/config"));
    Program.setProcessEnvironment(Env);
    if (Modify)
        Program.setChildProcessModifier(Modify);
    Program.start();
    if (!Program.waitForStarted())
        return false;
    const qint64 Pid = Program.processId();
    const auto TakenOver = [Pid] {
        for (const int Signal : {SIGTERM, SIGHUP, SIGINT})
            if (!CatchesSignal(Pid, Signal) && InSignalSet(Pid, "SigIgn", Signal) != 1)
                return false;
        return true;
    };
    // A loaded machine may take a while to start the program.
    QElapsedTimer Waited;
    Waited.start();
    while (!TakenOver() && Waited.elapsed() < 30000)
        QTest::qWait(20);
    return TakenOver() && CatchesSignal(Pid, SIGTERM);
}

// The program's close as the signal gives it: exit 0 and the log saved.
void ClosesBy(QProcess& Program, int Signal, const QString& Folder) {
    kill(static_cast<pid_t>(Program.processId()), Signal);
    QVERIFY(Program.waitForFinished(20000));
    QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Program.exitCode(), 0);
    QCOMPARE(ReadBytes(Folder + QStringLiteral("/Autosave.sts")), Cp1251(ExitLine + "\n"));
}

// The real program, as a logout or a terminal would end it.
void TFilesTest::signalClosesTheProgram() {
    QFETCH(int, Signal);
    QProcess Program;
    QVERIFY(StartProgram(Program, Folder));
    ClosesBy(Program, Signal, Folder);
}

// Started by nohup: a closed terminal leaves the program running. The hang-up
// stays ignored and unblocked, so the kernel drops it as it is sent: once
// kill() returns nothing of it is pending, and nothing can come of it later.
void TFilesTest::signalIgnoredAtStartStaysIgnored() {
    QProcess Program;
    QVERIFY(StartProgram(Program, Folder, [] { std::signal(SIGHUP, SIG_IGN); }));
    const qint64 Pid = Program.processId();
    QCOMPARE(InSignalSet(Pid, "SigCgt", SIGHUP), 0);
    QCOMPARE(InSignalSet(Pid, "SigIgn", SIGHUP), 1);
    QCOMPARE(InSignalSet(Pid, "SigBlk", SIGHUP), 0);
    QCOMPARE(kill(static_cast<pid_t>(Pid), SIGHUP), 0);
    QCOMPARE(InSignalSet(Pid, "ShdPnd", SIGHUP), 0);
    QCOMPARE(InSignalSet(Pid, "SigPnd", SIGHUP), 0);
    QCOMPARE(Program.state(), QProcess::Running);
    ClosesBy(Program, SIGTERM, Folder);
}

// Started with standard input, output and error closed (as by "<&- >&- 2>&-"),
// the program holds /dev/null there, so nothing it prints lands in a file it
// opened.
void TFilesTest::closedStandardDescriptorsAreOpenedOnDevNull() {
    QProcess Program;
    QVERIFY(StartProgram(Program, Folder, [] {
        for (int Fd = 0; Fd <= 2; ++Fd)
            close(Fd);
    }));
    for (int Fd = 0; Fd <= 2; ++Fd)
        QCOMPARE(
            QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(Program.processId()).arg(Fd)),
            QStringLiteral("/dev/null"));
    ClosesBy(Program, SIGTERM, Folder);
}

void TFilesTest::startArguments_data() {
    QTest::addColumn<QStringList>("Arguments"); // after the program's name
    QTest::addColumn<int>("Action");
    QTest::addColumn<QString>("MapFile");
    QTest::addColumn<QString>("Error");
    QTest::addColumn<bool>("QtOptions"); // left for Qt to take out first
    using A = TStartArguments::TAction;
    QTest::newRow("none") << QStringList{} << int(A::Window) << ""
                          << "" << false;
    QTest::newRow("a map") << QStringList{"a.map"} << int(A::Window) << "a.map"
                           << "" << false;
    QTest::newRow("--help") << QStringList{"--help"} << int(A::Help) << ""
                            << "" << false;
    QTest::newRow("-h after a map") << QStringList{"a.map", "-h"} << int(A::Help) << ""
                                    << "" << false;
    QTest::newRow("--version") << QStringList{"--version"} << int(A::Version) << ""
                               << "" << false;
    QTest::newRow("after --, a file")
        << QStringList{"--", "--version"} << int(A::Window) << "--version"
        << "" << false;
    QTest::newRow("a dash alone is a file") << QStringList{"-"} << int(A::Window) << "-"
                                            << "" << false;
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << int(A::Error) << ""
                                       << "unknown option --bogus" << false;
    QTest::newRow("two maps") << QStringList{"a.map", "b.map"} << int(A::Error) << ""
                              << "one map file at a time" << false;
    QTest::newRow("an empty name") << QStringList{""} << int(A::Error) << ""
                                   << "an empty file name" << false;
    QTest::newRow("Qt's options with one dash or two")
        << QStringList{"-platform", "offscreen", "--style", "fusion", "-reverse", "a.map"}
        << int(A::Window) << "a.map"
        << "" << true;
    QTest::newRow("a value after =")
        << QStringList{"-stylesheet=x.qss", "a.map"} << int(A::Window) << "a.map"
        << "" << true;
    QTest::newRow("a Qt option's value is not the map")
        << QStringList{"-style", "a.map", "b.map"} << int(A::Window) << "b.map"
        << "" << true;
    QTest::newRow("Qt takes its options after -- too")
        << QStringList{"a.map", "--", "-reverse"} << int(A::Window) << "a.map"
        << "" << true;
    QTest::newRow("an unknown option beside Qt's")
        << QStringList{"-style", "fusion", "--bogus"} << int(A::Error) << ""
        << "unknown option --bogus" << true;
    QTest::newRow("two maps beside Qt's")
        << QStringList{"-reverse", "a.map", "b.map"} << int(A::Error) << ""
        << "one map file at a time" << true;
    QTest::newRow("-platform= is not Qt's")
        << QStringList{"-platform=offscreen"} << int(A::Error) << ""
        << "unknown option -platform=offscreen" << true;
}

// The whole command line before Qt, and, where it holds none of Qt's options,
// what Qt left of it: the two agree.
void TFilesTest::startArguments() {
    QFETCH(QStringList, Arguments);
    QFETCH(int, Action);
    QFETCH(QString, MapFile);
    QFETCH(QString, Error);
    QFETCH(bool, QtOptions);
    std::vector<std::string> List{"astar-grid"};
    for (const QString& A : Arguments)
        List.push_back(A.toStdString());
    std::vector<TStartArguments> Results{EarlyStartArguments(List)};
    if (!QtOptions)
        Results.push_back(StartArguments(List));
    for (const TStartArguments& Result : Results) {
        QCOMPARE(int(Result.Action), Action);
        QCOMPARE(QString::fromStdString(Result.MapFile), MapFile);
        QCOMPARE(QString::fromStdString(Result.Error), Error);
    }
}

void TFilesTest::mapGivenAtStart_data() {
    QTest::addColumn<bool>("Relative");
    QTest::newRow("an absolute name") << false;
    QTest::newRow("a name in the current folder") << true;
}

// The real program opens it as Open does, with the log line naming the whole
// path as Open's dialog gives it; closed by a signal, the log is saved.
void TFilesTest::mapGivenAtStart() {
    QFETCH(bool, Relative);
    QByteArray Bytes;
    for (int I = 0; I < MapSize * MapSize; ++I)
        Bytes += QByteArray(I == 100 ? "\x00\x02" : "\x06\x02", 2);
    const QString Path = Folder + QStringLiteral("/start map.map");
    QVERIFY(WriteBytes(Path, Bytes));
    QProcess Program;
    Program.setArguments({Relative ? QStringLiteral("start map.map") : Path});
    QVERIFY(StartProgram(Program, Folder));
    kill(static_cast<pid_t>(Program.processId()), SIGTERM);
    QVERIFY(Program.waitForFinished(20000));
    QCOMPARE(Program.exitCode(), 0);
    QCOMPARE(ReadBytes(Folder + QStringLiteral("/Autosave.sts")),
             Cp1251(QStringLiteral("Открыта карта: ") + Path + "\n" + ExitLine + "\n"));
}

void TFilesTest::commandLineAnsweredWithoutDisplay_data() {
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("Status");
    QTest::addColumn<QString>("Starts");   // what standard output begins with; empty for none
    QTest::addColumn<QString>("Contains"); // and holds further on
    QTest::addColumn<QString>("Error");    // standard error, all of it
    const QString More = QStringLiteral("\nRun 'astar-grid --help' for more.\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: astar-grid [FILE.map]\n"
                            << "--version"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "astar-grid "
                               << "MIT"
                               << "";
    QTest::newRow("an unknown option")
        << QStringList{"--bogus"} << 2 << ""
        << "" << QStringLiteral("astar-grid: unknown option --bogus") + More;
    QTest::newRow("two maps") << QStringList{"a.map", "b.map"} << 2 << ""
                              << "" << QStringLiteral("astar-grid: one map file at a time") + More;
    QTest::newRow("an unknown option after Qt's")
        << QStringList{"-style", "fusion", "-bogus"} << 2 << ""
        << "" << QStringLiteral("astar-grid: unknown option -bogus") + More;
}

// The real program with no display to open: what it prints and its exit
// status, and nothing from Qt.
void TFilesTest::commandLineAnsweredWithoutDisplay() {
    QFETCH(QStringList, Arguments);
    QFETCH(int, Status);
    QFETCH(QString, Starts);
    QFETCH(QString, Contains);
    QFETCH(QString, Error);
    QProcess Program;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Env.remove(QString::fromLatin1(Name));
    Program.setProcessEnvironment(Env);
    Program.setWorkingDirectory(Folder);
    Program.start(QStringLiteral(ASTAR_GRID_PROGRAM), Arguments);
    QVERIFY(Program.waitForFinished(20000));
    QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Program.exitCode(), Status);
    const QString Out = QString::fromUtf8(Program.readAllStandardOutput());
    if (Starts.isEmpty())
        QCOMPARE(Out, QString());
    else
        QVERIFY2(Out.startsWith(Starts) && Out.contains(Contains), qPrintable(Out));
    QCOMPARE(QString::fromUtf8(Program.readAllStandardError()), Error);
}

QTEST_MAIN(TFilesTest)
#include "tst_files.moc"
