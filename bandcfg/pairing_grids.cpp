/*
 * Keeps the editor's entries only in the cells of a ui::CellTable, from row 1 on, with the number
 * in column 1 and the text in column 2. AddExtension and AddKeypad both go through scanRows, which
 * finds the first row with an empty number and reports any duplicate before it; only after that do
 * they check the inputs and write that row. DeleteGridRow and InsertGridRow shift entries by
 * copying those two columns. The selection globals are shared state that ResetPairingGridState
 * returns to no entry.
 */
#include "bandcfg/pairing_grids.h"

#include "bandcfg/glyphs.h"
#include "common/text_rules.h"
#include "platform/text/gbk.h"

int32_t SelectedPairingCol = 0;
int32_t SelectedPairingRow = 0;
GridCellRect SelectedPairingCell;
int32_t SelectedKeypadRow = 0;

void ResetPairingGridState() {
    SelectedPairingCol = 0;
    SelectedPairingRow = 0;
    SelectedPairingCell = {};
    SelectedKeypadRow = 0;
}

namespace {

// While the shown ID equals this, AddExtension can compare labels alone.
constexpr const char* NothingReported = "FFFFFFFF";
constexpr int GridLabelLimitChars = 5;

// A label counts as Chinese when its GBK form holds a double-byte character.
bool holdsChineseCharacter(const std::string& utf8) { return HasDoubleByteChar(text::toGbk(utf8).c_str()); }

// The first row from 1 to lastRow whose number is empty, or lastRow + 1; a
// duplicate found before it ends the scan.
struct Scan {
    int stopRow;
    bool duplicate;
};

template <class IsDuplicate>
Scan scanRows(const ui::CellTable& grid, int lastRow, IsDuplicate isDuplicate) {
    // The scan ends at the first empty number, so rows after a gap are never compared: with rows 1
    // and 2 filled and row 3 empty, stopRow is 3 and a duplicate in row 4 goes unseen.
    for (int row = 1; row <= lastRow; ++row) {
        if (grid.at(GridNumberColumn, row).empty()) return {row, false};
        if (isDuplicate(grid.at(GridNumberColumn, row), grid.at(GridTextColumn, row))) return {row, true};
    }
    return {lastRow + 1, false};
}

void copyRow(ui::CellTable& grid, int from, int to) {
    grid.set(GridNumberColumn, to, grid.at(GridNumberColumn, from));
    grid.set(GridTextColumn, to, grid.at(GridTextColumn, from));
}

void emptyRow(ui::CellTable& grid, int row) {
    grid.set(GridNumberColumn, row, "");
    grid.set(GridTextColumn, row, "");
}

}  // namespace

void ReadGridRows(const ui::CellTable& grid, std::span<GridRow> rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        rows[i] = {grid.at(GridNumberColumn, row), grid.at(GridTextColumn, row)};
    }
}

void WriteGridRows(ui::CellTable& grid, std::span<const GridRow> rows) {
    // Stops before grid.rows(): a grid of 21 rows given 50 GridRows gets rows 1 to 20.
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) + 1 < grid.rows(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid.set(GridNumberColumn, row, rows[i].number);
        grid.set(GridTextColumn, row, rows[i].text);
    }
}

void EmptyGridRows(ui::CellTable& grid, int lastRow) {
    for (int row = 1; row <= lastRow; ++row) emptyRow(grid, row);
}

GridAdd AddExtension(ui::CellTable& grid, const std::string& shownId, const std::string& label,
                     const std::string& reportedId) {
    // With shown ID "FFFFFFFF" and a Chinese label, two rows both reporting "FFFFFFFF" with
    // different labels are both accepted.
    const bool labelsOnly = shownId == NothingReported && holdsChineseCharacter(label);
    const Scan scan = scanRows(grid, PairingLastRow, [&](const std::string& id, const std::string& listedLabel) {
        return listedLabel == label || (!labelsOnly && id == shownId);
    });
    // Duplicate wins over Empty: an empty label matches a listed row whose label is empty.
    if (scan.duplicate) return GridAdd::Duplicate;
    if (shownId.empty() || label.empty()) return GridAdd::Empty;
    if (scan.stopRow > PairingLastRow) return GridAdd::Full;
    // The row stores reportedId, not the shownId used in the comparison.
    grid.set(GridNumberColumn, scan.stopRow, reportedId);
    grid.set(GridTextColumn, scan.stopRow, label);
    return GridAdd::Added;
}

GridAdd AddKeypad(ui::CellTable& grid, const std::string& number, const std::string& name) {
    // Only ten rows are scanned, so stopRow is at most 11 and no Full result is possible.
    const Scan scan =
        scanRows(grid, KeypadAddRows, [&](const std::string& listedNumber, const std::string& listedName) {
            return listedNumber == number || listedName == name;
        });
    if (scan.duplicate) return GridAdd::Duplicate;
    if (number.empty() || name.empty()) return GridAdd::Empty;
    grid.set(GridNumberColumn, scan.stopRow, number);
    grid.set(GridTextColumn, scan.stopRow, name);
    return GridAdd::Added;
}

void DeleteGridRow(ui::CellTable& grid, int row, int lastRow) {
    if (row < 1 || row > lastRow) return;
    // Ascending copies read each source before it is overwritten: row 2, lastRow 4 copies 3 to 2,
    // then 4 to 3, then empties 4.
    for (int i = row; i < lastRow; ++i) copyRow(grid, i + 1, i);
    emptyRow(grid, lastRow);
}

void InsertGridRow(ui::CellTable& grid, int row, int lastRow) {
    if (row < 1 || row > lastRow) return;
    // Descending for the same reason: row 2, lastRow 4 copies 3 to 4, then 2 to 3, then empties 2.
    for (int i = lastRow; i > row; --i) copyRow(grid, i - 1, i);
    emptyRow(grid, row);
}

bool OpensInPlaceEditor(const ui::CellTable& grid, int column, int row) {
    return column == GridTextColumn && row >= 1 && row <= PairingLastRow && !grid.at(GridTextColumn, row).empty();
}

bool GridLabelTooLong(const std::string& utf8) { return CountGbkChars9(text::toGbk(utf8)) > GridLabelLimitChars; }
