// SPDX-License-Identifier: MIT
// The window as built, the map view it shows, the tool buttons and the editing
// of the map with the mouse.

#include "ModalDialog.h"
#include "WindowFixture.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

// Collects the rectangles the picture repaints.
class TPaintSpy : public QObject {
public:
    // Installs the spy on W at once, so it sees only paints that come after its construction. Qt
    // drops an event filter when its object is destroyed, so a spy local to a test needs no
    // removal.
    explicit TPaintSpy(QWidget* W) { W->installEventFilter(this); }
    QRegion Painted;

protected:
    // Adds the region of each paint event to Painted, which therefore holds the union of all
    // repaints so far. Returning false lets the event go on to the widget, which still paints
    // itself.
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(E)->region();
        return false;
    }
};

// One step of mouse input for the table in pointerToCell_data. Button is read for a press only: a
// move carries none, and a release uses the button that pointerToCell remembers from the press.
struct TInput {
    enum TKind { Press, Move, Release } Kind;
    QPoint At; // picture pixels
    Qt::MouseButton Button = Qt::LeftButton;
};

} // namespace

// Lets a list of TInput travel as a QVariant, which is how a test data column stores its values.
// The macro has to stand at global scope, outside the unnamed namespace that holds the type.
Q_DECLARE_METATYPE(TInput)

class TFormTest : public QObject {
    Q_OBJECT
private slots:
    // Each test takes its window down with the fixture; without this, closing the last one could
    // ask the application to quit in the middle of the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Runs before every test function and every data row, so each starts from a new window and no
    // tool, map edit or marker carries over from the row before.
    void init() { F.emplace(); }
    void cleanup() { F.reset(); }

    void windowSettings();
    void showCentredPutsItInTheMiddle();
    void controls_data();
    void controls();
    void dialogs_data();
    void dialogs();
    void memoTakesTheFocus();
    void realDialog_data();
    void realDialog();
    void realErrorReport();

    void startupPicture();
    void drawCellOfNoPointChangesNothing();
    void paintRepaintsOnlyTheCell();
    void newButtonRestoresStartupPicture();

    void toolButtons_data();
    void toolButtons();
    void pointerToCell_data();
    void pointerToCell();
    void noToolChangesNothing();
    void toolEffects_data();
    void toolEffects();
    void markerDragMovesTheMarker_data();
    void markerDragMovesTheMarker();
    void startOnTheFinishCell();
    void fastDragLeavesGaps();

private:
    // Optional, because the fixture may be built only once the application object exists and has
    // to be replaced between tests; it is empty outside init() to cleanup().
    std::optional<TWindowFixture> F;
};

