#include "ReplayWindow.h"

#include "CellHint.h"
#include "ErrorReport.h"
#include "FlatButton.h"
#include "MapView.h"
#include "Picture.h"
#include "SearchRecord.h"
#include "Windows.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSlider>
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
constexpr int SliderMax = 100;

// The frame round the cell just expanded, on its grid lines and the fill's
// outer ring, clear of its dot. The start and the finish are framed alike in
// their own dots' colours, since while the search runs their dots show its marks.
constexpr TColor HighlightColor = 0x00FF00FF; // magenta: no terrain or mark has it

void DrawFrame(TCanvas& Canvas, TGridPoint P, TColor Colour) {
    const int L = CellSize * P.X - CellSize, T = CellSize * P.Y - CellSize;
    const int R = CellSize * P.X + 1, B = CellSize * P.Y + 1;
    Canvas.BrushColor = Colour;
    Canvas.FillRect(L, T, R, T + 2);
    Canvas.FillRect(L, B - 2, R, B);
    Canvas.FillRect(L, T, L + 2, B);
    Canvas.FillRect(R - 2, T, R, B);
}

#include <QKeyEvent>
// A slider with the focus keeps its own keys from the window's shortcuts, so the
// arrows move it rather than the step.
class TOwnKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::ShortcutOverride) {
            auto* Key = static_cast<QKeyEvent*>(Event);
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

QString RateText(double StepsPerSecond) {
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, StepsPerSecond < 10 ? "%.1f" : "%.0f", StepsPerSecond);
    return QStringLiteral("Скорость: %1 шаг/с").arg(QString::fromLatin1(Buffer));
}

} // namespace

