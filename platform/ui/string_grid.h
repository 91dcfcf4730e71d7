#pragma once
// A string grid: texts by column and row, a current cell, and a popup menu.
//
// The grid holds its cells apart from what it shows: a grid may hold rows
// below its last shown row, which only code reads and writes. No row or
// column is fixed (no headers). Its handlers, each through ui::dispatch:
// - onSelectCell runs before a cell becomes the selected one, on a left
//   click and on a move by the keyboard; clearing the flag keeps the old
//   selection. A right click selects nothing.
// - onDblClick runs on a double click (after the select of its first click).
// - onDrawCell runs after each cell is drawn by the grid's default drawing.
// The popup menu opens on a right click and on the context-menu key (at the
// grid's top-left corner), only while no sibling lies over the whole grid:
// a grid that nobody can see opens no menu.

#include <QMenu>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/cell_table.h"
#include "platform/ui/event_loop.h"

namespace ui {

// A cell's place in the grid's client area, in pixels; right and bottom are
// one past the cell.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class PopupMenu : public QMenu {
public:
    explicit PopupMenu(QWidget* parent);
    // An item whose choice runs `onClick`.
    QAction* addItem(const std::string& caption, Handler onClick);
};

class StringGrid : public QTableView {
public:
    // Shows `shownRows` rows; holds `heldRows` rows of cells (at least the shown ones).
    StringGrid(QWidget* parent, int columns, int shownRows, int heldRows = 0);
    ~StringGrid() override;

    int columns() const { return cells_.columns(); }
    int shownRows() const { return shownRows_; }
    int heldRows() const { return cells_.rows(); }

    // Throw std::out_of_range outside the held rows.
    std::string cell(int column, int row) const;
    void setCell(int column, int row, const std::string& text);
    const CellTable& cells() const { return cells_; }
    // Any number of cells changed by one rule; the grid shows the result.
    void changeCells(const std::function<void(CellTable&)>& change);

    void setColumnWidths(int pixels);
    void setRowHeights(int pixels);
    CellRect cellRect(int column, int row) const;
    // No cell shows as selected and there is no current cell.
    void clearCellSelection();
    // The selected cell's column and row, or -1, -1.
    std::pair<int, int> selectedCell() const;
    // Moves the current cell from code: first to `row`, then to `column`. Each
    // move that changes the current cell runs onSelectCell first and selects
    // the cell; a grid without a current cell moves once.
    void moveCurrentCell(int column, int row);

    void setPopupMenu(PopupMenu* menu) { popup_ = menu; }
    PopupMenu* popupMenu() const { return popup_; }

    std::function<void(int column, int row, bool& maySelect)> onSelectCell;
    Handler onDblClick;
    std::function<void(int column, int row, const CellRect& rect)> onDrawCell;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class Model;
    class DrawHook;
    friend class DrawHook;

    bool maySelect(const QModelIndex& index);
    void moveTo(int column, int row);
    void cellDrawn(const QModelIndex& index, const QRect& rect);
    bool coveredBySibling() const;

    CellTable cells_;
    int shownRows_;
    std::unique_ptr<Model> model_;
    PopupMenu* popup_ = nullptr;
    bool takingFocus_ = false;
};

}  // namespace ui
