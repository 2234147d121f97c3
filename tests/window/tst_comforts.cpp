// SPDX-License-Identifier: MIT
// What the main window offers beside its own controls: undo and redo of the
// map's edits, the recent maps, a map file dropped on the window, the command
// keys, the buttons' tooltips, the About box. Each leaves the log as the
// commands make it and the picture showing the map.

#include "EditingComforts.h"
#include "QtFiles.h"
#include "WindowFixture.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace {

// recentMaps compares the whole log with this text, a path and a line break, so it has to match
// the window's own line to the letter.
const QString OpenedLine = QStringLiteral("Открыта карта: ");

// Terrain and mark of every field cell, then both points: what an edit changes.
QByteArray GridBytes() {
    // Cells go in column by column, so two snapshots of equal maps are equal byte for byte. The
    // cost is in as well: an undo that brought back the terrain but not its cost would show.
    QByteArray B;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            B += char(Map[X][Y].Terrain) + QByteArray(1, char(Map[X][Y].Mark)) +
                 QByteArray::number(Map[X][Y].Cost);
    // The commas keep the coordinates apart: without them 1,12 and 11,2 would both read 112.
    B += QByteArray::number(StartPoint.X) + ',' + QByteArray::number(StartPoint.Y) + ',' +
         QByteArray::number(FinishPoint.X) + ',' + QByteArray::number(FinishPoint.Y);
    return B;
}

// A map file: all free, walls in column X from Y1 to Y2, a start and a finish.
QByteArray MapFileBytes(int X, int Y1, int Y2) {
    // Two bytes a cell, terrain then mark, with X in the outer loop. The start is at 2,2 and the
    // finish at 50,50 whatever the arguments.
    QByteArray B;
    for (int CX = 1; CX <= MapSize; ++CX)
        for (int CY = 1; CY <= MapSize; ++CY) {
            // Both ends count: rows 3 to 40 make 38 walls. Wall and mark are set independently, so
            // a caller has to keep the wall off 2,2 and 50,50. recentMaps does so in column 2 by
            // starting at row 3.
            const bool Wall = CX == X && CY >= Y1 && CY <= Y2;
            const char Mark = CX == 2 && CY == 2     ? char(mkStart)
                              : CX == 50 && CY == 50 ? char(mkFinish)
                                                     : char(mkNone);
            B += Wall ? char(trWall) : char(trFree);
            B += Mark;
        }
    return B;
}

// Turns a cell, counted from 1, into the pixel at its centre, the form in which the fixture's
// Press, Move and Release are given a place here.
QPoint Middle(int X, int Y) {
    const TGridPoint C = CellCentre(X, Y);
    return QPoint(C.X, C.Y);
}

// One value for each row of undoAndRedoEachEdit, whose switch makes the edit. A new value needs a
// row and a case there.
enum class TEdit { Stroke, Placement, New, Open, Clear };

} // namespace

// addColumn and QFETCH carry the value through Qt's meta-type system, which has to know the type.
// The macro specialises a Qt template, so it stands outside the unnamed namespace and before the
// first use.
Q_DECLARE_METATYPE(TEdit)

class TComfortsTest : public QObject {
    Q_OBJECT
private slots:
    // The tests take their windows down one after another. Closing the last one open must not tell
    // the application to quit while tests are still to run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Qt Test runs init and cleanup around each data row, not just each function, so every row
    // starts with a new folder and a new window.
    void init();
    void cleanup();

