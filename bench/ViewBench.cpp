// SPDX-License-Identifier: MIT
// The window's drawing on the fixed maps: DrawMap onto the picture against the
// floor of writing the picture's pixels once, PaintCell with the repaint of its
// one cell, a whole Find click (search, log lines, full redraw, repaint) and the
// click's parts one by one. Offscreen unless QT_QPA_PLATFORM says otherwise
// (scripts/bench.sh runs it on xcb under Xvfb with ASTAR_VIEW_PLATFORM=xcb).

#include "BenchCase.h"
#include "BenchMaps.h"
#include "MapView.h"
#include "Picture.h"
#include "RatioReporter.h"
#include "SearchReport.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr double ClickNanoseconds = 400e3;
constexpr double FrameNanoseconds = 16e6; // a 60 Hz frame, rounded down
constexpr int ClicksPerLog = 100;         // the log is emptied this often, outside the timing

// Runs whatever the window has queued, its repaints above all, as the event loop
// would before the next frame.
void ShowQueuedPaints() {
    QCoreApplication::processEvents();
}

// The program's map and points become those of M, searched once so that every
// cell the search reached carries its dot.
void LoadSearched(const TBenchMap& M) {
    Map = *M.Map;
    StartPoint = M.Start;
    FinishPoint = M.Finish;
    RunFind(Map, StartPoint, FinishPoint);
    DrawMap();
    ShowQueuedPaints();
}

// Counts the paint events a widget receives and the pixels they cover.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    long long Pixels = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            ++Paints;
            for (const QRect& R : static_cast<QPaintEvent*>(Event)->region())
                Pixels += static_cast<long long>(R.width()) * R.height();
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// The figures stand for what the user sees only if the repaint really happens
// inside the timed part: one PaintCell must reach the picture's paintEvent.
bool RepaintsWhenTimed() {
    TPaintCounter Counter;
    Form1->Image1->installEventFilter(&Counter);
    CurrentTool = tlWall;
    Form1->PaintCell(30, 20);
    ShowQueuedPaints();
    CurrentTool = tlErase;
    Form1->PaintCell(30, 20);
    ShowQueuedPaints();
    CurrentTool = tlNone;
    Form1->Image1->removeEventFilter(&Counter);
    return Counter.Paints >= 2;
}

// How much of the log one Find click repaints, over a session's worth of
// clicks: printed beside the figures, since the log's repaint is most of what
// a click costs beyond the search and the picture.
void ReportLogRepaint(const TBenchMap& M) {
    LoadSearched(M);
    Form1->Memo1->clear();
    ShowQueuedPaints();
    TPaintCounter Counter;
    QWidget* Viewport = Form1->Memo1->viewport();
    Viewport->installEventFilter(&Counter);
    for (int i = 0; i < ClicksPerLog; ++i) {
        Form1->FindButtonClick(Form1->FindButton);
        ShowQueuedPaints();
    }
    Viewport->removeEventFilter(&Counter);
    const double Whole = static_cast<double>(Viewport->width()) * Viewport->height();
    std::printf("Log repaint per Find click (%s, %d clicks): %.2f paint events, %.0f pixels, "
                "%.0f%% of the %dx%d log\n",
                M.Name.c_str(), ClicksPerLog, double(Counter.Paints) / ClicksPerLog,
                double(Counter.Pixels) / ClicksPerLog,
                100.0 * double(Counter.Pixels) / ClicksPerLog / Whole, Viewport->width(),
                Viewport->height());
    Form1->Memo1->clear();
    ShowQueuedPaints();
}

template <class Work> void TimeEach(benchmark::State& State, Work Run) {
    for (auto _ : State)
        State.SetIterationTime(SecondsOf(Run));
}

// Clicks one after another: Prepare outside the timing, then Click and the
// repaints it queued timed. The log is emptied every ClicksPerLog clicks,
// outside the timing, so that it stays the size a session gives it.
template <class Prepare, class Work>
void TimeClicks(benchmark::State& State, Prepare BeforeClick, Work Click) {
    Form1->Memo1->clear();
    ShowQueuedPaints();
    int Clicks = 0;
    for (auto _ : State) {
        if (++Clicks % ClicksPerLog == 0) {
            Form1->Memo1->clear();
            ShowQueuedPaints();
        }
        BeforeClick();
        State.SetIterationTime(SecondsOf([&] {
            Click();
            ShowQueuedPaints();
        }));
    }
    Form1->Memo1->clear();
    ShowQueuedPaints();
}

// The floor for DrawMap: every pixel of a picture written once, nothing read.
void PixelFloorCase(benchmark::State& State, const TBenchMap&) {
    TPixelBuffer Buffer(PictureSize, PictureSize);
    TPixel Value = 0xFF000000u;
    TimeEach(State, [&] {
        std::fill(Buffer.Data(), Buffer.Data() + PictureSize * PictureSize, ++Value);
        benchmark::DoNotOptimize(Buffer.Data());
        benchmark::ClobberMemory();
    });
}

// For comparison with the floor: a finished picture copied over the picture,
// every pixel read once and written once.
void PictureCopyCase(benchmark::State& State, const TBenchMap& M) {
    TPixelBuffer Buffer(PictureSize, PictureSize);
    const TPixelBuffer Finished = RenderMapPicture(*M.Map);
    TimeEach(State, [&] {
        std::memcpy(Buffer.Data(), Finished.Data(), sizeof(TPixel) * PictureSize * PictureSize);
        benchmark::DoNotOptimize(Buffer.Data());
        benchmark::ClobberMemory();
    });
}

