// SPDX-License-Identifier: MIT
// A long random run of real events on the real window: tool clicks, presses
// and drags in and out of the picture with either button, the commands, the
// file dialogs answered with good, broken, missing and vanishing files, and
// typing into the log. After every step it checks what must always hold.
//
// ASTAR_STRESS_STEPS sets the number of steps, ASTAR_STRESS_SEED the sequence;
// a failure prints both with the step, so the run can be repeated exactly.

#include "Reliability.h"

#include "SearchReport.h"

#include <QButtonGroup>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <utility>

namespace {

const QString OpenedLine = QStringLiteral("Открыта карта: ");
const QString SavedLine = QStringLiteral("Сохранена карта: ");
const QString StatsSavedLine = QStringLiteral("Статистика сохранена в файле :");
const QString Separator(30, QLatin1Char('-'));

std::uint64_t Setting(const char* Name, std::uint64_t Default) {
    const char* Value = std::getenv(Name);
    if (!Value || !*Value)
        return Default;
    return std::strtoull(Value, nullptr, 10);
}

using TCell2 = std::pair<int, int>;

// The cell a picture pixel maps to, if it is a field cell.
bool FieldCellAt(QPoint P, TCell2& Cell) {
    const TGridPoint C = CellAtPixel(P.x(), P.y());
    if (PointsEqual(C, NoPoint))
        return false;
    Cell = {C.X, C.Y};
    return true;
}

class TStress {
public:
    TStress(std::uint64_t Seed, const QString& Folder) : Random(Seed), Folder(Folder) {
        MakeFiles();
    }

    // Runs one random step and returns what went wrong, or an empty text.
    QString Step();
    // Closes the window, which must keep the whole log in Autosave.sts.
    QString Close();
    // What the last step did, for the report of a failure.
    QString LastAction;
    QMap<QString, int> Counts; // steps run by kind, and the faults met

private:
    int Int(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Random); }
    bool Chance(int Percent) { return Int(0, 99) < Percent; }
    QString Path(const QString& Name) const { return Folder + QLatin1Char('/') + Name; }

    void MakeFiles();
    QByteArray RandomMapBytes();
    int PictureCoordinate();
    QPoint PressPoint();

    QString ToolClick();
    QString Stroke(bool Hover);
    QString Find();
    QString Clear();
    QString New();
    QString ClearStats();
    QString Open();
    QString SaveMap();
    QString SaveStats();
    QString Type();

    QString Always(bool SaveStep, const QImage& PictureBefore);

    std::mt19937_64 Random;
    QString Folder;
    TWindowFixture W;
    TLogModel Log;
    int ErrorsSeen = 0;
    QStringList ExpectedErrors; // what the current step must report
};

void TStress::MakeFiles() {
    WriteBytes(Path("drawn.map"), RandomMapBytes());
    const QByteArray Good = RandomMapBytes();
    WriteBytes(Path("short.map"), Good.left(Int(1, 6271)));
    WriteBytes(Path("empty.map"), QByteArray(""));
    QByteArray BadTerrain = Good;
    BadTerrain[2 * Int(0, FieldCellCount - 1)] = char(Int(7, 255));
    WriteBytes(Path("terrain.map"), BadTerrain);
    QByteArray BadMark = Good;
    BadMark[2 * Int(0, FieldCellCount - 1) + 1] = char(Chance(50) ? 0 : Int(7, 255));
    WriteBytes(Path("mark.map"), BadMark);
    WriteBytes(Path("long.map"), Good + "bytes past the map");
    QDir(Folder).mkdir(QStringLiteral("dir.map"));
    QDir(Folder).mkdir(QStringLiteral("dir.sts"));
}

// A valid map file: any terrain, and now and then a mark, search marks and
// several starts or finishes included.
QByteArray TStress::RandomMapBytes() {
    QByteArray B(2 * FieldCellCount, '\0');
    for (int I = 0; I < FieldCellCount; ++I) {
        B[2 * I] = char(Int(0, LastTerrain));
        B[2 * I + 1] = char(Chance(97) ? mkNone : Int(1, LastMark));
    }
    return B;
}

// Mostly inside the field, often on its edges and just past them, now and
// then far outside the window.
int TStress::PictureCoordinate() {
    const int R = Int(0, 99);
    if (R < 70)
        return Int(0, 559);
    if (R < 76)
        return 560;
    if (R < 84)
        return Int(-9, -1);
    if (R < 90)
        return Int(561, 569);
    return Chance(50) ? Int(-3000, -10) : Int(570, 3000);
}

// Where a stroke starts: on the picture, or on the bare window beside it.
QPoint TStress::PressPoint() {
    if (Chance(90))
        return {Int(0, PictureSize - 1), Int(0, PictureSize - 1)};
    switch (Int(0, 2)) {
    case 0:
        return {Int(0, 560), Int(-8, -1)}; // above the picture
    case 1:
        return {Int(561, 567), Int(0, 560)}; // between the picture and the buttons
    default:
        return {Int(0, 560), Int(561, 564)}; // below the picture
    }
}

