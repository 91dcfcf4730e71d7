#include "bandcfg/forms/caller_dialog.h"

#include <algorithm>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/hex_text.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"

namespace bandcfg {
namespace {

constexpr uint32_t LightGrey = 0xE0E0E0;
constexpr ui::FontPx LabelFont{13};
constexpr ui::FontPx InputFont{16};

// Chooses the first entry equal to `text`; the choice stays when none is.
void chooseEntry(ui::ComboBox& box, const std::string& text) {
    for (int i = 0; i < box.count(); ++i) {
        if (box.item(i) == text) {
            box.setCurrentIndex(i);
            return;
        }
    }
}

bool isRefusedCallerId(const std::string& id) { return id == "FFFFFFFF" || id == "FFFFFFF0" || id == "00000000"; }

// The caller ID a reported code gives: the whole code in one key mode, else
// the code without its key number; as 8 upper-case hexadecimal digits.
std::string callerIdText(uint32_t code, bool oneKeyMode) { return HexDigits(oneKeyMode ? code : (code & ~0xFu), 8); }

}  // namespace

// Codes reported before the dialog opened are not news to it; one still held
// whole is taken at the first tick all the same.
TForm6::TForm6() : ui::Dialog(Form1, 414, 326), seenCodeCount_(ReportedCodeCount) {
    buildLayout();
    buildCaptions();
    onClosing = [this] { stopCaptureAndBatch(); };
    open([this] { FormCreate(); });
}

void TForm6::buildLayout() {
    Label2 = ui::newLabel(this, "", {72, 48, 81, 20}, LabelFont);
    Edit1 = ui::newEdit(this, {176, 40, 145, 26}, InputFont);
    Edit1->setReadOnly(true);
    ui::setFieldColor(Edit1, ui::Silver);
    Label1 = ui::newLabel(this, "", {72, 104, 81, 20}, LabelFont);
    ComboBox1 = ui::newComboBox(this, {176, 96, 145, 28}, InputFont);
    Label3 = ui::newLabel(this, "", {72, 157, 81, 20}, LabelFont);
    ComboBox2 = ui::newComboBox(this, {176, 152, 145, 28}, InputFont);
    Label4 = ui::newLabel(this, "", {70, 205, 81, 20}, LabelFont);
    Label5 = ui::newLabel(this, "001", {176, 203, 145, 21}, InputFont);
    Label5->setAlignment(Qt::AlignCenter);
    ui::setBackground(Label5, LightGrey);
    CheckBox1 = ui::newCheckBox(this, "", {152, 240, 161, 17}, InputFont);
    BitBtn5 = ui::newButton(this, "", {88, 280, 89, 33}, InputFont);
    BitBtn1 = ui::newButton(this, "", {216, 280, 89, 33}, InputFont);
    Timer1 = new ui::Timer(this, 100, true);
    ui::setTabOrder({ComboBox1, ComboBox2, BitBtn5, BitBtn1, Edit1, CheckBox1});
    ComboBox1->setFocus();

    ComboBox2->onChange = [this] { ComboBox2Change(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    setCancelButton(BitBtn1);
    onClose = [this] { FormClose(); };
}

void TForm6::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(Label1, "区域", "Area Name");
    t.add(Label2, "呼叫器ID", "Caller ID");
    t.add(Label3, "员工 ", "Staff");
    t.add(Label4, "手环ID", "Pager ID");
    t.add(CheckBox1, "单键模式", "One Key Mode");
    t.add(BitBtn5, "确定", "OK");
    t.add(BitBtn1, "取消", "Cancel");
    t.apply(ui::Language::Chinese);
}

bool TForm6::batchMode() const { return DeviceImage.BatchEdit != 0; }

void TForm6::FormCreate() {
    disableOwner();
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
    if (batchMode())
        setCaption(ByLanguage("批量修改呼叫器", "Batch Edit Caller"));
    else if (DeviceImage.DialogMode != 0)
        setCaption(ByLanguage("修改呼叫器", "Edit Caller"));
    else
        setCaption(ByLanguage("添加呼叫器", "Add Caller"));
    fillChoices();
    prefill();
}

// The areas and staff members as the main window's lists show them; those
// lists cannot reload while the dialog is open, so entry i is staff row i.
void TForm6::fillChoices() {
    const ui::ListView& areas = *Form1->ListView4;
    std::vector<std::string> areaNames;
    for (int r = 0; r < areas.rowCount(); ++r) areaNames.push_back(areas.subItem(r, 0));
    ComboBox1->setItems(areaNames);
    if (!areaNames.empty()) ComboBox1->setCurrentIndex(0);

    const ui::ListView& staff = *Form1->ListView1;
    std::vector<std::string> staffNames;
    for (int r = 0; r < staff.rowCount(); ++r) staffNames.push_back(staff.subItem(r, 0));
    ComboBox2->setItems(staffNames);
    if (!staffNames.empty()) ComboBox2->setCurrentIndex(0);
}

void TForm6::prefill() {
    const call_class& edited = DeviceImage.EditedCaller;
    Edit1->setText(edited.CallerId);
    if (DeviceImage.DialogMode != 0) {
        chooseEntry(*ComboBox1, edited.AreaName);
        chooseEntry(*ComboBox2, edited.StaffName);
        Label5->setCaption(edited.PagerId);
    }
    // An edited row keeps its own pager ID until another staff member is
    // chosen. A batch gives the pager ID shown to every selected row, and the
    // row last opened with Edit, if any, may be none of them: like a new
    // caller, it shows the pager ID of the staff member shown chosen.
    if (DeviceImage.DialogMode == 0 || batchMode()) showChosenStaffPagerId();
}

// With no staff member to choose, the pager ID shown stays.
void TForm6::showChosenStaffPagerId() {
    const int chosen = ComboBox2->currentIndex();
    if (chosen >= 0) Label5->setCaption(Form1->ListView1->subItem(chosen, 1));
}

void TForm6::ComboBox2Change() { showChosenStaffPagerId(); }

// The code the capture looks at this tick. The key value timer cuts
// LastReceivedCode down to its key number, often before this timer's tick; a
// code reported since the last look is therefore taken whole from
// LastReportedId. With none reported since, the code held now.
uint32_t TForm6::codeToConsider() {
    if (ReportedCodeCount == seenCodeCount_) return LastReceivedCode;
    seenCodeCount_ = ReportedCodeCount;
    return LastReportedId;
}

void TForm6::Timer1Timer() {
    if (batchMode()) return;
    uint32_t code = codeToConsider();
    if ((code >> 4) == 0) return;
    std::string id = callerIdText(code, CheckBox1->isChecked());
    if (id != Edit1->text() && !isRefusedCallerId(id)) Edit1->setText(id);
}

void TForm6::BitBtn5Click() {
    if (!batchMode() && Edit1->text().empty()) {
        ShowMessage(MessageKind::Refusal, "呼叫器ID不能为空，操作失败", "Caller ID cannot be empty");
        closeDialog();
        return;
    }
    const bool adding = !batchMode() && DeviceImage.DialogMode == 0;
    const std::vector<CallerPair> selected = batchMode() ? selectedPairs() : std::vector<CallerPair>{};
    const std::vector<StoreStatement> writes = batchMode() ? batchWrites(selected)
                                               : adding    ? addWrites()
                                                           : editWrites();
    const WriteOutcome outcome =
        batchMode() && shareACallerId(selected)
            ? WriteOutcome{WriteOutcome::Kind::Refused}
            : Form1->Statements.writeAllUnless(batchMode() ? batchRefusals(selected) : pairRefusals(), writes);
    if (outcome.refused()) {
        ShowMessage(MessageKind::Refusal, adding ? "呼叫器已存在，添加失败" : "呼叫器已存在，修改失败",
                    "Caller ID exist");
        closeDialog();
        return;
    }
    if (outcome.rowGone()) Form1->tellEditedRecordGone();
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

StatementParams TForm6::dialogRow() const {
    const call_class& edited = DeviceImage.EditedCaller;
    return {{"area", ComboBox1->text()},    {"callerId", Edit1->text()},      {"staff", ComboBox2->text()},
            {"pagerId", Label5->caption()}, {"oldCallerId", edited.CallerId}, {"oldPagerId", edited.PagerId}};
}

// A caller row is known by its pair of caller ID and pager ID: an add or an
// edit that would give a second row the pair of another would make the two
// one from then on. An edit that keeps its own pair is no clash.
std::vector<StoreStatement> TForm6::pairRefusals() const {
    if (DeviceImage.DialogMode == 0)
        return {{"select * from Call_Table where 呼叫器ID=:callerId and 手环ID=:pagerId", dialogRow()}};
    return {
        {"select * from Call_Table where 呼叫器ID=:callerId and 手环ID=:pagerId "
         "and not (呼叫器ID=:oldCallerId and 手环ID=:oldPagerId)",
         dialogRow()}};
}

std::vector<StoreStatement> TForm6::addWrites() const {
    return {{"insert into Call_Table values(:area, :callerId, :staff, :pagerId)", dialogRow()}};
}

// The edited row is found by the pair it had when the dialog opened.
std::vector<StoreStatement> TForm6::editWrites() const {
    return {
        {"update Call_Table set 区域名称=:area, 呼叫器ID=:callerId, 员工=:staff, 手环ID=:pagerId "
         "where 呼叫器ID=:oldCallerId and 手环ID=:oldPagerId",
         dialogRow(), true}};
}

// The pairs of the selected caller rows, each once.
std::vector<TForm6::CallerPair> TForm6::selectedPairs() const {
    const ui::ListView& callers = *Form1->ListView2;
    std::vector<CallerPair> pairs;
    for (int r = 0; r < callers.rowCount(); ++r) {
        const CallerPair pair{callers.subItem(r, 1), callers.subItem(r, 3)};
        if (callers.selected(r) && std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
    }
    return pairs;
}

// Every selected row keeps its caller ID and takes the pager ID shown, so two
// of them with one caller ID would end as one pair.
bool TForm6::shareACallerId(const std::vector<CallerPair>& selected) {
    for (size_t i = 0; i < selected.size(); ++i)
        for (size_t j = i + 1; j < selected.size(); ++j)
            if (selected[i].callerId == selected[j].callerId) return true;
    return false;
}

// The pair a selected row ends with may be held by a row that is not being
// edited. A pair held by a selected row is that row's own (shareACallerId
// refuses the others).
std::vector<StoreStatement> TForm6::batchRefusals(const std::vector<CallerPair>& selected) const {
    std::vector<StoreStatement> reads;
    for (const CallerPair& row : selected) {
        const CallerPair after{row.callerId, Label5->caption()};
        if (std::find(selected.begin(), selected.end(), after) != selected.end()) continue;
        reads.push_back({"select * from Call_Table where 呼叫器ID=:callerId and 手环ID=:pagerId",
                         {{"callerId", after.callerId}, {"pagerId", after.pagerId}}});
    }
    return reads;
}

// Each selected row keeps its own caller ID; every row changes, or none:
// one selected row that is gone stores nothing of the batch.
std::vector<StoreStatement> TForm6::batchWrites(const std::vector<CallerPair>& selected) const {
    std::vector<StoreStatement> updates;
    for (const CallerPair& row : selected) {
        updates.push_back(
            {"update Call_Table set 区域名称=:area, 员工=:staff, 手环ID=:pagerId "
             "where 呼叫器ID=:oldCallerId and 手环ID=:oldPagerId",
             {{"area", ComboBox1->text()},
              {"staff", ComboBox2->text()},
              {"pagerId", Label5->caption()},
              {"oldCallerId", row.callerId},
              {"oldPagerId", row.pagerId}},
             true});
    }
    return updates;
}

void TForm6::BitBtn1Click() { closeDialog(); }

// Every way out leaves BatchEdit at 0, so the next caller dialog opens in add
// or edit mode unless its opener asks for a batch again.
void TForm6::stopCaptureAndBatch() {
    Timer1->setEnabled(false);
    DeviceImage.BatchEdit = 0;
}

// The title-bar close only hides the dialog.
void TForm6::FormClose() {
    stopCaptureAndBatch();
    enableOwner();
}

}  // namespace bandcfg
