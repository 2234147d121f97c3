// SPDX-License-Identifier: MIT
// A search written down event by event, and the map rebuilt from it as it stood
// after any step. A step is one expansion with the openings that follow it, as the
// worked steps of a search are written on paper; the last step also holds the end
// (the finish reached, or the list run empty).
#pragma once

#include "GridSearch.h"
#include "PathFinder.h"
#include "SearchObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Improved: an open cell given a cheaper route (the searches of any grid that do
// so); Cell, Parent, G and F as for Opened.
enum class TSearchEventKind : std::uint8_t {
    Opened,
    Dropped,
    Expanded,
    Reached,
    Exhausted,
    Improved
};

// The fields an event does not use stay at their defaults.
struct TSearchEvent {
    TSearchEventKind Kind = TSearchEventKind::Opened;
    int Direction = 0; // Opened, Dropped, Reached: the step from the parent; 0 for the start
    TGridPoint Cell;   // Opened, Dropped, Expanded: the cell; Reached: the finish
    TGridPoint Parent; // Opened, Dropped, Reached: the cell it was reached from
    double G = 0.0;    // Opened, Dropped: the cell's G; Reached: the route's cost
    double F = 0.0;    // Opened, Dropped, Expanded: the cell's F
    // Opened: where it was pushed; Expanded: where it was taken from. 0 for the
    // searches whose list has no positions (all but the window's).
    int Position = 0;
    TGridPoint Moved;  // Expanded: the entry that moved into Position ...
    int MovedFrom = 0; // ... from this position; 0 when nothing moved
};

struct TSearchRecord {
    TGridPoint Start;
    TGridPoint Finish;
    bool Found = false;
    std::vector<TSearchEvent> Events; // the start's opening first
    // For step k (1..Steps()): the index in Events of its expansion, and the list's
    // size once the step is done.
    std::vector<std::size_t> StepBegins;
    std::vector<int> ListSizes;

    int Steps() const { return static_cast<int>(StepBegins.size()); }
    // The events of step k, 1..Steps(), as [First, Last); step 0 is the start's opening.
    std::size_t StepFirst(int Step) const;
    std::size_t StepLast(int Step) const;
};

// Writes every event of the loop into a record.
class TSearchRecorder : public TNoObserver {
public:
    static constexpr bool Active = true;

    TSearchRecorder(TSearchRecord& Into, TGridPoint Start, TGridPoint Finish);

    void Opened(TGridPoint Cell, int Direction, double G, double F, int Position);
    void Dropped(TGridPoint Cell, int Direction, double G, double F);
    void Expanded(TGridPoint Cell, double F, int Position, TGridPoint Moved, int MovedFrom);
    void Reached(TGridPoint Finish, TGridPoint From, int Direction, double Cost);
    void Exhausted();
    void Improved(TGridPoint Cell, TGridPoint From, double G, double F);
    void Jumped(TGridPoint Cell, TGridPoint From, double G, double F);

private:
    TSearchRecord& Record;
    int ListSize = 0;
};

// FindPath's search, written down. The map changes exactly as FindPath changes it;
// the caller has run ResetForSearch.
TSearchRecord RecordSearch(TGridPoint Start, TGridPoint Finish, TMap& Map);

// Map holds the map as the recorded search was handed it (after ResetForSearch);
// afterwards its marks, G, H, F and Parent are as they stood after step Step (0:
// before the first expansion; Record.Steps(): as the search left them). A Step
// outside 0..Steps() is taken as the nearer end.
void RebuildSearch(TMap& Map, const TSearchRecord& Record, int Step);

// One search with its record, as the replay, the trace and the animated picture
// read it: the map as of any step, what each step did, the route. It owns copies
// of the map (as the search was handed it, as it stood at the step asked for last,
// as the search leaves it), so the map it was made from may change afterwards.
// The window's search, or any of the searches of GridSearch.h on the window's map.
class TRecordedSearch {
public:
    // A search that tells Recorder every event as it runs on Map, which has had
    // ResetForSearch: the one search loop with any list, or another search
    // written to the same events.
    using TRun = std::function<void(TGridPoint Start, TGridPoint Finish, TMap& Map,
                                    TSearchRecorder& Recorder)>;

    // Copies Map and searches it from Start to Finish as the Find command does
    // (the reset, the search, the path walk), every event recorded. Without Run,
    // FindPath's search.
    TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish);
    TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish, const TRun& Run);
    // Algorithm under Rules on Map's field (terrain and cost); its maps as of a
    // step hold the marks only. Throws std::invalid_argument, with the reason, for
    // a search the rules refuse.
    TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish, TRules Rules,
                    TAlgorithm Algorithm);
    ~TRecordedSearch();
    TRecordedSearch(const TRecordedSearch&) = delete;
    TRecordedSearch& operator=(const TRecordedSearch&) = delete;

    const TSearchRecord& Record() const;
    TRules Rules() const;         // the window's for the window's search
    TAlgorithm Algorithm() const; // astar-grid for the window's search
    int Expansions() const;
    TGridPoint Start() const;
    TGridPoint Finish() const;
    bool Found() const;
    std::uint16_t PathLength() const; // moves, as the log counts them; 0 without a path
    double PathCost() const;          // the route's cost; 0 without a path
    TGridPoint ReachedFrom() const;   // the route's cell before the finish when found
    // The route from the start to the finish, both included, every cell of it (for
    // jump points too); empty without a path.
    const std::vector<TGridPoint>& Route() const;
    // The cells strictly between the start and the finish, from the start's side;
    // empty without a path.
    std::vector<TGridPoint> PathCells() const;

    // Step 0 is the map before the first expansion, step k (1..Expansions())
    // after the k-th, step Expansions() + 1 the map as the Find command leaves
    // it, the path marked. A step below 0 is taken as 0. The reference holds
    // until the next call.
    const TMap& MapAt(int Step);

    struct TStep {
        TGridPoint Cell;  // the cell expanded
        double G, H, F;   // its values
        int Position;     // the list position it was taken from; 0 without positions
        TGridPoint Moved; // the entry that moved into that position
        int MovedFrom;    // from where, 0 when none moved
    };
    // 1..Expansions(). H is the window's estimate to the bit for the searches that
    // use it; for the others what F adds to G (greedy's F is its estimate).
    TStep StepInfo(int Step) const;
    // Entries on the open list after Step.
    int ListSize(int Step) const;

private:
    struct TData;
    std::unique_ptr<TData> Data;
};