QString TStress::ToolClick() {
    struct TTool {
        QToolButton* TForm1::*Button;
        std::uint8_t Code;
    };
    static const std::array<TTool, 9> Tools{{{&TForm1::StartButton, tlStart},
                                             {&TForm1::FinishButton, tlFinish},
                                             {&TForm1::WallButton, tlWall},
                                             {&TForm1::EraseButton, tlErase},
                                             {&TForm1::SpeedButton1, tlWeight1},
                                             {&TForm1::SpeedButton2, tlWeight2},
                                             {&TForm1::SpeedButton3, tlWeight3},
                                             {&TForm1::SpeedButton4, tlWeight4},
                                             {&TForm1::SpeedButton5, tlWeight5}}};
    const TTool& T = Tools[std::size_t(Int(0, 8))];
    LastAction = QStringLiteral("tool %1").arg(T.Code);
    W.Click(W.Form.get()->*T.Button);
    if (CurrentTool != T.Code)
        return QStringLiteral("the tool is %1").arg(CurrentTool);
    return QString();
}

// A press, moves with the buttons held, a second button now and then, and the
// releases; or, for Hover, moves with no button held at all.
QString TStress::Stroke(bool Hover) {
    const TGridState Before = TGridState::Take();
    const std::uint8_t Tool = CurrentTool;
    QWindow* Window = W.Window();
    std::vector<TCell2> Accepted; // cells of the events the picture must apply
    QString Trace;
    auto Accept = [&](QPoint P) {
        TCell2 C;
        if (FieldCellAt(P, C))
            Accepted.push_back(C);
    };

    // The pointer as the window system reports it. A press or release away
    // from the last position comes with a move there first, carrying the
    // buttons held until then; a move to where the pointer already is is no
    // event at all.
    Qt::MouseButtons Held;
    bool OnPicture = false; // whether the picture got the first press, and with it the grab
    QPoint Last(INT_MIN, INT_MIN);
    auto Event = [&](QEvent::Type Type, Qt::MouseButton Button, QPoint At) {
        // Qt Test takes the window's point (0, 0) for "the middle of the window".
        if (W.InWindow(At).isNull())
            At.rx() = 1;
        const bool Moved = At != Last;
        Last = At;
        if (Moved && OnPicture && Held.testFlag(Qt::LeftButton))
            Accept(At);
        const QPoint P = W.InWindow(At);
        if (Type == QEvent::MouseMove) {
            Trace += QStringLiteral(", move %1,%2").arg(At.x()).arg(At.y());
            QTest::mouseMove(Window, P);
            return;
        }
        const bool Press = Type == QEvent::MouseButtonPress;
        Trace += QStringLiteral(", %1 %2 at %3,%4")
                     .arg(Press ? "press" : "release")
                     .arg(int(Button))
                     .arg(At.x())
                     .arg(At.y());
        if (Press) {
            QTest::mousePress(Window, Button, {}, P);
            Held |= Button;
            if (OnPicture && Button == Qt::LeftButton)
                Accept(At);
        } else {
            QTest::mouseRelease(Window, Button, {}, P);
            Held &= ~Qt::MouseButtons(Button);
        }
    };

    const int Moves = Chance(30) ? 0 : Int(1, 12);
    if (Hover) {
        Trace = QStringLiteral("hover");
        for (int I = 0; I < Moves; ++I)
            Event(QEvent::MouseMove, Qt::NoButton,
                  QPoint(PictureCoordinate(), PictureCoordinate()));
    } else {
        const QPoint Start = PressPoint();
        OnPicture =
            Start.x() >= 0 && Start.y() >= 0 && Start.x() < PictureSize && Start.y() < PictureSize;
        const Qt::MouseButton First = Chance(80) ? Qt::LeftButton : Qt::RightButton;
        const Qt::MouseButton Other = First == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        Trace = QStringLiteral("stroke");
        Event(QEvent::MouseButtonPress, First, Start);
        for (int I = 0; I < Moves; ++I) {
            const QPoint At(PictureCoordinate(), PictureCoordinate());
            // Now and then the other button joins in; whoever got the first
            // press gets everything until both are up.
            if (!Held.testFlag(Other) && Chance(10))
                Event(QEvent::MouseButtonPress, Other, At);
            else
                Event(QEvent::MouseMove, Qt::NoButton, At);
        }
        std::vector<Qt::MouseButton> Up;
        for (const Qt::MouseButton B : {First, Other})
            if (Held.testFlag(B))
                Up.push_back(B);
        if (Up.size() == 2 && Chance(50))
            std::swap(Up[0], Up[1]);
        for (const Qt::MouseButton B : Up)
            Event(QEvent::MouseButtonRelease, B,
                  Chance(50) ? Last : QPoint(PictureCoordinate(), PictureCoordinate()));
    }
    // A right click on its own opens the picture's menu; the user closes it
    // again before going on.
    if (QWidget* Menu = QApplication::activePopupWidget()) {
        Trace += QStringLiteral(", menu closed");
        Menu->close();
    }
    LastAction = QStringLiteral("stroke with tool %1: %2").arg(Tool).arg(Trace);

    // Only the cells under applied events change, and the start or finish
    // that a marker tool moved away from.
    const TGridState After = TGridState::Take();
    std::set<TCell2> Allowed(Accepted.begin(), Accepted.end());
    if (Tool == tlStart)
        Allowed.insert({Before.Start.X, Before.Start.Y});
    if (Tool == tlFinish)
        Allowed.insert({Before.Finish.X, Before.Finish.Y});
    const bool TerrainTool = Tool >= tlWall;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const bool TerrainChanged = Before.TerrainAt(X, Y) != After.TerrainAt(X, Y);
            const bool MarkChanged = Before.MarkAt(X, Y) != After.MarkAt(X, Y);
            if ((TerrainChanged || MarkChanged) && !Allowed.count({X, Y}))
                return QStringLiteral("cell (%1, %2) changed, no event was over it").arg(X).arg(Y);
            if ((TerrainChanged && !TerrainTool) || (MarkChanged && TerrainTool) ||
                ((TerrainChanged || MarkChanged) && Tool == tlNone))
                return QStringLiteral("tool %1 changed the %2 of cell (%3, %4)")
                    .arg(Tool)
                    .arg(TerrainChanged ? "terrain" : "mark")
                    .arg(X)
                    .arg(Y);
        }
    static const std::array<std::uint8_t, 10> ToolTerrain{
        0, 0, 0, trWall, trFree, trWeight1, trWeight2, trWeight3, trWeight4, trWeight5};
    for (const TCell2& C : Accepted) {
        const TCell& Cell = Map[C.first][C.second];
        if (Tool == tlWall) {
            const TGridPoint P{C.first, C.second};
            // A wall is never laid over the start or the finish.
            if (Cell.Terrain != trWall && !PointsEqual(P, StartPoint) &&
                !PointsEqual(P, FinishPoint))
                return QStringLiteral("no wall at (%1, %2)").arg(C.first).arg(C.second);
        } else if (TerrainTool && Cell.Terrain != ToolTerrain[Tool]) {
            return QStringLiteral("cell (%1, %2) has terrain %3")
                .arg(C.first)
                .arg(C.second)
                .arg(Cell.Terrain);
        }
    }
    if ((Tool == tlStart || Tool == tlFinish) && !Accepted.empty()) {
        const TGridPoint Last{Accepted.back().first, Accepted.back().second};
        const TGridPoint Moved = Tool == tlStart ? StartPoint : FinishPoint;
        const std::uint8_t Mark = Tool == tlStart ? mkStart : mkFinish;
        if (!PointsEqual(Moved, Last) || CellAt(Map, Last).Mark != Mark)
            return QStringLiteral("the marker is not on the last cell (%1, %2)")
                .arg(Last.X)
                .arg(Last.Y);
    }
    if (Tool != tlStart && !PointsEqual(StartPoint, Before.Start))
        return QStringLiteral("the start moved");
    if (Tool != tlFinish && !PointsEqual(FinishPoint, Before.Finish))
        return QStringLiteral("the finish moved");
    return QString();
}

