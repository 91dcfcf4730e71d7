// The four record lists: loaded whole from the store, reloaded after every change.

#include "bandcfg/forms/main_window.h"
#include "common/forms/record_lists.h"

namespace bandcfg {

void TForm1::wireLists() {
    ListView1->onSelectItem = [this](int row, bool selected) { ListView1SelectItem(row, selected); };
    CheckBox4->onMouseDown = [this] { CheckBox4MouseDown(); };
    CheckBox4->onClick = [this] { CheckBox4Click(); };
}

void TForm1::LoadStaffList() { ::LoadStaffList(Statements, *ListView1); }
void TForm1::LoadAreaList() { LoadList(Statements, *ListView4, "Area_Table", 1); }
void TForm1::LoadCallerList() { LoadList(Statements, *ListView2, "Call_Table", 4); }
void TForm1::LoadKeypadList() { LoadList(Statements, *ListView3, "KB_Table", 2); }

void TForm1::ReloadAllLists() {
    LoadStaffList();
    LoadAreaList();
    LoadCallerList();
    LoadKeyValues();
    LoadKeypadList();
}

int TForm1::CountTableRows(const std::string& table) {
    return static_cast<int>(Statements.read("SELECT * FROM " + table).size());
}

void TForm1::ListView1SelectItem(int row, bool selected) { ToggleStaffRow(*ListView1, *CheckBox4, row, selected); }

void TForm1::CheckBox4MouseDown() { TickAllStaffRows(*ListView1, *CheckBox4); }

// Toggling the box from the keyboard changes no row.
void TForm1::CheckBox4Click() {}

}  // namespace bandcfg