    // Qt Test finds a test's rows by name: the slot with _data added runs first, and the test then
    // runs once for each row. Renaming one means renaming both.
    void undoAndRedoEachEdit_data();
    void undoAndRedoEachEdit();
    void aStrokeIsOneStep();
    void aHundredStepsBack();
    void aNewEditDropsTheRedo();
    void nothingChangedIsNoStep();
    void undoKeys_data();
    void undoKeys();
    void commandKeys_data();
    void commandKeys();
    void everyButtonHasATooltip_data();
    void everyButtonHasATooltip();
    void recentMaps();
    void noSettingsWrittenUntilAMapIsUsed();
    void droppedFileOpensAsOpenDoes_data();
    void droppedFileOpensAsOpenDoes();
    void droppedTextStillTypesInTheLog();
    void aboutNamesVersionsAndLicence();
    void savePictureThatCannotBeWritten();

private:
    // Writes into Temp, so the file goes with the folder. A failure ends the whole run, as QVERIFY
    // cannot be used in a function that returns a value.
    QString WriteMap(const QString& Name, const QByteArray& Bytes) {
        const QString Path = Temp->filePath(Name);
        if (!WriteBytes(Path, Bytes))
            qFatal("cannot write %s", qPrintable(Path));
        return Path;
    }
    // The picture's context menu, as a right click opens it.
    QMenu* PictureMenu() {
        // The menu has to be on show without holding up the caller, since the test goes on while
        // it is open. The result is null when no menu came up, and whoever gets the menu closes
        // it.
        F->Press(Middle(30, 30), Qt::RightButton);
        F->Release(Middle(30, 30), Qt::RightButton);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Triggers the named item if it can be used and tells whether it did. False stands alike for
    // no menu, no such item and a disabled one; true says nothing of how the command itself went.
    bool MenuItem(const char* Name) {
        QMenu* Menu = PictureMenu();
        if (!Menu)
            return false;
        auto* Item = Menu->findChild<QAction*>(QLatin1String(Name));
        // Read before the trigger, because the command may change the state: undoing the last step
        // leaves nothing more to undo.
        const bool Enabled = Item && Item->isEnabled();
        if (Enabled)
            Item->trigger();
        // Triggering an action from code does not close its menu. Left open, the popup would take
        // the mouse events that follow.
        Menu->close();
        return Enabled;
    }
    // One press, a move over each cell and one release, so the window sees a single gesture. Cells
    // must not be empty, as its first and last elements are read.
    void Stroke(QToolButton* Tool, const QList<QPoint>& Cells) {
        F->Click(Tool);
        F->Press(Middle(Cells.front().x(), Cells.front().y()));
        for (const QPoint& C : Cells)
            F->Move(Middle(C.x(), C.y()));
        F->Release(Middle(Cells.back().x(), Cells.back().y()));
    }
    void Drop(QWidget* Target, const QMimeData& Data) {
        // The place is in Target's own coordinates. The events are sent directly, the enter before
        // the drop as in a real drag, and both are handled before the call returns, so Data may
        // live on the caller's stack.
        const QPoint P(Target->width() / 2, Target->height() / 2);
        QDragEnterEvent Enter(P, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &Enter);
        QDropEvent Dropped(P, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &Dropped);
    }
    // The reference is good only as long as the present window: after F.reset() it has to be
    // fetched again.
    TEditingComforts& Comforts() { return *F->Form->Comforts; }

    // Optionals, so that a test can take the window down and build another halfway. F is declared
    // after Temp and is therefore destroyed before it, the order cleanup keeps too.
    std::optional<QTemporaryDir> Temp;
    std::optional<TWindowFixture> F;
};

void TComfortsTest::init() {
    Temp.emplace();
    QVERIFY(Temp->isValid());
    F.emplace();
}

void TComfortsTest::cleanup() {
    F.reset();
    Temp.reset();
    // The About test's hook holds a reference to a local string. Cleanup runs even when a check
    // leaves that test early, so the hook never outlives its test.
    SetInformationHook({});
}

void TComfortsTest::undoAndRedoEachEdit_data() {
    QTest::addColumn<TEdit>("Edit");
    QTest::newRow("a stroke") << TEdit::Stroke;
    QTest::newRow("a tool placement") << TEdit::Placement;
    QTest::newRow("New") << TEdit::New;
    QTest::newRow("Open") << TEdit::Open;
    QTest::newRow("Clear") << TEdit::Clear;
}

// Each edit is undone to the map and picture before it and redone to those
// after it, from the picture's menu, with the log as the edits left it.
void TComfortsTest::undoAndRedoEachEdit() {
    QFETCH(TEdit, Edit);
    TForm1& W = *F->Form;
    // Walls, both points and a finished search come first, so that each of the five edits finds
    // something to change. The check that After differs from Before rests on this.
    F->PaintCells(W.WallButton, {{12, 8}, {12, 9}, {12, 10}, {12, 11}});
    F->PaintCells(W.StartButton, {{8, 10}});
    F->PaintCells(W.FinishButton, {{16, 10}});
    F->Click(W.FindButton);
    const QString Path = WriteMap("other.map", MapFileBytes(30, 3, 40));

    const QByteArray Before = GridBytes();
    // The picture is kept beside the bytes: an undo that restored the cells but left the old
    // drawing would pass on the bytes alone.
    const QImage BeforePicture = F->Picture();
    switch (Edit) {
    case TEdit::Stroke:
        Stroke(W.SpeedButton2, {{3, 3}, {4, 3}, {5, 3}, {5, 4}});
        break;
    case TEdit::Placement:
        // The start already stands at 8,10, so this moves it: the undo has to put right two cells
        // and StartPoint.
        F->PaintCells(W.StartButton, {{20, 20}});
        break;
    case TEdit::New:
        F->Click(W.NewButton);
        break;
    case TEdit::Open:
        // The dialog's answer is set before the click, as the dialog asks for it during the click.
        F->Choose(Path);
        F->Click(W.OpenButton);
        break;
    case TEdit::Clear:
        F->Click(W.ClearButton);
        break;
    }
    const QByteArray After = GridBytes();
    const QImage AfterPicture = F->Picture();
    // Taken after the edit and compared after the redo: neither undo nor redo may add a line or
    // take one back.
    const QString Log = F->Log();
    QVERIFY(After != Before);
    QVERIFY(F->Errors.isEmpty());

    QVERIFY(MenuItem("UndoItem"));
    QCOMPARE(GridBytes(), Before);
    QCOMPARE(F->Picture(), BeforePicture);
    QVERIFY(MenuItem("RedoItem"));
    QCOMPARE(GridBytes(), After);
    QCOMPARE(F->Picture(), AfterPicture);
    // Equal pictures show only that redo repeats the edit's drawing; this holds the drawing
    // against the map itself.
    QVERIFY(PictureShowsMap(F->Picture()));
    QCOMPARE(F->Log(), Log);
}

void TComfortsTest::aStrokeIsOneStep() {
    const QByteArray Empty = GridBytes();
    Stroke(F->Form->WallButton, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {8, 6}});
    QCOMPARE(Map[8][6].Terrain, trWall);
    // Five cells between one press and one release count as one step, so the single Undo below has
    // to free all of them.
    QCOMPARE(Comforts().History.UndoCount(), std::size_t(1));
    Comforts().Undo();
    QCOMPARE(GridBytes(), Empty);
    QVERIFY(PictureShowsMap(F->Picture()));
    QVERIFY(!Comforts().History.CanUndo());
}

