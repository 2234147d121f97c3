// SPDX-License-Identifier: MIT
// The replay window's second pane: another search on the same map beside the
// window's own, chosen in two boxes, stepped with it, and placed beside or
// below the first as the screen allows.
#include "ReplayWindow.h"

#include "ErrorReport.h"
#include "FlatButton.h"
#include "GridSearch.h"
#include "MapView.h"
#include "Picture.h"
#include "ReplayDrawing.h"
#include "SearchRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

// The second pane's choices, in the order of the boxes.
struct TChoice {
    TAlgorithm Algorithm;
    const char* Name;
};
// A box index is used directly as an index into this table, and UpdateChoices falls back to entry
// 0 when the selected search is refused.
constexpr TChoice AlgorithmChoices[] = {
    {TAlgorithm::Astar, "A*"},
    {TAlgorithm::Dijkstra, "Дейкстра"},
    {TAlgorithm::Greedy, "жадный поиск"},
    {TAlgorithm::Jps, "точки прыжка (JPS)"},
    {TAlgorithm::AstarGrid, "поиск этой программы"},
};
struct TRulesChoice {
    TRules Rules;
    const char* Name;     // in the box
    const char* LongName; // in a pane's line
};
constexpr TRulesChoice RulesChoices[] = {
    {TRules::AstarGrid, "этой программы", "правила этой программы"},
    {TRules::Octile, "октильные", "октильные правила"},
};

QString PaneName(TAlgorithm A, TRules R) {
    // This pair gets a bare name, since naming the search and then its rules would say the same
    // thing twice.
    if (A == TAlgorithm::AstarGrid && R == TRules::AstarGrid)
        return QStringLiteral("поиск этой программы");
    QString Name;
    for (const TChoice& C : AlgorithmChoices)
        if (C.Algorithm == A)
            Name = QString::fromUtf8(C.Name);
    for (const TRulesChoice& C : RulesChoices)
        if (C.Rules == R)
            Name += QStringLiteral(", ") + QString::fromUtf8(C.LongName);
    return Name;
}

// One pane's line: the step it shows, its list, what it expanded, its path.
QString PaneText(const QString& Name, int Shown, int Expansions, int Listed, bool Found, int Length,
                 double Cost) {
    // Step Expansions + 1 shows the outcome and expands nothing. With 40 expansions, Shown = 41
    // still reads 40 of 40, and the test below then adds the path or its absence.
    const int Expanded = std::min(Shown, Expansions);
    QString Text = QStringLiteral("%1: шаг %2 из %3\nв открытом списке %4 · раскрыто %5")
                       .arg(Name)
                       .arg(Expanded)
                       .arg(Expansions)
                       .arg(Listed)
                       .arg(Expanded);
    if (Shown > Expansions)
        Text += Found ? QStringLiteral(" · путь %1 ходов, стоимость %2")
                            .arg(Length)
                            .arg(TwoDecimalText(Cost))
                      : QStringLiteral(" · пути нет");
    return Text;
}

int ListSizeAfter(const TSearchRecord& R, int Step) {
    // Before the first expansion the list holds just the start cell.
    if (Step <= 0 || R.ListSizes.empty())
        return 1;
    const int Last = static_cast<int>(R.ListSizes.size());
    // Entry i is the size after step i + 1, so step 3 reads index 2. Steps past the end repeat the
    // last size: with 40 sizes, step 41 reads index 39.
    return R.ListSizes[static_cast<std::size_t>(std::min(Step, Last)) - 1];
}

} // namespace

