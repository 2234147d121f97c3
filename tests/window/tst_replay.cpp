// SPDX-License-Identifier: MIT
// The step-by-step replay window: how it opens (F9, the picture's menu), what
// it refuses, going through the worked example step by step, playing a whole
// search, and that the main window's map, picture and log stay as they were.

#include "Cheapest.h"
#include "OpenListView.h"
#include "ReplayWindow.h"
#include "SearchRecord.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

namespace {

QPoint Middle(int X, int Y) {
    const TGridPoint C = CellCentre(X, Y);
    return QPoint(C.X, C.Y);
}

// What the picture shows in cell (X, Y): the colour of its dot's middle.
TPixel DotOf(const TImage* Picture, int X, int Y) {
    const TGridPoint P = CellCentre(X, Y);
    return Picture->Pixels().At(P.X, P.Y);
}

// A grid line pixel left of cell (X, Y): black, or the highlight's colour.
TPixel LineLeftOf(const TImage* Picture, int X, int Y) {
    return Picture->Pixels().At(10 * X - 10, 10 * Y - 5);
}

TReplayWindow* OpenReplay(TForm1* Form) {
    return FindReplayWindow(*Form);
}

struct TMarked {
    int X, Y;
    std::uint8_t Mark;
};

} // namespace

class TReplayTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { F.emplace(); }
    void cleanup() { F.reset(); }

    void opensWithF9();
    void opensFromThePictureMenu();
    void rightButtonStillPaintsNothing();
    void findButtonTellsHow();
    void refusesWithoutBothPoints_data();
    void refusesWithoutBothPoints();
    void workedExampleStepByStep();
    void stepBackShowsTheSamePicture();
    void playsToTheEnd();
    void speedRunsFromOneStepASecondToTwoSeconds();
    void endWithoutAPath();
    void worksOnACopy();
    void tooltipShowsTheStep();
    void sameFontAsTheMainWindow();
    void placedBeside_data();
    void placedBeside();
    void opensInsideTheScreenBelowTheTitleBar();
    void tooltipFollowsTheStep();
    void closesFromTheKeyboard_data();
    void closesFromTheKeyboard();
    void speedFromTheKeyboard();
    void openListFollowsTheStep();
    void anyStepAtOnce();
    void clickGoesToTheCellsSteps();
    void cheapestRoute();
    void secondPaneStepsTogether_data();
    void secondPaneStepsTogether();
    void sideBySideWhereTheScreenHasRoom_data();
    void sideBySideWhereTheScreenHasRoom();
    void jumpPointsOnlyWhereAllowed();

private:
    void PlaceWorkedExample() {
        F->PaintCells(F->Form->StartButton, {{10, 10}});
        F->PaintCells(F->Form->FinishButton, {{13, 12}});
    }
    // Window shortcuts go to the active window.
    static TReplayWindow* Activate(TReplayWindow* R) {
        R->activateWindow();
        // Its window handle may count as active while the application has not
        // yet moved its active window there.
        if (!QTest::qWaitFor([R] { return QApplication::activeWindow() == R; }))
            qWarning("the replay window did not become active");
        return R;
    }
    // A wall with a gap: a search of a good many steps.
    void PlaceWallWithGap() {
        F->Click(F->Form->WallButton);
        for (int Y = 5; Y <= 50; ++Y)
            F->ClickCell(28, Y);
        F->PaintCells(F->Form->StartButton, {{10, 30}});
        F->PaintCells(F->Form->FinishButton, {{45, 30}});
    }
    TReplayWindow* PressF9() {
        // Back in the main window first, as the user is after editing there.
        F->Form->activateWindow();
        if (!QTest::qWaitForWindowActive(F->Form.get()))
            qWarning("the main window did not become active");
        QTest::keyClick(F->Form.get(), Qt::Key_F9);
        return OpenReplay(F->Form.get());
    }
    std::optional<TWindowFixture> F;
};

void TReplayTest::opensWithF9() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    QVERIFY(R->isVisible());
    QVERIFY(R->isWindow());
    QVERIFY(!R->isModal());
    QCOMPARE(R->windowTitle(), QStringLiteral("Пошаговый поиск"));
    QCOMPARE(R->Step(), 0);
    QCOMPARE(R->StepCount(), 5); // four expansions and the end
    QCOMPARE(R->StepLabel->text(), QStringLiteral("Шаг 0 из 4 · финиш найден на шаге 4"));

    // The main window goes on taking input while it is open.
    F->PaintCells(F->Form->WallButton, {{30, 30}});
    QCOMPARE(Map[30][30].Terrain, trWall);
    // F9 again brings up the same window with a fresh copy.
    R->GoTo(3);
    QCOMPARE(PressF9(), R);
    QCOMPARE(R->Step(), 0);
    int Windows = 0;
    for (QObject* C : F->Form->children())
        Windows += dynamic_cast<TReplayWindow*>(C) != nullptr;
    QCOMPARE(Windows, 1);
    // And F9 in the replay window itself.
    R->GoTo(2);
    F->PaintCells(F->Form->WallButton, {{11, 10}});
    QTest::keyClick(R, Qt::Key_F9);
    QCOMPARE(R->Step(), 0);
    QCOMPARE(R->StepCount(), 4); // round the wall: (10, 10), (11, 11), (12, 11), the end
    QVERIFY(R->isVisible());
}

