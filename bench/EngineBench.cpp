// SPDX-License-Identifier: MIT
// The search on the fixed maps: the fast FindPath, the plain linear scan it must
// equal, a textbook heap A* for context, and the whole Find command without the
// window. The summary at the end gives the ratios in this one run.

#include "BenchCase.h"
#include "BenchMaps.h"
#include "Cheapest.h"
#include "HeapSearch.h"
#include "RatioReporter.h"
#include "SearchReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Only the search is timed: the reset before it is the caller's work and the same
// for every variant, and at a few microseconds it would blur the short cases. Run
// returns the cells it expanded.
template <class Search> void TimeSearch(benchmark::State& State, const TBenchMap& M, Search Run) {
    auto Map = std::make_unique<TMap>(*M.Map);
    double Seconds = 0;
    int Expanded = 0;
    for (auto _ : State) {
        ResetForSearch(*Map);
        const double Span = SecondsOf([&] { Expanded = Run(*Map); });
        State.SetIterationTime(Span);
        Seconds += Span;
    }
    State.counters["expanded"] = Expanded;
    State.counters["ns_per_cell"] =
        Seconds * 1e9 / (static_cast<double>(State.iterations()) * Expanded);
}

void FindPathCase(benchmark::State& State, const TBenchMap& M) {
    TimeSearch(State, M, [&M](TMap& Map) {
        benchmark::DoNotOptimize(FindPath(M.Start, M.Finish, Map));
        return M.Expanded;
    });
}

void PlainCase(benchmark::State& State, const TBenchMap& M) {
    TimeSearch(State, M, [&M](TMap& Map) {
        benchmark::DoNotOptimize(FindPathLinear(M.Start, M.Finish, Map, OpenListCapacity));
        return M.Expanded; // the same search: SameSearches holds them to it
    });
}

void HeapCase(benchmark::State& State, const TBenchMap& M) {
    TimeSearch(State, M, [&M](TMap& Map) {
        const THeapResult R = HeapSearch(M.Start, M.Finish, Map);
        benchmark::DoNotOptimize(R.Cost);
        return R.Expanded;
    });
}

// The whole command is timed here, the reset and the log lines included.
void RunFindCase(benchmark::State& State, const TBenchMap& M) {
    auto Map = std::make_unique<TMap>(*M.Map);
    double Seconds = 0;
    int Expanded = 0;
    for (auto _ : State) {
        TFindResult R;
        const double Span = SecondsOf([&] { R = RunFind(*Map, M.Start, M.Finish); });
        Expanded = R.Expanded;
        benchmark::DoNotOptimize(R.Lines.data());
        State.SetIterationTime(Span);
        Seconds += Span;
    }
    State.counters["expanded"] = Expanded;
    State.counters["ns_per_cell"] =
        Seconds * 1e9 / (static_cast<double>(State.iterations()) * Expanded);
}

// The repeated cases above run the identical search back to back, which trains the
// branch predictor on that one search. A user's click never is the hundredth
// identical search in a row, so the mixed cases search another map before each
// timed one: one of the 400 generated maps in turn, with the same variant.
using TSearchFn = bool (*)(TGridPoint, TGridPoint, TMap&);

bool FastSearch(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    return FindPath(Start, Finish, Map);
}
bool PlainSearch(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    return FindPathLinear(Start, Finish, Map, OpenListCapacity);
}

template <TSearchFn Search> void MixedCase(benchmark::State& State, const TBenchMap& M) {
    const std::vector<TMixedMap>& Others = MixedMaps();
    auto Other = std::make_unique<TMap>();
    auto Map = std::make_unique<TMap>(*M.Map);
    std::size_t Next = 0;
    double Seconds = 0;
    for (auto _ : State) {
        const TMixedMap& O = Others[Next++ % Others.size()];
        LoadMixed(O, *Other);
        benchmark::DoNotOptimize(Search(O.Start, O.Finish, *Other));
        ResetForSearch(*Map);
        const double Span =
            SecondsOf([&] { benchmark::DoNotOptimize(Search(M.Start, M.Finish, *Map)); });
        State.SetIterationTime(Span);
        Seconds += Span;
    }
    State.counters["expanded"] = M.Expanded;
    State.counters["ns_per_cell"] =
        Seconds * 1e9 / (static_cast<double>(State.iterations()) * M.Expanded);
}

// Every one of the 400 maps searched once per iteration; only the searches are timed.
template <TSearchFn Search> void Mixed400Case(benchmark::State& State) {
    const std::vector<TMixedMap>& Maps = MixedMaps();
    auto Map = std::make_unique<TMap>();
    double Seconds = 0;
    long Expanded = 0;
    for (const TMixedMap& M : Maps)
        Expanded += M.Expanded;
    for (auto _ : State) {
        double Span = 0;
        for (const TMixedMap& M : Maps) {
            LoadMixed(M, *Map);
            Span += SecondsOf([&] { benchmark::DoNotOptimize(Search(M.Start, M.Finish, *Map)); });
        }
        State.SetIterationTime(Span);
        Seconds += Span;
    }
    State.counters["expanded"] = static_cast<double>(Expanded);
    State.counters["ns_per_cell"] =
        Seconds * 1e9 / (static_cast<double>(State.iterations()) * static_cast<double>(Expanded));
}