void TReplayWindow::BuildComparison() {
    AlgorithmBox = new QComboBox(this);
    AlgorithmBox->setObjectName(QStringLiteral("AlgorithmBox"));
    AlgorithmBox->setGeometry(568, 250, 134, 21);
    for (const TChoice& C : AlgorithmChoices)
        AlgorithmBox->addItem(QString::fromUtf8(C.Name));
    RulesBox = new QComboBox(this);
    RulesBox->setObjectName(QStringLiteral("RulesBox"));
    RulesBox->setGeometry(706, 250, 126, 21);
    RulesBox->setToolTip(QStringLiteral("Правила шага для второго поиска"));
    AlgorithmBox->setToolTip(QStringLiteral("Второй поиск рядом с первым"));
    for (const TRulesChoice& C : RulesChoices)
        RulesBox->addItem(QString::fromUtf8(C.Name));
    for (QComboBox* B : {AlgorithmBox, RulesBox})
        B->setFocusPolicy(Qt::NoFocus);
    // Connected after both boxes are filled, because adding the first item to an empty box already
    // changes its current index and would run UpdateChoices during construction.
    connect(RulesBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { UpdateChoices(); });
    CompareButton = NewFlatButton(*this, "CompareButton", QRect(836, 246, 69, 29), "Рядом");
    connect(CompareButton, &QToolButton::clicked, this, [this] {
        // The caption serves as state: "Убрать" makes a click close the second pane, while "Рядом"
        // makes it open one, even if a second search is already showing.
        if (Comparing() && CompareButton->text() == QStringLiteral("Убрать")) {
            CloseSecond();
            return;
        }
        // A combo box reports -1 when nothing is selected, which would index outside the table.
        const int A = std::max(0, AlgorithmBox->currentIndex());
        const int R = std::max(0, RulesBox->currentIndex());
        OpenSecond(AlgorithmChoices[A].Algorithm, RulesChoices[R].Rules);
    });
    // Choosing another search while both show replaces the second.
    for (QComboBox* B : {AlgorithmBox, RulesBox})
        connect(B, qOverload<int>(&QComboBox::activated), this, [this] {
            // A pick only relabels the button; the old search stays until the next click replaces
            // it. The activated signal comes from the user's choice and not from setCurrentIndex,
            // so the fallback in UpdateChoices does not relabel anything.
            if (Comparing())
                CompareButton->setText(QStringLiteral("Рядом"));
        });
    FirstPaneLabel = new QLabel(this);
    FirstPaneLabel->setObjectName(QStringLiteral("FirstPaneLabel"));
    SecondPaneLabel = new QLabel(this);
    SecondPaneLabel->setObjectName(QStringLiteral("SecondPaneLabel"));
    for (QLabel* L : {FirstPaneLabel, SecondPaneLabel}) {
        L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        L->setTextFormat(Qt::PlainText);
        L->hide();
    }
}

bool TReplayWindow::StackOn(QSize Area) {
    // A window manager's borders: left and right, and a title bar above.
    const QSize Frame(16, 32);
    const QSize Side = SideBySideSize() + Frame, Stack = StackedSize() + Frame;
    // Side by side wins as soon as its width fits, whatever its height; stacking is considered
    // only after that.
    if (Side.width() <= Area.width())
        return false;
    if (Stack.height() <= Area.height())
        return true;
    // Counts the window's pixels that would fall outside Area. A 1000 x 800 window on a 900 x 700
    // area hides 800000 - 630000 = 170000. The leading 1LL makes the products 64-bit.
    const auto Hidden = [Area](QSize S) {
        const long long Shown =
            1LL * std::min(S.width(), Area.width()) * std::min(S.height(), Area.height());
        return 1LL * S.width() * S.height() - Shown;
    };
    // Neither layout fits, so the one hiding less is taken; a draw goes to side by side.
    return Hidden(Stack) < Hidden(Side);
}

void TReplayWindow::UpdateChoices() {
    // Jump points only where the rules and the map allow them.
    auto* Items = qobject_cast<QStandardItemModel*>(AlgorithmBox->model());
    const int R = std::max(0, RulesBox->currentIndex());
    // Without a map, a 1 x 1 grid lets RefusalOf still be asked about the rules.
    const TGrid Grid = Copy ? GridFromMap(*Copy) : TGrid(1, 1);
    for (int i = 0; i < AlgorithmBox->count(); ++i) {
        const std::string Why =
            RefusalOf(Grid, RulesChoices[R].Rules, AlgorithmChoices[i].Algorithm);
        if (Items)
            Items->item(i)->setEnabled(Why.empty());
        // The reason for a refusal becomes the item's tooltip; an empty QVariant clears one left
        // from earlier rules.
        AlgorithmBox->setItemData(
            i, Why.empty() ? QVariant() : QVariant(QString::fromStdString(Why)), Qt::ToolTipRole);
    }
    // New rules may have disabled the search that was selected.
    if (Items && !Items->item(AlgorithmBox->currentIndex())->isEnabled())
        AlgorithmBox->setCurrentIndex(0);
}