void TReplayTest::opensFromThePictureMenu() {
    PlaceWorkedExample();
    F->Press(Middle(20, 20), Qt::RightButton);
    QVERIFY(!QApplication::activePopupWidget()); // the menu comes with the release
    F->Release(Middle(20, 20), Qt::RightButton);
    auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(Menu);
    QVERIFY(!Menu->actions().isEmpty()); // the replay first, the editing comforts below it
    QCOMPARE(Menu->actions()[0]->text(), QStringLiteral("Пошаговый поиск…"));
    Menu->actions()[0]->trigger();
    Menu->close();
    TReplayWindow* R = OpenReplay(F->Form.get());
    QVERIFY(R && R->isVisible());
    QCOMPARE(R->StepCount(), 5);
}

void TReplayTest::rightButtonStillPaintsNothing() {
    F->Click(F->Form->WallButton);
    const QImage Before = F->Picture();
    F->Press(Middle(5, 5), Qt::RightButton);
    F->Move(Middle(6, 5));
    F->Release(Middle(6, 5), Qt::RightButton);
    if (QWidget* Menu = QApplication::activePopupWidget())
        Menu->close();
    QCOMPARE(Map[5][5].Terrain, trFree);
    QCOMPARE(Map[6][5].Terrain, trFree);
    QCOMPARE(F->Picture(), Before);

    // With the left button in it, it is no right click: no menu, and the left
    // button paints as ever.
    F->Press(Middle(7, 5), Qt::RightButton);
    F->Press(Middle(7, 5), Qt::LeftButton);
    F->Release(Middle(7, 5), Qt::LeftButton);
    F->Release(Middle(7, 5), Qt::RightButton);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Map[7][5].Terrain, trWall);
}

void TReplayTest::findButtonTellsHow() {
    const QString Tip = F->Form->FindButton->toolTip();
    QVERIFY(Tip.contains(QStringLiteral("F9")));
    QVERIFY(Tip.contains(QStringLiteral("Пошаговый поиск…")));
    QVERIFY(Tip.contains(QStringLiteral("правая кнопка")));
}

void TReplayTest::refusesWithoutBothPoints_data() {
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<QString>("missing");
    QTest::newRow("neither") << false << false << QStringLiteral("старт и финиш");
    QTest::newRow("start only") << true << false << QStringLiteral("финиш");
    QTest::newRow("finish only") << false << true << QStringLiteral("старт");
}

void TReplayTest::refusesWithoutBothPoints() {
    QFETCH(bool, start);
    QFETCH(bool, finish);
    QFETCH(QString, missing);
    if (start)
        F->PaintCells(F->Form->StartButton, {{10, 10}});
    if (finish)
        F->PaintCells(F->Form->FinishButton, {{13, 12}});
    QVERIFY(!PressF9());
    // A notice of what to do, not an error.
    QCOMPARE(F->Notices,
             QStringList{QStringLiteral("Для пошагового поиска поставьте %1.").arg(missing)});
    QVERIFY(F->Errors.isEmpty());
}

