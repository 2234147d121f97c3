// SPDX-License-Identifier: MIT
// The commands behind the buttons: Find, Clear, the statistics log and its
// files, the map files and the close of the window, with real files in
// temporary folders and faults that hold for root too.

#include "WindowFixture.h"

#include "FileSizeLimit.h"
#include "QtFiles.h"
#include "TestGrid.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {

// Both texts are compared with the log and, through Cp1251, with the bytes of the saved files, so
// a change of one letter here breaks both kinds of check.
const QString ExitLine = QStringLiteral("Выход и автосохранение статистики");
const QString StatsSavedLine = QStringLiteral("Статистика сохранена в файле :");

// Ways a file to be written can fail, each holding for root as well.
enum class TFault { None, Cancel, FolderInPlace, MissingFolder, SizeLimit };

// The marks of every field cell, to tell whether a command touched the grid.
QByteArray Marks() {
    // Cells are numbered from 1, and the bytes go column by column, all Y of X = 1 first. Two
    // results compare equal only if the mark of each field cell is the same.
    QByteArray M;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            M += char(Map[X][Y].Mark);
    return M;
}

// A map file written byte by byte: all free, the given cells changed.
QByteArray MapBytes(const QList<QPair<QPoint, QPair<int, int>>>& Cells) {
    QByteArray B;
    // Each cell takes two bytes, terrain then mark: 6 is a free cell and 2 is no mark, so this
    // lays down an empty map of MapSize * MapSize pairs.
    for (int i = 0; i < MapSize * MapSize; ++i)
        B += QByteArray("\x06\x02", 2);
    for (const auto& C : Cells) {
        // Cells run column by column and both coordinates start at 1. Cell (3, 5) on a map 56 wide
        // gives ((3 - 1) * 56 + 4) * 2 = 232, so its terrain is byte 232 and its mark byte 233.
        const int At = ((C.first.x() - 1) * MapSize + (C.first.y() - 1)) * 2;
        B[At] = char(C.second.first);
        B[At + 1] = char(C.second.second);
    }
    return B;
}

} // namespace

// Lets a QVariant hold the enum, which QTest::addColumn and QFETCH need for the Fault columns. It
// has to stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(TFault)

class TCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Several tests close the window, and Qt would otherwise take the loss of the last window as a
    // request to quit while later tests still need the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Qt Test runs init and cleanup around each data row, not just each test function, so every
    // row starts with a new folder and a new window.
    void init();
    void cleanup();

    void appendRule_data();
    void appendRule();
    void find_data();
    void find();
    void secondFindGivesTheSameResult();
    void clearRemovesSearchMarks();
    void clearStatsEmptiesTheLog();

    void saveStats_data();
    void saveStats();
    void saveStatsKeepsTypedText();
    void saveStatsDialogKeepsItsName();

    void saveMap_data();
    void saveMap();
    void openMap_data();
    void openMap();
    void mapDialogsStartFromPatternEveryTime();

    void close_data();
    void close();
    void closeReplacesAnEarlierRunsFile();

private:
    void PlaceSearch(const QList<QPoint>& Walls, std::optional<QPoint> Start,
                     std::optional<QPoint> Finish, const QList<QPoint>& Weights = {});
    QString Prepare(TFault Fault, const QString& Name);

    // The folder and the window are optionals so that init can build them and cleanup can destroy
    // them at set moments, in a set order, while the test object lives on.
    std::optional<QTemporaryDir> Temp;
    QString OldCurrent;
    std::optional<TWindowFixture> F;
};

// The order matters: the folder must exist before it becomes the current one, and it is current
// before the window is built, so that a file named without a path, such as Autosave.sts, lands in
// it.
void TCommandsTest::init() {
    Temp.emplace();
    QVERIFY(Temp->isValid());
    OldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Temp->path()));
    F.emplace();
}

void TCommandsTest::cleanup() {
    // Undoes init backwards: the window goes first, then the process leaves the temporary folder,
    // and the folder is deleted last.
    F.reset();
    QDir::setCurrent(OldCurrent);
    Temp.reset();
}

// Paints through the form's own buttons, as a user would. The finish goes before the start, so
// when both are given the same cell the start is painted last, and find() expects that cell to
// carry the start mark. An absent point or an empty list presses no button.
void TCommandsTest::PlaceSearch(const QList<QPoint>& Walls, std::optional<QPoint> Start,
                                std::optional<QPoint> Finish, const QList<QPoint>& Weights) {
    TForm1& W = *F->Form;
    if (!Walls.isEmpty())
        F->PaintCells(W.WallButton, Walls);
    if (!Weights.isEmpty())
        F->PaintCells(W.SpeedButton5, Weights);
    if (Finish)
        F->PaintCells(W.FinishButton, {*Finish});
    if (Start)
        F->PaintCells(W.StartButton, {*Start});
}

