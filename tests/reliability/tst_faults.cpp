// SPDX-License-Identifier: MIT
// Faults met by the file commands of the real window, each with nothing lost:
// a file-size limit part way through each of the three saves, too many open
// files, a map file that vanishes or changes between the dialog and the read,
// and closes that cannot keep the log until the fault is gone. Every fault
// holds for root as well.

#include "Reliability.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <unistd.h>

namespace {

const QString ExitLine = QStringLiteral("Выход и автосохранение статистики");
const QString StatsSavedLine = QStringLiteral("Статистика сохранена в файле :");
const QString MapSavedLine = QStringLiteral("Сохранена карта: ");
const QString OpenedLine = QStringLiteral("Открыта карта: ");
const QByteArray OldContent("the old file, which must survive byte for byte\r\n\xc6\r\n");

// No further file can be opened while this lives: every descriptor up to the
// lowest free one is in use, and the limit ends there.
class TNoFreeFiles {
public:
    TNoFreeFiles() {
        const int Free = dup(0);
        close(Free);
        getrlimit(RLIMIT_NOFILE, &Old);
        rlimit New = Old;
        New.rlim_cur = rlim_t(Free);
        setrlimit(RLIMIT_NOFILE, &New);
    }
    ~TNoFreeFiles() { setrlimit(RLIMIT_NOFILE, &Old); }
    TNoFreeFiles(const TNoFreeFiles&) = delete;
    TNoFreeFiles& operator=(const TNoFreeFiles&) = delete;

private:
    rlimit Old{};
};

// Every field of every cell, the border included, and both points.
class TWholeGrid {
public:
    TWholeGrid() : Copy(std::make_unique<TMap>(Map)), Start(StartPoint), Finish(FinishPoint) {}

    bool Same() const {
        for (int X = 0; X <= MapSize + 1; ++X)
            for (int Y = 0; Y <= MapSize + 1; ++Y) {
                const TCell& A = (*Copy)[X][Y];
                const TCell& B = Map[X][Y];
                if (A.Terrain != B.Terrain || A.Mark != B.Mark || A.Cost != B.Cost || A.G != B.G ||
                    A.H != B.H || A.F != B.F || !PointsEqual(A.Parent, B.Parent))
                    return false;
            }
        return PointsEqual(Start, StartPoint) && PointsEqual(Finish, FinishPoint);
    }

private:
    std::unique_ptr<TMap> Copy;
    TGridPoint Start, Finish;
};

// A valid map file with a start at (3, 5) and a finish at (10, 12).
QByteArray GoodMapBytes() {
    QByteArray B;
    for (int I = 0; I < FieldCellCount; ++I)
        B += QByteArray("\x06\x02", 2);
    B[TGridState::Index(3, 5) * 2 + 1] = char(mkStart);
    B[TGridState::Index(10, 12) * 2 + 1] = char(mkFinish);
    B[TGridState::Index(7, 7) * 2] = char(trWeight2);
    return B;
}

enum class TCommand { SaveMap, SaveStats, Close, Open };

// What a full save under a limit gets to write: nothing, one byte, half, or
// all but the last byte.
enum class TCut { Nothing, OneByte, Half, AllButOne };

} // namespace

Q_DECLARE_METATYPE(TCommand)
Q_DECLARE_METATYPE(TCut)

class TFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void saveUnderFileSizeLimit_data();
    void saveUnderFileSizeLimit();
    void tooManyOpenFiles_data();
    void tooManyOpenFiles();
    void fileChangesBetweenDialogAndRead_data();
    void fileChangesBetweenDialogAndRead();
    void closeUntilTheLogIsKept_data();
    void closeUntilTheLogIsKept();

private:
    // A drawn map, a search, and text the user left without a line break.
    void Prepare();
    QString Target(TCommand Command) const;
    // Runs Command, answering a dialog with Path.
    bool Run(TCommand Command, const QString& Path);

    std::optional<QTemporaryDir> Temp;
    QString OldCurrent;
    std::optional<TWindowFixture> W;
    TLogModel Log;
};

void TFaultsTest::init() {
    Temp.emplace();
    QVERIFY(Temp->isValid());
    OldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Temp->path()));
    W.emplace();
    Log = TLogModel();
}

void TFaultsTest::cleanup() {
    W.reset();
    QDir::setCurrent(OldCurrent);
    Temp.reset();
}

