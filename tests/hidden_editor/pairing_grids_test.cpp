// The older pairing editor's rules over plain cell tables: adding extensions
// and keypads, deleting and inserting rows, what opens the in-place editor and
// the labels' length rule.

#include "bandcfg/pairing_grids.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<std::string, std::string>;

// Each test starts from a fresh, empty table of the real sizes, so nothing carries over between
// tests.
ui::CellTable pairingGrid() { return ui::CellTable(GridColumns, PairingGridRows); }
ui::CellTable keypadGrid() { return ui::CellTable(GridColumns, KeypadGridRows); }

// Writes only the number and text columns. Column 0 is never touched, which the checks of column 0
// rely on.
void setRow(ui::CellTable& grid, int row, const std::string& number, const std::string& text) {
    grid.set(GridNumberColumn, row, number);
    grid.set(GridTextColumn, row, text);
}

// Returning both cells as one pair lets EXPECT_EQ compare them together and print both on failure.
Entry rowOf(const ui::CellTable& grid, int row) {
    return {grid.at(GridNumberColumn, row), grid.at(GridTextColumn, row)};
}

// Row r holds ("ID<r>", "L<r>") for r = 1 .. lastRow.
ui::CellTable numberedGrid(int rows, int lastRow) {
    ui::CellTable grid(GridColumns, rows);
    // Filling starts at row 1, so row 0 and every row after lastRow stay empty. For example,
    // numberedGrid(KeypadGridRows, 11) fills rows 1 to 11 with "ID1"/"L1" to "ID11"/"L11".
    for (int r = 1; r <= lastRow; ++r) setRow(grid, r, "ID" + std::to_string(r), "L" + std::to_string(r));
    return grid;
}

// Gives the pair that numberedGrid wrote at row r, so a check after a shift can name the source
// row: after a delete at row 3, row 3 should equal numbered(4).
Entry numbered(int r) { return {"ID" + std::to_string(r), "L" + std::to_string(r)}; }

TEST(AddExtension, FillsTheFirstFreeRowWithTheReportedIdAndTheLabel) {
    ui::CellTable grid = pairingGrid();
    // The third argument repeats the ID in these calls. Each added entry takes the lowest empty
    // row, so the second call lands in row 2.
    EXPECT_EQ(AddExtension(grid, "00ABCDE1", "0000", "00ABCDE1"), GridAdd::Added);
    EXPECT_EQ(AddExtension(grid, "00ABCDE2", "三楼", "00ABCDE2"), GridAdd::Added);
    EXPECT_EQ(rowOf(grid, 1), Entry("00ABCDE1", "0000"));
    EXPECT_EQ(rowOf(grid, 2), Entry("00ABCDE2", "三楼"));
    EXPECT_EQ(rowOf(grid, 3), Entry("", ""));
    // Column 0 of the filled row is still empty, so the entry went only into the number and text
    // columns.
    EXPECT_EQ(grid.at(0, 1), "") << "column 0 holds nothing";
}

TEST(AddExtension, RefusesAListedIdOrLabel) {
    ui::CellTable grid = pairingGrid();
    setRow(grid, 1, "00ABCDE1", "ROOM1");
    // A matching ID alone makes a duplicate, whatever the label. The next call shows that a
    // matching label alone does too.
    EXPECT_EQ(AddExtension(grid, "00ABCDE1", "病房", "00ABCDE1"), GridAdd::Duplicate) << "the same code, any label";
    EXPECT_EQ(AddExtension(grid, "00ABCDE9", "ROOM1", "00ABCDE9"), GridAdd::Duplicate);
    // A refused add writes nothing into the next free row.
    EXPECT_EQ(rowOf(grid, 2), Entry("", ""));
}

TEST(AddExtension, WithNothingReportedOnlyChineseLabelsAreComparedSoSeveralRowsTakeThatId) {
    ui::CellTable grid = pairingGrid();
    // With this ID, which the test name calls nothing reported, two different Chinese labels are
    // both added. Only the label decides, so the shared ID is no duplicate.
    EXPECT_EQ(AddExtension(grid, "FFFFFFFF", "一楼", "FFFFFFFF"), GridAdd::Added);
    EXPECT_EQ(AddExtension(grid, "FFFFFFFF", "二楼", "FFFFFFFF"), GridAdd::Added);
    EXPECT_EQ(AddExtension(grid, "FFFFFFFF", "二楼", "FFFFFFFF"), GridAdd::Duplicate);
    // A Latin label with the same ID is refused, because for it the ID is compared.
    EXPECT_EQ(AddExtension(grid, "FFFFFFFF", "ROOM", "FFFFFFFF"), GridAdd::Duplicate)
        << "a Latin label compares the ID";
    EXPECT_EQ(rowOf(grid, 1), Entry("FFFFFFFF", "一楼"));
    EXPECT_EQ(rowOf(grid, 2), Entry("FFFFFFFF", "二楼"));
    EXPECT_EQ(rowOf(grid, 3), Entry("", ""));
}

