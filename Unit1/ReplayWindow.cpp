// SPDX-License-Identifier: MIT
#include "ReplayWindow.h"

#include "CellHint.h"
#include "ErrorReport.h"
#include "FileDialog.h"
#include "FlatButton.h"
#include "GridSearch.h"
#include "MapView.h"
#include "OpenListView.h"
#include "Picture.h"
#include "RecordedList.h"
#include "ReplayDrawing.h"
#include "SearchAnimation.h"
#include "SearchRecord.h"
#include "SearchTrace.h"
#include "Windows.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The timer's period while playing. Faster rates take several steps a tick:
// the picture cannot be shown more often than the screen refreshes anyway.
constexpr int TickMs = 20;
// The slider runs from one step a second to the whole search in about this.
constexpr double WholeSearchSeconds = 2.0;
// The slider's value is divided by this to give an exponent from 0 to 1 in StepsPerSecond, so
// changing it alters how fine the notches are, not the slowest or fastest rate.
constexpr int SliderMax = 100;

// The cells the step opened: cyan, no terrain's or mark's either.
constexpr TColor OpenedNowColor = 0x00FFFF00;
// The cheapest route, a line through the middles of its cells: orange.
constexpr TColor CheapestColor = 0x000080FF;
// Steps that PgUp and PgDn, and Ctrl with the arrows, move by.
constexpr int PageSteps = 10;
// A jump may overshoot either end of the search, since GoTo clamps the step it is given.
constexpr int LongSteps = 100;

// A slider with the focus keeps its own keys from the window's shortcuts, so the
// arrows move it rather than the step.
class TOwnKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Qt offers a key to the focused widget as a ShortcutOverride before it looks for a shortcut.
    // Accepting that event makes the key arrive as an ordinary key press, which the slider then
    // handles itself.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::ShortcutOverride) {
            auto* Key = static_cast<QKeyEvent*>(Event);
            // Ctrl and Alt combinations are left alone, so Ctrl+Left still reaches the window's
            // long-step shortcut while a slider has the focus. Shift does not count as a modifier
            // here.
            const bool Plain = (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
            switch (Key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                if (Plain) {
                    Event->accept();
                    return true;
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// Draws over whatever the canvas holds. A route of fewer than two cells has no line to draw, and
// the pen width is put back to 1 because later drawing on the same canvas would otherwise inherit
// 2.
void DrawRoute(TCanvas& Canvas, const std::vector<TGridPoint>& Route) {
    if (Route.size() < 2)
        return;
    Canvas.PenColor = CheapestColor;
    Canvas.PenWidth = 2;
    const TGridPoint First = CellCentre(Route.front().X, Route.front().Y);
    Canvas.MoveTo(First.X, First.Y);
    for (std::size_t i = 1; i < Route.size(); ++i) {
        const TGridPoint C = CellCentre(Route[i].X, Route[i].Y);
        Canvas.LineTo(C.X, C.Y);
    }
    Canvas.PenWidth = 1;
}

// One decimal keeps slow rates apart, where a notch changes little: 1.3 is written "1.3", while
// 42.4 becomes "42".
QString RateText(double StepsPerSecond) {
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, StepsPerSecond < 10 ? "%.1f" : "%.0f", StepsPerSecond);
    return QStringLiteral("Скорость: %1 шаг/с").arg(QString::fromLatin1(Buffer));
}

} // namespace

// R and B lie one past the last pixel drawn. The frame is two pixels thick and CellSize + 1 wide,
// taking in the grid lines on both sides, so frames of neighbouring cells share a line and the one
// drawn later covers it.
void DrawFrame(TCanvas& Canvas, TGridPoint P, TColor Colour) {
    const int L = CellSize * P.X - CellSize, T = CellSize * P.Y - CellSize;
    const int R = CellSize * P.X + 1, B = CellSize * P.Y + 1;
    Canvas.BrushColor = Colour;
    Canvas.FillRect(L, T, R, T + 2);
    Canvas.FillRect(L, B - 2, R, B);
    Canvas.FillRect(L, T, L + 2, B);
    Canvas.FillRect(R - 2, T, R, B);
}

// The start comes second, so its colour wins on a grid line it shares with a neighbouring finish.
void DrawEndFrames(TCanvas& Canvas, TGridPoint Start, TGridPoint Finish) {
    DrawFrame(Canvas, Finish, MarkColors[mkFinish]);
    DrawFrame(Canvas, Start, MarkColors[mkStart]);
}

// Rounds for display, so costs that differ slightly can read the same; comparisons should use the
// numbers themselves.
QString TwoDecimalText(double V) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.2f", V);
    return QString::fromLatin1(Buffer);
}

