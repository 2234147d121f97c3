// The window's drawing on the fixed maps, offscreen: DrawMap onto the picture,
// PaintCell with the repaint of its one cell, and a whole Find click (search, log
// lines, full redraw, repaint). The summary checks them against a 60 Hz frame.

#include "BenchMaps.h"
#include "Picture.h"
#include "RatioReporter.h"
#include "SearchReport.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FrameNanoseconds = 16e6; // a 60 Hz frame, rounded down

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

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            ++Paints;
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

template <class Work> void TimeEach(benchmark::State& State, Work Run) {
    for (auto _ : State) {
        const Clock::time_point Before = Clock::now();
        Run();
        const Clock::time_point After = Clock::now();
        State.SetIterationTime(std::chrono::duration<double>(After - Before).count());
    }
}

// Drawing only: the picture's pixels and the scheduling of their repaint.
void DrawMapCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    TimeEach(State, [] { DrawMap(); });
    ShowQueuedPaints();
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

// The click as the user makes it: reset, search, path, three log lines, the whole
// map redrawn and repainted. The log is emptied every few hundred lines, outside
// the timing, so that it stays the size a session gives it.
void FindClickCase(benchmark::State& State, const TBenchMap& M) {
    LoadSearched(M);
    Form1->Memo1->clear();
    int Clicks = 0;
    for (auto _ : State) {
        if (++Clicks % 100 == 0)
            Form1->Memo1->clear();
        const Clock::time_point Before = Clock::now();
        Form1->FindButtonClick(Form1->FindButton);
        ShowQueuedPaints();
        const Clock::time_point After = Clock::now();
        State.SetIterationTime(std::chrono::duration<double>(After - Before).count());
    }
    Form1->Memo1->clear();
}

void RegisterCases() {
    for (const TBenchMap& M : BenchMaps()) {
        const auto Add = [&M](const char* Variant,
                              void (*Case)(benchmark::State&, const TBenchMap&)) {
            benchmark::RegisterBenchmark((std::string(Variant) + "/" + M.Name).c_str(), Case, M)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        };
        Add("DrawMap", DrawMapCase);
        Add("PaintCell", PaintCellCase);
        Add("FindClick", FindClickCase);
    }
}

std::vector<TTimeLimit> Limits() {
    std::vector<TTimeLimit> L;
    for (const TBenchMap& M : BenchMaps())
        L.push_back({"FindClick/" + M.Name, FrameNanoseconds, "one 60 Hz frame"});
    for (const TBenchMap& M : BenchMaps())
        L.push_back({"PaintCell/" + M.Name, FrameNanoseconds / 100, "1% of a frame"});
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
    Window.show();
    for (int i = 0; i < 100 && !(Window.windowHandle() && Window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ShowQueuedPaints();
    if (!RepaintsWhenTimed()) {
        std::fprintf(stderr, "astar-grid-view-bench: the picture is not repainted; "
                             "the window was never exposed\n");
        return 1;
    }

    RegisterCases();
    std::vector<std::string> Rows;
    for (const TBenchMap& M : BenchMaps())
        Rows.push_back(M.Name);
    TRatioReporter Reporter(Rows, {"DrawMap", "PaintCell", "FindClick"}, {}, Limits(),
                            isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return Reporter.TargetsMet() ? 0 : 2;
}