QString TStress::Find() {
    LastAction = QStringLiteral("Find");
    const TGridState Before = TGridState::Take();
    const bool Placed = !PointsEqual(StartPoint, NoPoint) && !PointsEqual(FinishPoint, NoPoint);
    // The same search on a copy of the grid tells what the command must show.
    const auto Copy = std::make_unique<TMap>(Map);
    TFindResult Expected;
    if (Placed)
        Expected = RunFind(*Copy, StartPoint, FinishPoint);
    W.Click(W.Form->FindButton);
    if (!Placed) {
        const QString D = TGridState::Take().Difference(Before);
        return D.isEmpty() ? QString() : QStringLiteral("Find without both points: ") + D;
    }
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (Map[X][Y].Mark != (*Copy)[X][Y].Mark)
                return QStringLiteral("cell (%1, %2) has mark %3, the search gives %4")
                    .arg(X)
                    .arg(Y)
                    .arg(Map[X][Y].Mark)
                    .arg((*Copy)[X][Y].Mark);
    // The three lines, with the time as the command measured it.
    const QString Text = W.Log();
    TLogModel Head = Log;
    Head.Append(QString::fromStdString(Expected.Lines[0]));
    if (!Text.startsWith(Head.Text))
        return QStringLiteral("the log does not continue with the result line");
    // After text the user left unfinished, every appended line starts with its break.
    int From = int(Head.Text.size());
    if (!Head.Text.endsWith(QLatin1Char('\n')) && Text.mid(From, 1) == QLatin1String("\n"))
        ++From;
    const int TimeEnd = int(Text.indexOf(QLatin1Char('\n'), From));
    const QString Time = Text.mid(From, TimeEnd < 0 ? -1 : TimeEnd - From);
    static const QRegularExpression TimeLine(
        QStringLiteral("^Затрачено времени: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d сек\\.$"));
    if (!TimeLine.match(Time).hasMatch())
        return QStringLiteral("a time line of \"%1\"").arg(Time);
    Log.Append(QString::fromStdString(Expected.Lines[0]));
    Log.Append(Time);
    Log.Append(Separator);
    return QString();
}