void TReplayTest::workedExampleStepByStep() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const TPixel Open = PixelOf(MarkColors[mkOpen]);
    const TPixel Free = PixelOf(TerrainColors[trFree]), Finish = PixelOf(MarkColors[mkFinish]);
    // Nothing expanded yet: the start and the finish framed in their own colours.
    const TPixel StartFrame = PixelOf(MarkColors[mkStart]);
    QCOMPARE(LineLeftOf(R->Picture, 10, 10), StartFrame);
    QCOMPARE(LineLeftOf(R->Picture, 13, 12), Finish);
    QCOMPARE(LineLeftOf(R->Picture, 12, 10), PixelOf(clBlack));
    TPixel Highlight = 0;

    QCOMPARE(DotOf(R->Picture, 10, 10), Open);
    QCOMPARE(DotOf(R->Picture, 13, 12), Finish);
    QCOMPARE(DotOf(R->Picture, 11, 10), Free);
    QCOMPARE(R->CellLabel->text(),
             QStringLiteral("Поиск начинается с клетки (10, 10)\nВ открытом списке: 1"));

    struct TExpected {
        QString Text;
        int X, Y; // highlighted
        std::vector<TMarked> Marks;
    };
    const TExpected Steps[] = {
        {"Раскрыта клетка (10, 10)\nместо в открытом списке: 1\nG 0.000  H 3.000  F 3.000\nВ "
         "открытом списке: 8",
         10,
         10,
         {{10, 10, mkClosed}, {9, 9, mkOpen}, {11, 11, mkOpen}, {12, 10, mkNone}}},
        {"Раскрыта клетка (11, 10)\nместо в открытом списке: 3\nG 1.000  H 2.002  F 3.002\n"
         "(9, 9) переходит с места 8 на 3\nВ открытом списке: 10",
         11,
         10,
         {{11, 10, mkClosed}, {12, 9, mkOpen}, {12, 11, mkOpen}, {12, 12, mkNone}}},
        {"Раскрыта клетка (11, 11)\nместо в открытом списке: 4\nG 1.420  H 2.001  F 3.421\n"
         "(12, 11) переходит с места 10 на 4\nВ открытом списке: 12",
         11,
         11,
         {{11, 11, mkClosed}, {12, 11, mkOpen}, {10, 12, mkOpen}, {13, 11, mkNone}}},
        {"Раскрыта клетка (12, 11)\nместо в открытом списке: 4\nG 2.420  H 1.001  F 3.421\n"
         "(10, 12) переходит с места 12 на 4\nВ открытом списке: 13",
         12,
         11,
         {{12, 11, mkClosed}, {13, 10, mkOpen}, {13, 11, mkOpen}, {10, 10, mkStart}}},
    };
    int Step = 0;
    for (const TExpected& E : Steps) {
        F->Click(R->ForwardButton);
        ++Step;
        const QByteArray Where = QByteArray("step ") + QByteArray::number(Step);
        QVERIFY2(R->Step() == Step, Where);
        QCOMPARE(R->StepLabel->text(),
                 QStringLiteral("Шаг %1 из 4 · финиш найден на шаге 4").arg(Step));
        QCOMPARE(R->CellLabel->text(), E.Text);
        if (Step == 1)
            Highlight = LineLeftOf(R->Picture, E.X, E.Y);
        QVERIFY2(LineLeftOf(R->Picture, E.X, E.Y) == Highlight, Where);
        QVERIFY2(LineLeftOf(R->Picture, 30, 30) == PixelOf(clBlack), Where);
        QVERIFY2(LineLeftOf(R->Picture, 13, 12) == Finish, Where);
        if (Step > 1)
            QVERIFY2(LineLeftOf(R->Picture, 10, 10) == StartFrame, Where);
        for (const TMarked& M : E.Marks)
            QVERIFY2(DotOf(R->Picture, M.X, M.Y) ==
                         (M.Mark == mkNone ? Free : PixelOf(MarkColors[M.Mark])),
                     Where + " cell " + QByteArray::number(M.X) + "," + QByteArray::number(M.Y));
        QCOMPARE(DotOf(R->Picture, 13, 12), Finish);
    }
    QVERIFY(Highlight != PixelOf(clBlack) && Highlight != StartFrame && Highlight != Finish);
    QCOMPARE(DotOf(R->Picture, 10, 10), PixelOf(MarkColors[mkStart])); // the search is over

    // At the end the start and the finish show their own dots: no frames.
    F->Click(R->ForwardButton);
    QCOMPARE(R->Step(), 5);
    QCOMPARE(R->StepLabel->text(), QStringLiteral("Конец: финиш найден на шаге 4"));
    QCOMPARE(LineLeftOf(R->Picture, 10, 10), PixelOf(clBlack));
    QCOMPARE(LineLeftOf(R->Picture, 13, 12), PixelOf(clBlack));
    QCOMPARE(R->CellLabel->text(),
             QStringLiteral("Финиш (13, 12) достигнут из (12, 11)\n"
                            "Длина найденного пути: 3\nВ открытом списке: 13"));
    QVERIFY(!R->ForwardButton->isEnabled());
    QVERIFY(!R->ToEndButton->isEnabled());
    F->Click(R->ForwardButton); // nothing further
    QCOMPARE(R->Step(), 5);

    F->Click(R->ToStartButton);
    QCOMPARE(R->Step(), 0);
    QVERIFY(!R->BackButton->isEnabled());
    QCOMPARE(DotOf(R->Picture, 11, 10), Free);
}

void TReplayTest::stepBackShowsTheSamePicture() {
    PlaceWorkedExample();
    F->PaintCells(F->Form->SpeedButton3, {{11, 9}, {12, 9}});
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    std::vector<TPixelBuffer> Forward;
    std::vector<QString> Texts;
    for (int S = 0; S <= R->StepCount(); ++S) {
        R->GoTo(S);
        Forward.push_back(R->Picture->Pixels());
        Texts.push_back(R->CellLabel->text());
    }
    for (int S = R->StepCount(); S-- > 0;) {
        F->Click(R->BackButton);
        QCOMPARE(R->Step(), S);
        QVERIFY2(R->Picture->Pixels() == Forward[S], qPrintable(QString::number(S)));
        QCOMPARE(R->CellLabel->text(), Texts[S]);
    }
}

