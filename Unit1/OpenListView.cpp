// SPDX-License-Identifier: MIT
#include "OpenListView.h"

#include "CellHint.h"
#include "Search.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTableView>

namespace {

// Pale backgrounds, so the text stays black on them.
QColor RowColour(unsigned Flags) {
    // A row can carry several flags, so the order of these tests is a priority: a row that both
    // moved and ties (4 | 2 = 6) gets the Moved colour.
    if (Flags & TOpenListModel::Chosen)
        return QColor(0xFF, 0xC8, 0xFF); // the picture frames the expanded cell magenta
    if (Flags & TOpenListModel::Moved)
        return QColor(0xC8, 0xE0, 0xFF);
    if (Flags & TOpenListModel::Tie)
        return QColor(0xFF, 0xF0, 0xB0);
    if (Flags & TOpenListModel::OpenedNow)
        return QColor(0xC8, 0xFF, 0xFF); // the picture frames them cyan
    // An invalid colour, which data() turns into no background at all.
    return QColor();
}

} // namespace

void TOpenListModel::ShowStep(const TSearchRecord& Record, int Step) {
    // All the row data is rebuilt between beginResetModel and endResetModel, so an attached view
    // discards what it knew of the old rows.
    beginResetModel();
    Entries = OpenListAfter(Record, Step);
    const int Steps = Record.Steps();
    // Out-of-range steps go to the nearest end: with 12 steps, 15 becomes 12 and -3 becomes 0.
    Step = Step < 0 ? 0 : Step > Steps ? Steps : Step;
    // Judged by the first event alone. It selects the header of the first column and the way
    // opened cells are matched to rows below.
    Positions = !Record.Events.empty() && Record.Events.front().Position > 0;
    const std::size_t N = Entries.size();
    Estimates.resize(N);
    for (std::size_t i = 0; i < N; ++i)
        Estimates[i] = SearchEstimate(Entries[i].Cell, Record.Start, Record.Finish);
    RowFlags.assign(N, 0);

    const auto RowOf = [this](TGridPoint Cell) {
        // Searched from the back, so if a cell is listed twice the later entry is found; -1 means
        // the cell is not in the list.
        for (std::size_t i = Entries.size(); i-- > 0;)
            if (PointsEqual(Entries[i].Cell, Cell))
                return static_cast<int>(i);
        return -1;
    };
    Chosen_ = NextChosen(Record, Entries, Step);
    Ties_ = 0;
    if (Chosen_ >= 0) {
        const double F = Entries[static_cast<std::size_t>(Chosen_)].F;
        // Ties need exactly equal values, without tolerance. With F values 5, 7, 5 and row 0
        // chosen, rows 0 and 2 are marked and Ties_ becomes 2.
        for (std::size_t i = 0; i < N; ++i)
            if (Entries[i].F == F) {
                RowFlags[i] |= Tie;
                ++Ties_;
            }
        // Assigned rather than or-ed: the loop above has marked the chosen row as a tie with
        // itself, and that mark may stay only if another row shares its F.
        RowFlags[static_cast<std::size_t>(Chosen_)] = Chosen | (Ties_ > 1 ? unsigned(Tie) : 0u);
    }
    MovedFrom_ = 0;
    Opened.clear();
    // The step's events run from StepFirst up to, but not including, StepLast.
    for (std::size_t i = Record.StepFirst(Step), Last = Record.StepLast(Step); i < Last; ++i) {
        const TSearchEvent& E = Record.Events[i];
        if (E.Kind == TSearchEventKind::Expanded && E.MovedFrom > 0) {
            MovedFrom_ = E.MovedFrom;
            // Positions count from 1 and rows from 0, so position 5 is row 4. The test skips a
            // position past the end of the list, as row 4 would be in a list of four.
            if (const int Row = E.Position - 1; Row < static_cast<int>(N))
                RowFlags[static_cast<std::size_t>(Row)] |= Moved;
        } else if (E.Kind == TSearchEventKind::Opened) {
            // Recorded even when no row is found for the cell below, so Opened can hold more cells
            // than there are rows marked OpenedNow.
            Opened.push_back(E.Cell);
            const int Row = Positions ? E.Position - 1 : RowOf(E.Cell);
            if (Row >= 0 && Row < static_cast<int>(N))
                RowFlags[static_cast<std::size_t>(Row)] |= OpenedNow;
        }
    }
    endResetModel();
}