QString TStress::Clear() {
    LastAction = QStringLiteral("Clear");
    TGridState Expected = TGridState::Take();
    for (char& M : Expected.Mark)
        if (IsSearchMark(std::uint8_t(M)))
            M = char(mkNone);
    W.Click(W.Form->ClearButton);
    return TGridState::Take().Difference(Expected);
}

QString TStress::New() {
    LastAction = QStringLiteral("New");
    const std::uint8_t Tool = CurrentTool;
    W.Click(W.Form->NewButton);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (Map[X][Y].Terrain != trFree || Map[X][Y].Mark != mkNone)
                return QStringLiteral("cell (%1, %2) is not free and unmarked").arg(X).arg(Y);
    if (!PointsEqual(StartPoint, NoPoint) || !PointsEqual(FinishPoint, NoPoint))
        return QStringLiteral("a point is still placed");
    if (CurrentTool != Tool)
        return QStringLiteral("New changed the tool");
    return QString();
}

QString TStress::ClearStats() {
    LastAction = QStringLiteral("Clear stats");
    W.Click(W.Form->ClStatButton);
    Log = TLogModel();
    return QString();
}

// What the reader must make of File as it finds it: the error it reports, or
// the grid it loads into State.
QString ExpectedLoad(const QString& File, TGridState& State) {
    const QFileInfo Info(File);
    if (!Info.exists())
        return QStringLiteral("File not found");
    if (Info.isDir())
        return QStringLiteral("File access denied");
    const QByteArray Bytes = ReadBytes(File);
    if (Bytes.size() < 2 * FieldCellCount)
        return QStringLiteral("Read beyond end of file");
    TGridState Loaded = State;
    Loaded.Start = Loaded.Finish = NoPoint; // a marker no cell carries is not placed
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int I = TGridState::Index(X, Y);
            const auto T = std::uint8_t(Bytes[2 * I]);
            const auto M = std::uint8_t(Bytes[2 * I + 1]);
            if (T > LastTerrain || M == 0 || M > LastMark) {
                const bool Terrain = T > LastTerrain;
                return QStringLiteral("Invalid map file %1: byte %2 at offset %3 is not a %4 code")
                    .arg(File)
                    .arg(Terrain ? T : M)
                    .arg(2 * I + (Terrain ? 0 : 1))
                    .arg(Terrain ? "terrain" : "mark");
            }
            Loaded.Terrain[I] = char(T);
            Loaded.Mark[I] = char(M);
            Loaded.Cost[std::size_t(I)] = TerrainCosts[T];
            if (M == mkStart)
                Loaded.Start = {X, Y};
            else if (M == mkFinish)
                Loaded.Finish = {X, Y};
        }
    State = Loaded;
    return QString();
}

QString TStress::Open() {
    static const std::array<const char*, 11> Names{
        "drawn.map", "a.map",    "b.map",       "short.map", "empty.map",    "terrain.map",
        "mark.map",  "long.map", "missing.map", "dir.map",   "vanishing.map"};
    const QString Name = QString::fromLatin1(Names[std::size_t(Int(0, int(Names.size()) - 1))]);
    const QString File = Path(Name);
    const bool Cancel = Chance(10);
    LastAction = QStringLiteral("Open %1").arg(Cancel ? QStringLiteral("cancelled") : Name);
    const TGridState Before = TGridState::Take();
    const QImage Picture = W.Picture().copy();

    // A file that is there when the user picks it and gone when it is read.
    const bool Vanishing = Name == QLatin1String("vanishing.map");
    if (Vanishing)
        WriteBytes(File, RandomMapBytes());
    TGridState Expected = Before;
    QString Error;
    if (!Cancel)
        Error = Vanishing ? QStringLiteral("File not found") : ExpectedLoad(File, Expected);
    if (Cancel)
        W.Cancel();
    else
        W.Choose(File, [File, Vanishing] {
            if (Vanishing)
                QFile::remove(File);
        });
    W.Click(W.Form->OpenButton);
    QFile::remove(Path(QStringLiteral("vanishing.map")));

    if (!Cancel)
        Log.Append(OpenedLine + File);
    if (!Error.isEmpty())
        ExpectedErrors << Error;
    if (const QString D = TGridState::Take().Difference(Expected); !D.isEmpty())
        return QStringLiteral("after Open: ") + D;
    // A failed load draws nothing; the grid is as it was, so the picture must
    // still show it.
    if (!Error.isEmpty() && W.Picture() != Picture)
        return QStringLiteral("a failed Open changed the picture");
    return QString();
}