void TReplayTest::playsToTheEnd() {
    PlaceWallWithGap();
    const QString Log = F->Log();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    QVERIFY(R->StepCount() > 100);
    R->SpeedSlider->setValue(R->SpeedSlider->maximum());
    F->Click(R->PlayButton);
    QVERIFY(R->Playing());
    QCOMPARE(R->PlayButton->text(), QStringLiteral("Pause"));
    QTRY_COMPARE_WITH_TIMEOUT(R->Step(), R->StepCount(), 10000);
    QVERIFY(!R->Playing());
    QCOMPARE(R->PlayButton->text(), QStringLiteral("Play"));

    // The replay touched neither the main map nor its log; Find there now
    // shows what the replay ended with.
    QVERIFY(PictureShowsMap(F->Picture()));
    QCOMPARE(F->Log(), Log);
    QCOMPARE(Map[30][30].Mark, mkNone);
    F->Click(F->Form->FindButton);
    QVERIFY(R->Picture->Pixels() == F->Form->Image1->Pixels());

    // Play again from the end starts over; Pause stops where it is, and Play
    // goes on from there.
    R->SpeedSlider->setValue(R->SpeedSlider->maximum() / 2);
    F->Click(R->PlayButton);
    QCOMPARE(R->Step(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(R->Step() > 0, 10000);
    F->Click(R->PlayButton);
    QVERIFY(!R->Playing());
    const int Paused = R->Step();
    QVERIFY(Paused < R->StepCount());
    QCoreApplication::processEvents(); // a step already due would land here
    QCOMPARE(R->Step(), Paused);
    F->Click(R->PlayButton);
    QCOMPARE(R->Step(), Paused);
    QTRY_VERIFY_WITH_TIMEOUT(R->Step() > Paused, 10000);
}

void TReplayTest::speedRunsFromOneStepASecondToTwoSeconds() {
    F->PaintCells(F->Form->StartButton, {{1, 1}});
    F->PaintCells(F->Form->FinishButton, {{56, 56}});
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    R->SpeedSlider->setValue(R->SpeedSlider->minimum());
    QCOMPARE(R->StepsPerSecond(), 1.0);
    R->SpeedSlider->setValue(R->SpeedSlider->maximum());
    QCOMPARE(R->StepsPerSecond(), R->StepCount() / 2.0);
    double Last = 0;
    for (int V = R->SpeedSlider->minimum(); V <= R->SpeedSlider->maximum(); ++V) {
        R->SpeedSlider->setValue(V);
        QVERIFY(R->StepsPerSecond() > Last);
        Last = R->StepsPerSecond();
    }
}

void TReplayTest::endWithoutAPath() {
    F->Click(F->Form->WallButton);
    for (const QPoint& C :
         QList<QPoint>{{9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}})
        F->ClickCell(C.x(), C.y());
    F->PaintCells(F->Form->StartButton, {{10, 10}});
    F->PaintCells(F->Form->FinishButton, {{40, 40}});
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    QCOMPARE(R->StepCount(), 2); // the start alone, then the end
    F->Click(R->ToEndButton);
    QCOMPARE(R->CellLabel->text(), QStringLiteral("Пути не существует!\nВ открытом списке: 0"));
    QCOMPARE(R->StepLabel->text(), QStringLiteral("Конец: пути нет, список пуст после шага 1"));
    QCOMPARE(R->CostLabel->text(), QStringLiteral("пути нет"));
    F->Click(F->Form->FindButton);
    QVERIFY(R->Picture->Pixels() == F->Form->Image1->Pixels());
}

void TReplayTest::worksOnACopy() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    R->GoTo(R->StepCount());
    const TPixelBuffer End = R->Picture->Pixels();
    // The main map changes under it: the replay still shows its own search.
    F->PaintCells(F->Form->WallButton, {{11, 10}, {11, 11}});
    R->GoTo(0);
    R->GoTo(R->StepCount());
    QVERIFY(R->Picture->Pixels() == End);
    QCOMPARE(Map[11][10].Mark, mkNone);
    QVERIFY(F->Log().isEmpty());
    // Closing it leaves the main window as it was.
    const QImage Main = F->Picture();
    R->close();
    QTRY_VERIFY(!OpenReplay(F->Form.get()));
    QCOMPARE(F->Picture(), Main);
    QVERIFY(F->Form->isVisible());
}

void TReplayTest::tooltipShowsTheStep() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    auto HintAt = [R](int X, int Y) {
        const QPoint P = Middle(X, Y);
        QHelpEvent Event(QEvent::ToolTip, P, R->Picture->mapToGlobal(P));
        QCoreApplication::sendEvent(R->Picture, &Event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString Cell = QStringLiteral("(12, 10)\nсвободная клетка, стоимость 1\n");
    R->GoTo(1);
    QCOMPARE(HintAt(12, 10), Cell + QStringLiteral("отметка: нет"));
    R->GoTo(2);
    QCOMPARE(HintAt(12, 10), Cell + QStringLiteral("отметка: открыта\nG 2.000  H 2.004  F 4.004\n"
                                                   "родитель (11, 10)"));
    QCOMPARE(HintAt(10, 10),
             QStringLiteral("(10, 10)\nсвободная клетка, стоимость 1\nотметка: раскрыта\n"
                            "G 0.000  H 3.000  F 3.000"));
    QToolTip::hideText();
}

// The families the two windows really got, not the ones they asked for: with
// MS Sans Serif missing, the replay window once fell to fontconfig's DejaVu
// Sans while the main window had Liberation Sans.
void TReplayTest::sameFontAsTheMainWindow() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const QFontInfo Main(F->Form->Memo1->font());
    const QFontInfo Replay(R->CellLabel->font());
    QCOMPARE(Replay.family(), Main.family());
    QCOMPARE(Replay.pixelSize(), Main.pixelSize());
    QCOMPARE(QFontInfo(R->PlayButton->font()).family(), Main.family());
    const QStringList Families = QFontDatabase::families();
    if (!Families.contains(QStringLiteral("MS Sans Serif")) &&
        Families.contains(QStringLiteral("Liberation Sans")))
        QCOMPARE(Replay.family(), QStringLiteral("Liberation Sans"));
}

void TReplayTest::placedBeside_data() {
    QTest::addColumn<QRect>("Owner");
    QTest::addColumn<QSize>("Size");
    QTest::addColumn<QRect>("Area");
    QTest::addColumn<QPoint>("Place");
    const QRect Screen(0, 0, 1024, 768);
    QTest::newRow("room on the right")
        << QRect(0, 0, 400, 300) << QSize(400, 300) << Screen << QPoint(400, 0);
    QTest::newRow("room on the left only")
        << QRect(600, 50, 400, 300) << QSize(400, 300) << Screen << QPoint(200, 50);
    QTest::newRow("exactly room on the right")
        << QRect(0, 0, 512, 300) << QSize(512, 300) << Screen << QPoint(512, 0);
    QTest::newRow("beside, raised to stay on the screen")
        << QRect(0, 600, 400, 300) << QSize(400, 300) << Screen << QPoint(400, 468);
    QTest::newRow("no room either side: over it")
        << QRect(100, 100, 800, 600) << QSize(800, 600) << Screen << QPoint(132, 132);
    QTest::newRow("over it, kept on the screen")
        << QRect(200, 150, 800, 600) << QSize(800, 600) << Screen << QPoint(224, 168);
    QTest::newRow("larger than the screen: its top left corner")
        << QRect(0, 0, 800, 600) << QSize(2000, 1000) << Screen << QPoint(0, 0);
    QTest::newRow("a second screen to the right") << QRect(1024, 0, 600, 500) << QSize(600, 500)
                                                  << QRect(1024, 0, 1280, 1024) << QPoint(1624, 0);
    QTest::newRow("a second screen, room on the left only")
        << QRect(1700, 24, 600, 500) << QSize(600, 500) << QRect(1024, 24, 1280, 1000)
        << QPoint(1100, 24);
}

void TReplayTest::placedBeside() {
    QFETCH(QRect, Owner);
    QFETCH(QSize, Size);
    QFETCH(QRect, Area);
    QFETCH(QPoint, Place);
    QCOMPARE(PlaceBeside(Owner, Size, Area), Place);
}

// The offscreen screen has no room beside the main window: the replay window
// goes over it, with the main window's title bar still in sight.
void TReplayTest::opensInsideTheScreenBelowTheTitleBar() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const QRect Area = F->Form->screen()->availableGeometry();
    // A window wider than the screen starts at its left edge.
    const QRect Frame = R->frameGeometry();
    QVERIFY(Area.contains(Frame) || (Frame.width() > Area.width() && Frame.left() == Area.left() &&
                                     Area.contains(Frame.topLeft())));
    QVERIFY(R->pos() != F->Form->pos());
    QVERIFY(R->frameGeometry().top() > F->Form->frameGeometry().top());
}

