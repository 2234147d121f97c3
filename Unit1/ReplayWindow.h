// SPDX-License-Identifier: MIT
// "Пошаговый поиск": a window beside the main one that goes through one search
// step by step, with its open list beside the picture. It works on a copy of the
// map taken when it opens, so nothing it does reaches the main window's map,
// picture or log.
#pragma once

#include "GridSearch.h"
#include "PathFinder.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTableView;
class QTimer;
class QToolButton;
class TImage;
class TFileDialog;
class TOpenListModel;
struct TAnimationOptions;
class TRecordedSearch;

class TReplayWindow : public QWidget {
public:
    // A window of its own above Owner, closed and freed with it.
    explicit TReplayWindow(QWidget* Owner);
    ~TReplayWindow() override;

    // Copies Map, runs the search from Start to Finish on the copy once, with
    // every step recorded, and shows step 0. Both points are field cells.
    void Load(const TMap& Map, TGridPoint Start, TGridPoint Finish);

    // Step 0 is the search before its first expansion, step k the map after the
    // k-th expansion, and the last step the end: the path drawn, or the list
    // run empty.
    int Step() const { return Current; }
    int StepCount() const;
    void GoTo(int Step);

    TImage* Picture = nullptr;
    QToolButton* ToStartButton = nullptr;
    QToolButton* BackButton = nullptr;
    QToolButton* PlayButton = nullptr; // "Play" / "Pause"
    QToolButton* ForwardButton = nullptr;
    QToolButton* ToEndButton = nullptr;
    QSlider* SpeedSlider = nullptr;    // from one step a second to the whole search in two
    QLabel* SpeedLabel = nullptr;      // its rate in steps a second
    QSlider* PositionSlider = nullptr; // the step shown, 0..StepCount()
    QLabel* StepLabel = nullptr;       // "Шаг k из n", and the step that found the finish
    QLabel* CellLabel = nullptr;       // the step: the cell expanded with G, H, F, the list size
    QCheckBox* CheapestBox = nullptr;  // draws the cheapest route over the picture
    QLabel* CostLabel = nullptr;       // the path's cost against the cheapest
    QLabel* ListLabel = nullptr;       // what the next step takes from the list
    QTableView* OpenList = nullptr;
    TOpenListModel* ListModel = nullptr;
    QToolButton* GifButton = nullptr;   // "Сохранить GIF…"
    QToolButton* TraceButton = nullptr; // "Сохранить трассу…"
    TFileDialog* GifDialog = nullptr;
    TFileDialog* TraceDialog = nullptr;

    // The animation as the runner's render --animate makes it, at the rate the
    // speed slider sets: frames at most 50 a second, each step shown for as long
    // as playing shows it.
    TAnimationOptions GifOptions() const;
    // Ask for a file and write the animation (of both searches side by side
    // while the second pane shows), or the trace as find --trace prints it; a
    // failure is shown in the error report.
    void SaveGif();
    void SaveTrace();

    bool Playing() const;
    // Steps a second at the slider's position.
    double StepsPerSecond() const;

    // The cheapest route from the start to the finish under the search's rules,
    // both ends included; empty without a route. CostLabel gives its cost.
    const std::vector<TGridPoint>& CheapestRoute() const { return Cheapest; }

    // The second pane: another search on the same map beside the first, stepped
    // together by expansion; a search that has ended stays at its end.
    QComboBox* AlgorithmBox = nullptr; // the second search ...
    QComboBox* RulesBox = nullptr;     // ... under these rules
    QToolButton* CompareButton = nullptr;
    TImage* SecondPicture = nullptr;  // while the second pane is open
    QLabel* FirstPaneLabel = nullptr; // under each picture while both show
    QLabel* SecondPaneLabel = nullptr;
    // Opens (or replaces) the second pane; false, with the reason in the error
    // report, for a search the rules refuse.
    bool OpenSecond(TAlgorithm Algorithm, TRules Rules);
    void CloseSecond();
    bool Comparing() const { return SecondPicture != nullptr; }
    bool Stacked() const { return Stacked_; }
    // Whether the two panes go one above the other on a screen area of this
    // size: where side by side they do not fit its width and stacked they fit
    // its height, or, where neither fits, where stacked hides less of them.
    static bool StackOn(QSize Area);
    static QSize SingleSize() { return {912, 573}; }
    static QSize SideBySideSize() { return {912 + 569, 573 + 40}; }
    static QSize StackedSize() { return {912, 573 + 40 + 569 + 40}; }

    // A left click on cell P of the picture: to the step that opened it, or from
    // there to the step that expanded it.
    void ClickCell(TGridPoint P);

private:
    // The second pane's boxes, its button and the two panes' lines.
    void BuildComparison();
    void Show();
    void ShowSecond();
    void ShowRate();
    void UpdateChoices();
    int FirstCount() const;
    void Play();
    void Pause();
    void Tick();

    std::unique_ptr<TRecordedSearch> Search;
    std::unique_ptr<TRecordedSearch> Second;
    std::unique_ptr<TMap> Copy; // the map as handed to Load, for a second search
    bool Stacked_ = false;
    QTimer* PlayTimer = nullptr;
    int Current = 0;
    double Due = 0; // steps the timer owes, fractions included
    std::vector<TGridPoint> Cheapest;
    double CheapestCost = 0;
};

// Owner's replay window, or nullptr.
TReplayWindow* FindReplayWindow(const QWidget& Owner);

// Opens (or brings up, with a fresh copy) the replay window of Owner for the
// map and points; without a start or a finish it names the missing point in an
// information box and opens nothing. Returns the window, or nullptr.
TReplayWindow* OpenReplayWindow(QWidget& Owner, const TMap& Map, TGridPoint Start,
                                TGridPoint Finish);
