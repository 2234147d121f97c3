// SPDX-License-Identifier: MIT
// The replay window's open list: the entries after the step shown, in list order,
// with the entry the next step takes, the entries that tie with it on F, the entry
// that moved into the hole and the cells the step opened marked. A table view over
// it draws only the rows in sight, so a list of thousands stays quick to step.
#pragma once

#include "RecordedList.h"

#include <QAbstractTableModel>
#include <QRect>

#include <vector>

class QTableView;
class QWidget;

class TOpenListModel : public QAbstractTableModel {
public:
    enum TColumn { ColPosition, ColCell, ColG, ColH, ColF, ColNote, ColumnCount };
    // What a row is in the step shown; an entry may be several.
    enum TRowFlag : unsigned {
        Chosen = 1,    // the next step expands it: the first entry of lowest F
        Tie = 2,       // its F equals the chosen entry's
        Moved = 4,     // it moved into the hole the step's expansion left
        OpenedNow = 8, // the step opened it
    };

    explicit TOpenListModel(QObject* Parent) : QAbstractTableModel(Parent) {}

    // The list after step Step of Record; H is the estimate of the search from
    // Record's start to its finish.
    void ShowStep(const TSearchRecord& Record, int Step);

    int Rows() const { return static_cast<int>(Entries.size()); }
    const TListEntry& Entry(int Row) const { return Entries[static_cast<std::size_t>(Row)]; }
    unsigned Flags(int Row) const { return RowFlags[static_cast<std::size_t>(Row)]; }
    int ChosenRow() const { return Chosen_; }
    int Ties() const { return Ties_; } // entries with the chosen one's F, itself included
    int MovedFrom() const { return MovedFrom_; }
    // The cells the step opened, in the order it opened them.
    const std::vector<TGridPoint>& OpenedCells() const { return Opened; }

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    std::vector<TListEntry> Entries;
    std::vector<double> Estimates;
    std::vector<unsigned> RowFlags;
    std::vector<TGridPoint> Opened;
    bool Positions = false; // the list has positions (the window's search)
    int Chosen_ = -1;
    int Ties_ = 0;
    int MovedFrom_ = 0;
};

// A table over Model at Geometry in Parent: fixed row heights, no selection, no
// keyboard focus (the window's keys step the search), scrolled with the mouse.
QTableView* NewOpenListView(QWidget& Parent, TOpenListModel& Model, QRect Geometry);