// Saves go to real files, a folder in the way, a missing folder, and now and
// then under a file-size limit that cuts the new file short; a failed save
// leaves an old file as it was.
QString TStress::SaveMap() {
    static const std::array<const char*, 5> Names{"a.map", "b.map", "drawn.map", "dir.map",
                                                  "no folder/x.map"};
    const std::size_t Pick = std::size_t(Int(0, int(Names.size()) - 1));
    const QString Name = QString::fromLatin1(Names[Pick]);
    const QString File = Path(Name);
    const bool Cancel = Chance(10);
    const bool Limited = !Cancel && Pick < 3 && Chance(15);
    const int Limit = Int(0, 2 * FieldCellCount - 1);
    LastAction = QStringLiteral("Save %1%2")
                     .arg(Cancel ? QStringLiteral("cancelled") : Name)
                     .arg(Limited ? QStringLiteral(" limited to %1 bytes").arg(Limit) : QString());
    TGridState Expected = TGridState::Take();
    for (char& M : Expected.Mark)
        if (IsSearchMark(std::uint8_t(M)))
            M = char(mkNone);
    const bool Existed = QFileInfo::exists(File);
    const QByteArray Old = ReadBytes(File);
    if (Cancel)
        W.Cancel();
    else
        W.Choose(File);
    UnderFileSizeLimit(Limited, rlim_t(Limit), [&] { W.Click(W.Form->SaveButton); });
    if (const QString D = TGridState::Take().Difference(Expected); !D.isEmpty())
        return QStringLiteral("after Save: ") + D;
    if (Cancel)
        return QString();
    Log.Append(SavedLine + File);
    if (Pick == 3) {
        ExpectedErrors << QStringLiteral("File access denied");
        if (!QFileInfo(File).isDir())
            return QStringLiteral("the folder in place of the map is gone");
    } else if (Pick == 4) {
        ExpectedErrors << QStringLiteral("Invalid filename");
        if (QFileInfo::exists(File))
            return QStringLiteral("a file appeared in a missing folder");
    } else if (Limited) {
        ExpectedErrors << QStringLiteral("Disk full");
        if (QFileInfo::exists(File) != Existed || ReadBytes(File) != Old)
            return QStringLiteral("a save cut short changed %1").arg(Name);
    } else if (ReadBytes(File) != Expected.FileBytes()) {
        return QStringLiteral("%1 does not hold the map").arg(Name);
    }
    return QString();
}

QString TStress::SaveStats() {
    static const std::array<const char*, 4> Names{"s1.sts", "s2", "dir.sts", "no folder/s.sts"};
    const std::size_t Pick = std::size_t(Int(0, int(Names.size()) - 1));
    const QString Name = QString::fromLatin1(Names[Pick]);
    const QString File = Path(Name);
    const bool Cancel = Chance(10);
    TLogModel After = Log;
    After.Append(StatsSavedLine + File);
    const bool Limited = !Cancel && Pick < 2 && Chance(15);
    const int Limit = Int(0, int(Cp1251(After.Text).size()) - 1);
    LastAction = QStringLiteral("Save stats %1%2")
                     .arg(Cancel ? QStringLiteral("cancelled") : Name)
                     .arg(Limited ? QStringLiteral(" limited to %1 bytes").arg(Limit) : QString());
    const bool Existed = QFileInfo::exists(File);
    const QByteArray Old = ReadBytes(File);
    if (Cancel)
        W.Cancel();
    else
        W.Choose(File);
    UnderFileSizeLimit(Limited, rlim_t(Limit), [&] { W.Click(W.Form->SvStatButton); });
    if (Cancel)
        return QString();
    Log = After;
    if (Pick >= 2) {
        ExpectedErrors << QStringLiteral("Cannot create file ") + File;
    } else if (Limited) {
        ExpectedErrors << QStringLiteral("Disk full");
        if (QFileInfo::exists(File) != Existed || ReadBytes(File) != Old)
            return QStringLiteral("a save cut short changed %1").arg(Name);
    } else if (ReadBytes(File) != Cp1251(Log.Text)) {
        return QStringLiteral("%1 does not hold the log").arg(Name);
    }
    return QString();
}