// The equal size, minimum and maximum are what make the window impossible to resize; the absent
// maximise hint goes with that. Form1 has to be the very window the fixture built, since the tests
// reach it by both ways.
void TFormTest::windowSettings() {
    TForm1& W = *F->Form;
    QCOMPARE(Form1, &W);
    QCOMPARE(W.windowTitle(), QString("Поиск пути по алгоритму A*"));
    QCOMPARE(W.size(), QSize(792, 573));
    QCOMPARE(W.minimumSize(), QSize(792, 573));
    QCOMPARE(W.maximumSize(), QSize(792, 573));
    const Qt::WindowFlags Flags = W.windowFlags();
    QVERIFY(Flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(Flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(Flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!Flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!Flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(W.font().pixelSize(), 11);
    QCOMPARE(W.palette().color(QPalette::Window), W.palette().color(QPalette::Button));
}

void TFormTest::showCentredPutsItInTheMiddle() {
    TForm1& W = *F->Form;
    // Hidden first, so that ShowCentred is what puts the window on the screen and its position is
    // not left over from an earlier show.
    W.hide();
    ShowCentred(W);
    QVERIFY(QTest::qWaitForWindowExposed(&W));
    const QRect Area = W.screen()->availableGeometry();
    // The frame is measured, title bar included, not the client area alone. One pixel of slack is
    // needed because QRect::center() rounds to whole pixels: a width of 792 has its middle at
    // 395.5 from the left, which becomes 395.
    QVERIFY(qAbs(W.frameGeometry().center().x() - Area.center().x()) <= 1);
    QVERIFY(qAbs(W.frameGeometry().center().y() - Area.center().y()) <= 1);
}

void TFormTest::controls_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QRect>("Geometry");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QColor>("FontColor"); // invalid: the window's font colour
    QTest::addColumn<bool>("Grouped");

    // Default-constructed and so invalid on purpose: controls() takes an invalid colour to mean
    // that the button keeps the window's own text colour.
    const QColor Window;
    const QColor Green(0, 128, 0), Red(255, 0, 0), Navy(0, 0, 128), Yellow(255, 255, 0),
        Aqua(0, 255, 255);
    // Adds one tool button's row. The height is 33 for all of them, so only left, top and width
    // are passed; G says whether the button is checkable and belongs to the exclusive tool group.
    auto Row = [](const char* Name, int L, int T, int W, const char* Caption, QColor C, bool G) {
        QTest::newRow(Name) << QString(Name) << QRect(L, T, W, 33) << QString(Caption) << C << G;
    };
    Row("StartButton", 568, 8, 33, "Start", Green, true);
    Row("FinishButton", 608, 8, 33, "End", Red, true);
    Row("WallButton", 648, 8, 33, "Wall", Navy, true);
    Row("EraseButton", 688, 8, 33, "Erase", Yellow, true);
    Row("ClearButton", 728, 8, 33, "Clear", Aqua, false);
    Row("SpeedButton1", 568, 48, 33, "1", Navy, true);
    Row("SpeedButton2", 608, 48, 33, "2", Navy, true);
    Row("SpeedButton3", 648, 48, 33, "3", Navy, true);
    Row("SpeedButton4", 688, 48, 33, "4", Navy, true);
    Row("SpeedButton5", 728, 48, 33, "5", Navy, true);
    Row("OpenButton", 592, 96, 33, "Open", Window, false);
    Row("SaveButton", 640, 96, 33, "Save", Window, false);
    Row("NewButton", 680, 96, 33, "New", Window, false);
    Row("FindButton", 720, 96, 33, "Find", Window, false);
    Row("ClStatButton", 592, 152, 81, "Clear stats", Window, false);
    Row("SvStatButton", 680, 152, 73, "Save stats", Window, false);
    // The picture is 561 pixels square: 56 cells of 10 pixels each, plus one for the closing grid
    // line at 560.
    QTest::newRow("Image1") << "Image1" << QRect(0, 8, 561, 561) << QString() << Window << false;
    QTest::newRow("Memo1") << "Memo1" << QRect(568, 240, 217, 329) << QString() << Window << false;
}

// Finds each control by its object name and then checks by its kind: a tool button, the log, or
// else the picture, for which only the focus policy remains to be compared.
void TFormTest::controls() {
    QFETCH(QString, Name);
    QFETCH(QRect, Geometry);
    QFETCH(QString, Caption);
    QFETCH(QColor, FontColor);
    QFETCH(bool, Grouped);
    TForm1& W = *F->Form;
    auto* Control = W.findChild<QWidget*>(Name);
    QVERIFY(Control);
    // findChild searches the whole tree, so the parent is checked as well; geometry is relative to
    // the parent, and the expected rectangles are in the window's coordinates.
    QCOMPARE(Control->parentWidget(), &W);
    QCOMPARE(Control->geometry(), Geometry);
    if (auto* B = qobject_cast<QToolButton*>(Control)) {
        QCOMPARE(B->text(), Caption);
        QVERIFY(B->autoRaise());
        QCOMPARE(B->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QVERIFY(B->icon().isNull());
        // A button that took the focus on a click would take the keyboard away from the log;
        // memoTakesTheFocus relies on this.
        QCOMPARE(B->focusPolicy(), Qt::NoFocus);
        QCOMPARE(B->isCheckable(), Grouped);
        // Checkable and grouped go together: a checkable button outside the group would stay
        // pressed when another tool is chosen, and a command such as Clear must not release the
        // current tool.
        QCOMPARE(W.ToolGroup->buttons().contains(B), Grouped);
        const QColor Text = B->palette().color(QPalette::ButtonText);
        QCOMPARE(Text, FontColor.isValid() ? FontColor : W.palette().color(QPalette::ButtonText));
        QCOMPARE(B->font().pixelSize(), 11);
    } else if (Name == "Memo1") {
        QVERIFY(W.Memo1->toPlainText().isEmpty());
        QVERIFY(!W.Memo1->isReadOnly());
        QCOMPARE(W.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(W.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(W.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    } else {
        QCOMPARE(Control->focusPolicy(), Qt::NoFocus);
    }
}

void TFormTest::dialogs_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Open");
    QTest::addColumn<QString>("DefaultExt");
    QTest::addColumn<QString>("FileName");
    QTest::addColumn<QString>("Filter");
    // The same filter as Qt expects it: the text before the bar, then the pattern in brackets, so
    // "Файл карты|*.map" becomes "Файл карты (*.map)".
    QTest::addColumn<QString>("QtFilter");
    QTest::newRow("OpenDialog1") << "OpenDialog1" << true << "*.map"
                                 << "*.map"
                                 << "Файл карты|*.map"
                                 << "Файл карты (*.map)";
    QTest::newRow("SaveDialog1") << "SaveDialog1" << false << "map"
                                 << "*.map"
                                 << "Файл карты|*.map"
                                 << "Файл карты (*.map)";
    QTest::newRow("SaveDialog2") << "SaveDialog2" << false << ""
                                 << "*.sts"
                                 << "Файлы статистики|*.sts"
                                 << "Файлы статистики (*.sts)";
}

void TFormTest::dialogs() {
    QFETCH(QString, Name);
    QFETCH(bool, Open);
    QFETCH(QString, DefaultExt);
    QFETCH(QString, FileName);
    QFETCH(QString, Filter);
    QFETCH(QString, QtFilter);
    auto* D = F->Form->findChild<TFileDialog*>(Name);
    QVERIFY(D);
    // Kind is compared as a yes or no, so a row with Open false demands that the dialog is not an
    // open dialog.
    QCOMPARE(D->Kind == TFileDialog::TKind::Open, Open);
    QCOMPARE(D->DefaultExt, DefaultExt);
    QCOMPARE(D->FileName, FileName);
    QCOMPARE(D->Filter, Filter);
    QCOMPARE(D->NameFilters(), QStringList{QtFilter});
    QCOMPARE(D->InitialDir, QString("C:\\Works\\pathfinding\\Done\\Best"));
}

void TFormTest::memoTakesTheFocus() {
    TForm1& W = *F->Form;
    W.activateWindow();
    // Activation comes from the window system some time after the request, and until then the
    // application has no focus widget to compare.
    QVERIFY(QTest::qWaitForWindowActive(&W));
    QCOMPARE(QApplication::focusWidget(), W.Memo1);
    // Clicking a button or the picture leaves the focus in the log.
    F->Click(W.FindButton);
    F->ClickCell(3, 3);
    QCOMPARE(QApplication::focusWidget(), W.Memo1);
    auto* Label = W.findChild<QLabel*>("Label2");
    QVERIFY(Label);
    QCOMPARE(Label->text(), QString("Статистика"));
    QCOMPARE(Label->pos(), QPoint(568, 224));
    // A label narrower than its text would be cut off; the width depends on the font found at run
    // time, so it is measured rather than fixed.
    QVERIFY(Label->width() >= Label->fontMetrics().horizontalAdvance(Label->text()));
}

// The dialog itself, without the tests' answer: where it opens, what it shows
// and what name it returns.
void TFormTest::realDialog_data() {
    QTest::addColumn<bool>("Open");
    QTest::addColumn<QString>("DefaultExt");
    QTest::addColumn<QString>("FileName"); // %1: a folder of its own
    // Null and empty differ here: a null string cancels the dialog, while an empty one would still
    // be typed and accepted.
    QTest::addColumn<QString>("Typed");    // null: cancel
    QTest::addColumn<QString>("Folder");   // where it opens: "current" or "own"
    QTest::addColumn<QString>("Chosen");   // in that folder
    QTest::newRow("open, the extension added") << true << "*.map"
                                               << "*.map"
                                               << "best"
                                               << "current"
                                               << "best.map";
    QTest::newRow("save stats, the name as typed") << false << ""
                                                   << "*.sts"
                                                   << "run"
                                                   << "current"
                                                   << "run";
    // A name with a folder in it decides where the dialog opens: with "%1/last.sts" it starts in
    // the second temporary folder, and typing "next.sts" gives that folder plus "/next.sts".
    QTest::newRow("the folder of the name chosen last") << false << ""
                                                        << "%1/last.sts"
                                                        << "next.sts"
                                                        << "own"
                                                        << "next.sts";
    QTest::newRow("cancelled") << false << "map"
                               << "*.map" << QString() << "current"
                               << "";
}

void TFormTest::realDialog() {
    QFETCH(bool, Open);
    QFETCH(QString, DefaultExt);
    QFETCH(QString, FileName);
    QFETCH(QString, Typed);
    QFETCH(QString, Folder);
    QFETCH(QString, Chosen);
    // With no prepared answer, Execute has to run a dialog of its own, which the second function
    // given to WhenModal then reads and answers.
    SetFileDialogAnswer({});
    // Two separate folders make the answers distinguishable: one becomes the current folder, the
    // other appears only in a file name, so opening in the wrong one shows in the comparison.
    QTemporaryDir Current, Own;
    const QString Old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Current.path()));
    TFileDialog D(Open ? TFileDialog::TKind::Open : TFileDialog::TKind::Save, F->Form.get());
    D.DefaultExt = DefaultExt;
    // The placeholder is looked for first because QString::arg() prints a warning when the string
    // has none, as with "*.map".
    D.FileName = FileName.contains("%1") ? FileName.arg(Own.path()) : FileName;
    D.Filter = "Файл карты|*.map";
    D.InitialDir = "C:\\Works\\pathfinding\\Done\\Best";
    const QString Before = D.FileName;
    QString Opened;
    QStringList Filters;
    QString Suffix;
    // These start at the opposite of what is expected below, so the test fails if the dialog never
    // appeared and nothing was read from it.
    bool Overwrite = true;
    bool AnyName = false;
    bool Ok = false;
    WhenModal([&] { Ok = D.Execute(); },
              [&](QWidget* Modal) {
                  auto* Dialog = qobject_cast<QFileDialog*>(Modal);
                  QVERIFY(Dialog);
                  Opened = Dialog->directory().absolutePath();
                  Filters = Dialog->nameFilters();
                  Suffix = Dialog->defaultSuffix();
                  // The option is a negative one, so it is inverted: set means that no question is
                  // asked before overwriting.
                  Overwrite = !Dialog->testOption(QFileDialog::DontConfirmOverwrite);
                  AnyName = Dialog->fileMode() == QFileDialog::AnyFile;
                  if (Typed.isNull()) {
                      Dialog->reject();
                  } else {
                      // Typed into the name box, as a user does.
                      auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
                      QVERIFY(Name);
                      Name->setText(Typed);
                      // QFileDialog makes accept() protected while QDialog has it public, hence
                      // the cast. The call is virtual, so the file dialog's version still runs and
                      // completes the typed name with folder and suffix.
                      static_cast<QDialog*>(Dialog)->accept();
                  }
              });
    // Restored before the comparisons, since a failing one returns at once and would leave the
    // process in a temporary folder about to be deleted.
    QDir::setCurrent(Old);
    const QString Where = QDir(Folder == "own" ? Own.path() : Current.path()).absolutePath();
    QCOMPARE(Opened, Where);
    QCOMPARE(Filters, QStringList{"Файл карты (*.map)"});
    QCOMPARE(Suffix, QString(DefaultExt).remove("*.")); // "*.map" adds ".map" all the same
    QVERIFY(!Overwrite); // an existing file is replaced without a question
    QVERIFY(AnyName);    // a name that does not exist is the command's to report
    QCOMPARE(Ok, !Typed.isNull());
    // After a cancel the name has to be untouched, pattern included: "*.map" stays "*.map". After
    // an accept it is the full path, so "best" typed with the map extension ends as the folder
    // plus "/best.map".
    QCOMPARE(D.FileName, Typed.isNull() ? Before : Where + "/" + Chosen);
}

void TFormTest::realErrorReport() {
    // Without a hook the report is a real message box, which blocks ShowErrorReport until the
    // function below presses its button.
    SetErrorReportHook({});
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    WhenModal([] { ShowErrorReport("File not found"); },
              [&](QWidget* Modal) {
                  auto* Box = qobject_cast<QMessageBox*>(Modal);
                  QVERIFY(Box);
                  Text = Box->text();
                  Icon = Box->icon();
                  // Pressing OK ends the box's modal loop; text and icon are copied before it, as
                  // the box may be gone afterwards.
                  Box->button(QMessageBox::Ok)->click();
              });
    QCOMPARE(Text, QString("File not found"));
    QCOMPARE(Icon, QMessageBox::Critical);
}

void TFormTest::startupPicture() {
    // A reference to the live picture, not a copy. Tests that compare before and after therefore
    // take copy(), which later drawing cannot reach.
    const QImage& P = F->Picture();
    QCOMPARE(P.size(), QSize(561, 561));
    QVERIFY(PictureShowsMap(P));
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            QCOMPARE(Map[X][Y].Mark, mkNone);
    // Three sample pixels: the corner where the first grid lines meet, a point on the bottom line
    // at 560, and the middle of cell (1, 1), which is free and so white.
    QCOMPARE(QColor(P.pixel(0, 0)), QColor(0, 0, 0));
    QCOMPARE(QColor(P.pixel(555, 560)), QColor(0, 0, 0));
    QCOMPARE(QColor(P.pixel(5, 5)), QColor(255, 255, 255));
    QVERIFY(PointsEqual(StartPoint, NoPoint));
    QVERIFY(PointsEqual(FinishPoint, NoPoint));
    QCOMPARE(CurrentTool, tlNone);
}

void TFormTest::drawCellOfNoPointChangesNothing() {
    const QImage Before = F->Picture().copy();
    TPaintSpy Spy(F->Form->Image1);
    // Cells are numbered from 1, so (0, 0) lies outside the map; computed like any other cell it
    // would land up and left of the picture's first cell.
    DrawCell(0, 0);
    QCOMPARE(F->Picture(), Before);
    // Whatever it asked to repaint would come with the next paint: a wall at
    // (7, 4) brings one, which then holds that cell alone.
    F->Click(F->Form->WallButton);
    F->ClickCell(7, 4);
    QTRY_VERIFY(!Spy.Painted.isEmpty());
    // The inside of cell (7, 4) without its grid lines: left is (7 - 1) * 10 + 1 = 61, top is (4 -
    // 1) * 10 + 1 = 31, and 9 by 9 pixels remain between the lines.
    QCOMPARE(Spy.Painted, QRegion(61, 31, 9, 9));
}

void TFormTest::paintRepaintsOnlyTheCell() {
    TPaintSpy Spy(F->Form->Image1);
    F->Click(F->Form->WallButton);
    F->ClickCell(7, 4);
    // A repaint is delivered through the event loop, not during the click, so the test waits for
    // it with a timeout.
    QTRY_VERIFY(!Spy.Painted.isEmpty());
    QCOMPARE(Spy.Painted, QRegion(61, 31, 9, 9));
    QCOMPARE(F->PixelOfCell(7, 4), QColor(85, 85, 85));
}

void TFormTest::newButtonRestoresStartupPicture() {
    const QImage Startup = F->Picture().copy();
    F->PaintCells(F->Form->WallButton, {{3, 3}, {4, 4}});
    F->PaintCells(F->Form->SpeedButton2, {{5, 5}});
    F->PaintCells(F->Form->StartButton, {{1, 1}});
    F->PaintCells(F->Form->FinishButton, {{9, 9}});
    F->Click(F->Form->FindButton);
    // Proves that the edits and the search did change the picture; without it the comparison after
    // New could pass on a picture nothing had touched.
    QVERIFY(F->Picture() != Startup);
    F->Click(F->Form->NewButton);
    QCOMPARE(F->Picture(), Startup);
    QVERIFY(PointsEqual(StartPoint, NoPoint));
    QVERIFY(PointsEqual(FinishPoint, NoPoint));
    QCOMPARE(Map[5][5].Terrain, trFree);
    QCOMPARE(Map[5][5].Cost, 1.0);
    QCOMPARE(CurrentTool, tlFinish); // New keeps the tool
}

void TFormTest::toolButtons_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<int>("Tool");
    const char* Names[] = {"StartButton",  "FinishButton", "WallButton",
                           "EraseButton",  "SpeedButton1", "SpeedButton2",
                           "SpeedButton3", "SpeedButton4", "SpeedButton5"};
    // The names stand in the order of the tool numbers, from StartButton as 1 to SpeedButton5 as
    // 9, so a new name must go in at the place of its tool's value.
    for (int i = 0; i < 9; ++i)
        QTest::newRow(Names[i]) << QString(Names[i]) << i + 1;
}

void TFormTest::toolButtons() {
    QFETCH(QString, Name);
    QFETCH(int, Tool);
    TForm1& W = *F->Form;
    auto* B = W.findChild<QToolButton*>(Name);
    // At startup no button is pressed, which a plain exclusive group allows only until the first
    // click; from then on one stays checked.
    QVERIFY(W.ToolGroup->checkedButton() == nullptr);
    const QImage Before = F->Picture().copy();
    // Another tool pressed first: clicking this one releases it.
    QToolButton* Other = B == W.WallButton ? W.EraseButton : W.WallButton;
    F->Click(Other);
    F->Click(B);
    QCOMPARE(int(CurrentTool), Tool);
    QVERIFY(B->isChecked());
    QVERIFY(!Other->isChecked());
    // Clicking the pressed button keeps it pressed and runs its handler again.
    CurrentTool = tlNone;
    // CurrentTool was just cleared behind the buttons' back, so only the handler running again can
    // bring the value back.
    F->Click(B);
    QVERIFY(B->isChecked());
    QCOMPARE(int(CurrentTool), Tool);
    QCOMPARE(F->Picture(), Before); // choosing a tool draws nothing
}

// The wall tool shows which cell a sequence of mouse input reached.
void TFormTest::pointerToCell_data() {
    QTest::addColumn<QList<TInput>>("Input");
    QTest::addColumn<QList<QPoint>>("Walls");
    using I = TInput;
    // The rows agree with cell = pixel / 10 + 1, the division cutting towards zero: 0 gives 1, 559
    // gives 56, and 560 gives 57, which is past the last cell and ignored.
    QTest::newRow("pixel 0 is cell 1") << QList<I>{{I::Press, {0, 0}}} << QList<QPoint>{{1, 1}};
    QTest::newRow("pixel 559 is cell 56")
        << QList<I>{{I::Press, {559, 559}}} << QList<QPoint>{{56, 56}};
    // Pixels 10 and 20 are grid lines and give 10 / 10 + 1 = 2 and 20 / 10 + 1 = 3, the cell that
    // begins there and not the one that ends.
    QTest::newRow("a grid line belongs to the cell right of it")
        << QList<I>{{I::Press, {10, 20}}} << QList<QPoint>{{2, 3}};
    QTest::newRow("column 560 is ignored") << QList<I>{{I::Press, {560, 5}}} << QList<QPoint>{};
    QTest::newRow("row 560 is ignored") << QList<I>{{I::Press, {5, 560}}} << QList<QPoint>{};
    QTest::newRow("right button paints nothing")
        << QList<I>{{I::Press, {15, 15}, Qt::RightButton}} << QList<QPoint>{};
    QTest::newRow("middle button paints nothing")
        << QList<I>{{I::Press, {15, 15}, Qt::MiddleButton}} << QList<QPoint>{};
    QTest::newRow("a move with the right button held paints nothing")
        << QList<I>{{I::Press, {15, 15}, Qt::RightButton}, {I::Move, {25, 15}}} << QList<QPoint>{};
    QTest::newRow("a drag paints every reported cell")
        << QList<I>{{I::Press, {15, 15}}, {I::Move, {25, 15}}, {I::Move, {35, 25}}}
        << QList<QPoint>{{2, 2}, {3, 2}, {4, 3}};
    // Cutting towards zero makes -9 / 10 zero, so the pointer still counts as column 1; -10 / 10
    // is -1, which gives column 0 and is ignored, as a later row shows.
    QTest::newRow("9 pixels left of the picture is still column 1")
        << QList<I>{{I::Press, {5, 5}}, {I::Move, {-9, 25}}} << QList<QPoint>{{1, 1}, {1, 3}};
    QTest::newRow("9 pixels above the picture is still row 1")
        << QList<I>{{I::Press, {5, 5}}, {I::Move, {45, -9}}} << QList<QPoint>{{1, 1}, {5, 1}};
    QTest::newRow("10 pixels left of the picture is ignored")
        << QList<I>{{I::Press, {5, 25}}, {I::Move, {-10, 45}}} << QList<QPoint>{{1, 3}};
    // Leaving the picture does not end the drag: 575 gives column 58 and paints nothing, then 555
    // gives 56 again and painting goes on without a new press.
    QTest::newRow("out past the right edge and back in")
        << QList<I>{{I::Press, {555, 5}}, {I::Move, {575, 5}}, {I::Move, {555, 15}}}
        << QList<QPoint>{{56, 1}, {56, 2}};
    QTest::newRow("moves after the release paint nothing")
        << QList<I>{{I::Press, {5, 5}}, {I::Release, {5, 5}}, {I::Move, {15, 5}}}
        << QList<QPoint>{{1, 1}};
}

void TFormTest::pointerToCell() {
    QFETCH(QList<TInput>, Input);
    QFETCH(QList<QPoint>, Walls);
    F->Click(F->Form->WallButton);
    // The button now held down, so that a release names the same one as its press; NoButton when
    // none is.
    Qt::MouseButton Held = Qt::NoButton;
    for (const TInput& E : Input) {
        if (E.Kind == TInput::Press) {
            F->Press(E.At, E.Button);
            Held = E.Button;
        } else if (E.Kind == TInput::Move) {
            F->Move(E.At);
        } else {
            F->Release(E.At, Held);
            Held = Qt::NoButton;
        }
    }
    // Most rows end with the button still down. It is let go at the last position, which can add
    // no cell the row has not already reached.
    if (Held != Qt::NoButton)
        F->Release(Input.last().At, Held);
    QList<QPoint> Found;
    // Walls are gathered column by column, top to bottom, so the expected lists must be ordered by
    // X and then Y, not by the order in which the mouse reached them.
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (Map[X][Y].Terrain == trWall)
                Found << QPoint(X, Y);
    QCOMPARE(Found, Walls);
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TFormTest::noToolChangesNothing() {
    const QImage Before = F->Picture().copy();
    F->Press({15, 15});
    F->Move({55, 35});
    F->Release({55, 35});
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            QCOMPARE(Map[X][Y].Terrain, trFree);
            QCOMPARE(Map[X][Y].Mark, mkNone);
        }
    QCOMPARE(F->Picture(), Before);
}

// One tool applied to cell (6, 6), prepared as the row says.
void TFormTest::toolEffects_data() {
    // Taken together the rows fix three rules: the wall tool leaves a cell with a marker alone,
    // weights and the eraser change the terrain under a marker but keep its mark, and placing a
    // marker changes neither terrain nor cost.
    QTest::addColumn<QString>("Tool");
    QTest::addColumn<int>("Terrain");    // of the cell before
    QTest::addColumn<QString>("Marker"); // "", "start" or "finish" on the cell before
    QTest::addColumn<int>("NewTerrain");
    QTest::addColumn<double>("NewCost");
    QTest::addColumn<int>("NewMark");

    QTest::newRow("wall") << "WallButton" << int(trFree) << "" << int(trWall) << 100000.0
                          << int(mkNone);
    QTest::newRow("weight 1") << "SpeedButton1" << int(trFree) << "" << int(trWeight1) << 20.0
                              << int(mkNone);
    QTest::newRow("weight 2") << "SpeedButton2" << int(trWall) << "" << int(trWeight2) << 15.0
                              << int(mkNone);
    QTest::newRow("weight 3") << "SpeedButton3" << int(trFree) << "" << int(trWeight3) << 10.0
                              << int(mkNone);
    QTest::newRow("weight 4") << "SpeedButton4" << int(trFree) << "" << int(trWeight4) << 5.0
                              << int(mkNone);
    QTest::newRow("weight 5") << "SpeedButton5" << int(trWeight1) << "" << int(trWeight5) << 2.0
                              << int(mkNone);
    QTest::newRow("erase a wall") << "EraseButton" << int(trWall) << "" << int(trFree) << 1.0
                                  << int(mkNone);
    QTest::newRow("wall spares the start")
        << "WallButton" << int(trWeight3) << "start" << int(trWeight3) << 10.0 << int(mkStart);
    QTest::newRow("wall spares the finish")
        << "WallButton" << int(trFree) << "finish" << int(trFree) << 1.0 << int(mkFinish);
    QTest::newRow("weight on the start keeps its mark")
        << "SpeedButton1" << int(trFree) << "start" << int(trWeight1) << 20.0 << int(mkStart);
    QTest::newRow("erase on the finish keeps its mark")
        << "EraseButton" << int(trWeight2) << "finish" << int(trFree) << 1.0 << int(mkFinish);
    QTest::newRow("start") << "StartButton" << int(trWeight4) << "" << int(trWeight4) << 5.0
                           << int(mkStart);
    QTest::newRow("finish on a wall")
        << "FinishButton" << int(trWall) << "" << int(trWall) << 100000.0 << int(mkFinish);
    QTest::newRow("start again on the start")
        << "StartButton" << int(trFree) << "start" << int(trFree) << 1.0 << int(mkStart);
}

void TFormTest::toolEffects() {
    QFETCH(QString, Tool);
    QFETCH(int, Terrain);
    QFETCH(QString, Marker);
    QFETCH(int, NewTerrain);
    QFETCH(double, NewCost);
    QFETCH(int, NewMark);
    TForm1& W = *F->Form;
    // Which tool produces each terrain, so the cell is prepared by the same clicks a user would
    // make and the map and picture stay in step; free terrain comes from the eraser.
    const QHash<int, QToolButton*> TerrainTools{
        {trWall, W.WallButton},      {trWeight1, W.SpeedButton1}, {trWeight2, W.SpeedButton2},
        {trWeight3, W.SpeedButton3}, {trWeight4, W.SpeedButton4}, {trWeight5, W.SpeedButton5},
        {trFree, W.EraseButton}};
    // The terrain goes on before the marker, because a wall would not be painted on a cell that
    // already has one.
    F->PaintCells(TerrainTools[Terrain], {{6, 6}});
    if (Marker == "start")
        F->PaintCells(W.StartButton, {{6, 6}});
    if (Marker == "finish")
        F->PaintCells(W.FinishButton, {{6, 6}});
    // A copy taken after the preparation, so it shows whether the tool under test spilled over
    // into the cell to the right.
    const TCell Neighbour = Map[7][6];

    F->PaintCells(W.findChild<QToolButton*>(Tool), {{6, 6}});
    QCOMPARE(int(Map[6][6].Terrain), NewTerrain);
    QCOMPARE(Map[6][6].Cost, NewCost);
    QCOMPARE(int(Map[6][6].Mark), NewMark);
    QCOMPARE(Map[7][6].Terrain, Neighbour.Terrain);
    QCOMPARE(Map[7][6].Mark, Neighbour.Mark);
    if (NewMark == mkStart)
        QVERIFY(PointsEqual(StartPoint, TGridPoint{6, 6}));
    if (NewMark == mkFinish)
        QVERIFY(PointsEqual(FinishPoint, TGridPoint{6, 6}));
    // Compares the whole picture with the map, so a cell changed in the data but not redrawn is
    // caught as well.
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TFormTest::markerDragMovesTheMarker_data() {
    QTest::addColumn<bool>("Start");
    QTest::newRow("start") << true;
    QTest::newRow("finish") << false;
}

void TFormTest::markerDragMovesTheMarker() {
    QFETCH(bool, Start);
    TForm1& W = *F->Form;
    QToolButton* Tool = Start ? W.StartButton : W.FinishButton;
    const std::uint8_t Mark = Start ? mkStart : mkFinish;
    // A reference to the global, not a copy, so that the check after the drag sees where the
    // marker has gone.
    const TGridPoint& Point = Start ? StartPoint : FinishPoint;
    F->PaintCells(Tool, {{2, 2}});
    // A cell on the way that carried a mark of a search loses it.
    Map[3][2].Mark = mkOpen;
    // Pixels 15, 25 and 35 are columns 2, 3 and 4 of row 2, so the drag starts on the marker's own
    // cell and crosses (3, 2) on its way to (4, 2).
    F->Press({15, 15});
    F->Move({25, 15});
    F->Move({35, 15});
    F->Move({36, 16}); // the same cell again
    F->Release({36, 16});
    QVERIFY(PointsEqual(Point, TGridPoint{4, 2}));
    QCOMPARE(Map[4][2].Mark, Mark);
    // The passing marker replaced the search mark and was itself cleared when it moved on, so
    // nothing of either is left.
    QCOMPARE(Map[3][2].Mark, mkNone);
    QCOMPARE(Map[2][2].Mark, mkNone);
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TFormTest::startOnTheFinishCell() {
    TForm1& W = *F->Form;
    F->PaintCells(W.FinishButton, {{5, 5}});
    F->PaintCells(W.StartButton, {{5, 5}});
    // A cell has room for one mark, so the start's replaces the finish's, while FinishPoint goes
    // on naming the cell.
    QCOMPARE(Map[5][5].Mark, mkStart);
    QVERIFY(PointsEqual(FinishPoint, TGridPoint{5, 5}));
    F->PaintCells(W.FinishButton, {{8, 8}});
    // Moving the finish clears the mark of the cell it leaves, whichever mark is there now; here
    // that is the start's, and StartPoint still holds (5, 5).
    QCOMPARE(Map[5][5].Mark, mkNone);
    QVERIFY(PointsEqual(StartPoint, TGridPoint{5, 5}));
    QVERIFY(PictureShowsMap(F->Picture()));
}

void TFormTest::fastDragLeavesGaps() {
    F->Click(F->Form->SpeedButton4);
    F->Press({5, 5});
    // From pixel 5 to 45 in one move is from column 1 to column 5. Only reported positions are
    // painted and no line is drawn between them, so columns 2 to 4 stay free.
    F->Move({45, 5});
    F->Release({45, 5});
    QCOMPARE(Map[1][1].Terrain, trWeight4);
    QCOMPARE(Map[5][1].Terrain, trWeight4);
    for (int X = 2; X <= 4; ++X)
        QCOMPARE(Map[X][1].Terrain, trFree);
}

// The test class is defined in this source file, not in a header, so the code moc generates for it
// has to be included here, after the class is complete.
QTEST_MAIN(TFormTest)
#include "tst_form.moc"
