// Add, Edit, Delete and Clear under the record lists. Add and Edit only check
// a limit or the current row, hand the mode and the row over in DeviceImage
// and open the tab's dialog, which writes the store itself. Delete and Clear
// ask first, then delete from their own table only and reload the lists.

#include "bandcfg/device_image.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/wristband_capacity.h"
#include "common/messages.h"
#include "common/records_store.h"

namespace bandcfg {
namespace {

constexpr int MaxStaffRows = 200;

bool confirm(const char* chinese, const char* english) {
    return ShowMessage(MessageKind::Confirmation, chinese, english);
}

// Add stops at a table's limit, with the tab's message.
bool belowLimit(TForm1& form, const char* table, int limit, const char* chinese, const char* english) {
    if (form.CountTableRows(table) < limit) return true;
    ShowMessage(MessageKind::Refusal, chinese, english);
    return false;
}

// The dialog is owned by the application and goes away by itself; the
// command keeps no reference to it.
template <class Dialog>
void openDialog(uint8_t mode) {
    DeviceImage.DialogMode = mode;
    new Dialog();
}

}  // namespace

void TForm1::wireCommands() {
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
    BitBtn3->onClick = [this] { BitBtn3Click(); };
    BitBtn13->onClick = [this] { BitBtn13Click(); };
    BitBtn14->onClick = [this] { BitBtn14Click(); };
    BitBtn15->onClick = [this] { BitBtn15Click(); };
    BitBtn16->onClick = [this] { BitBtn16Click(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn6->onClick = [this] { BitBtn6Click(); };
    BitBtn21->onClick = [this] { BitBtn21Click(); };
    BitBtn7->onClick = [this] { BitBtn7Click(); };
    BitBtn8->onClick = [this] { BitBtn8Click(); };
    BitBtn9->onClick = [this] { BitBtn9Click(); };
    BitBtn10->onClick = [this] { BitBtn10Click(); };
    BitBtn11->onClick = [this] { BitBtn11Click(); };
    BitBtn12->onClick = [this] { BitBtn12Click(); };
}

// --- Staff

void TForm1::BitBtn1Click() {
    if (belowLimit(*this, "STUFF_Table", MaxStaffRows, "员工数量到达上限", "Staff count limit")) openDialog<TForm4>(0);
}

void TForm1::BitBtn2Click() {
    int row = ListView1->firstTicked();
    if (row < 0) return;
    for (int i = 0; i < 6; ++i) DeviceImage.EditedStaffRow[i] = ListView1->subItem(row, i);
    openDialog<TForm4>(1);
}

void TForm1::BitBtn3Click() {
    std::vector<StoreStatement> deletes;
    for (int r = 0; r < ListView1->rowCount(); ++r)
        if (ListView1->ticked(r))
            deletes.push_back({"delete from STUFF_Table where 员工编号=:code", {{"code", ListView1->subItem(r, 2)}}});
    if (deletes.empty()) return;
    deleteAfterConfirmation("点击确认删除选中员工信息", "Click OK to delete the selected staff information", deletes);
}

// --- Areas (no limit)

void TForm1::BitBtn13Click() { openDialog<TForm5>(0); }

void TForm1::BitBtn14Click() {
    int row = ListView4->firstSelected();
    if (row < 0) return;
    DeviceImage.EditedAreaName = ListView4->subItem(row, 0);
    openDialog<TForm5>(1);
}

void TForm1::BitBtn15Click() {
    int row = ListView4->firstSelected();
    if (row < 0) return;
    deleteAfterConfirmation("点击确认删除选中区域信息", "Click OK to delete the selected area information",
                            {{"delete from Area_Table where 区域名称=:name", {{"name", ListView4->subItem(row, 0)}}}});
}

void TForm1::BitBtn16Click() {
    deleteAfterConfirmation("点击确认删除所有区域信息", "Click OK to delete all area information",
                            {{"delete from Area_Table", {}}});
}

// --- Callers

void TForm1::BitBtn5Click() {
    if (belowLimit(*this, "Call_Table", TextPairingSlots, "呼叫器数量最大450", "Caller count limit 450"))
        openDialog<TForm6>(0);
}

void TForm1::BitBtn6Click() {
    int row = ListView2->firstSelected();
    if (row < 0) return;
    call_class& edited = DeviceImage.EditedCaller;
    edited.AreaName = ListView2->subItem(row, 0);
    edited.CallerId = ListView2->subItem(row, 1);
    edited.StaffName = ListView2->subItem(row, 2);
    edited.PagerId = ListView2->subItem(row, 3);
    openDialog<TForm6>(1);
}

void TForm1::BitBtn21Click() {
    if (ListView2->firstSelected() < 0) return;
    DeviceImage.BatchEdit = 1;
    openDialog<TForm6>(1);
}

void TForm1::BitBtn7Click() {
    int row = ListView2->firstSelected();
    if (row < 0) return;
    deleteAfterConfirmation("点击确认删除选中呼叫器信息", "Click OK to delete the selected caller information",
                            {{"delete from Call_Table where 呼叫器ID=:callerId and 手环ID=:pagerId",
                              {{"callerId", ListView2->subItem(row, 1)}, {"pagerId", ListView2->subItem(row, 3)}}}});
}

void TForm1::BitBtn8Click() {
    if (!confirm("点击确认删除所有呼叫器信息", "Click OK to delete all caller information")) return;
    Statements.write("delete from Call_Table");
    ReloadAllLists();
}

// --- Keypads

void TForm1::BitBtn9Click() {
    if (belowLimit(*this, "KB_Table", KeypadSlots, "发射键盘数量最大50", "Kypad count limit 50")) openDialog<TForm8>(0);
}

// The keypad dialog reads the selected row itself.
void TForm1::BitBtn10Click() {
    if (ListView3->firstSelected() < 0) return;
    openDialog<TForm8>(1);
}

void TForm1::BitBtn11Click() {
    int row = ListView3->firstSelected();
    if (row < 0) return;
    deleteAfterConfirmation("点击确认删除选中键盘信息", "Click OK to delete the selected keypad information",
                            {{"delete from KB_Table where 键盘ID=:id", {{"id", ListView3->subItem(row, 0)}}}});
}

void TForm1::BitBtn12Click() {
    deleteAfterConfirmation("点击确认删除所有键盘信息", "Click OK to delete all keypad information",
                            {{"delete from KB_Table", {}}});
}

// Every delete asks first and deletes only on OK, from its own table; then
// the lists show the store again.
void TForm1::deleteAfterConfirmation(const char* chinese, const char* english,
                                     const std::vector<StoreStatement>& deletes) {
    if (!confirm(chinese, english)) return;
    Statements.writeAll(deletes);
    ReloadAllLists();
}

void TForm1::tellEditedRecordGone() {
    ShowMessage(MessageKind::Refusal,
                "该记录已不在数据文件中：其他程序已将其删除或修改。未保存任何内容，列表现已按数据文件的内容显示。",
                "This record is no longer in the records store: another program has deleted or changed it "
                "meanwhile. Nothing has been stored; the lists now show the store as it is.");
}

}  // namespace bandcfg