// Drawing only: the picture's pixels and the scheduling of their repaint.
void DrawMapCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    TimeEach(State, [] { DrawMap(); });
    ShowQueuedPaints();
}

// The repaint a DrawMap schedules: the whole picture copied to the screen.
void RepaintCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    TimeEach(State, [] {
        Form1->Image1->update();
        ShowQueuedPaints();
    });
}

// The click's search part: reset, search, path walk, the log's lines as text.
void ClickSearchCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    TimeEach(State, [] { benchmark::DoNotOptimize(RunFind(Map, StartPoint, FinishPoint)); });
}

// The click's log part: its three lines appended and the log repainted.
void ClickLogCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    QStringList Lines;
    for (const std::string& Line : RunFind(Map, StartPoint, FinishPoint).Lines)
        Lines.push_back(QString::fromStdString(Line));
    TimeClicks(
        State, [] {}, [&Lines] { AppendLogLines(*Form1->Memo1, Lines); });
}

// One cell turned to wall and back, as a drag across it does, each time with the
// repaint of that cell on the screen.
void PaintCellCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    constexpr int X = 30;
    constexpr int Y = 20; // neither a start nor a finish on any of the maps
    bool Wall = false;
    TimeEach(State, [&Wall] {
        Wall = !Wall;
        CurrentTool = Wall ? tlWall : tlErase;
        Form1->PaintCell(X, Y);
        ShowQueuedPaints();
    });
    CurrentTool = tlNone;
}

// The click as the user makes it, again and again on one map: reset, search,
// path, three log lines, the whole map redrawn, and what changed repainted. The
// log is emptied every hundred clicks, outside the timing, so that it stays the
// size a session gives it.
void FindClickCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    TimeClicks(
        State, [] {}, [] { Form1->FindButtonClick(Form1->FindButton); });
}

// The first click after the search marks were cleared (Clear, outside the
// timing): every cell the search reaches changes, and goes to the screen.
void FreshFindClickCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    TimeClicks(
        State,
        [] {
            Form1->ClearButtonClick(Form1->ClearButton);
            ShowQueuedPaints();
        },
        [] { Form1->FindButtonClick(Form1->FindButton); });
}

const std::vector<std::string> Variants{"FindClick",  "FreshFindClick", "ClickSearch",
                                        "ClickLog",   "DrawMap",        "Repaint",
                                        "PixelFloor", "PictureCopy",    "PaintCell"};

void RegisterCases() {
    for (const TBenchMap& M : BenchMaps()) {
        const auto Add = [&M](const char* Variant,
                              void (*Case)(benchmark::State&, const TBenchMap&)) {
            RegisterCase(std::string(Variant) + "/" + M.Name, Case, M);
        };
        Add("FindClick", FindClickCase);
        Add("FreshFindClick", FreshFindClickCase);
        Add("ClickSearch", ClickSearchCase);
        Add("ClickLog", ClickLogCase);
        Add("DrawMap", DrawMapCase);
        Add("Repaint", RepaintCase);
        Add("PixelFloor", PixelFloorCase);
        Add("PictureCopy", PictureCopyCase);
        Add("PaintCell", PaintCellCase);
    }
}

std::vector<TTimeLimit> Limits() {
    std::vector<TTimeLimit> L;
    for (const TBenchMap& M : BenchMaps())
        L.push_back({"FindClick/" + M.Name, ClickNanoseconds, "400 us a click"});
    for (const TBenchMap& M : BenchMaps())
        L.push_back({"FreshFindClick/" + M.Name, FrameNanoseconds, "one 60 Hz frame"});
    for (const TBenchMap& M : BenchMaps())
        L.push_back({"PaintCell/" + M.Name, FrameNanoseconds / 100, "1% of a frame"});
    return L;
}

std::vector<TRelativeLimit> RelativeLimits() {
    std::vector<TRelativeLimit> L;
    for (const TBenchMap& M : BenchMaps())
        L.push_back({"DrawMap/" + M.Name, "PixelFloor/" + M.Name, 1.3, "the pixels written once"});
    return L;
}

} // namespace

int main(int argc, char** argv) {
    // The window needs no display to draw into its picture.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication Application(argc, argv);
    TForm1 Window;
    ShowCentred(Window);
    for (int i = 0; i < 100 && !(Window.windowHandle() && Window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ShowQueuedPaints();
    if (!RepaintsWhenTimed()) {
        std::fprintf(stderr, "astar-grid-view-bench: the picture is not repainted; "
                             "the window was never exposed\n");
        return 1;
    }
    std::printf("Platform: %s\n", qPrintable(QGuiApplication::platformName()));
    for (const TBenchMap& M : BenchMaps())
        ReportLogRepaint(M);
    std::fflush(stdout);

    RegisterCases();
    std::vector<std::string> Rows;
    for (const TBenchMap& M : BenchMaps())
        Rows.push_back(M.Name);
    TRatioReporter Reporter(Rows, Variants, {}, Limits(),
                            isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    Reporter.AddRelativeLimits(RelativeLimits());
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return Reporter.TargetsMet() ? 0 : 2;
}