TEST(AddExtension, RefusesAnEmptyInputAfterTheDuplicateScan) {
    ui::CellTable grid = pairingGrid();
    // An empty label or an empty ID gives Empty, and nothing is written to row 1.
    EXPECT_EQ(AddExtension(grid, "00ABCDE1", "", "00ABCDE1"), GridAdd::Empty);
    EXPECT_EQ(AddExtension(grid, "", "ROOM", "00000000"), GridAdd::Empty);
    EXPECT_EQ(rowOf(grid, 1), Entry("", ""));

    // A listed row with an empty label makes an empty label a duplicate.
    setRow(grid, 1, "00ABCDE1", "");
    // This call gives Duplicate rather than Empty, which shows that the duplicate scan runs before
    // the empty check.
    EXPECT_EQ(AddExtension(grid, "00ABCDE2", "", "00ABCDE2"), GridAdd::Duplicate);
}

TEST(AddExtension, AFullGridDropsTheEntry) {
    // Every row from 1 to PairingLastRow is filled, so there is no free row. The add gives Full
    // and the last row keeps its entry.
    ui::CellTable grid = numberedGrid(PairingGridRows, PairingLastRow);
    EXPECT_EQ(AddExtension(grid, "00ABCDE1", "NEW", "00ABCDE1"), GridAdd::Full);
    EXPECT_EQ(rowOf(grid, PairingLastRow), numbered(PairingLastRow));
}

TEST(AddExtension, TheDuplicateScanReachesTheLastRow) {
    const Entry last = numbered(PairingLastRow);
    const ui::CellTable full = numberedGrid(PairingGridRows, PairingLastRow);
    // Each input matches only the last row, once by its ID and once by its label. Each case works
    // on a copy of the same full table. Getting Duplicate instead of Full proves that the scan
    // includes PairingLastRow.
    for (const Entry& input : {Entry(last.first, "NEW"), Entry("00ABCDE1", last.second)}) {
        ui::CellTable grid = full;
        EXPECT_EQ(AddExtension(grid, input.first, input.second, input.first), GridAdd::Duplicate)
            << input.first << " " << input.second;
        EXPECT_EQ(rowOf(grid, PairingLastRow), last);
    }
}

TEST(AddKeypad, FillsRowsOneToTenThenOverwritesRowEleven) {
    ui::CellTable grid = keypadGrid();
    EXPECT_EQ(AddKeypad(grid, "001", "窗口1"), GridAdd::Added);
    EXPECT_EQ(rowOf(grid, 1), Entry("001", "窗口1"));
    // After row 1 holds ("001", "窗口1"), the same number or the same label is refused. An empty
    // number or empty label gives Empty.
    EXPECT_EQ(AddKeypad(grid, "001", "窗口2"), GridAdd::Duplicate);
    EXPECT_EQ(AddKeypad(grid, "002", "窗口1"), GridAdd::Duplicate);
    EXPECT_EQ(AddKeypad(grid, "", "窗口2"), GridAdd::Empty);
    EXPECT_EQ(AddKeypad(grid, "002", ""), GridAdd::Empty);

    // Rows 1 to KeypadAddRows are filled. The last of them, row 10 per the test name, is still
    // compared, so "ID10" is a duplicate.
    grid = numberedGrid(KeypadGridRows, KeypadAddRows);
    EXPECT_EQ(AddKeypad(grid, "ID10", "NEW"), GridAdd::Duplicate) << "row 10 is compared";

    // With rows 1 to 11 filled, "ID11" is not matched against row 11. The add goes into row 11,
    // and ("ID11", "L11") becomes ("ID11", "NEW"). Row 12 stays empty.
    grid = numberedGrid(KeypadGridRows, KeypadAddRows + 1);
    EXPECT_EQ(AddKeypad(grid, "ID11", "NEW"), GridAdd::Added) << "row 11 is not compared";
    EXPECT_EQ(rowOf(grid, 11), Entry("ID11", "NEW"));
    EXPECT_EQ(rowOf(grid, 12), Entry("", ""));
}

TEST(GridRows, DeleteOnRowThreeMovesTheRowsBelowUpAndEmptiesTheLast) {
    ui::CellTable grid = numberedGrid(PairingGridRows, PairingLastRow);
    // A marker in column 0 of a row that will be shifted. It shows that the delete moves only the
    // number and text columns.
    grid.set(0, 4, "column 0");
    DeleteGridRow(grid, 3, PairingLastRow);
    EXPECT_EQ(rowOf(grid, 2), numbered(2));
    // ASSERT stops at the first wrong row instead of reporting every later one. After the delete,
    // row 3 holds ("ID4", "L4"), and so on up to the row before the last.
    for (int r = 3; r < PairingLastRow; ++r) ASSERT_EQ(rowOf(grid, r), numbered(r + 1)) << r;
    EXPECT_EQ(rowOf(grid, PairingLastRow), Entry("", ""));
    EXPECT_EQ(grid.at(0, 4), "column 0") << "only columns 1 and 2 move";
}

