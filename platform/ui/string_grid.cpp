/*
 * Shows a CellTable through a Qt table view. The Model exposes only the first shownRows_ rows of
 * cells_, and setCell and changeCells notify it so the view repaints. Every change of the current
 * cell, by click, keyboard or code, first passes maySelect, which runs onSelectCell through
 * dispatch and may refuse it. DrawHook lets Qt draw each cell, then calls onDrawCell. Editing,
 * drag selection, keyboard search and Tab navigation are turned off.
 */
#include "platform/ui/string_grid.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/ui/controls.h"

namespace ui {

// The shown rows of the grid's cells.
class StringGrid::Model : public QAbstractTableModel {
public:
    explicit Model(StringGrid& grid) : grid_(grid) {}

    // Held rows past shownRows_ never reach Qt; a valid parent has no children, as in any flat
    // table.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_.shownRows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_.columns(); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // CellTable is indexed column first, the model row first; every role but display returns
        // nothing.
        return toQString(grid_.cells_.at(index.column(), index.row()));
    }

    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    void cellChanged(int column, int row) {
        // A held row that is not shown has no model index, so its change signals nothing.
        if (row >= grid_.shownRows_) return;
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }

    void allChanged() {
        emit dataChanged(index(0, 0), index(grid_.shownRows_ - 1, grid_.columns() - 1), {Qt::DisplayRole});
    }

private:
    StringGrid& grid_;
};

// The default drawing of a cell, then the grid's draw handler.
class StringGrid::DrawHook : public QStyledItemDelegate {
public:
    explicit DrawHook(StringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        grid_.cellDrawn(index, option.rect);
    }

private:
    StringGrid& grid_;
};

// --- PopupMenu

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

QAction* PopupMenu::addItem(const std::string& caption, Handler onClick) {
    QAction* item = addAction(toQString(caption));
    connect(item, &QAction::triggered, this, [this, onClick = std::move(onClick)] { dispatch(this, onClick); });
    return item;
}

// --- StringGrid

StringGrid::StringGrid(QWidget* parent, int columns, int shownRows, int heldRows)
    : QTableView(parent),
      cells_(columns, std::max(shownRows, heldRows)),
      shownRows_(shownRows),
      model_(std::make_unique<Model>(*this)) {
    // cells_ holds max(shownRows, heldRows) rows: shownRows 5 with the default heldRows 0 holds 5;
    // heldRows 20 holds 20, of which 5 show.
    setModel(model_.get());
    setItemDelegate(new DrawHook(*this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections: sizes come only from setColumnWidths and setRowHeights.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid, as it leaves any other control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFieldColor(this, White);
}

// The model is detached here because model_ is destroyed before the QTableView base, which would
// otherwise still point at it.
StringGrid::~StringGrid() { setModel(nullptr); }

std::string StringGrid::cell(int column, int row) const { return cells_.at(column, row); }

void StringGrid::setCell(int column, int row, const std::string& text) {
    // Equal text returns early, so no change is signalled.
    if (cells_.at(column, row) == text) return;
    cells_.set(column, row, text);
    model_->cellChanged(column, row);
}

void StringGrid::changeCells(const std::function<void(CellTable&)>& change) {
    change(cells_);
    model_->allChanged();
}

void StringGrid::setColumnWidths(int pixels) { horizontalHeader()->setDefaultSectionSize(pixels); }

void StringGrid::setRowHeights(int pixels) {
    // Lowered first so that small heights are not raised to the header's minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
}

CellRect StringGrid::cellRect(int column, int row) const {
    // Right and bottom are one past the cell: left 10 and width 40 give right 50.
    const QRect r = visualRect(model_->index(row, column));
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void StringGrid::clearCellSelection() {
    // Both are cleared: clearing only the selection would leave a current cell for the keyboard to
    // move from.
    selectionModel()->clearCurrentIndex();
    selectionModel()->clearSelection();
}

std::pair<int, int> StringGrid::selectedCell() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return {-1, -1};
    return {selected.first().column(), selected.first().row()};
}

void StringGrid::moveCurrentCell(int column, int row) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        moveTo(column, row);
        return;
    }
    // Row first, keeping the current column; then the column, in whichever row is current after
    // that step. If the row move is refused, the column move happens in the old row. For example,
    // current (1,2) moving to (3,5) runs moveTo(1,5), then moveTo(3,5).
    if (current.row() != row) moveTo(current.column(), row);
    if (currentIndex().column() != column) moveTo(column, currentIndex().row());
}

void StringGrid::moveTo(int column, int row) {
    const QModelIndex target = model_->index(row, column);
    // Out-of-range targets are invalid and ignored; a refusal leaves the current cell as it was.
    if (!target.isValid() || !maySelect(target)) return;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

bool StringGrid::maySelect(const QModelIndex& index) {
    bool may = true;
    // may starts true, so with no onSelectCell, or a handler that leaves the flag alone, every
    // cell may be selected.
    dispatch(this, [&] {
        if (onSelectCell) onSelectCell(index.column(), index.row(), may);
    });
    return may;
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Non-left presses, presses outside any cell and refused cells are swallowed, so the base view
    // neither selects nor moves the current cell.
    if (event->button() != Qt::LeftButton || !index.isValid() || !maySelect(index)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

// No range selection by dragging: the selected cell is always one that was selected by a click or a key.
void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    // Moves with a button held are swallowed so dragging never changes the selection; moves with
    // no button still reach the view.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) dispatch(this, onDblClick);
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    // Moves made while the grid takes the focus pass unchecked, as do invalid targets and moves
    // that stay on the current cell.
    if (takingFocus_ || !target.isValid() || target == currentIndex()) return target;
    // A refusal returns the current index, so the view stays where it was.
    return maySelect(target) ? target : currentIndex();
}

// A grid without a current cell makes its first cell current as it takes the
// focus; that selects nothing.
void StringGrid::focusInEvent(QFocusEvent* event) {
    // Lets moveCursor skip onSelectCell for the cell Qt makes current on focus.
    takingFocus_ = true;
    QTableView::focusInEvent(event);
    takingFocus_ = false;
}

// Typing into the grid moves nothing: its cells are not searched.
void StringGrid::keyboardSearch(const QString&) {}

bool StringGrid::coveredBySibling() const {
    const QWidget* parent = parentWidget();
    if (!parent) return false;
    const QObjectList& siblings = parent->children();
    // Children are stacked in list order: those after this grid lie above it.
    for (qsizetype i = siblings.indexOf(const_cast<StringGrid*>(this)) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().contains(geometry()))
            return true;
    }
    return false;
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (!popup_ || coveredBySibling()) {
        // Ignored, so the event goes on to the parent.
        event->ignore();
        return;
    }
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    // From the keyboard, the menu opens at the grid's top-left corner in screen coordinates;
    // otherwise it opens at the pointer.
    popup_->popup(byKey ? mapToGlobal(QPoint(0, 0)) : event->globalPos());
    event->accept();
}

void StringGrid::cellDrawn(const QModelIndex& index, const QRect& rect) {
    if (!onDrawCell) return;
    // Converted to one-past right and bottom, matching cellRect.
    const CellRect at{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    dispatch(this, [&] { onDrawCell(index.column(), index.row(), at); });
}

}  // namespace ui