// The path to give the dialog for Name, with the fault set up.
QString TCommandsTest::Prepare(TFault Fault, const QString& Name) {
    const QString Path = Temp->filePath(Name);
    switch (Fault) {
    case TFault::FolderInPlace:
        // A folder cannot be opened for writing as a file, whatever the rights of the user, so the
        // fault holds for root too.
        QDir(Temp->path()).mkdir(Name);
        return Path;
    case TFault::MissingFolder:
        // The folder in this path is not created here, so no file can be made in it.
        return Temp->filePath("no such folder/" + Name);
    // Cancel and SizeLimit need nothing on disk: the tests bring them about themselves, by
    // cancelling the dialog or by running the click under a limit.
    default:
        return Path;
    }
}

// The rows pin down one rule: if the log is empty or ends with a line break, each added line is
// followed by a break; if it ends in unfinished text, the break goes before each added line
// instead and none follows the last.
void TCommandsTest::appendRule_data() {
    QTest::addColumn<QStringList>("Typed"); // lines typed with a Return after all but the last
    QTest::addColumn<int>("Caret");         // where the user leaves the caret; -1 at the end
    QTest::addColumn<bool>("Select");       // whether the user selects the first two characters
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QString>("Expected");

    QTest::newRow("empty log") << QStringList{} << -1 << false << QStringList{"A"} << "A\n";
    // The empty last entry matters: "note", Return and then nothing leave "note\n", so A and B
    // each bring a break after them.
    QTest::newRow("after a line break")
        << QStringList{"note", ""} << -1 << false << QStringList{"A", "B"} << "note\nA\nB\n";
    QTest::newRow("after unfinished text")
        << QStringList{"note"} << -1 << false << QStringList{"A"} << "note\nA";
    // After the first append the log is "note\nA", which again ends without a break, so B also
    // gets its break in front.
    QTest::newRow("later appends keep starting lines of their own")
        << QStringList{"note"} << -1 << false << QStringList{"A", "B"} << "note\nA\nB";
    QTest::newRow("three lines into an empty log")
        << QStringList{} << -1 << false << QStringList{"A", "B", "C"} << "A\nB\nC\n";
    QTest::newRow("three lines after unfinished text")
        << QStringList{"note"} << -1 << false << QStringList{"A", "B", "C"} << "note\nA\nB\nC";
    // The first two characters are selected, and an insertion at the cursor would overwrite them;
    // the expected text still holds "one" whole.
    QTest::newRow("a selection is dropped")
        << QStringList{"one", "two", ""} << -1 << true << QStringList{"A"} << "one\ntwo\nA\n";
    // With the caret at 1 an insertion at the cursor would split "one"; the line has to go to the
    // end of the log all the same.
    QTest::newRow("the caret in the middle does not matter")
        << QStringList{"one", "two"} << 1 << false << QStringList{"A"} << "one\ntwo\nA";
}

void TCommandsTest::appendRule() {
    QFETCH(QStringList, Typed);
    QFETCH(int, Caret);
    QFETCH(bool, Select);
    QFETCH(QStringList, Lines);
    QFETCH(QString, Expected);
    QPlainTextEdit& Memo = *F->Form->Memo1;
    // The lines one by one, as Open and Save add theirs, and in one edit, as Find
    // adds its three.
    for (const bool Together : {false, true}) {
        // The second pass must start from an empty log, or it would build on the text of the
        // first.
        Memo.clear();
        // Return is pressed between entries and not after the last, so {"note"} leaves an
        // unfinished line, {"note", ""} a finished one, and an empty list types nothing.
        for (int i = 0; i < Typed.size(); ++i) {
            QTest::keyClicks(&Memo, Typed[i]);
            if (i + 1 < Typed.size())
                QTest::keyClick(&Memo, Qt::Key_Return);
        }
        if (Caret >= 0 || Select) {
            QTextCursor C = Memo.textCursor();
            // This sets anchor and caret together. For a selection they start at 0, and the move
            // to 2 with KeepAnchor then stretches it over the first two characters.
            C.setPosition(Caret >= 0 ? Caret : 0);
            if (Select)
                C.setPosition(2, QTextCursor::KeepAnchor);
            Memo.setTextCursor(C);
        }
        if (Together) {
            AppendLogLines(Memo, Lines);
        } else {
            for (const QString& Line : Lines)
                AppendLogLine(Memo, Line);
        }
        QCOMPARE(Memo.toPlainText(), Expected);
        QVERIFY(!Memo.textCursor().hasSelection());
        // The caret must end up behind the last character. A block break counts as one position in
        // the document and as one '\n' in the plain text, so the length of the text is also the
        // end position. The cast is there because QCOMPARE wants both sides of one type.
        QCOMPARE(Memo.textCursor().position(), int(Expected.size()));
    }
}