void TComfortsTest::aHundredStepsBack() {
    const QByteArray Empty = GridBytes();
    F->Click(F->Form->WallButton);
    QList<QByteArray> States;
    for (int I = 0; I < 120; ++I) {
        States << GridBytes();
        F->ClickCell(1 + I % 56, 1 + I / 56);
    }
    // States[I] is the map before click I, so going down from 119 each undo is checked against its
    // own state, not just the last one.
    for (int I = 119; I >= 0; --I) {
        Comforts().Undo();
        QCOMPARE(GridBytes(), States[I]);
    }
    QCOMPARE(GridBytes(), Empty);
    for (int I = 0; I < 120; ++I)
        Comforts().Redo();
    // The last cell clicked: 119 % 56 is 7 and 119 / 56 is 2, which gives column 8, row 3.
    QCOMPARE(Map[1 + 119 % 56][1 + 119 / 56].Terrain, trWall);
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TComfortsTest::aNewEditDropsTheRedo() {
    F->PaintCells(F->Form->WallButton, {{5, 5}});
    Comforts().Undo();
    QVERIFY(Comforts().History.CanRedo());
    F->PaintCells(F->Form->WallButton, {{6, 6}});
    QVERIFY(!Comforts().History.CanRedo());
    // With nothing to redo the call has to change nothing: 5,5 stays free and 6,6 stays a wall.
    Comforts().Redo();
    QCOMPARE(Map[5][5].Terrain, trFree);
    QCOMPARE(Map[6][6].Terrain, trWall);
}

// A click without a tool, a Clear with nothing to clear, a cancelled Open and
// a map that fails to load leave no step to undo.
void TComfortsTest::nothingChangedIsNoStep() {
    TForm1& W = *F->Form;
    F->ClickCell(5, 5);
    F->Click(W.ClearButton);
    F->Cancel();
    F->Click(W.OpenButton);
    F->Choose(WriteMap("short.map", "too short"));
    F->Click(W.OpenButton);
    // Exactly one error shows that the short file was really tried and refused, and that the
    // cancelled Open reported nothing.
    QCOMPARE(F->Errors.size(), 1);
    QCOMPARE(Comforts().History.UndoCount(), std::size_t(0));
    QVERIFY(!MenuItem("UndoItem"));
}

void TComfortsTest::undoKeys_data() {
    QTest::addColumn<bool>("OverPicture");
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::addColumn<bool>("MapUndo");
    // In all four rows MapUndo equals OverPicture: the pointer's place decides whose undo runs,
    // not the key.
    QTest::newRow("Ctrl+Z over the picture")
        << true << int(Qt::Key_Z) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Z over the log: the log's own")
        << false << int(Qt::Key_Z) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Backspace over the log: the log's")
        << false << int(Qt::Key_Backspace) << int(Qt::AltModifier) << false;
    QTest::newRow("Alt+Backspace over the picture")
        << true << int(Qt::Key_Backspace) << int(Qt::AltModifier) << true;
}

// The log keeps its focus and its own keys; the map's undo takes them only
// with the pointer over the picture. Shift added redoes.
void TComfortsTest::undoKeys() {
    QFETCH(bool, OverPicture);
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    QFETCH(bool, MapUndo);
    TForm1& W = *F->Form;
    // Both sides get something to undo, text in the log and a wall on the map, so the result shows
    // which of them took the key.
    QTest::keyClicks(W.Memo1, QStringLiteral("note"));
    F->PaintCells(W.WallButton, {{5, 5}});
    const QByteArray Walled = GridBytes();
    if (OverPicture)
        F->Move(Middle(30, 30));
    else
        QTest::mouseMove(F->Window(), W.Memo1->geometry().center());
    // Makes sure the pointer really is where the row wants it; otherwise the key would be tested
    // in the wrong case.
    QCOMPARE(W.Image1->underMouse(), OverPicture);
    QVERIFY(W.Memo1->hasFocus());

    const auto Mods = Qt::KeyboardModifiers(Modifiers);
    QTest::keyClick(W.Memo1, Qt::Key(Key), Mods);
    if (MapUndo) {
        QCOMPARE(Map[5][5].Terrain, trFree);
        QCOMPARE(F->Log(), QStringLiteral("note"));
        // The same key with Shift brings the wall back, while the log still holds its note, so
        // neither key press reached the log's own undo or redo.
        QTest::keyClick(W.Memo1, Qt::Key(Key), Mods | Qt::ShiftModifier);
        QCOMPARE(GridBytes(), Walled);
        QCOMPARE(F->Log(), QStringLiteral("note"));
    } else {
        QCOMPARE(GridBytes(), Walled);
        // Ctrl+Z is the log's undo under every key scheme; Alt+Backspace is
        // under Windows' only.
        if (Key == Qt::Key_Z)
            QCOMPARE(F->Log(), QString());
    }
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TComfortsTest::commandKeys_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::addColumn<QString>("Dialog"); // the dialog the key shows, or empty
    QTest::newRow("Ctrl+O: Open") << int(Qt::Key_O) << int(Qt::ControlModifier) << "OpenDialog1";
    QTest::newRow("Ctrl+S: Save") << int(Qt::Key_S) << int(Qt::ControlModifier) << "SaveDialog1";
    QTest::newRow("Ctrl+N: New") << int(Qt::Key_N) << int(Qt::ControlModifier) << "";
    QTest::newRow("F5: Find") << int(Qt::Key_F5) << int(Qt::NoModifier) << "";
}

// With the log holding the focus, as it always does.
void TComfortsTest::commandKeys() {
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    QFETCH(QString, Dialog);
    TForm1& W = *F->Form;
    F->PaintCells(W.StartButton, {{5, 5}});
    F->PaintCells(W.FinishButton, {{9, 5}});
    F->PaintCells(W.WallButton, {{7, 7}});
    QVERIFY(W.Memo1->hasFocus());
    // Ctrl+O and Ctrl+S open a dialog. Cancelled, it is still listed in Shown, but the log gets no
    // line.
    F->Cancel();
    QTest::keyClick(W.Memo1, Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
    if (!Dialog.isEmpty()) {
        QCOMPARE(F->Shown.size(), 1);
        QCOMPARE(F->Shown[0].Name, Dialog);
        QCOMPARE(F->Log(), QString());
    } else if (Key == Qt::Key_N) {
        QCOMPARE(Map[7][7].Terrain, trFree);
        QVERIFY(PointsEqual(StartPoint, NoPoint));
        QCOMPARE(F->Log(), QString());
    } else {
        // From 5,5 to 9,5 is four free steps along the row, and the wall at 7,7 is out of the way,
        // hence 4.
        QVERIFY2(F->Log().startsWith(QStringLiteral("Длина найденного пути: 4\n")),
                 qPrintable(F->Log()));
    }
    QVERIFY(F->Shown.size() <= 1);
}

void TComfortsTest::everyButtonHasATooltip_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<QString>("Starts");
    QTest::addColumn<QString>("Holds"); // the key, where one goes with it
    // The texts are matched from their first character, cost included, so a new cost or wording
    // for a tool has to be entered here too. The costs fall from 20 for tool 1 to 2 for tool 5.
    QTest::newRow("1") << "SpeedButton1"
                       << "1: вес, стоимость 20"
                       << "Ctrl+Z";
    QTest::newRow("2") << "SpeedButton2"
                       << "2: вес, стоимость 15"
                       << "Ctrl+Z";
    QTest::newRow("3") << "SpeedButton3"
                       << "3: вес, стоимость 10"
                       << "Ctrl+Z";
    QTest::newRow("4") << "SpeedButton4"
                       << "4: вес, стоимость 5"
                       << "Ctrl+Z";
    QTest::newRow("5") << "SpeedButton5"
                       << "5: вес, стоимость 2"
                       << "Ctrl+Z";
    QTest::newRow("Erase") << "EraseButton"
                           << "Erase: свободная клетка, стоимость 1"
                           << "Alt+Backspace";
    QTest::newRow("Wall") << "WallButton"
                          << "Wall: стена"
                          << "Ctrl+Shift+Z";
    QTest::newRow("Start") << "StartButton"
                           << "Start: "
                           << "Ctrl+Z";
    QTest::newRow("End") << "FinishButton"
                         << "End: "
                         << "Ctrl+Z";
    QTest::newRow("Open") << "OpenButton"
                          << "Open: "
                          << "Ctrl+O";
    QTest::newRow("Save") << "SaveButton"
                          << "Save: "
                          << "Ctrl+S";
    QTest::newRow("New") << "NewButton"
                         << "New: "
                         << "Ctrl+N";
    QTest::newRow("Find") << "FindButton"
                          << "Find: "
                          << "F5";
    QTest::newRow("Clear") << "ClearButton"
                           << "Clear: "
                           << "Ctrl+Z";
    QTest::newRow("Clear stats") << "ClStatButton"
                                 << "Clear stats: "
                                 << "";
    QTest::newRow("Save stats") << "SvStatButton"
                                << "Save stats: "
                                << "";
}

void TComfortsTest::everyButtonHasATooltip() {
    QFETCH(QString, Button);
    QFETCH(QString, Starts);
    QFETCH(QString, Holds);
    // Looked up by object name, so a button renamed in the form fails here until its row is
    // changed.
    auto* B = F->Form->findChild<QToolButton*>(Button);
    QVERIFY(B);
    QVERIFY2(B->toolTip().startsWith(Starts), qPrintable(B->toolTip()));
    QVERIFY2(B->toolTip().contains(Holds), qPrintable(B->toolTip()));
    // And no button is left without one.
    for (const QToolButton* Each : F->Form->findChildren<QToolButton*>())
        QVERIFY2(!Each->toolTip().isEmpty(), qPrintable(Each->objectName()));
}

// The last ten maps opened or saved, newest first and each once, kept in the
// settings for the next start; an entry opens its map as Open does.
void TComfortsTest::recentMaps() {
    TForm1& W = *F->Form;
    QStringList Paths;
    for (int I = 0; I < 12; ++I) {
        Paths << WriteMap(QStringLiteral("m%1.map").arg(I), MapFileBytes(1 + I, 3, 9));
        F->Choose(Paths.back());
        F->Click(W.OpenButton);
    }
    // The blank and the ampersand are there on purpose: the menu text checked below has to show
    // the name unharmed.
    const QString Saved = Temp->filePath(QStringLiteral("saved & kept.map"));
    F->Choose(Saved);
    F->Click(W.SaveButton);
    F->Choose(Paths[5]); // again: it moves to the top
    F->Click(W.OpenButton);
    F->Cancel();
    F->Click(W.OpenButton);
    QVERIFY(F->Errors.isEmpty());
    // After twelve opens the list holds 11 down to 2. The save goes on top and pushes 2 out;
    // opening 5 again moves it up without losing another. The cancelled Open leaves no trace.
    const QStringList Expected{Paths[5], Saved,    Paths[11], Paths[10], Paths[9],
                               Paths[8], Paths[7], Paths[6],  Paths[4],  Paths[3]};
    QCOMPARE(Comforts().Recent.List(), Expected);

    // The next start reads them back.
    const QString Settings = Temp->filePath(QStringLiteral("settings"));
    // The settings are moved into Temp before the window goes, so that they outlast it, and the
    // new window is given the moved folder. W refers to the old window and must not be used after
    // the reset.
    QVERIFY(QDir().rename(F->SettingsFolder.path(), Settings));
    F.reset();
    F.emplace(Settings);
    QMenu* Menu = PictureMenu();
    QVERIFY(Menu);
    auto* Recent = Menu->findChild<QMenu*>(QStringLiteral("RecentMenu"));
    QVERIFY(Recent && Recent->isEnabled());
    QCOMPARE(Recent->actions().size(), 10);
    QCOMPARE(Recent->actions()[1]->data().toString(), Saved);
    // Menus take a single ampersand as the mark of a shortcut letter, so the text doubles it,
    // while the item's data keeps the path as it is.
    QCOMPARE(Recent->actions()[1]->text(), QString(Saved).replace("&", "&&"));
    Recent->actions()[2]->trigger();
    Menu->close();
    QCOMPARE(F->Log(), OpenedLine + Paths[11] + "\n");
    // Entry 2 is Paths[11], whose wall fills column 12 from row 3 to row 9.
    QCOMPARE(Map[12][5].Terrain, trWall);
    QVERIFY(PictureShowsMap(F->Picture()));
}

// Started with no settings, the program reads them but writes nothing until
// a map is opened or saved.
void TComfortsTest::noSettingsWrittenUntilAMapIsUsed() {
    TForm1& W = *F->Form;
    const QString Settings = F->SettingsFolder.path();
    QMenu* Menu = PictureMenu();
    QVERIFY(Menu);
    auto* Recent = Menu->findChild<QMenu*>(QStringLiteral("RecentMenu"));
    QVERIFY(Recent && !Recent->isEnabled());
    Menu->close();
    F->PaintCells(W.StartButton, {{5, 5}});
    F->PaintCells(W.FinishButton, {{9, 5}});
    F->Click(W.FindButton);
    F->Click(W.ClearButton);
    Comforts().Undo();
    // Hidden entries count too, so even a lock or temporary file left by the settings would fail
    // this.
    QVERIFY(QDir(Settings).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    F->Choose(Temp->filePath("one.map"));
    F->Click(W.SaveButton);
    QVERIFY(!QDir(Settings).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TComfortsTest::droppedFileOpensAsOpenDoes_data() {
    QTest::addColumn<bool>("OnTheLog");
    QTest::addColumn<bool>("Bad");
    QTest::newRow("on the picture") << false << false;
    QTest::newRow("on the log") << true << false;
    QTest::newRow("a bad file") << false << true;
}

// The same log line, the same map, the same error as Open with the dialog
// returning that name.
void TComfortsTest::droppedFileOpensAsOpenDoes() {
    QFETCH(bool, OnTheLog);
    QFETCH(bool, Bad);
    TForm1& W = *F->Form;
    // The bad file has the right length, 56 * 56 cells of two bytes, so it is what the bytes hold
    // that gets it refused, not its size.
    const QString Path =
        WriteMap("dropped.map", Bad ? QByteArray(6272, '\x09') : MapFileBytes(7, 2, 30));
    // What Open makes of it, in a window of its own.
    QString OpenLog;
    QStringList OpenErrors;
    QByteArray OpenGrid;
    {
        F->Choose(Path);
        F->Click(W.OpenButton);
        OpenLog = F->Log();
        OpenErrors = F->Errors;
        OpenGrid = GridBytes();
    }
    // W refers to the window destroyed here, so the rest of the test goes through F->Form. The new
    // window starts with an empty log and no errors, which makes the comparisons with Open's
    // results fair.
    F.reset();
    F.emplace();
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(Path)});
    // The log is a scroll area, and Qt delivers drops on one to its viewport. The cast gives both
    // branches one pointer type.
    Drop(OnTheLog ? F->Form->Memo1->viewport() : static_cast<QWidget*>(F->Form.get()), Data);
    QCOMPARE(F->Log(), OpenLog);
    QCOMPARE(F->Errors, OpenErrors);
    QCOMPARE(GridBytes(), OpenGrid);
    // Without this, two good opens that both failed in the same way would count as a match.
    QCOMPARE(F->Errors.isEmpty(), !Bad);
    QVERIFY(PictureShowsMap(F->Picture()));
    QVERIFY(F->Shown.isEmpty());
}

void TComfortsTest::droppedTextStillTypesInTheLog() {
    QMimeData Data;
    Data.setText(QStringLiteral("a note"));
    Drop(F->Form->Memo1->viewport(), Data);
    QCOMPARE(F->Log(), QStringLiteral("a note"));
}

void TComfortsTest::aboutNamesVersionsAndLicence() {
    QString Shown;
    SetInformationHook([&Shown](const QString& Text) { Shown = Text; });
    QVERIFY(MenuItem("AboutItem"));
    QVERIFY(Shown.startsWith(QStringLiteral("astar-grid ")));
    // Qt is compared with the version running now, zlib and libpng by major version only, so their
    // smaller updates pass. The leading line breaks check that each library begins a line of its
    // own.
    for (const QString& Part :
         {QStringLiteral("MIT"), QStringLiteral("the astar-grid developers"),
          QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), QStringLiteral("\nlibpng 1."),
          QStringLiteral("\ngiflib "), QStringLiteral("\nzlib 1.")})
        QVERIFY2(Shown.contains(Part), qPrintable(Shown));
    QCOMPARE(F->Log(), QString());
}

// A folder in the file's place: the error report says so and the folder stays;
// a cancel writes nothing. The log has no line for the picture either way.
void TComfortsTest::savePictureThatCannotBeWritten() {
    // A folder under the chosen name stops the write whatever rights the user running the test
    // has.
    const QString Folder = Temp->filePath("picture.png");
    QVERIFY(QDir().mkdir(Folder));
    F->Choose(Folder);
    QVERIFY(MenuItem("SavePictureItem"));
    QCOMPARE(F->Errors.size(), 1);
    QVERIFY(QFileInfo(Folder).isDir());
    F->Cancel();
    QVERIFY(MenuItem("SavePictureItem"));
    // Still the one error of the first try: the cancel added none.
    QCOMPARE(F->Errors.size(), 1);
    // Hidden entries are listed as well, so a half-written temporary file left behind would be
    // seen.
    QCOMPARE(QDir(Temp->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"picture.png"});
    QCOMPARE(F->Log(), QString());
}

// Supplies main with the QApplication the window needs. The moc file is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TComfortsTest)
#include "tst_comforts.moc"
