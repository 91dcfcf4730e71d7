#pragma once
// The rules of the older pairing editor over the cells of its two grids: the
// pairing grid (caller ID and label of each extension) and the keypad grid
// (keypad number and name). Row 0 and column 0 of both hold no data; an entry
// is row r from 1 with its number in column 1 and its text in column 2.
//
// The editor keeps its data only in the grids and writes nothing to the
// records store.

#include <cstdint>
#include <span>
#include <string>

#include "bandcfg/wristband_capacity.h"
#include "platform/ui/cell_table.h"

inline constexpr int GridColumns = 3;
inline constexpr int GridNumberColumn = 1;
inline constexpr int GridTextColumn = 2;

// Pairing grid: rows 0 to 500, all shown.
inline constexpr int PairingLastRow = PairingGridLastRow;
inline constexpr int PairingGridRows = PairingLastRow + 1;
// A read of a wristband empties pairing rows 1 to 450 before it fills the grid.
inline constexpr int ReadEmptiedPairingRows = TextPairingSlots;
// Keypad grid: rows 0 to 20 shown, rows up to 50 held; an add scans rows 1 to 10.
inline constexpr int KeypadGridShownRows = 21;
inline constexpr int KeypadGridRows = KeypadSlots + 1;
inline constexpr int KeypadLastShownRow = 20;
inline constexpr int KeypadAddRows = 10;

// Columns 1 and 2 of a row of the pairing grid (caller ID, label) or of the
// keypad grid (keypad number, name).
struct GridRow {
    std::string number;
    std::string text;
};

// Rows 1 to rows.size() of a grid, read into `rows` or set from them (rows
// beyond the grid's last are dropped).
void ReadGridRows(const ui::CellTable& grid, std::span<GridRow> rows);
void WriteGridRows(ui::CellTable& grid, std::span<const GridRow> rows);
// Empties columns 1 and 2 of rows 1 to lastRow.
void EmptyGridRows(ui::CellTable& grid, int lastRow);

// A cell's rectangle in the grid's client area; right and bottom one past the cell.
struct GridCellRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The pairing grid's last selected cell, with its rectangle as it was when
// selected, and the keypad grid's last selected row. Row 0 means no entry.
extern int32_t SelectedPairingCol;
extern int32_t SelectedPairingRow;
extern GridCellRect SelectedPairingCell;
extern int32_t SelectedKeypadRow;
void ResetPairingGridState();

enum class GridAdd {
    Added,
    Duplicate,  // a listed row has the number or the text
    Empty,      // the number or the text is empty
    Full,       // no free row: the entry is dropped
};

// Adds an extension in the first row whose caller ID is empty, after
// comparing each row before it with the inputs: while the shown ID is
// "FFFFFFFF" (nothing reported yet) and the label holds a Chinese character,
// only the labels are compared, so several such rows can be listed; otherwise
// a row with the shown ID or the label is a duplicate. The duplicate scan
// comes before the empty test. The row gets `reportedId` and the label.
GridAdd AddExtension(ui::CellTable& grid, const std::string& shownId, const std::string& label,
                     const std::string& reportedId);

// Adds a keypad in the first of rows 1 to 10 whose number is empty, after the
// same duplicate scan on number or name. With those ten rows full, row 11
// takes the keypad, whatever it held.
GridAdd AddKeypad(ui::CellTable& grid, const std::string& number, const std::string& name);

// Delete: rows row+1 .. lastRow move up by one and lastRow is emptied.
// Insert: rows row .. lastRow-1 move down by one (lastRow's old content is
// dropped) and `row` is emptied. Only columns 1 and 2 move; a row outside
// 1 .. lastRow changes nothing.
void DeleteGridRow(ui::CellTable& grid, int row, int lastRow);
void InsertGridRow(ui::CellTable& grid, int row, int lastRow);

// Only a label that is there is edited in place: never a caller ID, row 0 or an empty label.
bool OpensInPlaceEditor(const ui::CellTable& grid, int column, int row);

// A label of the editor holds at most 5 characters and 9 GBK bytes.
bool GridLabelTooLong(const std::string& utf8);