void TCommandsTest::find_data() {
    QTest::addColumn<QList<QPoint>>("Walls");
    QTest::addColumn<QList<QPoint>>("Weights");
    QTest::addColumn<QList<QPoint>>("Points"); // start, then finish; (0, 0) for none
    QTest::addColumn<QString>("First");        // the first line; empty when nothing happens
    QTest::addColumn<int>("PathCells");

    // Cells are numbered from 1, so (0, 0) is no field cell and can stand for a point that is not
    // placed.
    const QPoint None(0, 0);
    QTest::newRow("nothing placed")
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{None, None} << "" << 0;
    QTest::newRow("only a start") << QList<QPoint>{} << QList<QPoint>{}
                                  << QList<QPoint>{{3, 3}, None} << "" << 0;
    QTest::newRow("only a finish")
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{None, {3, 3}} << "" << 0;
    QTest::newRow("start and finish on one cell")
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 5}, {5, 5}}
        << "Пути не существует!" << 0;
    // The length counts moves, while path marks go on the cells between the two ends: one move has
    // length 1 and leaves no cell to mark.
    QTest::newRow("finish beside the start")
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 5}, {6, 5}}
        << "Длина найденного пути: 1" << 0;
    QTest::newRow("finish diagonal to the start")
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 5}, {4, 4}}
        << "Длина найденного пути: 1" << 0;
    // The moves go (5, 5), (6, 6), (7, 7), (8, 8): length 3, with two cells between the ends.
    QTest::newRow("three diagonal moves")
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 5}, {8, 8}}
        << "Длина найденного пути: 3" << 2;
    // A corridor leaves one way, over two weighted cells: they do not count.
    QList<QPoint> Corridor{{4, 5}};
    // Walls along Y = 4 and Y = 6, with the one at (4, 5), leave the start at (5, 5) a single way
    // out, through (6, 5) and (7, 5). A detour round the weights is thus impossible, and the
    // result must be three moves.
    for (int X = 4; X <= 9; ++X)
        Corridor << QPoint(X, 4) << QPoint(X, 6);
    QTest::newRow("three straight moves over weights")
        << Corridor << QList<QPoint>{{6, 5}, {7, 5}} << QList<QPoint>{{5, 5}, {8, 5}}
        << "Длина найденного пути: 3" << 2;
    // Walls on all eight neighbours of (20, 20) shut off diagonal moves as well; the centre is
    // left out because the finish goes there.
    QList<QPoint> Ring;
    for (int DX = -1; DX <= 1; ++DX)
        for (int DY = -1; DY <= 1; ++DY)
            if (DX != 0 || DY != 0)
                Ring << QPoint(20 + DX, 20 + DY);
    QTest::newRow("walled-off finish")
        << Ring << QList<QPoint>{} << QList<QPoint>{{3, 3}, {20, 20}} << "Пути не существует!" << 0;
}

void TCommandsTest::find() {
    QFETCH(QList<QPoint>, Walls);
    QFETCH(QList<QPoint>, Weights);
    QFETCH(QList<QPoint>, Points);
    QFETCH(QString, First);
    QFETCH(int, PathCells);
    // Turns the (0, 0) of the data rows into an empty optional, which PlaceSearch skips.
    auto Placed = [](QPoint P) { return P.isNull() ? std::nullopt : std::optional<QPoint>(P); };
    PlaceSearch(Walls, Placed(Points[0]), Placed(Points[1]), Weights);
    // A cell changed behind the picture's back shows whether Find redraws.
    Map[40][40].Terrain = trWall;
    const QByteArray Before = Marks();

    F->Click(F->Form->FindButton);

    // Without both ends Find must do nothing at all: no log line, no changed mark, and a pixel
    // still white over a cell that the grid now holds as a wall, which shows that nothing was
    // redrawn.
    if (First.isEmpty()) {
        QCOMPARE(F->Log(), QString());
        QCOMPARE(Marks(), Before);
        QCOMPARE(F->PixelOfCell(40, 40), QColor(255, 255, 255));
        return;
    }
    // Find adds three lines, each closed by a break, so the split yields a fourth, empty piece.
    const QStringList Lines = F->Log().split('\n');
    QCOMPARE(Lines.size(), 4);
    QCOMPARE(Lines[0], First);
    // The time differs from run to run, so only its form is checked.
    QVERIFY2(QRegularExpression("^Затрачено времени: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d сек\\.$")
                 .match(Lines[1])
                 .hasMatch(),
             qPrintable(Lines[1]));
    QCOMPARE(Lines[2], QString(30, '-'));
    QCOMPARE(Lines[3], QString());
    QCOMPARE(CountMark(Map, mkPath), PathCells);
    const TGridPoint S{Points[0].x(), Points[0].y()};
    const TGridPoint Fi{Points[1].x(), Points[1].y()};
    // The start keeps its mark also when the finish is its neighbour.
    QCOMPARE(CellAt(Map, S).Mark, mkStart);
    // When both points share a cell it bears the start mark, so there is no finish mark to look
    // for.
    if (!PointsEqual(S, Fi))
        QCOMPARE(CellAt(Map, Fi).Mark, mkFinish);
    // Closed cells show that the search really ran before it reported that there is no path.
    if (First.startsWith("Пути"))
        QVERIFY(CountMark(Map, mkClosed) > 0);
    QVERIFY(PictureShowsMap(F->Picture()));
}