void TReplayTest::tooltipFollowsTheStep() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    Activate(R);
    R->GoTo(1);
    const QPoint P = Middle(12, 10);
    QHelpEvent Event(QEvent::ToolTip, P, R->Picture->mapToGlobal(P));
    QCoreApplication::sendEvent(R->Picture, &Event);
    QVERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().endsWith(QStringLiteral("отметка: нет")));
    // The pointer rests; the step changes from the keyboard under it.
    QTest::keyClick(R, Qt::Key_Right);
    QCOMPARE(R->Step(), 2);
    QVERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().endsWith(QStringLiteral("G 2.000  H 2.004  F 4.004\n"
                                                     "родитель (11, 10)")));
    QTest::keyClick(R, Qt::Key_Left);
    QVERIFY(QToolTip::text().endsWith(QStringLiteral("отметка: нет")));
    // Another widget's tooltip is left alone.
    QToolTip::showText(R->mapToGlobal(QPoint(600, 20)), QStringLiteral("other"), R);
    QTest::keyClick(R, Qt::Key_Right);
    QCOMPARE(QToolTip::text(), QStringLiteral("other"));
    QToolTip::hideText();
}

void TReplayTest::closesFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
}

void TReplayTest::closesFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const QImage Main = F->Picture();
    Activate(R);
    QTest::keyClick(R, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!OpenReplay(F->Form.get()));
    QVERIFY(F->Form->isVisible());
    QCOMPARE(F->Picture(), Main);
}

void TReplayTest::speedFromTheKeyboard() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    // The label gives the rate: from one step a second to the whole search in two.
    R->SpeedSlider->setValue(R->SpeedSlider->minimum());
    QCOMPARE(R->SpeedLabel->text(), QStringLiteral("Скорость: 1.0 шаг/с"));
    R->SpeedSlider->setValue(R->SpeedSlider->maximum());
    QCOMPARE(R->SpeedLabel->text(), QStringLiteral("Скорость: 2.5 шаг/с"));

    // Without the focus the arrows step; Tab takes it to the slider, whose
    // arrows then change the speed and leave the step alone.
    R->SpeedSlider->setValue(R->SpeedSlider->minimum());
    Activate(R);
    QVERIFY(!R->SpeedSlider->hasFocus() && !R->PositionSlider->hasFocus());
    QTest::keyClick(R, Qt::Key_Right);
    QCOMPARE(R->Step(), 1);
    QCOMPARE(R->SpeedSlider->value(), R->SpeedSlider->minimum());
    for (int Tabs = 0; Tabs < 3 && !R->SpeedSlider->hasFocus(); ++Tabs)
        QTest::keyClick(R, Qt::Key_Tab);
    QVERIFY(R->SpeedSlider->hasFocus());
    QTest::keyClick(R->SpeedSlider, Qt::Key_Right);
    QTest::keyClick(R->SpeedSlider, Qt::Key_PageUp);
    QCOMPARE(R->Step(), 1);
    QCOMPARE(R->SpeedSlider->value(), R->SpeedSlider->minimum() + 1 + R->SpeedSlider->pageStep());
    QVERIFY(R->SpeedLabel->text() != QStringLiteral("Скорость: 1.0 шаг/с"));
    QCOMPARE(R->SpeedSlider->toolTip(), R->SpeedLabel->text());
    // Esc still closes.
    QTest::keyClick(R->SpeedSlider, Qt::Key_Escape);
    QTRY_VERIFY(!OpenReplay(F->Form.get()));
}