void TFaultsTest::Prepare() {
    TForm1& F = *W->Form;
    W->Click(F.WallButton);
    for (int Y = 8; Y <= 12; ++Y)
        W->ClickCell(10, Y);
    W->Click(F.FinishButton);
    W->ClickCell(15, 10);
    W->Click(F.StartButton);
    W->ClickCell(5, 10);
    W->Click(F.FindButton);
    Log.Text = W->Log();
    Log.Caret = int(Log.Text.size());
    QVERIFY(Log.Text.startsWith(QStringLiteral("Длина найденного пути: ")));
    const QString Typed = QStringLiteral("заметка: kept");
    for (const QChar C : Typed)
        QTest::sendKeyEvent(QTest::Click, F.Memo1, Qt::Key_unknown, QString(C), Qt::NoModifier);
    Log.Type(Typed);
    QCOMPARE(W->Log(), Log.Text);
}

QString TFaultsTest::Target(TCommand Command) const {
    switch (Command) {
    case TCommand::SaveMap:
    case TCommand::Open:
        return Temp->filePath(QStringLiteral("best.map"));
    case TCommand::SaveStats:
        return Temp->filePath(QStringLiteral("run.sts"));
    case TCommand::Close:
        break;
    }
    return QDir::current().filePath(QStringLiteral("Autosave.sts"));
}

bool TFaultsTest::Run(TCommand Command, const QString& Path) {
    TForm1& F = *W->Form;
    switch (Command) {
    case TCommand::SaveMap:
        W->Choose(Path);
        W->Click(F.SaveButton);
        return true;
    case TCommand::SaveStats:
        W->Choose(Path);
        W->Click(F.SvStatButton);
        return true;
    case TCommand::Open:
        W->Choose(Path);
        W->Click(F.OpenButton);
        return true;
    case TCommand::Close:
        break;
    }
    return F.close();
}

void TFaultsTest::saveUnderFileSizeLimit_data() {
    QTest::addColumn<TCommand>("Command");
    QTest::addColumn<TCut>("Cut");
    const std::pair<const char*, TCommand> Commands[] = {{"map", TCommand::SaveMap},
                                                         {"statistics", TCommand::SaveStats},
                                                         {"autosave", TCommand::Close}};
    const std::pair<const char*, TCut> Cuts[] = {{"nothing written", TCut::Nothing},
                                                 {"one byte written", TCut::OneByte},
                                                 {"half written", TCut::Half},
                                                 {"all but the last byte", TCut::AllButOne}};
    for (const auto& C : Commands)
        for (const auto& K : Cuts)
            QTest::addRow("%s, %s", C.first, K.first) << C.second << K.second;
}

// The new file is cut short by the limit: the old one stays byte for byte,
// no temporary is left, the error says the disk is full, and once the limit is
// gone the same command keeps everything.
void TFaultsTest::saveUnderFileSizeLimit() {
    QFETCH(TCommand, Command);
    QFETCH(TCut, Cut);
    Prepare();
    if (QTest::currentTestFailed())
        return;
    const QString Path = Target(Command);
    QVERIFY(WriteBytes(Path, OldContent));
    const QStringList Entries = QDir(Temp->path()).entryList(QDir::AllEntries | QDir::Hidden);

    // What the command writes when nothing stands in its way.
    TLogModel After = Log;
    TGridState Grid = TGridState::Take();
    for (char& M : Grid.Mark)
        if (IsSearchMark(std::uint8_t(M)))
            M = char(mkNone);
    QByteArray New;
    if (Command == TCommand::SaveMap) {
        New = Grid.FileBytes();
        After.Append(MapSavedLine + Path);
    } else {
        After.Append(Command == TCommand::Close ? ExitLine : StatsSavedLine + Path);
        New = Cp1251(After.Text);
    }
    const qsizetype Limit = Cut == TCut::Nothing   ? 0
                            : Cut == TCut::OneByte ? 1
                            : Cut == TCut::Half    ? New.size() / 2
                                                   : New.size() - 1;
    const bool Done =
        UnderFileSizeLimit(true, static_cast<rlim_t>(Limit), [&] { return Run(Command, Path); });
    QCOMPARE(W->Errors, QStringList{QStringLiteral("Disk full")});
    QCOMPARE(ReadBytes(Path), OldContent);
    QCOMPARE(QDir(Temp->path()).entryList(QDir::AllEntries | QDir::Hidden), Entries);
    QCOMPARE(W->Log(), After.Text);
    if (Command == TCommand::Close) {
        QVERIFY(!Done);
        QVERIFY(W->Form->isVisible());
    }
    if (Command == TCommand::SaveMap) {
        QVERIFY(TGridState::Take().Difference(Grid).isEmpty());
    }

    // The same command again, with room to write.
    W->Errors.clear();
    if (Command == TCommand::SaveMap) {
        After.Append(MapSavedLine + Path);
    } else {
        After.Append(Command == TCommand::Close ? ExitLine : StatsSavedLine + Path);
        New = Cp1251(After.Text);
    }
    QVERIFY(Run(Command, Path));
    QVERIFY(W->Errors.isEmpty());
    QCOMPARE(W->Log(), After.Text);
    QCOMPARE(ReadBytes(Path), New);
    QVERIFY(HiddenEntries(Temp->path()).isEmpty());
    if (Command == TCommand::Close)
        QVERIFY(!W->Form->isVisible());
}