// Builds the controls at fixed places and connects them, but runs no search. Load has to follow
// before there is a step to show.
TReplayWindow::TReplayWindow(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setObjectName(QStringLiteral("ReplayWindow"));
    setWindowTitle(QStringLiteral("Пошаговый поиск"));
    // Closing frees the window and its recorded searches instead of hiding them, so a pointer to
    // it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFont());
    setFixedSize(SingleSize());
    // The window itself holds the focus, so that its activation does not hand it
    // to the first slider, whose keys would then take the arrows from stepping.
    setFocusPolicy(Qt::StrongFocus);

    auto Button = [this](const char* Name, int Left, int Top, int Width, const char* Caption) {
        return NewFlatButton(*this, Name, QRect(Left, Top, Width, 33), Caption);
    };
    Picture = new TImage(PictureSize, PictureSize, this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->move(0, 8);
    // One row of steps, the play button and its speed below it, in the
    // column the main window gives its buttons; the exports beside them.
    ToStartButton = Button("ToStartButton", 568, 8, 49, "To start");
    BackButton = Button("BackButton", 624, 8, 41, "Back");
    ForwardButton = Button("ForwardButton", 672, 8, 57, "Forward");
    ToEndButton = Button("ToEndButton", 736, 8, 49, "To end");
    PlayButton = Button("PlayButton", 568, 48, 41, "Play");
    GifButton = Button("GifButton", 792, 8, 113, "Сохранить GIF…");
    TraceButton = Button("TraceButton", 792, 48, 113, "Сохранить трассу…");
    auto Dialog = [this](const char* Name, const char* Ext, const QString& Filter) {
        auto* D = new TFileDialog(TFileDialog::TKind::Save, this);
        D->setObjectName(QLatin1String(Name));
        // Set ahead of FileName, which is built from it: "gif" gives the starting pattern "*.gif".
        D->DefaultExt = QLatin1String(Ext);
        D->FileName = QStringLiteral("*.") + D->DefaultExt;
        D->Filter = Filter;
        return D;
    };
    GifDialog = Dialog("GifDialog", "gif", QStringLiteral("Анимация GIF|*.gif"));
    TraceDialog = Dialog("TraceDialog", "txt", QStringLiteral("Трасса поиска|*.txt"));
    connect(GifButton, &QToolButton::clicked, this, [this] { SaveGif(); });
    connect(TraceButton, &QToolButton::clicked, this, [this] { SaveTrace(); });

    SpeedLabel = new QLabel(this);
    SpeedLabel->setObjectName(QStringLiteral("SpeedLabel"));
    SpeedLabel->setGeometry(616, 48, 169, 13);
    SpeedSlider = new QSlider(Qt::Horizontal, this);
    SpeedSlider->setObjectName(QStringLiteral("SpeedSlider"));
    SpeedSlider->setGeometry(616, 64, 169, 17);
    SpeedSlider->setRange(0, SliderMax);
    // Set before the handler is connected, so no rate is worked out without a search; Load fills
    // the label in.
    SpeedSlider->setValue(SliderMax / 2);
    SpeedSlider->setPageStep(SliderMax / 10);
    SpeedSlider->setAccessibleName(QStringLiteral("Скорость"));
    connect(SpeedSlider, &QSlider::valueChanged, this, [this] { ShowRate(); });

    StepLabel = new QLabel(this);
    StepLabel->setObjectName(QStringLiteral("StepLabel"));
    StepLabel->setGeometry(568, 88, 337, 13);
    PositionSlider = new QSlider(Qt::Horizontal, this);
    PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    PositionSlider->setGeometry(568, 104, 337, 17);
    PositionSlider->setPageStep(PageSteps);
    PositionSlider->setAccessibleName(QStringLiteral("Шаг"));
    // User moves of the slider come through here. Show writes the slider back with its signals
    // blocked, so the path from slider to GoTo to Show does not loop.
    connect(PositionSlider, &QSlider::valueChanged, this, [this](int V) {
        if (V != Current)
            GoTo(V);
    });
    for (QSlider* S : {SpeedSlider, PositionSlider}) {
        // Reached with Tab, so that a click on it leaves the arrows stepping.
        S->setFocusPolicy(Qt::TabFocus);
        // The slider is the filter's parent and frees it.
        S->installEventFilter(new TOwnKeys(S));
    }

    CellLabel = new QLabel(this);
    CellLabel->setObjectName(QStringLiteral("CellLabel"));
    CellLabel->setGeometry(568, 128, 337, 80);
    CellLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CellLabel->setWordWrap(true); // a wider substitute font must not cut a line off
    CellLabel->setTextFormat(Qt::PlainText);

    CheapestBox = new QCheckBox(QStringLiteral("Самый дешёвый путь"), this);
    CheapestBox->setObjectName(QStringLiteral("CheapestBox"));
    CheapestBox->setGeometry(568, 212, 337, 17);
    CheapestBox->setFocusPolicy(Qt::NoFocus);
    // Show repaints the whole map first, which is what removes the route again when the box is
    // cleared.
    connect(CheapestBox, &QCheckBox::toggled, this, [this] { Show(); });
    CostLabel = new QLabel(this);
    CostLabel->setObjectName(QStringLiteral("CostLabel"));
    CostLabel->setGeometry(568, 232, 337, 13);

    BuildComparison();

    ListLabel = new QLabel(this);
    ListLabel->setObjectName(QStringLiteral("ListLabel"));
    ListLabel->setGeometry(568, 276, 337, 26);
    ListLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ListLabel->setWordWrap(true);
    ListModel = new TOpenListModel(this);
    OpenList = NewOpenListView(*this, *ListModel, QRect(568, 304, 337, 265));
    OpenList->setObjectName(QStringLiteral("OpenList"));

    // A click outside the cells needs no test here, as ClickCell ignores NoPoint.
    Picture->OnMouseDown = [this](Qt::MouseButton Button, TShiftState, int X, int Y) {
        if (Button == Qt::LeftButton)
            ClickCell(CellAtPixel(X, Y));
    };

    // The main picture's tooltip, with the values as of the step shown.
    Picture->OnHint = [this](int X, int Y, QRect& Area) {
        const TGridPoint P = HintCellAt(X, Y, Area);
        if (!Search || PointsEqual(P, NoPoint))
            return QString();
        // Current can run past the first search's end while a longer second one is still stepping,
        // so the hint is held at the first search's last step, as the picture is.
        return CellHintText(Search->MapAt(std::min(Current, FirstCount())), P.X, P.Y,
                            TShownSearch{Search->Start(), Search->Finish()});
    };

    PlayTimer = new QTimer(this);
    PlayTimer->setInterval(TickMs);
    connect(PlayTimer, &QTimer::timeout, this, [this] { Tick(); });

    connect(ToStartButton, &QToolButton::clicked, this, [this] { GoTo(0); });
    connect(BackButton, &QToolButton::clicked, this, [this] { GoTo(Current - 1); });
    connect(ForwardButton, &QToolButton::clicked, this, [this] { GoTo(Current + 1); });
    connect(ToEndButton, &QToolButton::clicked, this, [this] { GoTo(StepCount()); });
    connect(PlayButton, &QToolButton::clicked, this, [this] { Playing() ? Pause() : Play(); });

    // A QShortcut acts by default while its window is active, whichever child has the focus; that
    // is why the sliders need TOwnKeys to keep their arrows.
    auto Key = [this](QKeySequence Sequence, auto Action) {
        auto* S = new QShortcut(Sequence, this);
        connect(S, &QShortcut::activated, this, Action);
    };
    Key(QKeySequence(Qt::Key_Home), [this] { GoTo(0); });
    Key(QKeySequence(Qt::Key_Left), [this] { GoTo(Current - 1); });
    Key(QKeySequence(Qt::Key_Right), [this] { GoTo(Current + 1); });
    Key(QKeySequence(Qt::Key_End), [this] { GoTo(StepCount()); });
    Key(QKeySequence(Qt::Key_PageUp), [this] { GoTo(Current - PageSteps); });
    Key(QKeySequence(Qt::Key_PageDown), [this] { GoTo(Current + PageSteps); });
    Key(QKeySequence(Qt::CTRL | Qt::Key_Left), [this] { GoTo(Current - LongSteps); });
    Key(QKeySequence(Qt::CTRL | Qt::Key_Right), [this] { GoTo(Current + LongSteps); });
    Key(QKeySequence(Qt::Key_Space), [this] { Playing() ? Pause() : Play(); });
    Key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    Key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
}

TReplayWindow::~TReplayWindow() = default;

// The order matters: both searches must be in place before the slider's range and the rate are
// set, since StepCount depends on the longer of them, and Show comes last because it reads all of
// it.
void TReplayWindow::Load(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    Pause();
    Search = std::make_unique<TRecordedSearch>(Map, Start, Finish);
    // Kept apart from the recorded search because the comparison animation needs the map as it was
    // handed in.
    Copy = std::make_unique<TMap>(Map);
    Current = 0;
    {
        // The cheapest route: Dijkstra's search under the same rules.
        TGridSearch Dijkstra;
        Dijkstra.Run(GridFromMap(Map), Start, Finish, TRules::AstarGrid, TAlgorithm::Dijkstra);
        // Both values are overwritten when there is no route either, so nothing of the previous
        // map's route remains.
        Cheapest = Dijkstra.Found() ? Dijkstra.Route() : std::vector<TGridPoint>();
        CheapestCost = Dijkstra.Found() ? Dijkstra.G(Finish) : 0.0;
    }
    UpdateChoices();
    if (Second) {
        // The same search of the second pane, on the fresh copy.
        const TAlgorithm A = Second->Algorithm();
        const TRules R = Second->Rules();
        // The algorithm and rules were copied out first because this frees the object that holds
        // them. If the new map's search is refused, the window falls back to one pane.
        Second.reset();
        if (!OpenSecond(A, R))
            CloseSecond();
    }
    // A shorter range can pull the slider's value down and emit valueChanged, which would call
    // GoTo in the middle of loading.
    const QSignalBlocker Quiet(PositionSlider);
    PositionSlider->setRange(0, StepCount());
    // The fastest rate follows from the step count, so the same slider position can mean another
    // rate after a load.
    ShowRate();
    Show();
}

// The number of the end step, one past the last expansion: with 40 expansions, steps 0 to 40 show
// the search and 41 its end. Without a search it is 0.
int TReplayWindow::FirstCount() const {
    return Search ? Search->Expansions() + 1 : 0;
}

// The longer search sets the range. With 40 expansions in the first and 60 in the second it is 61,
// and the first pane rests at 41 from there on.
int TReplayWindow::StepCount() const {
    return std::max(FirstCount(), Second ? Second->Expansions() + 1 : 0);
}

// Buttons, keys, the slider, clicks and the timer all change the step through here, so the clamp
// covers them. It does not stop the timer: stepping by hand while playing continues from the new
// step.
void TReplayWindow::GoTo(int Step) {
    if (!Search)
        return;
    Current = std::clamp(Step, 0, StepCount());
    Show();
}

bool TReplayWindow::Playing() const {
    return PlayTimer->isActive();
}

double TReplayWindow::StepsPerSecond() const {
    // Evenly spaced on a log scale: each notch multiplies the rate alike.
    const double Fastest = std::max(1.0, StepCount() / WholeSearchSeconds);
    // Fastest is at least 1, so the rate does not fall below one step a second. With 800 steps it
    // is 400, and slider positions 0, 50 and 100 give 1, 20 and 400 steps a second.
    return std::pow(Fastest, double(SpeedSlider->value()) / SliderMax);
}

// Playing from the end starts over at step 0; from elsewhere it goes on from the step shown.
void TReplayWindow::Play() {
    if (!Search)
        return;
    if (Current == StepCount())
        GoTo(0);
    // A fraction left from an earlier run would bring the first step early.
    Due = 0;
    PlayTimer->start();
    PlayButton->setText(QStringLiteral("Pause"));
}

void TReplayWindow::Pause() {
    PlayTimer->stop();
    PlayButton->setText(QStringLiteral("Play"));
}

// Adds the steps due for one period and takes the whole ones. At 120 steps a second each tick adds
// 2.4, so successive ticks move 2, 2 and 3 steps; at one step a second about fifty ticks pass
// before a move.
void TReplayWindow::Tick() {
    Due += StepsPerSecond() * TickMs / 1000.0;
    const int Whole = static_cast<int>(Due);
    if (Whole == 0)
        return;
    // The fraction is carried over, which keeps the average rate right although ticks move whole
    // steps.
    Due -= Whole;
    GoTo(Current + Whole);
    // GoTo has clamped the step, so an overshoot lands exactly on the end and an equality test is
    // enough.
    if (Current == StepCount())
        Pause();
}

TAnimationOptions TReplayWindow::GifOptions() const {
    constexpr int FastestFrameMs = 20;
    const double Rate = StepsPerSecond();
    TAnimationOptions O;
    // Takes as many steps a frame as keep frames at least 20 ms apart. At 120 steps a second 2.4
    // rounds up to 3 steps, whose 2.5 hundredths round to a 30 ms delay; at one step a second it
    // is one step for 1000 ms.
    O.Every = std::max(1, static_cast<int>(std::ceil(Rate * FastestFrameMs / 1000.0)));
    // A GIF counts in hundredths of a second.
    O.DelayMs =
        std::max(FastestFrameMs, 10 * static_cast<int>(std::lround(O.Every * 100.0 / Rate)));
    return O;
}

void TReplayWindow::SaveGif() {
    if (!Search)
        return;
    // One pane animates the search already recorded. Two panes pass the map copy with each side's
    // rules and algorithm, the first side's being fixed.
    SaveThroughDialog(*GifDialog, [this] {
        // With two panes, both side by side as render --animate --compare draws them.
        return Second ? AnimateComparison(*Copy, Search->Start(), Search->Finish(),
                                          TRules::AstarGrid, TAlgorithm::AstarGrid, Second->Rules(),
                                          Second->Algorithm(), GifOptions())
                      : AnimateSearch(*Search, GifOptions());
    });
}

void TReplayWindow::SaveTrace() {
    if (!Search)
        return;
    // Writes the first search's record even while a second pane is open. Every line, the last
    // included, ends in a newline.
    SaveThroughDialog(*TraceDialog, [this] {
        std::string Text;
        for (const std::string& Line : TraceLines(Search->Record(), false))
            Text += Line + '\n';
        return Text;
    });
}

// Works on the first search's record. For a cell opened at step 5 and expanded at 12, repeated
// clicks go to 5, 12 and 5 again; one that was opened but not expanded stays at 5, and one not
// opened does nothing.
void TReplayWindow::ClickCell(TGridPoint P) {
    if (!Search || PointsEqual(P, NoPoint))
        return;
    const int Opened = StepOpened(Search->Record(), P);
    const int Expanded = StepExpanded(Search->Record(), P);
    if (Opened < 0)
        return;
    GoTo(Current == Opened && Expanded >= 0 ? Expanded : Opened);
}

void TReplayWindow::ShowRate() {
    SpeedLabel->setText(RateText(StepsPerSecond()));
    SpeedSlider->setToolTip(SpeedLabel->text());
}

// Redraws everything that depends on the step, both panes included. It needs a loaded search,
// since it reads Search without testing it.
void TReplayWindow::Show() {
    {
        const QSignalBlocker Quiet(PositionSlider);
        PositionSlider->setValue(Current);
    }
    BackButton->setEnabled(Current > 0);
    ToStartButton->setEnabled(Current > 0);
    ForwardButton->setEnabled(Current < StepCount());
    ToEndButton->setEnabled(Current < StepCount());
    if (Second)
        ShowSecond();
    // The first pane stays at its end while the second goes on.
    const int Shown = std::min(Current, FirstCount());
    const int Count = FirstCount();
    const int Expansions = Search->Expansions();
    // Steps numbered as the trace numbers expansions; the last one also holds the end.
    const QString End = Search->Found()
                            ? QStringLiteral("финиш найден на шаге %1").arg(Expansions)
                            : QStringLiteral("пути нет, список пуст после шага %1").arg(Expansions);
    StepLabel->setText(Shown < Count
                           ? QStringLiteral("Шаг %1 из %2 · %3").arg(Shown).arg(Expansions).arg(End)
                           : QStringLiteral("Конец: ") + End);

    const TSearchRecord& Record = Search->Record();
    // The model goes first: the cells framed below and the line about the next expansion are read
    // from it for this step.
    ListModel->ShowStep(Record, Shown);
    TCanvas& Canvas = Picture->Canvas();
    // The full repaint wipes the last step's frames and route. What follows is layered on top, so
    // later drawing covers earlier.
    DrawWholeMap(Canvas, Search->MapAt(Shown));
    // At the end their own dots show them, and the picture is the Find command's.
    if (Shown < Count) {
        for (TGridPoint P : ListModel->OpenedCells())
            if (!PointsEqual(P, Search->Start()))
                DrawFrame(Canvas, P, OpenedNowColor);
        // After the opened cells, so a finish that was just opened keeps its own colour instead of
        // cyan.
        DrawEndFrames(Canvas, Search->Start(), Search->Finish());
    }
    QString Text;
    if (Shown == 0) {
        Text = QStringLiteral("Поиск начинается с клетки %1").arg(PointText(Search->Start()));
    } else if (Shown < Count) {
        // This branch holds for steps 1 to Expansions, the ones that have a cell expanded; step 0
        // and the end have none to ask for.
        const TRecordedSearch::TStep S = Search->StepInfo(Shown);
        // Drawn over the end frames, so the start or finish turns magenta at the step that expands
        // it.
        DrawFrame(Canvas, S.Cell, HighlightColor);
        Text = QStringLiteral("Раскрыта клетка %1\nместо в открытом списке: %2\nG %3  H %4  F %5")
                   .arg(PointText(S.Cell))
                   .arg(S.Position)
                   .arg(ValueText(S.G), ValueText(S.H), ValueText(S.F));
        // When the last entry fills the gap, the text gains a line, for example from place 9 to
        // place 3; otherwise MovedFrom is 0 and the line is left out.
        if (S.MovedFrom > 0)
            Text += QStringLiteral("\n%1 переходит с места %2 на %3")
                        .arg(PointText(S.Moved))
                        .arg(S.MovedFrom)
                        .arg(S.Position);
    } else if (Search->Found()) {
        Text = QStringLiteral("Финиш %1 достигнут из %2\nДлина найденного пути: %3")
                   .arg(PointText(Search->Finish()), PointText(Search->ReachedFrom()))
                   .arg(Search->PathLength());
    } else {
        Text = QStringLiteral("Пути не существует!");
    }
    Text += QStringLiteral("\nВ открытом списке: %1").arg(Search->ListSize(Shown));
    CellLabel->setText(Text);
    if (CheapestBox->isChecked())
        DrawRoute(Canvas, Cheapest);

    // The path's cost is known once the search has found it.
    QString Cost;
    // An empty route means Dijkstra's search found none, so there is no cost to compare with.
    if (Cheapest.empty()) {
        Cost = QStringLiteral("пути нет");
    } else if (Search->Found()) {
        // Found speaks of the whole recorded search and not of the step shown, so the cost is on
        // view from step 0. It is the G of the last recorded event.
        const double Mine = Record.Events.back().G;
        Cost = QStringLiteral("стоимость %1, самая дешёвая %2")
                   .arg(TwoDecimalText(Mine), TwoDecimalText(CheapestCost));
        // A cheapest cost of zero would make the division below meaningless, so the percentage is
        // left out.
        if (CheapestCost > 0) {
            char Percent[32];
            // Worked out from the unrounded costs: 11.5 against 10 gives "+15.0", and equal costs
            // give "+0.0".
            std::snprintf(Percent, sizeof Percent, "%+.1f", (Mine / CheapestCost - 1.0) * 100.0);
            Cost += QStringLiteral(" (%1 %)").arg(QString::fromLatin1(Percent));
        }
    } else {
        // Dijkstra's search found a route but the recorded one did not, so there is just one cost
        // to give.
        Cost = QStringLiteral("путь не найден, самая дешёвая %1").arg(TwoDecimalText(CheapestCost));
    }
    CostLabel->setText(Cost);

    // The row of the entry the next step takes, counted from 0, while the text counts places from
    // 1: row 4 reads as place 5. A negative row means nothing is taken next.
    const int Chosen = ListModel->ChosenRow();
    if (Chosen >= 0) {
        QString Next = QStringLiteral("Следующей раскрывается %1 с места %2")
                           .arg(PointText(ListModel->Entry(Chosen).Cell))
                           .arg(Chosen + 1);
        // With a single entry at that F there is no tie to explain.
        if (ListModel->Ties() > 1)
            Next += QStringLiteral(", первая из %1 с F %2")
                        .arg(ListModel->Ties())
                        .arg(ValueText(ListModel->Entry(Chosen).F));
        ListLabel->setText(Next);
        OpenList->scrollTo(ListModel->index(Chosen, 0));
    } else {
        ListLabel->setText(QStringLiteral("Открытый список в конце поиска"));
    }
    // Both come after all the drawing. The hint is refreshed because the cell under a resting
    // mouse may have other values at the new step.
    Picture->UpdateChanged();
    Picture->RefreshHint();
}

// Looks among Owner's direct children and returns the first match, which lets OpenReplayWindow
// reuse one window instead of adding more.
TReplayWindow* FindReplayWindow(const QWidget& Owner) {
    // By dynamic_cast: the class has no meta-object of its own for findChild.
    for (QObject* Child : Owner.children())
        if (auto* Window = dynamic_cast<TReplayWindow*>(Child))
            return Window;
    return nullptr;
}

TReplayWindow* OpenReplayWindow(QWidget& Owner, const TMap& Map, TGridPoint Start,
                                TGridPoint Finish) {
    // Checked before a window is looked for or made, so a missing point leaves a replay window
    // that is already open as it was.
    const bool NoStart = PointsEqual(Start, NoPoint), NoFinish = PointsEqual(Finish, NoPoint);
    if (NoStart || NoFinish) {
        ShowInformation(QStringLiteral("Для пошагового поиска поставьте %1.")
                            .arg(NoStart && NoFinish ? QStringLiteral("старт и финиш")
                                 : NoStart           ? QStringLiteral("старт")
                                                     : QStringLiteral("финиш")));
        return nullptr;
    }
    TReplayWindow* Window = FindReplayWindow(Owner);
    // A new window is placed beside its owner; one already open stays where the user put it.
    const bool Fresh = Window == nullptr;
    if (Fresh)
        Window = new TReplayWindow(&Owner);
    // Loaded before it is shown, so the window first appears with step 0 drawn.
    Window->Load(Map, Start, Finish);
    if (Fresh)
        MoveBeside(*Window, Owner);
    Window->show();
    Window->raise();
    Window->activateWindow();
    // A window brought back keeps the focus where it was, perhaps on a slider; otherwise the
    // window takes it, so the arrows step at once.
    if (!Window->focusWidget())
        Window->setFocus(Qt::ActiveWindowFocusReason);
    return Window;
}