void TReplayTest::openListFollowsTheStep() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const TOpenListModel* L = R->ListModel;
    auto Text = [L](int Row, int Column) {
        return L->data(L->index(Row, Column), Qt::DisplayRole).toString();
    };
    QCOMPARE(R->OpenList->model(), L);
    QCOMPARE(L->rowCount(), 1);
    QCOMPARE(Text(0, TOpenListModel::ColCell), QStringLiteral("(10, 10)"));
    QCOMPARE(L->ChosenRow(), 0);

    // After the second step: (9, 9) moved from 8 into the hole at 3, three
    // cells opened at 8 to 10, and (11, 11) at 4 ties with (12, 11) at 10.
    R->GoTo(2);
    QCOMPARE(L->rowCount(), 10);
    const QString Row4[] = {"4", "(11, 11)", "1.420", "2.001", "3.421", "следующая"};
    for (int C = 0; C < TOpenListModel::ColumnCount; ++C)
        QCOMPARE(Text(3, C), Row4[C]);
    QCOMPARE(Text(2, TOpenListModel::ColCell), QStringLiteral("(9, 9)"));
    QCOMPARE(Text(2, TOpenListModel::ColNote), QStringLiteral("с места 8"));
    QCOMPARE(Text(9, TOpenListModel::ColNote), QStringLiteral("та же F, новая"));
    QCOMPARE(Text(7, TOpenListModel::ColNote), QStringLiteral("новая"));
    QCOMPARE(Text(0, TOpenListModel::ColNote), QString());
    QCOMPARE(R->ListLabel->text(),
             QStringLiteral("Следующей раскрывается (11, 11) с места 4, первая из 2 с F 3.421"));
    // The marked rows stand out.
    QVERIFY(L->data(L->index(3, 0), Qt::BackgroundRole).isValid());
    QVERIFY(!L->data(L->index(0, 0), Qt::BackgroundRole).isValid());
    // The cells opened in the step are framed on the picture too.
    const TPixel Opened = R->Picture->Pixels().At(110, 85); // left of (12, 9)
    QVERIFY(Opened != PixelOf(clBlack));
    R->GoTo(3);
    QCOMPARE(R->Picture->Pixels().At(110, 85), PixelOf(clBlack));
    QCOMPARE(Text(3, TOpenListModel::ColCell), QStringLiteral("(12, 11)"));
    QCOMPARE(Text(3, TOpenListModel::ColNote), QStringLiteral("следующая, с места 10"));

    // At the end nothing more is taken.
    R->GoTo(R->StepCount());
    QCOMPARE(L->rowCount(), 13);
    QCOMPARE(L->ChosenRow(), -1);
    QCOMPARE(R->ListLabel->text(), QStringLiteral("Открытый список в конце поиска"));
}

void TReplayTest::anyStepAtOnce() {
    PlaceWallWithGap();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    QVERIFY(R->StepCount() > 250);
    Activate(R);
    QCOMPARE(R->PositionSlider->maximum(), R->StepCount());
    struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Step;
    } const Keys[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 10},    {Qt::Key_PageDown, Qt::NoModifier, 20},
        {Qt::Key_PageUp, Qt::NoModifier, 10},      {Qt::Key_Right, Qt::ControlModifier, 110},
        {Qt::Key_Right, Qt::ControlModifier, 210}, {Qt::Key_Left, Qt::ControlModifier, 110},
        {Qt::Key_Left, Qt::ControlModifier, 10},   {Qt::Key_Left, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},
    };
    for (const auto& K : Keys) {
        QTest::keyClick(R, K.Key, K.Modifiers);
        QCOMPARE(R->Step(), K.Step);
        QCOMPARE(R->PositionSlider->value(), K.Step);
    }
    // The slider goes straight to a step and shows what stepping there shows.
    R->GoTo(137);
    const TPixelBuffer Stepped = R->Picture->Pixels();
    const QString Label = R->CellLabel->text();
    R->GoTo(0);
    R->PositionSlider->setValue(137);
    QCOMPARE(R->Step(), 137);
    QVERIFY(R->Picture->Pixels() == Stepped);
    QCOMPARE(R->CellLabel->text(), Label);
    QTest::keyClick(R, Qt::Key_End);
    QCOMPARE(R->PositionSlider->value(), R->StepCount());
}

void TReplayTest::clickGoesToTheCellsSteps() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    auto Click = [R](int X, int Y) {
        QTest::mouseClick(R->Picture, Qt::LeftButton, {}, Middle(X, Y));
    };
    struct {
        int X, Y;
        int Step; // after the click
    } const Clicks[] = {
        {12, 11, 2},              // opened in step 2
        {12, 11, 4},              // a second click: expanded in step 4
        {12, 11, 2},              // and back to where it was opened
        {13, 11, 4},              // opened in the last step, never expanded
        {13, 11, 4},              // so a second click stays
        {10, 10, 0},              // the start is opened before the first step
        {10, 10, 1}, {30, 30, 1}, // never reached: nothing happens
        {13, 12, 1},              // nor for the finish
    };
    for (const auto& C : Clicks) {
        Click(C.X, C.Y);
        QVERIFY2(R->Step() == C.Step, qPrintable(QStringLiteral("(%1, %2)").arg(C.X).arg(C.Y)));
    }
    QVERIFY(F->Log().isEmpty()); // the main map is not painted
}