// Keys typed into the log: letters Latin and Cyrillic, line breaks of every
// kind, caret moves and deletions.
QString TStress::Type() {
    QPlainTextEdit* Memo = W.Form->Memo1;
    static const QString Latin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX"
                                                "YZ0123456789 .,:;-_=+!?()[]/\\'\"#%&*<>@");
    static const QString Cyrillic =
        QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    QString Trace;
    const int Keys = Int(1, 12);
    for (int I = 0; I < Keys; ++I) {
        const int R = Int(0, 99);
        if (R < 45) {
            const QChar C = Latin[Int(0, int(Latin.size()) - 1)];
            QTest::keyClick(Memo, C.toLatin1());
            Log.Type(C);
            Trace += C;
        } else if (R < 65) {
            // As a keyboard layout delivers a letter that has no key code of its own.
            const QChar C = Cyrillic[Int(0, int(Cyrillic.size()) - 1)];
            QTest::sendKeyEvent(QTest::Click, Memo, Qt::Key_unknown, QString(C), Qt::NoModifier);
            Log.Type(C);
            Trace += C;
        } else if (R < 75) {
            const int Kind = Int(0, 2);
            if (Kind == 0)
                QTest::keyClick(Memo, Qt::Key_Return);
            else if (Kind == 1)
                QTest::keyClick(Memo, Qt::Key_Enter, Qt::KeypadModifier);
            else
                QTest::keyClick(Memo, Qt::Key_Return, Qt::ShiftModifier); // a line separator
            Log.Type(QStringLiteral("\n"));
            Trace += QStringLiteral("<break%1>").arg(Kind);
        } else {
            switch (Int(0, 6)) {
            case 0:
                QTest::keyClick(Memo, Qt::Key_Left);
                Log.Caret = std::max(0, Log.Caret - 1);
                Trace += QStringLiteral("<left>");
                break;
            case 1:
                QTest::keyClick(Memo, Qt::Key_Right);
                Log.Caret = std::min(int(Log.Text.size()), Log.Caret + 1);
                Trace += QStringLiteral("<right>");
                break;
            case 2:
                QTest::keyClick(Memo, Qt::Key_Home, Qt::ControlModifier);
                Log.Caret = 0;
                Trace += QStringLiteral("<start>");
                break;
            case 3:
                QTest::keyClick(Memo, Qt::Key_End, Qt::ControlModifier);
                Log.Caret = int(Log.Text.size());
                Trace += QStringLiteral("<end>");
                break;
            case 4:
                QTest::keyClick(Memo, Qt::Key_Backspace);
                if (Log.Caret > 0)
                    Log.Text.remove(--Log.Caret, 1);
                Trace += QStringLiteral("<backspace>");
                break;
            case 5:
                QTest::keyClick(Memo, Qt::Key_Delete);
                if (Log.Caret < Log.Text.size())
                    Log.Text.remove(Log.Caret, 1);
                Trace += QStringLiteral("<delete>");
                break;
            default:
                QTest::keyClick(Memo, Qt::Key_Tab); // moves the focus, types nothing
                Trace += QStringLiteral("<tab>");
                break;
            }
        }
    }
    LastAction = QStringLiteral("typed \"%1\"").arg(Trace);
    return QString();
}

QString TStress::Step() {
    struct TKind {
        int Weight;
        QString (TStress::*Run)();
        const char* Name;
    };
    // Editing dominates, as it does when someone draws a map; the commands
    // that wipe everything are rarer.
    static const std::array<TKind, 11> Kinds{{
        {12, &TStress::ToolClick, "tool clicks"},
        {22, nullptr, "strokes"},
        {3, nullptr, "hovers"},
        {6, &TStress::Find, "finds"},
        {3, &TStress::Clear, "clears"},
        {1, &TStress::New, "news"},
        {1, &TStress::ClearStats, "clear stats"},
        {5, &TStress::Open, "opens"},
        {4, &TStress::SaveMap, "map saves"},
        {3, &TStress::SaveStats, "stats saves"},
        {12, &TStress::Type, "typing"},
    }};
    int Total = 0;
    for (const TKind& K : Kinds)
        Total += K.Weight;
    int R = Int(0, Total - 1);
    std::size_t Kind = 0;
    while (R >= Kinds[Kind].Weight)
        R -= Kinds[Kind++].Weight;
    ++Counts[QString::fromLatin1(Kinds[Kind].Name)];

    const QImage Picture = W.Picture().copy();
    ExpectedErrors.clear();
    const int DialogsBefore = int(W.Shown.size());
    QString Problem;
    if (Kind == 1 || Kind == 2)
        Problem = Stroke(Kind == 2);
    else
        Problem = (this->*Kinds[Kind].Run)();
    if (!Problem.isEmpty())
        return Problem;
    const bool FileCommand = Kinds[Kind].Run == &TStress::Open ||
                             Kinds[Kind].Run == &TStress::SaveMap ||
                             Kinds[Kind].Run == &TStress::SaveStats;
    if (int(W.Shown.size()) != DialogsBefore + (FileCommand ? 1 : 0) || !W.Answers.empty())
        return QStringLiteral("%1 dialogs shown").arg(W.Shown.size() - DialogsBefore);
    return Always(Kinds[Kind].Run == &TStress::SaveMap, Picture);
}

