#include "common/forms/record_lists.h"

#include "platform/store/store.h"
#include "platform/ui/controls.h"

void LoadList(store::Connection& connection, store::Query& query, ui::ListView& list, const std::string& table,
              int columns) {
    query.clearSql();
    query.addSql("SELECT * FROM " + table);
    query.open();
    int n = query.recordCount();
    list.clearRows();
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> subItems;
        for (int c = 0; c < columns; ++c) subItems.push_back(c < query.fieldCount() ? query.field(c) : std::string());
        list.addRow(std::to_string(list.rowCount() + 1), subItems);
        query.next();
    }
    connection.close();
}

void LoadStaffList(store::Connection& connection, store::Query& query, ui::ListView& list) {
    LoadList(connection, query, list, "STUFF_Table", 6);
}

void ToggleStaffRow(ui::ListView& list, ui::CheckBox& selectAll, int row, bool selected) {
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
    bool tick = !selectAll.isChecked();
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, tick);
}