TReplayWindow::TReplayWindow(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setObjectName(QStringLiteral("ReplayWindow"));
    setWindowTitle(QStringLiteral("Пошаговый поиск"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFont());
    setFixedSize(792, 573);

    auto Button = [this](const char* Name, int Left, int Top, int Width, const char* Caption) {
        return NewFlatButton(*this, Name, QRect(Left, Top, Width, 33), Caption);
    };
    Picture = new TImage(PictureSize, PictureSize, this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->move(0, 8);
    // One row of steps, the play button and its speed below it, in the
    // column the main window gives its buttons.
    ToStartButton = Button("ToStartButton", 568, 8, 49, "To start");
    BackButton = Button("BackButton", 624, 8, 41, "Back");
    ForwardButton = Button("ForwardButton", 672, 8, 57, "Forward");
    ToEndButton = Button("ToEndButton", 736, 8, 49, "To end");
    PlayButton = Button("PlayButton", 568, 48, 41, "Play");

    SpeedLabel = new QLabel(this);
    SpeedLabel->setObjectName(QStringLiteral("SpeedLabel"));
    SpeedLabel->setGeometry(616, 48, 169, 13);
    SpeedSlider = new QSlider(Qt::Horizontal, this);
    SpeedSlider->setObjectName(QStringLiteral("SpeedSlider"));
    SpeedSlider->setGeometry(616, 64, 169, 17);
    SpeedSlider->setRange(0, SliderMax);
    SpeedSlider->setValue(SliderMax / 2);
    SpeedSlider->setPageStep(SliderMax / 10);
    // Reached with Tab, so that a click on it leaves the arrows stepping.
    SpeedSlider->setFocusPolicy(Qt::TabFocus);
    SpeedSlider->setAccessibleName(QStringLiteral("Скорость"));
    SpeedSlider->installEventFilter(new TOwnKeys(SpeedSlider));
    connect(SpeedSlider, &QSlider::valueChanged, this, [this] { ShowRate(); });

    StepLabel = new QLabel(this);
    StepLabel->setObjectName(QStringLiteral("StepLabel"));
    StepLabel->setGeometry(568, 96, 217, 13);
    CellLabel = new QLabel(this);
    CellLabel->setObjectName(QStringLiteral("CellLabel"));
    CellLabel->setGeometry(568, 120, 217, 120);
    CellLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CellLabel->setWordWrap(true); // a wider substitute font must not cut a line off
    CellLabel->setTextFormat(Qt::PlainText);

    // The main picture's tooltip, with the values as of the step shown.
    Picture->OnHint = [this](int X, int Y, QRect& Area) {
        const TGridPoint P = HintCellAt(X, Y, Area);
        if (!Search || PointsEqual(P, NoPoint))
            return QString();
        return CellHintText(Search->MapAt(Current), P.X, P.Y,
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

    auto Key = [this](QKeySequence Sequence, auto Action) {
        auto* S = new QShortcut(Sequence, this);
        connect(S, &QShortcut::activated, this, Action);
    };
    Key(QKeySequence(Qt::Key_Home), [this] { GoTo(0); });
    Key(QKeySequence(Qt::Key_Left), [this] { GoTo(Current - 1); });
    Key(QKeySequence(Qt::Key_Right), [this] { GoTo(Current + 1); });
    Key(QKeySequence(Qt::Key_End), [this] { GoTo(StepCount()); });
    Key(QKeySequence(Qt::Key_Space), [this] { Playing() ? Pause() : Play(); });
    Key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    Key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
}

TReplayWindow::~TReplayWindow() = default;

void TReplayWindow::Load(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    Pause();
    Search = std::make_unique<TRecordedSearch>(Map, Start, Finish);
    Current = 0;
    ShowRate();
    Show();
}

int TReplayWindow::StepCount() const {
    return Search ? Search->Expansions() + 1 : 0;
}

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
    return std::pow(Fastest, double(SpeedSlider->value()) / SliderMax);
}

void TReplayWindow::Play() {
    if (!Search)
        return;
    if (Current == StepCount())
        GoTo(0);
    Due = 0;
    PlayTimer->start();
    PlayButton->setText(QStringLiteral("Pause"));
}

void TReplayWindow::Pause() {
    PlayTimer->stop();
    PlayButton->setText(QStringLiteral("Play"));
}

void TReplayWindow::Tick() {
    Due += StepsPerSecond() * TickMs / 1000.0;
    const int Whole = static_cast<int>(Due);
    if (Whole == 0)
        return;
    Due -= Whole;
    GoTo(Current + Whole);
    if (Current == StepCount())
        Pause();
}

void TReplayWindow::ShowRate() {
    SpeedLabel->setText(RateText(StepsPerSecond()));
    SpeedSlider->setToolTip(SpeedLabel->text());
}

void TReplayWindow::Show() {
    const int Count = StepCount();
    StepLabel->setText(QStringLiteral("Шаг %1 из %2").arg(Current).arg(Count));
    BackButton->setEnabled(Current > 0);
    ToStartButton->setEnabled(Current > 0);
    ForwardButton->setEnabled(Current < Count);
    ToEndButton->setEnabled(Current < Count);

    TCanvas& Canvas = Picture->Canvas();
    DrawWholeMap(Canvas, Search->MapAt(Current));
    // At the end their own dots show them, and the picture is the Find command's.
    if (Current < Count) {
        DrawFrame(Canvas, Search->Finish(), MarkColors[mkFinish]);
        DrawFrame(Canvas, Search->Start(), MarkColors[mkStart]);
    }
    QString Text;
    if (Current == 0) {
        Text = QStringLiteral("Поиск начинается с клетки %1").arg(PointText(Search->Start()));
    } else if (Current < Count) {
        const TRecordedSearch::TStep S = Search->StepInfo(Current);
        DrawFrame(Canvas, S.Cell, HighlightColor);
        Text = QStringLiteral("Раскрыта клетка %1\nместо в открытом списке: %2\nG %3  H %4  F %5")
                   .arg(PointText(S.Cell))
                   .arg(S.Position)
                   .arg(ValueText(S.G), ValueText(S.H), ValueText(S.F));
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
    Text += QStringLiteral("\nВ открытом списке: %1").arg(Search->ListSize(Current));
    CellLabel->setText(Text);
    Picture->UpdateChanged();
    Picture->RefreshHint();
}

TReplayWindow* FindReplayWindow(const QWidget& Owner) {
    // By dynamic_cast: the class has no meta-object of its own for findChild.
    for (QObject* Child : Owner.children())
        if (auto* Window = dynamic_cast<TReplayWindow*>(Child))
            return Window;
    return nullptr;
}

TReplayWindow* OpenReplayWindow(QWidget& Owner, const TMap& Map, TGridPoint Start,
                                TGridPoint Finish) {
    const bool NoStart = PointsEqual(Start, NoPoint), NoFinish = PointsEqual(Finish, NoPoint);
    if (NoStart || NoFinish) {
        ShowInformation(QStringLiteral("Для пошагового поиска поставьте %1.")
                            .arg(NoStart && NoFinish ? QStringLiteral("старт и финиш")
                                 : NoStart           ? QStringLiteral("старт")
                                                     : QStringLiteral("финиш")));
        return nullptr;
    }
    TReplayWindow* Window = FindReplayWindow(Owner);
    const bool Fresh = Window == nullptr;
    if (Fresh)
        Window = new TReplayWindow(&Owner);
    Window->Load(Map, Start, Finish);
    if (Fresh)
        MoveBeside(*Window, Owner);
    Window->show();
    Window->raise();
    Window->activateWindow();
    return Window;
}