void TFaultsTest::tooManyOpenFiles_data() {
    QTest::addColumn<TCommand>("Command");
    QTest::addColumn<QString>("Error"); // %1 is the file's path
    QTest::newRow("open") << TCommand::Open << "Too many open files";
    QTest::newRow("map") << TCommand::SaveMap << "Too many open files";
    QTest::newRow("statistics") << TCommand::SaveStats << "Cannot create file %1";
    QTest::newRow("autosave") << TCommand::Close << "Cannot create file Autosave.sts";
}

// No descriptor is left for the file: the command reports it and changes
// neither the file nor the grid nor the picture.
void TFaultsTest::tooManyOpenFiles() {
    QFETCH(TCommand, Command);
    QFETCH(QString, Error);
    Prepare();
    if (QTest::currentTestFailed())
        return;
    const QString Path = Target(Command);
    QVERIFY(WriteBytes(Path, Command == TCommand::Open ? GoodMapBytes() : OldContent));
    const QByteArray Old = ReadBytes(Path);
    TGridState Grid = TGridState::Take();
    if (Command == TCommand::SaveMap)
        for (char& M : Grid.Mark)
            if (IsSearchMark(std::uint8_t(M)))
                M = char(mkNone);
    const QImage Picture = W->Picture().copy();
    bool Done = false;
    {
        TNoFreeFiles Limit;
        Done = Run(Command, Path);
    }
    QCOMPARE(W->Errors, QStringList{Error.contains("%1") ? Error.arg(Path) : Error});
    QCOMPARE(ReadBytes(Path), Old);
    QVERIFY(HiddenEntries(Temp->path()).isEmpty());
    QVERIFY(TGridState::Take().Difference(Grid).isEmpty());
    QCOMPARE(W->Picture(), Picture);
    switch (Command) {
    case TCommand::Open:
        Log.Append(OpenedLine + Path);
        break;
    case TCommand::SaveMap:
        Log.Append(MapSavedLine + Path);
        break;
    case TCommand::SaveStats:
        Log.Append(StatsSavedLine + Path);
        break;
    case TCommand::Close:
        Log.Append(ExitLine);
        QVERIFY(!Done);
        QVERIFY(W->Form->isVisible());
        break;
    }
    QCOMPARE(W->Log(), Log.Text);
}

void TFaultsTest::fileChangesBetweenDialogAndRead_data() {
    QTest::addColumn<QString>("Change");
    QTest::addColumn<QString>("Error"); // %1 is the file's path
    QTest::newRow("removed") << "remove"
                             << "File not found";
    QTest::newRow("replaced by a folder") << "folder"
                                          << "File access denied";
    QTest::newRow("cut short") << "short"
                               << "Read beyond end of file";
    QTest::newRow("emptied") << "empty"
                             << "Read beyond end of file";
    QTest::newRow("a terrain byte out of range")
        << "terrain"
        << "Invalid map file %1: byte 7 at offset 4000 is not a terrain code";
    QTest::newRow("a mark of zero") << "mark"
                                    << "Invalid map file %1: byte 0 at offset 6271 is not a "
                                       "mark code";
    QTest::newRow("replaced by a link to itself") << "loop"
                                                  << "I/O error 40";
}

