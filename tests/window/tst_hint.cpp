// SPDX-License-Identifier: MIT
// The tooltip over a cell of the map picture: what it says before and after a
// search, that it needs the pointer at rest with no button held, and that it
// leaves the picture as it was.

#include "WindowFixture.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// Asks the picture for its tooltip at picture pixel P, as Qt does when the
// pointer rests there; the text shown, or empty when none is.
QString HintAt(TImage* Picture, QPoint P) {
    QHelpEvent Event(QEvent::ToolTip, P, Picture->mapToGlobal(P));
    QCoreApplication::sendEvent(Picture, &Event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QPoint Middle(int X, int Y) {
    const TGridPoint C = CellCentre(X, Y);
    return QPoint(C.X, C.Y);
}

} // namespace

class THintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { F.emplace(); }
    void cleanup() {
        QToolTip::hideText();
        F.reset();
    }

    void beforeAnySearch_data();
    void beforeAnySearch();
    void afterTheWorkedExample_data();
    void afterTheWorkedExample();
    void searchValuesGoWithTheMarks();
    void pointerAtRestShowsIt();
    void noHintWhileAButtonIsHeld();
    void gridLinesAndOutsideTheField();

private:
    // The worked example through the window: start (10, 10), finish (13, 12),
    // Find.
    void FindWorkedExample() {
        F->PaintCells(F->Form->StartButton, {{10, 10}});
        F->PaintCells(F->Form->FinishButton, {{13, 12}});
        F->Click(F->Form->FindButton);
    }
    std::optional<TWindowFixture> F;
};

void THintTest::beforeAnySearch_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("hint");
    QTest::newRow("free") << QString() << "(7, 3)\nсвободная клетка, стоимость 1\nотметка: нет";
    QTest::newRow("wall") << "WallButton"
                          << "(7, 3)\nстена, стоимость 100000\nотметка: нет";
    QTest::newRow("heaviest") << "SpeedButton1"
                              << "(7, 3)\nвес 1, стоимость 20\nотметка: нет";
    QTest::newRow("lightest") << "SpeedButton5"
                              << "(7, 3)\nвес 5, стоимость 2\nотметка: нет";
    QTest::newRow("start") << "StartButton"
                           << "(7, 3)\nсвободная клетка, стоимость 1\nотметка: старт";
    QTest::newRow("finish") << "FinishButton"
                            << "(7, 3)\nсвободная клетка, стоимость 1\nотметка: финиш";
}

void THintTest::beforeAnySearch() {
    QFETCH(QString, tool);
    QFETCH(QString, hint);
    if (!tool.isEmpty())
        F->PaintCells(F->Form->findChild<QToolButton*>(tool), {{7, 3}});
    // The cell's every pixel shows it, its grid lines to the left and above too.
    for (const QPoint P : {QPoint(60, 20), Middle(7, 3), QPoint(69, 29)})
        QCOMPARE(HintAt(F->Form->Image1, P), hint);
}

void THintTest::afterTheWorkedExample_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("hint");
    const QString Free = QStringLiteral("свободная клетка, стоимость 1\n");
    QTest::newRow("start") << QPoint(10, 10)
                           << "(10, 10)\n" + Free + "отметка: старт\nG 0.000  H 3.000  F 3.000";
    QTest::newRow("expanded") << QPoint(11, 11)
                              << "(11, 11)\n" + Free +
                                     "отметка: раскрыта\nG 1.420  H 2.001  F 3.421\n"
                                     "родитель (10, 10)";
    QTest::newRow("on the path") << QPoint(12, 11)
                                 << "(12, 11)\n" + Free +
                                        "отметка: путь\nG 2.420  H 1.001  F 3.421\n"
                                        "родитель (11, 10)";
    QTest::newRow("open") << QPoint(10, 12)
                          << "(10, 12)\n" + Free +
                                 "отметка: открыта\nG 2.840  H 3.006  F 5.846\n"
                                 "родитель (11, 11)";
    QTest::newRow("finish") << QPoint(13, 12)
                            << "(13, 12)\n" + Free + "отметка: финиш\nродитель (12, 11)";
    QTest::newRow("not reached") << QPoint(20, 20) << "(20, 20)\n" + Free + "отметка: нет";
}

void THintTest::afterTheWorkedExample() {
    QFETCH(QPoint, cell);
    QFETCH(QString, hint);
    FindWorkedExample();
    QCOMPARE(HintAt(F->Form->Image1, Middle(cell.x(), cell.y())), hint);
}

void THintTest::searchValuesGoWithTheMarks() {
    const QString Plain = QStringLiteral("(11, 11)\nсвободная клетка, стоимость 1\nотметка: нет");
    FindWorkedExample();
    QVERIFY(HintAt(F->Form->Image1, Middle(11, 11)).contains(QStringLiteral("G 1.420")));
    F->Click(F->Form->ClearButton);
    QCOMPARE(HintAt(F->Form->Image1, Middle(11, 11)), Plain);
    QCOMPARE(HintAt(F->Form->Image1, Middle(13, 12)),
             QStringLiteral("(13, 12)\nсвободная клетка, стоимость 1\nотметка: финиш"));

    // Moving the start after a search: the marks stay, and the estimate is
    // still the one of the search that left them.
    FindWorkedExample();
    F->PaintCells(F->Form->StartButton, {{30, 30}});
    QVERIFY(HintAt(F->Form->Image1, Middle(11, 11)).contains(QStringLiteral("H 2.001")));
    QCOMPARE(HintAt(F->Form->Image1, Middle(10, 10)),
             QStringLiteral("(10, 10)\nсвободная клетка, стоимость 1\nотметка: нет"));

    F->Click(F->Form->NewButton);
    QCOMPARE(HintAt(F->Form->Image1, Middle(11, 11)), Plain);
}

void THintTest::pointerAtRestShowsIt() {
    FindWorkedExample();
    const QImage Before = F->Picture();
    F->Move(Middle(11, 11));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("(11, 11)\n")));
    QCOMPARE(F->Picture(), Before);
    QVERIFY(PictureShowsMap(F->Picture()));
}

void THintTest::noHintWhileAButtonIsHeld() {
    F->Press(Middle(5, 5), Qt::RightButton);
    QCOMPARE(HintAt(F->Form->Image1, Middle(5, 5)), QString());
    F->Release(Middle(5, 5), Qt::RightButton);
    QVERIFY(!HintAt(F->Form->Image1, Middle(5, 5)).isEmpty());
}

void THintTest::gridLinesAndOutsideTheField() {
    // The last pixel column and row are the frame's grid line, no cell's.
    QCOMPARE(HintAt(F->Form->Image1, QPoint(560, 300)), QString());
    QCOMPARE(HintAt(F->Form->Image1, QPoint(300, 560)), QString());
    QVERIFY(HintAt(F->Form->Image1, QPoint(559, 559)).startsWith(QStringLiteral("(56, 56)\n")));
    QVERIFY(HintAt(F->Form->Image1, QPoint(0, 0)).startsWith(QStringLiteral("(1, 1)\n")));
}

QTEST_MAIN(THintTest)
#include "tst_hint.moc"