int TOpenListModel::rowCount(const QModelIndex& Parent) const {
    // A table has no rows beneath its cells, so a valid parent gets 0; columnCount does the same.
    return Parent.isValid() ? 0 : Rows();
}

int TOpenListModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TOpenListModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= Rows())
        return {};
    const auto Row = static_cast<std::size_t>(Index.row());
    const TListEntry& E = Entries[Row];
    const unsigned Flags = RowFlags[Row];
    switch (Role) {
    case Qt::DisplayRole:
        switch (Index.column()) {
        case ColPosition:
            return Index.row() + 1;
        case ColCell:
            return PointText(E.Cell);
        case ColG:
            return ValueText(E.G);
        case ColH:
            return ValueText(Estimates[Row]);
        case ColF:
            return ValueText(E.F);
        case ColNote: {
            QStringList Notes;
            // A chosen row that ties carries both flags but shows only the first note; the tie is
            // then written on the other rows.
            if (Flags & Chosen)
                Notes << QStringLiteral("следующая");
            else if (Flags & Tie)
                Notes << QStringLiteral("та же F");
            if ((Flags & Moved) && MovedFrom_ > 0)
                Notes << QStringLiteral("с места %1").arg(MovedFrom_);
            if (Flags & OpenedNow)
                Notes << QStringLiteral("новая");
            return Notes.join(QStringLiteral(", "));
        }
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return Index.column() == ColNote || Index.column() == ColCell
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor C = RowColour(Flags);
        // An empty QVariant leaves the row with the view's usual background.
        return C.isValid() ? QVariant(QBrush(C)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TOpenListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    switch (Section) {
    case ColPosition:
        return Positions ? QStringLiteral("Место") : QStringLiteral("№");
    case ColCell:
        return QStringLiteral("Клетка");
    case ColG:
        return QStringLiteral("G");
    case ColH:
        return QStringLiteral("H");
    case ColF:
        return QStringLiteral("F");
    case ColNote:
        return QString();
    default:
        return {};
    }
}

QTableView* NewOpenListView(QWidget& Parent, TOpenListModel& Model, QRect Geometry) {
    // Parent owns the view and deletes it; setModel does not take ownership of Model.
    auto* View = new QTableView(&Parent);
    View->setGeometry(Geometry);
    View->setModel(&Model);
    View->setFocusPolicy(Qt::NoFocus);
    View->setSelectionMode(QAbstractItemView::NoSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->setWordWrap(false);
    View->setCornerButtonEnabled(false);
    View->verticalHeader()->hide();
    // Fixed heights: the view then never asks the rows out of sight for theirs.
    const int Line = View->fontMetrics().height() + 2;
    View->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    View->verticalHeader()->setDefaultSectionSize(Line);
    QHeaderView* Columns = View->horizontalHeader();
    Columns->setSectionResizeMode(QHeaderView::Fixed);
    Columns->setStretchLastSection(true);
    Columns->setHighlightSections(false);
    // Wide enough for "Место", "(56, 56)" and values in the thousands; the
    // notes take the rest, and nothing scrolls sideways.
    const QFontMetrics& M = View->fontMetrics();
    // Room for two spaces and 4 pixels: with a space 4 pixels wide, each column gets 12 more than
    // its sample text.
    const int Pad = 2 * M.horizontalAdvance(QLatin1Char(' ')) + 4;
    const int Widths[] = {M.horizontalAdvance(QStringLiteral("Место")) + Pad,
                          M.horizontalAdvance(QStringLiteral("(56, 56)")) + Pad,
                          M.horizontalAdvance(QStringLiteral("1234.567")) + Pad,
                          M.horizontalAdvance(QStringLiteral("123.456")) + Pad,
                          M.horizontalAdvance(QStringLiteral("1234.567")) + Pad};
    // Keeps the style's own minimum section size from putting a floor under the widths set next.
    Columns->setMinimumSectionSize(1);
    // Widths follows the order of TColumn from ColPosition to ColF; the sixth column, ColNote, is
    // the stretched last section and gets no width here.
    for (int C = 0; C < 5; ++C)
        Columns->resizeSection(C, Widths[C]);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return View;
}