// The user picks a good map file; before it is read it is gone, a folder, or
// broken. The command reports that, and the grid, both points and the picture
// stay exactly as they were.
void TFaultsTest::fileChangesBetweenDialogAndRead() {
    QFETCH(QString, Change);
    QFETCH(QString, Error);
    Prepare();
    if (QTest::currentTestFailed())
        return;
    const QString Path = Target(TCommand::Open);
    QVERIFY(WriteBytes(Path, GoodMapBytes()));
    const TWholeGrid Grid;
    const QImage Picture = W->Picture().copy();

    W->Choose(Path, [&] {
        QVERIFY(QFile::remove(Path));
        QByteArray Broken = GoodMapBytes();
        if (Change == "folder") {
            QVERIFY(QDir(Temp->path()).mkdir(QStringLiteral("best.map")));
        } else if (Change == "short") {
            QVERIFY(WriteBytes(Path, Broken.left(6271)));
        } else if (Change == "empty") {
            QVERIFY(WriteBytes(Path, QByteArray("")));
        } else if (Change == "terrain") {
            Broken[4000] = 7;
            QVERIFY(WriteBytes(Path, Broken));
        } else if (Change == "mark") {
            Broken[6271] = 0;
            QVERIFY(WriteBytes(Path, Broken));
        } else if (Change == "loop") {
            QVERIFY(QFile::link(Path, Path));
        }
    });
    W->Click(W->Form->OpenButton);

    QCOMPARE(W->Errors, QStringList{Error.contains("%1") ? Error.arg(Path) : Error});
    Log.Append(OpenedLine + Path);
    QCOMPARE(W->Log(), Log.Text);
    QVERIFY(Grid.Same());
    QCOMPARE(W->Picture(), Picture);
}

void TFaultsTest::closeUntilTheLogIsKept_data() {
    // One fault for each failed attempt, in order; the attempt after the last
    // one succeeds.
    QTest::addColumn<QStringList>("Faults");
    QTest::newRow("the current folder removed") << QStringList{"gone"};
    QTest::newRow("removed twice over") << QStringList{"gone", "gone"};
    QTest::newRow("a folder named Autosave.sts, then the current folder removed")
        << QStringList{"folder", "gone"};
    QTest::newRow("every fault in turn") << QStringList{"gone", "folder", "limit", "files", "gone"};
}

// Each failed close keeps the window open and the log whole, with one more
// exit line; an old Autosave.sts stays as it was. The first close that can
// write keeps the whole log, every exit line included.
void TFaultsTest::closeUntilTheLogIsKept() {
    QFETCH(QStringList, Faults);
    Prepare();
    if (QTest::currentTestFailed())
        return;
    TForm1& F = *W->Form;
    const QString Error = QStringLiteral("Cannot create file Autosave.sts");
    int Attempt = 0;
    for (const QString& Fault : Faults) {
        // Each attempt closes from a folder of its own.
        const QString Folder = Temp->filePath(QStringLiteral("attempt %1").arg(++Attempt));
        QVERIFY(QDir().mkdir(Folder));
        QVERIFY(QDir::setCurrent(Folder));
        const QString Autosave = Folder + QStringLiteral("/Autosave.sts");
        if (Fault == "folder")
            QVERIFY(QDir(Folder).mkdir(QStringLiteral("Autosave.sts")));
        if (Fault == "limit" || Fault == "files")
            QVERIFY(WriteBytes(Autosave, OldContent));
        if (Fault == "gone")
            QVERIFY(QDir().rmdir(Folder));
        bool Closed = true;
        {
            std::optional<TNoFreeFiles> NoFiles;
            if (Fault == "files")
                NoFiles.emplace();
            Closed = UnderFileSizeLimit(Fault == "limit", 10, [&] { return F.close(); });
        }
        Log.Append(ExitLine);
        QVERIFY2(!Closed, qPrintable(Fault));
        QVERIFY(F.isVisible());
        QCOMPARE(W->Errors, QStringList{Fault == "limit" ? QStringLiteral("Disk full") : Error});
        W->Errors.clear();
        QCOMPARE(W->Log(), Log.Text);
        if (Fault == "limit" || Fault == "files")
            QCOMPARE(ReadBytes(Autosave), OldContent);
        if (Fault == "folder")
            QVERIFY(QFileInfo(Autosave).isDir());
        if (Fault != "gone")
            QVERIFY(HiddenEntries(Folder).isEmpty());
    }
    // The fault is gone: the current folder is a real one again.
    const QString Folder = Temp->filePath(QStringLiteral("last"));
    QVERIFY(QDir().mkdir(Folder));
    QVERIFY(QDir::setCurrent(Folder));
    QVERIFY(F.close());
    QVERIFY(!F.isVisible());
    QVERIFY(W->Errors.isEmpty());
    Log.Append(ExitLine);
    QCOMPARE(int(Log.Text.count(ExitLine)), int(Faults.size()) + 1);
    QCOMPARE(ReadBytes(Folder + QStringLiteral("/Autosave.sts")), Cp1251(Log.Text));
}

QTEST_MAIN(TFaultsTest)
#include "tst_faults.moc"