QString TStress::Close() {
    Log.Append(QStringLiteral("Выход и автосохранение статистики"));
    if (!W.Form->close() || W.Form->isVisible())
        return QStringLiteral("the window did not close: %1").arg(W.Errors.join(", "));
    if (ReadBytes(Path(QStringLiteral("Autosave.sts"))) != Cp1251(Log.Text))
        return QStringLiteral("Autosave.sts does not hold the log");
    return QString();
}

// What holds after every step, whatever it was.
QString TStress::Always(bool SaveStep, const QImage& PictureBefore) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const TCell& C = Map[X][Y];
            if (C.Terrain > LastTerrain || C.Mark < 1 || C.Mark > LastMark)
                return QStringLiteral("cell (%1, %2) has terrain %3 and mark %4")
                    .arg(X)
                    .arg(Y)
                    .arg(C.Terrain)
                    .arg(C.Mark);
            if (C.Cost != TerrainCosts[C.Terrain])
                return QStringLiteral("cell (%1, %2) of terrain %3 costs %4")
                    .arg(X)
                    .arg(Y)
                    .arg(C.Terrain)
                    .arg(C.Cost);
        }
    for (int I = 0; I <= MapSize + 1; ++I)
        for (const TCell2& B :
             {TCell2{I, 0}, TCell2{0, I}, TCell2{I, MapSize + 1}, TCell2{MapSize + 1, I}}) {
            const TCell& C = Map[B.first][B.second];
            // Only the cell of NoPoint may get a mark: a marker tool clears it
            // when no marker was placed yet.
            const bool MayBeMarked = B.first == 0 && B.second == 0 && C.Mark == mkNone;
            if (C.Terrain != trWall || (C.Mark != 0 && !MayBeMarked))
                return QStringLiteral("border cell (%1, %2) has terrain %3 and mark %4")
                    .arg(B.first)
                    .arg(B.second)
                    .arg(C.Terrain)
                    .arg(C.Mark);
        }
    auto FieldOrNone = [](TGridPoint P) {
        return PointsEqual(P, NoPoint) ||
               (P.X >= 1 && P.X <= MapSize && P.Y >= 1 && P.Y <= MapSize);
    };
    if (!FieldOrNone(StartPoint) || !FieldOrNone(FinishPoint))
        return QStringLiteral("a point off the field: (%1, %2), (%3, %4)")
            .arg(StartPoint.X)
            .arg(StartPoint.Y)
            .arg(FinishPoint.X)
            .arg(FinishPoint.Y);

    // Every command but Save keeps the picture showing the grid: the cells a
    // stroke changes are redrawn, the rest redraw the whole map or draw
    // nothing on an unchanged grid. Save clears marks and draws nothing.
    if (SaveStep) {
        if (W.Picture() != PictureBefore)
            return QStringLiteral("Save changed the picture");
    } else if (W.Picture() != ImageOf(RenderMapPicture(Map))) {
        return QStringLiteral("the picture does not show the grid");
    }
    // A full redraw through the window matches one drawn elsewhere.
    DrawMap();
    if (W.Picture() != ImageOf(RenderMapPicture(Map)))
        return QStringLiteral("DrawMap differs from the picture drawn elsewhere");

    const QString Text = W.Log();
    if (Text != Log.Text) {
        int At = 0;
        while (At < Text.size() && At < Log.Text.size() && Text[At] == Log.Text[At])
            ++At;
        return QStringLiteral("the log differs at %1: \"%2\" where \"%3\" was expected")
            .arg(At)
            .arg(Text.mid(At, 40))
            .arg(Log.Text.mid(At, 40));
    }
    if (W.Form->Memo1->textCursor().position() != Log.Caret)
        return QStringLiteral("the caret is at %1, not %2")
            .arg(W.Form->Memo1->textCursor().position())
            .arg(Log.Caret);

    Counts[QStringLiteral("faults met")] += int(ExpectedErrors.size());
    const QStringList NewErrors = W.Errors.mid(ErrorsSeen);
    ErrorsSeen = int(W.Errors.size());
    if (NewErrors != ExpectedErrors)
        return QStringLiteral("reported [%1], expected [%2]")
            .arg(NewErrors.join(QStringLiteral("; ")))
            .arg(ExpectedErrors.join(QStringLiteral("; ")));

    if (const QStringList Left = HiddenEntries(Folder); !Left.isEmpty())
        return QStringLiteral("left behind: ") + Left.join(QStringLiteral(", "));

    const QAbstractButton* Pressed = W.Form->ToolGroup->checkedButton();
    static const std::array<QToolButton * TForm1::*, 10> ToolButtons{nullptr,
                                                                     &TForm1::StartButton,
                                                                     &TForm1::FinishButton,
                                                                     &TForm1::WallButton,
                                                                     &TForm1::EraseButton,
                                                                     &TForm1::SpeedButton1,
                                                                     &TForm1::SpeedButton2,
                                                                     &TForm1::SpeedButton3,
                                                                     &TForm1::SpeedButton4,
                                                                     &TForm1::SpeedButton5};
    const QAbstractButton* Shown =
        CurrentTool == tlNone ? nullptr : W.Form.get()->*ToolButtons[CurrentTool];
    if (CurrentTool > tlWeight5 || Pressed != Shown)
        return QStringLiteral("the pressed button does not show tool %1").arg(CurrentTool);
    return QString();
}

} // namespace

