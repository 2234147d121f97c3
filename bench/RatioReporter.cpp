// SPDX-License-Identifier: MIT
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// Collects the time and counters of each run while the benchmarks execute, then prints tables and
// verdicts once they are over. ReportRuns files its data in Samples under the case name, and
// Finalize reads it back through lookups that answer -1 for anything not measured, which the
// tables show as a dash and the verdicts skip. Each missed target or limit clears Met, so the
// overall result is known only after Finalize.
double Nanoseconds(double Value, benchmark::TimeUnit Unit) {
    // The multiplier is the number of units in a second: 5 microseconds become 5 / 1e6 * 1e9 =
    // 5000 ns.
    return Value / benchmark::GetTimeUnitMultiplier(Unit) * 1e9;
}

std::string Format(const char* Pattern, double Value) {
    char Text[64];
    std::snprintf(Text, sizeof Text, Pattern, Value);
    return Text;
}

// Left-aligned. Text that fills or exceeds the width still gets one space, so neighbouring columns
// never run together; the row just grows wider.
std::string Pad(const std::string& Text, std::size_t Width) {
    return Text.size() >= Width ? Text + " " : Text + std::string(Width - Text.size(), ' ');
}

// Right-aligned: the text counts UTF-8 bytes, the names here are ASCII.
std::string Right(const std::string& Text, std::size_t Width) {
    return Text.size() >= Width ? " " + Text : std::string(Width - Text.size(), ' ') + Text;
}

} // namespace

TRatioReporter::TRatioReporter(std::vector<std::string> Rows, std::vector<std::string> VariantNames,
                               std::vector<TRatioTarget> RatioTargets,
                               std::vector<TTimeLimit> TimeLimits, OutputOptions Options)
    : ConsoleReporter(Options), Variants(std::move(VariantNames)), Targets(std::move(RatioTargets)),
      Limits(std::move(TimeLimits)), Maps(std::move(Rows)) {}

// Takes single repetitions and aggregates alike, and may be called many times in a run, so it only
// adds to Samples. A run that ended in an error leaves no sample and its case counts as not
// measured.
void TRatioReporter::ReportRuns(const std::vector<Run>& Reports) {
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& R : Reports) {
        if (R.error_occurred)
            continue;
        // The function name has no repetition or aggregate suffix, so all runs of a case share one
        // entry in Samples.
        const std::string& Name = R.run_name.function_name;
        const std::size_t Slash = Name.find('/');
        if (Slash != std::string::npos) {
            // Everything after the first slash is the map: "FindPath/Maze" gives "Maze". A map not
            // among the given rows is appended once; a name without a slash gets no row but can
            // still be met by a limit.
            const std::string Map = Name.substr(Slash + 1);
            if (std::find(Maps.begin(), Maps.end(), Map) == Maps.end())
                Maps.push_back(Map);
        }
        TSamples& S = Samples[Name];
        const double Time = Nanoseconds(R.GetAdjustedRealTime(), R.time_unit);
        if (R.run_type == Run::RT_Aggregate) {
            // The unit is checked as well as the name, because an aggregate can also be a
            // percentage, which must not be stored as a time.
            if (R.aggregate_name == "min" && R.aggregate_unit == benchmark::kTime)
                S.Minimum = Time;
            if (R.aggregate_name != "median" || R.aggregate_unit != benchmark::kTime)
                continue;
            S.Median = Time;
            // The counters kept so far came from a single repetition; clearing them first leaves
            // none that the median aggregate lacks.
            S.Counters.clear();
            for (const auto& C : R.counters)
                S.Counters[C.first] = C.second.value;
        } else {
            S.Nanoseconds.push_back(Time);
            // A negative Median means that no median aggregate has arrived. Until then the latest
            // repetition supplies the counters; afterwards a repetition must not overwrite the
            // median's.
            if (S.Median < 0)
                for (const auto& C : R.counters)
                    S.Counters[C.first] = C.second.value;
        }
    }
}