TEST(GridRows, InsertOnRowThreeMovesTheRowsDownDropsTheLastAndEmptiesRowThree) {
    ui::CellTable grid = numberedGrid(PairingGridRows, PairingLastRow);
    // Rows from 3 down move one row lower. The old last row is dropped, and row 3 is left empty
    // for a new entry.
    InsertGridRow(grid, 3, PairingLastRow);
    EXPECT_EQ(rowOf(grid, 2), numbered(2));
    EXPECT_EQ(rowOf(grid, 3), Entry("", ""));
    for (int r = 4; r <= PairingLastRow; ++r) ASSERT_EQ(rowOf(grid, r), numbered(r - 1)) << r;
}

TEST(GridRows, OnTheLastRowBothCommandsEmptyIt) {
    // Both commands take the same arguments, so one loop runs each. On the last row, a delete has
    // nothing below to pull up and an insert has nothing to push down, so each only empties that
    // row. The row above stays as it was.
    for (auto command : {DeleteGridRow, InsertGridRow}) {
        ui::CellTable grid = numberedGrid(PairingGridRows, PairingLastRow);
        command(grid, PairingLastRow, PairingLastRow);
        EXPECT_EQ(rowOf(grid, PairingLastRow - 1), numbered(PairingLastRow - 1));
        EXPECT_EQ(rowOf(grid, PairingLastRow), Entry("", ""));
    }
}

TEST(GridRows, RowZeroOrARowOutsideTheListChangesNothing) {
    const ui::CellTable before = numberedGrid(PairingGridRows, PairingLastRow);
    for (auto command : {DeleteGridRow, InsertGridRow}) {
        // Row 0, a negative row and the row after the list lie outside rows 1 to PairingLastRow.
        // Every row from 0 to the last must match the untouched copy.
        for (int row : {0, -1, PairingLastRow + 1}) {
            ui::CellTable grid = before;
            command(grid, row, PairingLastRow);
            for (int r = 0; r <= PairingLastRow; ++r) ASSERT_EQ(rowOf(grid, r), rowOf(before, r)) << row << " " << r;
        }
    }
}

TEST(GridRows, KeypadRowsBelowTheShownOnesNeverMove) {
    // Fills every row but the last, including rows below KeypadLastShownRow.
    ui::CellTable grid = numberedGrid(KeypadGridRows, KeypadGridRows - 1);
    DeleteGridRow(grid, 1, KeypadLastShownRow);
    // The row just below the shown ones is not pulled up into the emptied last shown row.
    EXPECT_EQ(rowOf(grid, KeypadLastShownRow), Entry("", "")) << "row 21 is not pulled up";
    InsertGridRow(grid, 5, KeypadLastShownRow);
    EXPECT_EQ(rowOf(grid, 5), Entry("", ""));
    // Through both a delete and an insert, each row after KeypadLastShownRow keeps its own entry.
    for (int r = KeypadLastShownRow + 1; r < KeypadGridRows; ++r) ASSERT_EQ(rowOf(grid, r), numbered(r)) << r;
}

TEST(InPlaceEditor, OpensOnlyOverALabelThatIsThere) {
    ui::CellTable grid = pairingGrid();
    setRow(grid, 1, "00ABCDE1", "ROOM1");
    setRow(grid, PairingLastRow, "00ABCDE2", "三楼");
    // The editor opens on the text column of any filled row in 1 to PairingLastRow. It does not
    // open on the number column, on an empty label, on row 0 or on column 0.
    EXPECT_TRUE(OpensInPlaceEditor(grid, GridTextColumn, 1));
    EXPECT_TRUE(OpensInPlaceEditor(grid, GridTextColumn, PairingLastRow));
    EXPECT_FALSE(OpensInPlaceEditor(grid, GridNumberColumn, 1)) << "the caller ID";
    EXPECT_FALSE(OpensInPlaceEditor(grid, GridTextColumn, 2)) << "an empty label";
    EXPECT_FALSE(OpensInPlaceEditor(grid, GridTextColumn, 0));
    EXPECT_FALSE(OpensInPlaceEditor(grid, 0, 1));
}

TEST(InPlaceEditor, ALabelHoldsFiveCharactersInNineBytes) {
    // The results fit a count of at most five characters and at most nine bytes, with each Chinese
    // character counting two. "一二三四A" is 4×2+1 = 9 bytes and fits, while "一二三四五" is 10 bytes and
    // does not. "ABCDEF" has only six bytes but fails on its sixth character.
    const std::pair<const char*, bool> cases[] = {
        {"ABCDE", false},     {"ABCDEF", true},    {"一二三四A", false},
        {"一二三四五", true}, {"一二三四", false}, {"", false},
    };
    for (const auto& [label, tooLong] : cases) EXPECT_EQ(GridLabelTooLong(label), tooLong) << label;
}

}  // namespace
