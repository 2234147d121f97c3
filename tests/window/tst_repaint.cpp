// SPDX-License-Identifier: MIT
// What reaches the screen. The window repaints only what its drawing changed:
// the picture only the cells whose codes changed, the log only from where an
// append starts. So after every command the screen must still show exactly the
// picture's pixels and the log as it draws afresh.

#include "TestGrid.h"
#include "WindowFixture.h"

#include <QScreen>

#include <optional>

namespace {

enum class TUserStep {
    Walls,
    Markers,
    Find,
    FindAgain,
    WallOnThePath,
    Clear,
    New,
    Weights,
    Typing,
    ManyFinds,
    ClearStats,
    UnfinishedLine,
};

} // namespace

Q_DECLARE_METATYPE(QList<TUserStep>)

class TRepaintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        F.emplace();
        // The caret blinks on its own clock; the comparison is of everything else.
        F->Form->Memo1->setCursorWidth(0);
    }
    void cleanup() { F.reset(); }
    void screenFollowsTheCommands_data();
    void screenFollowsTheCommands();

private:
    void Run(TUserStep Step);
    // What the screen shows of Widget, a child of the window.
    QImage OnScreen(const QWidget& Widget) const;

    std::optional<TWindowFixture> F;
};

void TRepaintTest::Run(TUserStep Step) {
    TForm1& W = *F->Form;
    switch (Step) {
    case TUserStep::Walls:
        F->PaintCells(W.WallButton, {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {11, 7}});
        break;
    case TUserStep::Markers:
        F->PaintCells(W.StartButton, {{4, 5}});
        F->PaintCells(W.FinishButton, {{30, 40}});
        break;
    case TUserStep::Find:
    case TUserStep::FindAgain:
        F->Click(W.FindButton);
        break;
    case TUserStep::WallOnThePath:
        F->PaintCells(W.WallButton, {{20, 25}, {21, 25}, {22, 25}, {19, 25}, {18, 25}});
        F->Click(W.FindButton);
        break;
    case TUserStep::Clear:
        F->Click(W.ClearButton);
        break;
    case TUserStep::New:
        F->Click(W.NewButton);
        break;
    case TUserStep::Weights:
        F->PaintCells(W.SpeedButton2, {{1, 1}, {56, 56}, {56, 1}, {1, 56}});
        break;
    case TUserStep::Typing:
        QTest::keyClicks(W.Memo1, QStringLiteral("a note"));
        QTest::keyClick(W.Memo1, Qt::Key_Return);
        break;
    case TUserStep::ManyFinds: // far more lines than the log shows: it scrolls
        for (int i = 0; i < 12; ++i)
            F->Click(W.FindButton);
        break;
    case TUserStep::ClearStats:
        F->Click(W.ClStatButton);
        break;
    case TUserStep::UnfinishedLine:
        QTest::keyClicks(W.Memo1, QStringLiteral("no line break after this"));
        F->Click(W.FindButton);
        break;
    }
    QCoreApplication::processEvents();
}

QImage TRepaintTest::OnScreen(const QWidget& Widget) const {
    const QWidget& Window = *F->Form;
    const QPoint At = Widget.mapTo(&Window, QPoint(0, 0));
    const QImage Shot = Window.screen()->grabWindow(Window.winId()).toImage();
    return Shot.copy(QRect(At, Widget.size())).convertToFormat(QImage::Format_RGB32);
}

void TRepaintTest::screenFollowsTheCommands_data() {
    using S = TUserStep;
    QTest::addColumn<QList<TUserStep>>("Steps");
    QTest::newRow("editing, then a search and its repeat")
        << QList<S>{S::Walls, S::Markers, S::Find, S::FindAgain};
    QTest::newRow("a wall across the path, then Clear")
        << QList<S>{S::Markers, S::Find, S::WallOnThePath, S::Clear};
    QTest::newRow("New after a search, then weights in the corners")
        << QList<S>{S::Walls, S::Markers, S::Find, S::New, S::Weights};
    QTest::newRow("the log scrolls") << QList<S>{S::Markers, S::Typing, S::ManyFinds};
    QTest::newRow("the log emptied, then filled again")
        << QList<S>{S::Markers, S::ManyFinds, S::ClearStats, S::Find};
    QTest::newRow("an append after text the user left unfinished")
        << QList<S>{S::Markers, S::Find, S::UnfinishedLine, S::ManyFinds};
}

void TRepaintTest::screenFollowsTheCommands() {
    QFETCH(QList<TUserStep>, Steps);
    TForm1& W = *F->Form;
    for (int i = 0; i < Steps.size(); ++i) {
        Run(Steps[i]);
        const QString Where = QStringLiteral("after step %1").arg(i + 1);
        QVERIFY2(OnScreen(*W.Image1) == F->Picture(), qPrintable(Where + ": the picture"));
        QVERIFY2(PictureShowsMap(F->Picture()), qPrintable(Where));
        const QImage Log = W.Memo1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(OnScreen(*W.Memo1) == Log, qPrintable(Where + ": the log"));
    }
}

QTEST_MAIN(TRepaintTest)
#include "tst_repaint.moc"
