/*
 * Fills record lists from the store and handles ticking in the staff list. LoadList reads the
 * whole table before touching the list, so a failed read leaves the list as it was. Each row gets
 * the next running number as caption and its columns as sub-items.
 */
#include "common/forms/record_lists.h"

#include "common/store_statements.h"
#include "platform/ui/controls.h"

void LoadList(StoreStatements& statements, ui::ListView& list, const std::string& table, int columns) {
    const StoreRows rows = statements.read("SELECT * FROM " + table);
    list.clearRows();
    for (const std::vector<std::string>& row : rows) {
        std::vector<std::string> subItems = row;
        subItems.resize(columns);  // a missing column shows as an empty cell
        // rowCount is read before the row is added, so captions run 1, 2, 3 in store order.
        list.addRow(std::to_string(list.rowCount() + 1), subItems);
    }
}

void LoadStaffList(StoreStatements& statements, ui::ListView& list) { LoadList(statements, list, "STUFF_Table", 6); }

void ToggleStaffRow(ui::ListView& list, ui::CheckBox& selectAll, int row, bool selected) {
    // Only a click that reports the row selected acts; a deselection does nothing.
    if (!selected) return;
    if (list.ticked(row)) {
        list.setTicked(row, false);
        list.setRowSelected(row, false);
        selectAll.setChecked(false);
    } else {
        list.setTicked(row, true);
        list.setRowSelected(row, false);
    }
}

void TickAllStaffRows(ui::ListView& list, const ui::CheckBox& selectAll) {
    // Read once before the loop, so every row gets the same tick.
    bool tick = !selectAll.isChecked();
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, tick);
}