// The batch command's cheapest cost beside each search: the same map over and
// over, and the 400 maps once each.
void CheapestCase(benchmark::State& State, const TBenchMap& M) {
    for (auto _ : State)
        State.SetIterationTime(
            SecondsOf([&] { benchmark::DoNotOptimize(CheapestCost(*M.Map, M.Start, M.Finish)); }));
}

void Cheapest400Case(benchmark::State& State) {
    const std::vector<TMixedMap>& Maps = MixedMaps();
    auto Map = std::make_unique<TMap>();
    for (auto _ : State) {
        double Span = 0;
        for (const TMixedMap& M : Maps) {
            LoadMixed(M, *Map);
            Span +=
                SecondsOf([&] { benchmark::DoNotOptimize(CheapestCost(*Map, M.Start, M.Finish)); });
        }
        State.SetIterationTime(Span);
    }
}

constexpr const char* Mixed400 = "Mixed400";

// The ratios mean something only while both searches do the same work.
bool SameSearches() {
    bool Same = true;
    for (const TBenchMap& M : BenchMaps()) {
        auto Fast = std::make_unique<TMap>(*M.Map);
        auto Plain = std::make_unique<TMap>(*M.Map);
        ResetForSearch(*Fast);
        ResetForSearch(*Plain);
        const bool FastFound = FindPath(M.Start, M.Finish, *Fast);
        const bool PlainFound = FindPathLinear(M.Start, M.Finish, *Plain, OpenListCapacity);
        bool Equal = FastFound == PlainFound;
        for (int X = 0; X <= MapSize + 1 && Equal; ++X)
            for (int Y = 0; Y <= MapSize + 1 && Equal; ++Y) {
                const TCell& A = (*Fast)[X][Y];
                const TCell& B = (*Plain)[X][Y];
                Equal = A.Mark == B.Mark && std::memcmp(&A.G, &B.G, sizeof A.G) == 0 &&
                        std::memcmp(&A.F, &B.F, sizeof A.F) == 0 && PointsEqual(A.Parent, B.Parent);
            }
        if (!Equal) {
            std::fprintf(stderr, "astar-grid-bench: FindPath and the plain scan differ on %s\n",
                         M.Name.c_str());
            Same = false;
        }
    }
    return Same;
}

void RegisterCases() {
    for (const TBenchMap& M : BenchMaps()) {
        const auto Add = [&M](const char* Variant,
                              void (*Case)(benchmark::State&, const TBenchMap&)) {
            RegisterCase(std::string(Variant) + "/" + M.Name, Case, M);
        };
        Add("FindPath", FindPathCase);
        Add("Plain", PlainCase);
        Add("Heap", HeapCase);
        Add("RunFind", RunFindCase);
        Add("FindPathMixed", MixedCase<FastSearch>);
        Add("PlainMixed", MixedCase<PlainSearch>);
        Add("Cheapest", CheapestCase);
    }
    RegisterCase(std::string("Cheapest/") + Mixed400, Cheapest400Case);
    for (const auto& [Variant, Case] : {std::pair{"FindPathMixed", Mixed400Case<FastSearch>},
                                        std::pair{"PlainMixed", Mixed400Case<PlainSearch>}})
        RegisterCase(std::string(Variant) + "/" + Mixed400, Case);
}

std::vector<TRatioTarget> Targets() {
    std::vector<TRatioTarget> T;
    for (const TBenchMap& M : BenchMaps()) {
        double Min = 1.0; // never slower than the plain scan
        if (M.Name == "Checkerboard" || M.Name == "FullField")
            Min = 3.0;
        else if (M.Name == "DenseRandom")
            Min = 2.0;
        T.push_back({M.Name, "FindPath", "Plain", Min});
        T.push_back({M.Name, "FindPathMixed", "PlainMixed", Min});
    }
    T.push_back({Mixed400, "FindPathMixed", "PlainMixed", 1.0});
    for (const TBenchMap& M : BenchMaps())
        T.push_back({M.Name, "FindPath", "Heap", 0.0});
    return T;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!SameSearches())
        return 1;
    RegisterCases();
    std::vector<std::string> Rows;
    for (const TBenchMap& M : BenchMaps())
        Rows.push_back(M.Name);
    Rows.push_back(Mixed400);
    TRatioReporter Reporter(
        Rows, {"FindPath", "Plain", "Heap", "RunFind", "FindPathMixed", "PlainMixed", "Cheapest"},
        Targets(),
        {{std::string("Cheapest/") + Mixed400, 70e3 * static_cast<double>(MixedMaps().size()),
          "the cheapest cost within 70 us a map"}},
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                              : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return Reporter.TargetsMet() ? 0 : 2;
}
