#pragma once
// The cells of a string grid: texts by column and row, all empty at start.
// Qt-free, so that rules over a grid's cells are tested without a display.

#include <string>
#include <vector>

namespace ui {

class CellTable {
public:
    CellTable(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Throws std::out_of_range for a cell outside the table.
    const std::string& at(int column, int row) const;
    void set(int column, int row, std::string text);

private:
    size_t indexOf(int column, int row) const;

    int columns_;
    int rows_;
    std::vector<std::string> texts_;
};

}  // namespace ui