// Qt Test warns of every event it sends outside the window; the run sends
// thousands on purpose.
QtMessageHandler QtTestHandler = nullptr;
void QuietOutside(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtWarningMsg && Text.contains(QLatin1String("occurs outside target window")))
        return;
    QtTestHandler(Type, Context, Text);
}

class TStressTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QtTestHandler = qInstallMessageHandler(QuietOutside);
    }
    void cleanupTestCase() { qInstallMessageHandler(QtTestHandler); }
    void tabTypesNothing_data();
    void tabTypesNothing();
    void randomEvents();
};

void TStressTest::tabTypesNothing_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<int>("Modifiers");
    QTest::newRow("Tab in an empty log") << "" << int(Qt::NoModifier);
    QTest::newRow("Tab after text") << "note" << int(Qt::NoModifier);
    QTest::newRow("Shift+Tab after text") << "note" << int(Qt::ShiftModifier);
}

// The log is the only control that takes the focus, so Tab has nowhere to move
// it and must not turn into a character of the log either.
void TStressTest::tabTypesNothing() {
    QFETCH(QString, Typed);
    QFETCH(int, Modifiers);
    TWindowFixture W;
    QTest::keyClicks(W.Form->Memo1, Typed);
    const Qt::Key Key = Modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
    QTest::keyClick(W.Form->Memo1, Key, Qt::KeyboardModifiers(Modifiers));
    QTest::keyClicks(W.Form->Memo1, "x");
    QCOMPARE(W.Log(), Typed + "x");
}

void TStressTest::randomEvents() {
    const std::uint64_t Steps = Setting("ASTAR_STRESS_STEPS", 2000);
    const std::uint64_t Seed = Setting("ASTAR_STRESS_SEED", 20240611);
    QTemporaryDir Temp;
    QVERIFY(Temp.isValid());
    const QString OldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Temp.path()));
    {
        TStress Run(Seed, Temp.path());
        std::deque<QString> Recent;
        for (std::uint64_t Step = 0; Step < Steps; ++Step) {
            const QString Problem = Run.Step();
            Recent.push_back(QStringLiteral("  %1: %2").arg(Step).arg(Run.LastAction));
            if (Recent.size() > 8)
                Recent.pop_front();
            if (!Problem.isEmpty()) {
                QStringList Last(Recent.begin(), Recent.end());
                QDir::setCurrent(OldCurrent);
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nlast steps:\n%4\nrepeat "
                                                "with ASTAR_STRESS_SEED=%1 ASTAR_STRESS_STEPS=%5")
                                     .arg(Seed)
                                     .arg(Step)
                                     .arg(Problem)
                                     .arg(Last.join(QLatin1Char('\n')))
                                     .arg(Step + 1)));
            }
        }
        const QString Closed = Run.Close();
        QDir::setCurrent(OldCurrent);
        QVERIFY2(Closed.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, at the close: %2").arg(Seed).arg(Closed)));
        QStringList Summary;
        for (auto K = Run.Counts.cbegin(); K != Run.Counts.cend(); ++K)
            Summary << QStringLiteral("%1 %2").arg(K.value()).arg(K.key());
        qInfo("seed %llu: %llu steps run (%s)", static_cast<unsigned long long>(Seed),
              static_cast<unsigned long long>(Steps), qPrintable(Summary.join(", ")));
    }
    QDir::setCurrent(OldCurrent);
}

int main(int argc, char** argv) {
    // Qt Test gives up on a test function after five minutes; a long run gets
    // a tenth of a second a step, so a hang is still caught.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        const std::uint64_t Steps = Setting("ASTAR_STRESS_STEPS", 2000);
        const std::uint64_t Milliseconds = std::max<std::uint64_t>(300000, Steps * 100);
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qulonglong(Milliseconds)));
    }
    QApplication App(argc, argv);
    TStressTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_stress.moc"
