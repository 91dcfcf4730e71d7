/*
 * Stores the grid as one flat vector of columns × rows strings, row after row. Both at and set
 * pass through indexOf, which rejects any cell outside the table before computing its offset.
 */
#include "platform/ui/cell_table.h"

#include <stdexcept>

namespace ui {

// The sizes are multiplied as size_t, so a large product does not overflow int.
CellTable::CellTable(int columns, int rows)
    : columns_(columns), rows_(rows), texts_(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

size_t CellTable::indexOf(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        throw std::out_of_range("Grid index out of range: column " + std::to_string(column) + ", row " +
                                std::to_string(row));
    // In a 3-column table, column 1 of row 2 sits at 2·3+1 = 7.
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
}

const std::string& CellTable::at(int column, int row) const { return texts_[indexOf(column, row)]; }

void CellTable::set(int column, int row, std::string text) { texts_[indexOf(column, row)] = std::move(text); }

}  // namespace ui