// The second search starts on a grid still full of marks from the first; if they influenced it,
// the marks or the length would differ.
void TCommandsTest::secondFindGivesTheSameResult() {
    PlaceSearch({{10, 8}, {10, 9}, {10, 10}, {10, 11}}, QPoint(5, 10), QPoint(15, 10),
                {{12, 10}, {12, 11}});
    F->Click(F->Form->FindButton);
    const QByteArray First = Marks();
    const QStringList FirstLines = F->Log().split('\n');
    F->Click(F->Form->FindButton);
    QCOMPARE(Marks(), First);
    const QStringList Lines = F->Log().split('\n');
    QCOMPARE(Lines.size(), 7);
    QCOMPARE(Lines[3], FirstLines[0]);
    QCOMPARE(Lines[5], FirstLines[2]);
    // Guards against a hollow success, in which two searches agree because neither found a path.
    QVERIFY(CountMark(Map, mkPath) > 0);
}

void TCommandsTest::clearRemovesSearchMarks() {
    PlaceSearch({{10, 9}, {10, 10}, {10, 11}}, QPoint(5, 10), QPoint(15, 10));
    F->Click(F->Form->FindButton);
    const QString Log = F->Log();
    // Makes sure there is something to clear, since the zero expected below would otherwise prove
    // nothing.
    QVERIFY(CountMark(Map, mkOpen) + CountMark(Map, mkClosed) + CountMark(Map, mkPath) > 0);
    F->Click(F->Form->ClearButton);
    QCOMPARE(CountMark(Map, mkOpen) + CountMark(Map, mkClosed) + CountMark(Map, mkPath), 0);
    // Clear takes away what the search left, but the start, the finish, the walls and the log must
    // stay.
    QCOMPARE(Map[5][10].Mark, mkStart);
    QCOMPARE(Map[15][10].Mark, mkFinish);
    QCOMPARE(Map[10][10].Terrain, trWall);
    QCOMPARE(F->Log(), Log);
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TCommandsTest::clearStatsEmptiesTheLog() {
    PlaceSearch({}, QPoint(5, 10), QPoint(15, 10));
    F->Click(F->Form->FindButton);
    // A deep copy, so that later painting cannot change the image kept for comparison.
    const QImage Picture = F->Picture().copy();
    QVERIFY(!F->Log().isEmpty());
    F->Click(F->Form->ClStatButton);
    QCOMPARE(F->Log(), QString());
    QCOMPARE(F->Picture(), Picture);
}

// An empty Error means that no message is expected; this goes for the cancelled row too, which the
// test tells apart by its Fault.
void TCommandsTest::saveStats_data() {
    QTest::addColumn<TFault>("Fault");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Error"); // %1 is the chosen path
    QTest::newRow("saved") << TFault::None << "run.sts"
                           << "";
    QTest::newRow("a name without an extension stays as typed") << TFault::None << "run"
                                                                << "";
    QTest::newRow("cancelled") << TFault::Cancel << "run.sts"
                               << "";
    QTest::newRow("a folder where the file should be") << TFault::FolderInPlace << "run.sts"
                                                       << "Cannot create file %1";
    QTest::newRow("a missing folder") << TFault::MissingFolder << "run.sts"
                                      << "Cannot create file %1";
    QTest::newRow("a file-size limit") << TFault::SizeLimit << "run.sts"
                                       << "Disk full";
}

void TCommandsTest::saveStats() {
    QFETCH(TFault, Fault);
    QFETCH(QString, Name);
    QFETCH(QString, Error);
    PlaceSearch({}, QPoint(5, 10), QPoint(15, 10));
    F->Click(F->Form->FindButton);
    // Emptying the log after the search leaves the line added by the save as its whole content, so
    // log and file can be compared exactly, without the varying time.
    F->Click(F->Form->ClStatButton);
    const QString Path = Prepare(Fault, Name);
    if (Fault == TFault::Cancel)
        F->Cancel();
    else
        F->Choose(Path);
    // The limit surrounds just the click, so the test's own work on files is not held to it. For
    // the other rows the first argument is false and the click runs without the limit.
    UnderFileSizeLimit(Fault == TFault::SizeLimit, 10, [&] { F->Click(F->Form->SvStatButton); });
    QCOMPARE(F->Shown.size(), 1);
    QCOMPARE(F->Shown[0].Name, QString("SaveDialog2"));
    if (Fault == TFault::Cancel) {
        // A cancelled dialog leaves no trace: no line in the log, no entry in the folder, no
        // message.
        QCOMPARE(F->Log(), QString());
        QVERIFY(QDir(Temp->path()).isEmpty());
        QVERIFY(F->Errors.isEmpty());
        return;
    }
    // The line names the file, whether or not the save then works.
    QCOMPARE(F->Log(), StatsSavedLine + Path + "\n");
    if (Error.isEmpty()) {
        QVERIFY(F->Errors.isEmpty());
        // The file holds the very line that announces it, so the line must be in the log before
        // the log is written out.
        QCOMPARE(ReadBytes(Path), Cp1251(StatsSavedLine + Path + "\n"));
        // Hidden files are listed as well, so a leftover under a dot name would also fail the
        // test.
        QCOMPARE(QDir(Temp->path()).entryList(QDir::Files | QDir::Hidden), QStringList{Name});
    } else {
        // The path is filled in only where the message has a place for it; "Disk full" has none.
        QCOMPARE(F->Errors, QStringList{Error.contains("%1") ? Error.arg(Path) : Error});
        // Asks for a file rather than for mere existence, because in the FolderInPlace row a
        // folder of that name is still there.
        QVERIFY(!QFileInfo(Path).isFile());
        // Nothing half-written is left behind.
        QCOMPARE(QDir(Temp->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
}

void TCommandsTest::saveStatsKeepsTypedText() {
    const QString Path = Temp->filePath("typed.sts");
    // The older content must be gone completely; anything left of it would break the exact
    // comparison of bytes below.
    QVERIFY(WriteBytes(Path, "an older file, replaced whole\r\n\r\n\r\n"));
    QTest::keyClicks(F->Form->Memo1, "mine: ");
    // A Cyrillic letter typed by the user, as a keyboard layout delivers it.
    QKeyEvent Key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ж"));
    QApplication::sendEvent(F->Form->Memo1, &Key);
    F->Choose(Path);
    F->Click(F->Form->SvStatButton);
    QVERIFY(F->Errors.isEmpty());
    // The typed text ends without a break, so the save line starts a line of its own and has none
    // after it. In the file the break is CR LF, and Ж is the single byte C6 of Windows-1251.
    QCOMPARE(ReadBytes(Path), QByteArray("mine: \xc6\r\n") + Cp1251(StatsSavedLine + Path));
}

void TCommandsTest::saveStatsDialogKeepsItsName() {
    const QString First = Temp->filePath("first.sts");
    F->Choose(First);
    F->Click(F->Form->SvStatButton);
    F->Cancel();
    F->Click(F->Form->SvStatButton);
    F->Choose(Temp->filePath("second.sts"));
    F->Click(F->Form->SvStatButton);
    QCOMPARE(F->Shown.size(), 3);
    // The first dialog offers the pattern. After a save the chosen path is offered again, unlike
    // the map dialogs, which return to their pattern each time.
    QCOMPARE(F->Shown[0].FileName, QString("*.sts"));
    QCOMPARE(F->Shown[1].FileName, First);
    QCOMPARE(F->Shown[2].FileName, First); // a cancel leaves the name
    QCOMPARE(F->Shown[2].Filter, QString("Файлы статистики|*.sts"));
    QCOMPARE(F->Shown[2].InitialDir, QString("C:\\Works\\pathfinding\\Done\\Best"));
}

// The messages differ from those for the statistics: a folder in place and a missing folder are
// told apart here, and no text includes the path.
void TCommandsTest::saveMap_data() {
    QTest::addColumn<TFault>("Fault");
    QTest::addColumn<QString>("Error");
    QTest::newRow("saved") << TFault::None << "";
    QTest::newRow("cancelled") << TFault::Cancel << "";
    QTest::newRow("a folder where the file should be")
        << TFault::FolderInPlace << "File access denied";
    QTest::newRow("a missing folder") << TFault::MissingFolder << "Invalid filename";
    QTest::newRow("a file-size limit") << TFault::SizeLimit << "Disk full";
}

void TCommandsTest::saveMap() {
    QFETCH(TFault, Fault);
    QFETCH(QString, Error);
    PlaceSearch({{1, 3}, {10, 9}, {10, 10}, {10, 11}}, QPoint(3, 5), QPoint(15, 10));
    F->Click(F->Form->FindButton);
    F->Click(F->Form->ClStatButton);
    // Save is expected to strip the search marks, so there must be some to begin with.
    QVERIFY(CountMark(Map, mkPath) > 0);
    const QImage Searched = F->Picture().copy();
    const QString Path = Prepare(Fault, "best.map");
    // An older file of that name must survive a failed save whole.
    const QByteArray Old("an older map");
    // Only this fault can meet an older file: in the other two failing rows the path is a folder
    // or lies in a missing one.
    if (Fault == TFault::SizeLimit)
        QVERIFY(WriteBytes(Path, Old));
    if (Fault == TFault::Cancel)
        F->Cancel();
    else
        F->Choose(Path);
    // The map takes 6272 bytes, so a limit of 1000 stops the write partway.
    UnderFileSizeLimit(Fault == TFault::SizeLimit, 1000, [&] { F->Click(F->Form->SaveButton); });
    QCOMPARE(F->Shown.size(), 1);
    QCOMPARE(F->Shown[0].Name, QString("SaveDialog1"));
    QCOMPARE(F->Shown[0].FileName, QString("*.map"));
    // The search marks are gone from the grid in every case, but the picture
    // still shows them: Save does not redraw.
    QCOMPARE(CountMark(Map, mkPath) + CountMark(Map, mkOpen) + CountMark(Map, mkClosed), 0);
    QCOMPARE(F->Picture(), Searched);
    if (Fault == TFault::Cancel) {
        QCOMPARE(F->Log(), QString());
        QVERIFY(QDir(Temp->path()).isEmpty());
        return;
    }
    // The log reports the save even when it fails, so the line is expected before success and
    // failure part ways.
    QCOMPARE(F->Log(), "Сохранена карта: " + Path + "\n");
    if (Error.isEmpty()) {
        QVERIFY(F->Errors.isEmpty());
        const QByteArray Bytes = ReadBytes(Path);
        // 56 * 56 cells at two bytes each make 6272. In the first eight bytes, cells (1, 1) to (1,
        // 4), the third pair starts with 0 for the wall at (1, 3).
        QCOMPARE(Bytes.size(), 6272);
        QCOMPARE(Bytes.left(8), QByteArray("\x06\x02\x06\x02\x00\x02\x06\x02", 8));
        QCOMPARE(Bytes[233], '\x05'); // the start, cell (3, 5)
        // The finish at (15, 10): (14 * 56 + 9) * 2 + 1 = 1587, the mark byte of that cell.
        QCOMPARE(Bytes[((15 - 1) * 56 + 9) * 2 + 1], '\x06');
        // The odd bytes are the marks: none, start or finish. A search mark in the file would fail
        // here.
        for (int i = 1; i < Bytes.size(); i += 2)
            QVERIFY(Bytes[i] == 2 || Bytes[i] == 5 || Bytes[i] == 6);
    } else {
        QCOMPARE(F->Errors, QStringList{Error});
        if (Fault == TFault::SizeLimit)
            QCOMPARE(ReadBytes(Path), Old);
        else
            QVERIFY(!QFileInfo(Path).isFile());
        // Under the size limit the older map is the one file allowed; otherwise there is none. A
        // count above that would reveal a leftover of the failed write.
        QCOMPARE(QDir(Temp->path()).entryList(QDir::Files | QDir::Hidden).size(),
                 Fault == TFault::SizeLimit ? 1 : 0);
    }
}

void TCommandsTest::openMap_data() {
    QTest::addColumn<QByteArray>("Bytes"); // the file; null: no file of that name
    QTest::addColumn<bool>("Cancel");
    QTest::addColumn<QString>("Error");
    // The four cells cover both ends, a wall and two weights; (56, 56) is the last pair of the
    // file, so a load that stops early would miss it.
    const QByteArray Good = MapBytes({{{3, 5}, {trFree, mkStart}},
                                      {{1, 3}, {trWall, mkNone}},
                                      {{10, 12}, {trWeight2, mkFinish}},
                                      {{56, 56}, {trWeight5, mkNone}}});
    QTest::newRow("opened") << Good << false << "";
    QTest::newRow("bytes past the map are ignored") << Good + "trailing" << false << "";
    QTest::newRow("cancelled") << Good << true << "";
    // A null array means that no file is written, while the QByteArray("") of the last row is
    // empty but not null and gives a file of zero bytes.
    QTest::newRow("no such file") << QByteArray() << false << "File not found";
    // 100 bytes hold the first 50 cells, including the wall at (1, 3), so the load can begin well
    // and still run out of data.
    QTest::newRow("a short file") << Good.left(100) << false << "Read beyond end of file";
    QTest::newRow("an empty file") << QByteArray("") << false << "Read beyond end of file";
}

void TCommandsTest::openMap() {
    QFETCH(QByteArray, Bytes);
    QFETCH(bool, Cancel);
    QFETCH(QString, Error);
    const QString Path = Temp->filePath("best.map");
    if (!Bytes.isNull())
        QVERIFY(WriteBytes(Path, Bytes));
    // This map differs from the one in the file, so it can be seen whether the old content was
    // replaced or kept.
    PlaceSearch({{30, 30}}, QPoint(20, 20), QPoint(25, 25));
    // Changed behind the picture's back: a redraw shows it.
    Map[40][40].Terrain = trWall;
    const QByteArray Before = Marks();
    const QImage Picture = F->Picture().copy();
    if (Cancel)
        F->Cancel();
    else
        F->Choose(Path);
    F->Click(F->Form->OpenButton);

    QCOMPARE(F->Shown.size(), 1);
    QCOMPARE(F->Shown[0].Name, QString("OpenDialog1"));
    QCOMPARE(F->Shown[0].FileName, QString("*.map"));
    QCOMPARE(F->Shown[0].DefaultExt, QString("*.map"));
    if (Cancel) {
        QCOMPARE(F->Log(), QString());
        QCOMPARE(Marks(), Before);
        // The pixel has taken the grey of the wall set in the grid alone: Open redraws even when
        // its dialog is cancelled.
        QCOMPARE(F->PixelOfCell(40, 40), QColor(85, 85, 85));
        QVERIFY(PictureShowsMap(F->Picture()));
        return;
    }
    // As with Save, the line appears for a failed load too.
    QCOMPARE(F->Log(), "Открыта карта: " + Path + "\n");
    if (!Error.isEmpty()) {
        QCOMPARE(F->Errors, QStringList{Error});
        // A failed load changes nothing and draws nothing.
        QCOMPARE(Marks(), Before);
        QVERIFY(PointsEqual(StartPoint, TGridPoint{20, 20}));
        QCOMPARE(Map[30][30].Terrain, trWall);
        QCOMPARE(F->Picture(), Picture);
        return;
    }
    QVERIFY(F->Errors.isEmpty());
    QVERIFY(PointsEqual(StartPoint, TGridPoint{3, 5}));
    QVERIFY(PointsEqual(FinishPoint, TGridPoint{10, 12}));
    QCOMPARE(Map[1][3].Terrain, trWall);
    // The file stores no cost, so the load must derive it from the terrain: 100000 for a wall, 15
    // for trWeight2, 2 for trWeight5 and 1 for a free cell.
    QCOMPARE(Map[1][3].Cost, 100000.0);
    QCOMPARE(Map[10][12].Terrain, trWeight2);
    QCOMPARE(Map[10][12].Cost, 15.0);
    QCOMPARE(Map[56][56].Cost, 2.0);
    QCOMPARE(Map[30][30].Terrain, trFree);
    QCOMPARE(Map[30][30].Cost, 1.0);
    // The old start must lose its mark; with the counts below this shows that two maps were not
    // mixed.
    QCOMPARE(Map[20][20].Mark, mkNone);
    QCOMPARE(CountMark(Map, mkStart), 1);
    QCOMPARE(CountMark(Map, mkFinish), 1);
    QVERIFY(PictureShowsMap(F->Picture()));
    // What was opened saves back to the same bytes.
    F->Choose(Temp->filePath("again.map"));
    F->Click(F->Form->SaveButton);
    // The cut to 6272 bytes is for the row with trailing bytes, which are not part of the map and
    // are not saved back.
    QCOMPARE(ReadBytes(Temp->filePath("again.map")), Bytes.left(6272));
}

// The first save also creates the a.map that the Open after it needs. Every later dialog follows a
// chosen path, and must still show the pattern instead of that path.
void TCommandsTest::mapDialogsStartFromPatternEveryTime() {
    F->Choose(Temp->filePath("a.map"));
    F->Click(F->Form->SaveButton);
    F->Choose(Temp->filePath("a.map"));
    F->Click(F->Form->OpenButton);
    F->Choose(Temp->filePath("b.map"));
    F->Click(F->Form->SaveButton);
    F->Cancel();
    F->Click(F->Form->OpenButton);
    QCOMPARE(F->Shown.size(), 4);
    for (const TShownDialog& D : F->Shown) {
        QCOMPARE(D.FileName, QString("*.map"));
        QCOMPARE(D.Filter, QString("Файл карты|*.map"));
        QCOMPARE(D.InitialDir, QString("C:\\Works\\pathfinding\\Done\\Best"));
    }
    QVERIFY(F->Errors.isEmpty());
}

void TCommandsTest::close_data() {
    QTest::addColumn<QString>("Fault"); // "", "folder", "gone", "limit"
    QTest::addColumn<QString>("Error");
    QTest::newRow("saved") << ""
                           << "";
    QTest::newRow("Autosave.sts is a folder") << "folder"
                                              << "Cannot create file Autosave.sts";
    QTest::newRow("the current folder is gone") << "gone"
                                                << "Cannot create file Autosave.sts";
    QTest::newRow("a file-size limit") << "limit"
                                       << "Disk full";
}

void TCommandsTest::close() {
    QFETCH(QString, Fault);
    QFETCH(QString, Error);
    TForm1& W = *F->Form;
    PlaceSearch({}, QPoint(5, 10), QPoint(8, 10));
    F->Click(W.FindButton);
    const QString Found = F->Log();
    // A folder of its own inside the temporary one can be removed and made again for the "gone"
    // row, while the temporary folder itself stays.
    const QString Folder = Temp->filePath("current");
    QVERIFY(QDir(Temp->path()).mkdir("current"));
    QVERIFY(QDir::setCurrent(Folder));
    if (Fault == "folder")
        QVERIFY(QDir(Folder).mkdir("Autosave.sts"));
    // The process keeps the removed folder as its current one, so a file named without a path can
    // no longer be created.
    if (Fault == "gone")
        QVERIFY(QDir(Temp->path()).rmdir("current"));

    const bool Closed = UnderFileSizeLimit(Fault == "limit", 10, [&] { return W.close(); });
    if (Error.isEmpty()) {
        QVERIFY(Closed);
        QVERIFY(!W.isVisible());
        QVERIFY(F->Errors.isEmpty());
        // The exit line is part of the file, so closing adds it to the log before saving.
        QCOMPARE(ReadBytes(Folder + "/Autosave.sts"), Cp1251(Found + ExitLine + "\n"));
        return;
    }
    // The log could not be kept: the window stays, and each close tries again.
    QVERIFY(!Closed);
    QVERIFY(W.isVisible());
    QCOMPARE(F->Errors, QStringList{Error});
    QCOMPARE(F->Log(), Found + ExitLine + "\n");
    QVERIFY(!UnderFileSizeLimit(Fault == "limit", 10, [&] { return W.close(); }));
    QCOMPARE(F->Errors, (QStringList{Error, Error}));
    // Each attempt adds its own exit line, failed or not, so two refused closes leave two.
    QCOMPARE(F->Log(), Found + ExitLine + "\n" + ExitLine + "\n");

    if (Fault == "folder")
        QVERIFY(QDir(Folder).rmdir("Autosave.sts"));
    // A new folder of the same name is not the one the process still sits in, so it has to be
    // entered again.
    if (Fault == "gone")
        QVERIFY(QDir(Temp->path()).mkdir("current") && QDir::setCurrent(Folder));
    // With the fault lifted the same window closes, and the file gets the exit lines of all three
    // attempts.
    QVERIFY(W.close());
    QCOMPARE(ReadBytes(Folder + "/Autosave.sts"),
             Cp1251(Found + ExitLine + "\n" + ExitLine + "\n" + ExitLine + "\n"));
}

// Each run's close replaces the file an earlier run left in the same folder.
void TCommandsTest::closeReplacesAnEarlierRunsFile() {
    // The text is put straight into the log, without a search, so no varying time gets into the
    // comparison.
    AppendLogLine(*F->Form->Memo1, "first run");
    QVERIFY(F->Form->close());
    F.reset();
    // A second window in the same current folder plays the part of the next run.
    F.emplace();
    AppendLogLine(*F->Form->Memo1, "second run");
    QVERIFY(F->Form->close());
    // The bare name is found through the current folder set in init. Had the second close appended
    // to the file, "first run" would still be in it.
    QCOMPARE(ReadBytes("Autosave.sts"), Cp1251("second run\n" + ExitLine + "\n"));
}

// Supplies a main with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TCommandsTest)
#include "tst_commands.moc"