void TReplayTest::cheapestRoute() {
    // Two bands of weight: the search, keeping the first route to each cell,
    // pays 81.56 where the cheapest route costs 79.82.
    F->Click(F->Form->SpeedButton3);
    for (int Y = 2; Y <= 40; ++Y)
        F->ClickCell(20, Y);
    F->Click(F->Form->SpeedButton1);
    for (int Y = 2; Y <= 50; ++Y)
        F->ClickCell(25, Y);
    F->PaintCells(F->Form->StartButton, {{5, 5}});
    F->PaintCells(F->Form->FinishButton, {{50, 50}});
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const std::optional<double> Cheapest = CheapestCost(Map, StartPoint, FinishPoint);
    QVERIFY(Cheapest);

    // The route runs from the start to the finish, neighbour to neighbour,
    // round walls, and costs what an independent search says is cheapest.
    const std::vector<TGridPoint>& Route = R->CheapestRoute();
    QVERIFY(Route.size() > 2);
    QVERIFY(PointsEqual(Route.front(), StartPoint) && PointsEqual(Route.back(), FinishPoint));
    long double Cost = 0;
    for (std::size_t i = 1; i < Route.size(); ++i) {
        const int DX = Route[i].X - Route[i - 1].X, DY = Route[i].Y - Route[i - 1].Y;
        QVERIFY(std::abs(DX) <= 1 && std::abs(DY) <= 1 && (DX || DY));
        Cost += (DX && DY ? 1.42L : 1.0L) * CellAt(Map, Route[i]).Cost;
    }
    QVERIFY(std::abs(double(Cost) - *Cheapest) < 1e-9);

    // The window's path: as the Find command leaves it in the main map.
    F->Click(F->Form->FindButton);
    long double Mine = 0;
    for (TGridPoint P = FinishPoint; !PointsEqual(P, StartPoint);) {
        const TGridPoint Parent = CellAt(Map, P).Parent;
        const bool Diagonal = P.X != Parent.X && P.Y != Parent.Y;
        Mine += (Diagonal ? 1.42L : 1.0L) * CellAt(Map, P).Cost;
        P = Parent;
    }
    QVERIFY(double(Mine) > *Cheapest + 0.5);
    char Expected[128];
    std::snprintf(Expected, sizeof Expected, "стоимость %.2f, самая дешёвая %.2f (%+.1f %%)",
                  double(Mine), *Cheapest, (double(Mine) / *Cheapest - 1) * 100);
    QCOMPARE(R->CostLabel->text(), QString::fromUtf8(Expected));

    // Drawn in its own colour only while the switch is on.
    const TGridPoint Mid = Route[Route.size() / 2];
    const TGridPoint C = CellCentre(Mid.X, Mid.Y);
    const TPixel Before = R->Picture->Pixels().At(C.X, C.Y);
    R->CheapestBox->setChecked(true);
    const TPixel Drawn = R->Picture->Pixels().At(C.X, C.Y);
    QVERIFY(Drawn != Before);
    for (TColor Colour : MarkColors)
        QVERIFY(Drawn != PixelOf(Colour));
    R->GoTo(R->StepCount()); // and over every step
    QCOMPARE(R->Picture->Pixels().At(C.X, C.Y), Drawn);
    R->CheapestBox->setChecked(false);
    QVERIFY(R->Picture->Pixels().At(C.X, C.Y) != Drawn);
}

void TReplayTest::secondPaneStepsTogether_data() {
    QTest::addColumn<int>("Choice"); // in the algorithm box
    QTest::addColumn<int>("Rules");
    QTest::addColumn<int>("Algorithm");
    QTest::addColumn<QString>("Name");
    QTest::newRow("greedy, ends first") << 2 << 0 << int(TAlgorithm::Greedy)
                                        << QStringLiteral("жадный поиск, правила этой программы");
    QTest::newRow("Dijkstra, ends last")
        << 1 << 1 << int(TAlgorithm::Dijkstra) << QStringLiteral("Дейкстра, октильные правила");
}

