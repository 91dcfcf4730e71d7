#pragma once
// The record lists: each shows one table of the records store, row by row,
// with the running number as caption and the table's columns as sub-items.
// A list is never patched: it is emptied and read again whole.

#include <string>

class StoreStatements;
namespace ui {
class CheckBox;
class ListView;
}  // namespace ui

// Reads "SELECT * FROM <table>" and refills the list. The list keeps its old
// rows when the read fails (the error is thrown).
void LoadList(StoreStatements& statements, ui::ListView& list, const std::string& table, int columns);

// The staff list of both programs (STUFF_Table, six columns).
void LoadStaffList(StoreStatements& statements, ui::ListView& list);

// A click on a staff row flips its tick and leaves it unselected; unticking
// clears the select-all box.
void ToggleStaffRow(ui::ListView& list, ui::CheckBox& selectAll, int row, bool selected);

// A mouse press on the select-all box (any button) sets every row's tick to
// the opposite of the box's state before the press.
void TickAllStaffRows(ui::ListView& list, const ui::CheckBox& selectAll);
