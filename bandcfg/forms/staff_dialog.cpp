#include "bandcfg/forms/staff_dialog.h"

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/forms/input_rules.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"
#include "common/text_rules.h"

namespace bandcfg {
namespace {

constexpr int ClientWidth = 453;
constexpr ui::FontPx LabelFont{13};
constexpr ui::FontPx InputFont{16};
// The note under the name may take the dialog's width to its right, all but
// this margin.
constexpr int NoteMargin = 8;

ui::Edit* edit(QWidget* parent, int top) { return ui::newEdit(parent, {168, top, 217, 25}, InputFont); }

}  // namespace

TForm4::TForm4() : ui::Dialog(Form1, ClientWidth, 430) {
    buildLayout();
    buildCaptions();
    open([this] { FormCreate(); });
}

// The rules are in place before the pre-fill, so a stored value that breaks
// one is corrected, with its message, as the dialog opens.
void TForm4::buildLayout() {
    Label1 = ui::newLabel(this, "", {72, 48, 81, 20}, LabelFont);
    Edit1 = edit(this, 43);
    Memo1 = ui::newNote(this, {}, {172, 69, 196, 29}, {11});
    Label2 = ui::newLabel(this, "", {72, 104, 89, 20}, LabelFont);
    Edit2 = edit(this, 99);
    Label3 = ui::newLabel(this, "", {72, 157, 81, 20}, LabelFont);
    Edit3 = edit(this, 152);
    Label4 = ui::newLabel(this, "", {72, 208, 81, 20}, LabelFont);
    RadioButton1 = ui::newRadioButton(this, "", {176, 208, 113, 25}, LabelFont);
    RadioButton1->setChecked(true);
    RadioButton2 = ui::newRadioButton(this, "", {304, 208, 113, 25}, LabelFont);
    Label5 = ui::newLabel(this, "", {72, 256, 81, 20}, LabelFont);
    Edit4 = edit(this, 251);
    Label6 = ui::newLabel(this, "", {72, 312, 81, 20}, LabelFont);
    Edit5 = edit(this, 307);
    BitBtn5 = ui::newButton(this, "", {112, 360, 89, 33}, InputFont);
    BitBtn1 = ui::newButton(this, "", {256, 360, 89, 33}, InputFont);
    ui::setTabOrder({Edit1, Edit2, Edit3, Edit4, Edit5, RadioButton1, RadioButton2, BitBtn5, BitBtn1, Memo1});
    Edit1->setFocus();

    Edit1->onChange = [this] { Edit1Change(); };
    Edit2->onKeyPress = [this](char32_t& key) { Edit2KeyPress(key); };
    Edit2->onChange = [this] { Edit2Change(); };
    Edit3->onKeyPress = [this](char32_t& key) { Edit3KeyPress(key); };
    Edit3->onChange = [this] { Edit3Change(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    setCancelButton(BitBtn1);
    onClose = [this] { FormClose(); };
}

void TForm4::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(Label1, "姓名", "Name");
    // In English the note keeps its Chinese line and adds the English one below.
    const std::string note = "输入限制：5个汉字 / 10个西文字符 ";
    t.add(Memo1, note, note + "\nup to 5 Chinese characters,up to 10 numbers and letters");
    t.add(Label2, "手环ID (1-999)", "PagerID(1-999)");
    t.add(Label3, "员工编号", "Staff Code");
    t.add(Label4, "姓别", "Gender");
    t.add(RadioButton1, "男", "Male");
    t.add(RadioButton2, "女", "Female");
    t.add(Label5, "备注", "Remark");
    t.add(Label6, "其它", "Other");
    t.add(BitBtn5, "确定", "OK");
    t.add(BitBtn1, "取消", "Cancel");
    t.apply(ui::Language::Chinese);
}

void TForm4::FormCreate() {
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
    // The English line, longer than the note is wide, would wrap to a third
    // line that the note has no room for.
    Memo1->widenToLines(ClientWidth - NoteMargin);
    if (DeviceImage.DialogMode == 0) {
        setCaption(ByLanguage("添加员工", "Add Staff"));
    } else {
        prefillEditedRow();
        setCaption(ByLanguage("修改员工", "Edit Staff"));
    }
    disableOwner();
}

void TForm4::prefillEditedRow() {
    const auto& row = DeviceImage.EditedStaffRow;
    Edit1->setText(row[0]);
    Edit2->setText(row[1]);
    Edit3->setText(row[2]);
    if (row[3] == "男" || row[3] == "Male")
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);
    Edit4->setText(row[4]);
    Edit5->setText(row[5]);
}

void TForm4::Edit1Change() {
    ApplyLengthRule(*Edit1, 10, [] {
        ShowMessage(MessageKind::NameLengthLimit, "限制5个汉字 / 10个字符",
                    "up to 5 Chinese characters,up to 10 numbers and letters");
    });
}

void TForm4::Edit2KeyPress(char32_t& key) { key = IdKeyFilter(key); }
void TForm4::Edit2Change() { ApplyIdRule(*Edit2); }

// The staff code has no rule.
void TForm4::Edit3KeyPress(char32_t&) {}
void TForm4::Edit3Change() {}

// The gender is stored as the caption the chosen button shows.
std::string TForm4::chosenGender() const {
    return ui::toUtf8(RadioButton1->isChecked() ? RadioButton1->text() : RadioButton2->text());
}

void TForm4::BitBtn5Click() {
    if (Edit2->text().empty()) {
        ShowMessage(MessageKind::Refusal, "手环ID不能为空，操作失败", "Pager ID cannot be empty");
        closeDialog();
        return;
    }
    const bool editing = DeviceImage.DialogMode != 0;
    const std::vector<StoreStatement> writes = editing ? editWrites() : addWrites();
    const WriteOutcome outcome = Form1->Statements.writeAllUnless(editing ? editRefusals() : addRefusals(), writes);
    if (outcome.refused()) {
        showRefusal(editing, outcome.refusal);
        closeDialog();
        return;
    }
    if (outcome.rowGone()) Form1->tellEditedRecordGone();
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

StatementParams TForm4::dialogRow() const {
    return {{"name", Edit1->text()},    {"pager", Edit2->text()},  {"code", Edit3->text()},
            {"gender", chosenGender()}, {"remark", Edit4->text()}, {"other", Edit5->text()}};
}

std::vector<StoreStatement> TForm4::addRefusals() const {
    return {{"select * from STUFF_Table where 员工编号=:code", {{"code", Edit3->text()}}}};
}

std::vector<StoreStatement> TForm4::addWrites() const {
    return {{"insert into STUFF_Table values(:name, :pager, :code, :gender, :remark, :other)", dialogRow()}};
}

// An edit keeps the staff code unique, and so the pairs of caller ID and pager
// ID its callers take with them: two rows of one key would from then on be
// changed and deleted as one. Keeping the row's own code, or its pager ID, is
// no clash.
std::vector<StoreStatement> TForm4::editRefusals() const {
    const auto& oldRow = DeviceImage.EditedStaffRow;
    return {{"select * from STUFF_Table where 员工编号=:code and 员工编号<>:oldCode",
             {{"code", Edit3->text()}, {"oldCode", oldRow[2]}}},
            {"select * from Call_Table where 手环ID=:pager and 手环ID<>:oldPager and 呼叫器ID in "
             "(select 呼叫器ID from Call_Table where 员工=:oldName and 手环ID=:oldPager)",
             {{"pager", Edit2->text()}, {"oldName", oldRow[0]}, {"oldPager", oldRow[1]}}}};
}

// The staff row is found by the code it had when the dialog opened; its
// callers are those bound to it, by the name and the pager ID it had then (a
// namesake's callers stay with the namesake). Both rows change, or neither:
// the staff row must still be there, a staff member may have no callers.
std::vector<StoreStatement> TForm4::editWrites() const {
    const auto& oldRow = DeviceImage.EditedStaffRow;
    StatementParams staffParams = dialogRow();
    staffParams.push_back({"oldCode", oldRow[2]});
    return {{"update STUFF_Table set 姓名=:name, 手环ID=:pager, 员工编号=:code, 姓别=:gender, "
             "备注=:remark, 其它=:other where 员工编号=:oldCode",
             staffParams, true},
            {"update Call_Table set 员工=:name, 手环ID=:pager where 员工=:oldName and 手环ID=:oldPager",
             {{"name", Edit1->text()}, {"pager", Edit2->text()}, {"oldName", oldRow[0]}, {"oldPager", oldRow[1]}}}};
}

// `refusal` is the index of the read that found the clash: the staff code, or
// (editing only) a caller's pair.
void TForm4::showRefusal(bool editing, size_t refusal) {
    if (!editing)
        ShowMessage(MessageKind::Refusal, "员工编号已存在，添加失败", "Staff Code Exist");
    else if (refusal == 0)
        ShowMessage(MessageKind::Refusal, "员工编号已存在，修改失败", "Staff Code Exist");
    else
        ShowMessage(MessageKind::Refusal, "呼叫器已存在，修改失败", "Caller ID exist");
}

void TForm4::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm4::FormClose() { enableOwner(); }

}  // namespace bandcfg