void TReplayTest::secondPaneStepsTogether() {
    QFETCH(int, Choice);
    QFETCH(int, Rules);
    QFETCH(int, Algorithm);
    QFETCH(QString, Name);
    PlaceWallWithGap();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    const int First = R->StepCount();
    R->AlgorithmBox->setCurrentIndex(Choice);
    R->RulesBox->setCurrentIndex(Rules);
    F->Click(R->CompareButton);
    QVERIFY(R->Comparing() && R->SecondPicture && R->SecondPicture->isVisible());
    QCOMPARE(R->CompareButton->text(), QStringLiteral("Убрать"));
    // As the screen's size decides.
    const QRect Area = R->screen()->availableGeometry();
    QCOMPARE(R->Stacked(), TReplayWindow::StackOn(Area.size()));
    if (R->Stacked()) {
        QCOMPARE(R->size(), TReplayWindow::StackedSize());
        QVERIFY(R->SecondPicture->geometry().top() >= R->Picture->geometry().bottom());
    } else {
        QCOMPARE(R->size(), TReplayWindow::SideBySideSize());
        QVERIFY(R->SecondPicture->geometry().left() >= R->OpenList->geometry().right());
        QCOMPARE(R->SecondPicture->geometry().top(), R->Picture->geometry().top());
    }
    QVERIFY(R->SecondPaneLabel->geometry().top() >= R->SecondPicture->geometry().bottom());

    // The same search on its own, to hold the pane's pictures to.
    TRecordedSearch Own(Map, StartPoint, FinishPoint, TRules(Rules), TAlgorithm(Algorithm));
    const int Second = Own.Expansions() + 1;
    QCOMPARE(R->StepCount(), std::max(First, Second));
    QCOMPARE(R->PositionSlider->maximum(), R->StepCount());
    const QImage OwnEnd = ImageOf(RenderMapPicture(Own.MapAt(Second)));
    R->GoTo(R->StepCount());
    QCOMPARE(R->SecondPicture->Picture(), OwnEnd);
    QVERIFY(R->SecondPaneLabel->text().startsWith(Name + QStringLiteral(": шаг ")));
    QVERIFY(R->SecondPaneLabel->text().contains(
        QStringLiteral("путь %1 ходов, стоимость").arg(Own.PathLength())));
    QVERIFY(R->FirstPaneLabel->text().startsWith(
        QStringLiteral("поиск этой программы: шаг %1 из %1").arg(First - 1)));

    // Whichever ends first stays at its end while the other goes on.
    const int Shorter = std::min(First, Second);
    R->GoTo(Shorter + 1);
    // The steps and the slider go by the longer search, not by the one shown on the left.
    QCOMPARE(R->PositionSlider->value(), std::min(Shorter + 1, R->StepCount()));
    QCOMPARE(R->ForwardButton->isEnabled(), Shorter + 1 < R->StepCount());
    QCOMPARE(R->ToEndButton->isEnabled(), Shorter + 1 < R->StepCount());
    if (Second < First) {
        QCOMPARE(R->SecondPicture->Picture(), OwnEnd);
        QVERIFY(R->Picture->Picture() != ImageOf(RenderMapPicture(Map)));
    } else {
        const QImage Before = R->Picture->Picture();
        R->GoTo(R->StepCount());
        QCOMPARE(R->Picture->Picture(), Before); // the first had ended
        F->Click(F->Form->FindButton);
        QVERIFY(R->Picture->Pixels() == F->Form->Image1->Pixels());
    }
    // Step by step the second pane frames the cell it expands.
    R->GoTo(1);
    const TGridPoint Expanded = Own.Record().Events[Own.Record().StepFirst(1)].Cell;
    QCOMPARE(R->SecondPicture->Pixels().At(10 * Expanded.X - 10, 10 * Expanded.Y - 5),
             PixelOf(0x00FF00FF));

    // Another choice while both show: the button replaces the second search.
    R->AlgorithmBox->setCurrentIndex(0);
    emit R->AlgorithmBox->activated(0);
    QCOMPARE(R->CompareButton->text(), QStringLiteral("Рядом"));
    F->Click(R->CompareButton);
    QVERIFY(R->Comparing());
    QVERIFY(R->SecondPaneLabel->text().startsWith(QStringLiteral("A*, ")));
    QCOMPARE(R->CompareButton->text(), QStringLiteral("Убрать"));

    // Closing the pane returns the single window.
    F->Click(R->CompareButton);
    QVERIFY(!R->Comparing());
    QCOMPARE(R->size(), TReplayWindow::SingleSize());
    QCOMPARE(R->StepCount(), First);
    QVERIFY(!R->FirstPaneLabel->isVisible());
}

void TReplayTest::sideBySideWhereTheScreenHasRoom_data() {
    QTest::addColumn<QSize>("Area");
    QTest::addColumn<bool>("Stack");
    const QSize Both = TReplayWindow::SideBySideSize() + QSize(16, 32);
    const QSize Stacked = TReplayWindow::StackedSize() + QSize(16, 32);
    QTest::newRow("a wide screen") << QSize(1920, 1080) << false;
    QTest::newRow("just wide enough") << QSize(Both.width(), 700) << false;
    QTest::newRow("a pixel short, tall enough")
        << QSize(Both.width() - 1, Stacked.height()) << true;
    QTest::newRow("portrait") << QSize(1080, 1920) << true;
    // Neither fits: the layout that hides less.
    QTest::newRow("1366 x 768") << QSize(1366, 768) << false;
    QTest::newRow("narrow, nearly tall enough") << QSize(1000, Stacked.height() - 10) << true;
}

void TReplayTest::sideBySideWhereTheScreenHasRoom() {
    QFETCH(QSize, Area);
    QFETCH(bool, Stack);
    QCOMPARE(TReplayWindow::StackOn(Area), Stack);
}

void TReplayTest::jumpPointsOnlyWhereAllowed() {
    PlaceWorkedExample();
    TReplayWindow* R = PressF9();
    QVERIFY(R);
    auto* Items = qobject_cast<QStandardItemModel*>(R->AlgorithmBox->model());
    QVERIFY(Items);
    const int Jps = R->AlgorithmBox->findText(QStringLiteral("точки прыжка (JPS)"));
    QVERIFY(Jps >= 0);
    R->RulesBox->setCurrentIndex(0);
    QVERIFY(!Items->item(Jps)->isEnabled());
    R->RulesBox->setCurrentIndex(1); // octile, and every cell costs the same
    QVERIFY(Items->item(Jps)->isEnabled());
    // A weight on the map, and even octile rules refuse it.
    F->PaintCells(F->Form->SpeedButton2, {{30, 30}});
    QVERIFY(PressF9() == R);
    QVERIFY(!Items->item(Jps)->isEnabled());
    QVERIFY(!R->OpenSecond(TAlgorithm::Jps, TRules::Octile));
    QCOMPARE(F->Errors.size(), 1);
    QVERIFY(!R->Comparing());
}

QTEST_MAIN(TReplayTest)
#include "tst_replay.moc"