bool TReplayWindow::OpenSecond(TAlgorithm Algorithm, TRules Rules) {
    if (!Search || !Copy)
        return false;
    try {
        // If the constructor throws, the assignment never happens: an earlier second search stays
        // in place, and the window has not been changed yet.
        Second = std::make_unique<TRecordedSearch>(*Copy, Search->Start(), Search->Finish(), Rules,
                                                   Algorithm);
    } catch (const std::invalid_argument& E) {
        ShowErrorReport(QString::fromUtf8(E.what()));
        return false;
    }
    // Created once and kept while one second search replaces another; CloseSecond deletes it.
    if (!SecondPicture) {
        SecondPicture = new TImage(PictureSize, PictureSize, this);
        SecondPicture->setObjectName(QStringLiteral("SecondPicture"));
    }
    const QScreen* Screen = this->screen();
    const QRect Area = Screen ? Screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    Stacked_ = StackOn(Area.size());
    const QSize Size = Stacked_ ? StackedSize() : SideBySideSize();
    FirstPaneLabel->setGeometry(0, 573, 561, 36);
    if (Stacked_) {
        // The first label ends at 573 + 36 = 609, leaving 12 pixels above this picture. The
        // picture ends at 621 + 561 = 1182, and its own label starts 4 pixels lower, at 1186.
        SecondPicture->move(0, 621);
        SecondPaneLabel->setGeometry(0, 621 + 565, 561, 36);
    } else {
        SecondPicture->move(920, 8);
        SecondPaneLabel->setGeometry(920, 573, 561, 36);
    }
    setFixedSize(Size);
    // Kept on the screen as far as it fits.
    const QRect Frame = frameGeometry();
    QPoint P = Frame.topLeft();
    // QRect::right() is the last column inside, hence the + 1. On an area from 0 to 1919, a frame
    // 1500 wide may start no further right than 420, so 600 becomes 420. The outer max lets the
    // left edge win when the frame is wider than the area; the next line does the same for the
    // top.
    P.setX(std::max(Area.left(), std::min(P.x(), Area.right() + 1 - Frame.width())));
    P.setY(std::max(Area.top(), std::min(P.y(), Area.bottom() + 1 - Frame.height())));
    move(P);
    SecondPicture->show();
    FirstPaneLabel->show();
    SecondPaneLabel->show();
    CompareButton->setText(QStringLiteral("Убрать"));
    {
        // Setting the range can also change the slider's value; the blocker keeps its signals from
        // reaching handlers before Show draws the new state.
        const QSignalBlocker Quiet(PositionSlider);
        PositionSlider->setRange(0, StepCount());
    }
    Show();
    return true;
}

void TReplayWindow::CloseSecond() {
    Second.reset();
    delete SecondPicture;
    // Must be null again, as OpenSecond creates a picture only when it finds none.
    SecondPicture = nullptr;
    FirstPaneLabel->hide();
    SecondPaneLabel->hide();
    Stacked_ = false;
    setFixedSize(SingleSize());
    CompareButton->setText(QStringLiteral("Рядом"));
    // The step shown may lie past the end once the second search is gone, so it is pulled back
    // before the slider's range and the drawing use it.
    Current = std::min(Current, StepCount());
    {
        const QSignalBlocker Quiet(PositionSlider);
        PositionSlider->setRange(0, StepCount());
    }
    if (Search)
        Show();
}

void TReplayWindow::ShowSecond() {
    // One more than the expansions, for the outcome. With 40 expansions Count is 41, and a Current
    // of 60 leaves this pane at 41 while the first goes on.
    const int Count = Second->Expansions() + 1;
    const int Shown = std::min(Current, Count);
    TCanvas& Canvas = SecondPicture->Canvas();
    DrawWholeMap(Canvas, Second->MapAt(Shown));
    // The outcome step is drawn without frames. Step 0 frames the start and finish only, since
    // nothing has been expanded yet.
    if (Shown < Count) {
        const TSearchRecord& R = Second->Record();
        DrawEndFrames(Canvas, Search->Start(), Search->Finish());
        if (Shown > 0)
            DrawFrame(Canvas, R.Events[R.StepFirst(Shown)].Cell, HighlightColor);
    }
    SecondPicture->UpdateChanged();
    SecondPaneLabel->setText(PaneText(PaneName(Second->Algorithm(), Second->Rules()), Shown,
                                      Second->Expansions(), ListSizeAfter(Second->Record(), Shown),
                                      Second->Found(), Second->PathLength(), Second->PathCost()));
    // The first pane is capped in the same way, so the shorter search rests at its end while the
    // longer one is stepped.
    const int Mine = std::min(Current, FirstCount());
    FirstPaneLabel->setText(PaneText(PaneName(TAlgorithm::AstarGrid, TRules::AstarGrid), Mine,
                                     Search->Expansions(), Search->ListSize(Mine), Search->Found(),
                                     Search->PathLength(), Search->PathCost()));
}