// Prefers the library's aggregate and otherwise works the median out from the repetitions, so a
// case run once still has one.
double TRatioReporter::MedianOf(const std::string& Case) const {
    const auto It = Samples.find(Case);
    if (It == Samples.end())
        return -1;
    if (It->second.Median >= 0)
        return It->second.Median;
    // Sorts a copy, since the method is const and Samples keeps the order of arrival.
    std::vector<double> V = It->second.Nanoseconds;
    if (V.empty())
        return -1;
    std::sort(V.begin(), V.end());
    const std::size_t N = V.size();
    // An even count averages the middle two: 10, 20, 30 and 40 give 25, while 10, 20 and 30 give
    // 20.
    return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

double TRatioReporter::MinimumOf(const std::string& Case) const {
    const auto It = Samples.find(Case);
    if (It == Samples.end())
        return -1;
    if (It->second.Minimum >= 0)
        return It->second.Minimum;
    const std::vector<double>& V = It->second.Nanoseconds;
    return V.empty() ? -1 : *std::min_element(V.begin(), V.end());
}

double TRatioReporter::CounterOf(const std::string& Case, const std::string& Counter) const {
    const auto It = Samples.find(Case);
    if (It == Samples.end())
        return -1;
    const auto C = It->second.Counters.find(Counter);
    return C == It->second.Counters.end() ? -1 : C->second;
}

void TRatioReporter::Finalize() {
    std::ostream& Out = GetOutputStream();
    // Maps a filter left out get no row.
    Maps.erase(std::remove_if(Maps.begin(), Maps.end(),
                              [this](const std::string& M) {
                                  // One measured variant is enough to keep the row; the others
                                  // then show a dash in it.
                                  for (const std::string& V : Variants)
                                      if (MedianOf(V + "/" + M) >= 0)
                                          return false;
                                  return true;
                              }),
               Maps.end());
    std::size_t MapWidth = 14;
    for (const std::string& M : Maps)
        MapWidth = std::max(MapWidth, M.size() + 2);

    // The minimum beside the median: the host's speed swings in phases of
    // seconds, and a median can fall in a slow one.
    for (const bool Minimum : {false, true}) {
        Out << (Minimum ? "\nMinimum time per case, microseconds\n"
                        : "\nMedian time per case, microseconds\n")
            << Pad("map", MapWidth);
        for (const std::string& V : Variants)
            Out << Right(V, 14);
        Out << "\n";
        for (const std::string& M : Maps) {
            Out << Pad(M, MapWidth);
            for (const std::string& V : Variants) {
                const double T = Minimum ? MinimumOf(V + "/" + M) : MedianOf(V + "/" + M);
                Out << Right(T < 0 ? "-" : Format("%.2f", T / 1000), 14);
            }
            Out << "\n";
        }
    }

    bool AnyPerCell = false;
    // The table is printed only if some case reported this counter, whichever variant it belongs
    // to.
    for (const auto& S : Samples)
        AnyPerCell = AnyPerCell || S.second.Counters.count("ns_per_cell") > 0;
    if (AnyPerCell) {
        Out << "\nNanoseconds per expanded cell (expanded cells in brackets)\n"
            << Pad("map", MapWidth);
        for (const std::string& V : Variants)
            Out << Right(V, 14);
        Out << "\n";
        for (const std::string& M : Maps) {
            Out << Pad(M, MapWidth);
            for (const std::string& V : Variants) {
                const double PerCell = CounterOf(V + "/" + M, "ns_per_cell");
                const double Cells = CounterOf(V + "/" + M, "expanded");
                std::string Text = "-";
                if (PerCell >= 0)
                    Text = Format("%.1f", PerCell) + Format(" (%.0f)", Cells);
                Out << Right(Text, 14);
            }
            Out << "\n";
        }
    }

    if (!Targets.empty()) {
        Out << "\nRatios (baseline time / fast time)\n";
        for (const TRatioTarget& T : Targets) {
            // Both are -1 when the case did not run. Skipping zero too keeps the division below
            // defined.
            const double Fast = MedianOf(T.Fast + "/" + T.Map);
            const double Base = MedianOf(T.Baseline + "/" + T.Map);
            if (Fast <= 0 || Base <= 0)
                continue; // filtered out of this run
            const double Ratio = Base / Fast;
            std::string Verdict = "context, no target";
            // A MinRatio of zero or less marks a row shown for information, which leaves Met
            // alone. With a minimum of 3, a baseline of 120 us against 40 us gives 3.00x and just
            // meets it.
            if (T.MinRatio > 0) {
                const bool Ok = Ratio >= T.MinRatio;
                // Met can only go from true to false, so a later success does not hide an earlier
                // miss.
                Met = Met && Ok;
                Verdict = Format(Ok ? "target %.0fx met" : "target %.0fx MISSED", T.MinRatio);
            }
            Out << Pad(T.Map, MapWidth) << Pad(T.Baseline + " / " + T.Fast, 22)
                << Right(Format("%.2fx", Ratio), 9) << "   " << Verdict << "\n";
        }
    }

    if (!Limits.empty()) {
        Out << "\nTime limits\n";
        for (const TTimeLimit& L : Limits) {
            // Case is the full name, variant and map together, unlike the targets above, which are
            // joined from their parts.
            const double T = MedianOf(L.Case);
            if (T < 0)
                continue;
            const bool Ok = T <= L.MaxNanoseconds;
            Met = Met && Ok;
            Out << Pad(L.Case, 30) << Right(Format("%.1f us", T / 1000), 12) << "   "
                << (Ok ? "under " : "OVER ") << Format("%.1f us", L.MaxNanoseconds / 1000) << " ("
                << L.Why << ")\n";
        }
    }
    if (!Relative.empty()) {
        Out << "\nAgainst a floor (case time / floor time)\n";
        for (const TRelativeLimit& L : Relative) {
            const double T = MedianOf(L.Case);
            const double Base = MedianOf(L.Baseline);
            if (T < 0 || Base <= 0)
                continue;
            // Case over baseline, the inverse of the ratios above, so here smaller is better: 125
            // us against a floor of 100 us is 1.25x and within a limit of 1.3.
            const double Ratio = T / Base;
            const bool Ok = Ratio <= L.MaxRatio;
            Met = Met && Ok;
            Out << Pad(L.Case, 30) << Pad(L.Baseline, 30) << Right(Format("%.2fx", Ratio), 9)
                << "   " << (Ok ? "within " : "OVER ") << Format("%.2fx", L.MaxRatio) << " ("
                << L.Why << ")\n";
        }
    }
    // Cases that were filtered out do not count against the result, so a run that measured no
    // target also reports success.
    Out << (Met ? "\nEvery target measured in this run is met.\n"
                : "\nSome target measured in this run is MISSED.\n");
    ConsoleReporter::Finalize();
}
