#include "bandcfg/forms/staff_dialog.h"

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/forms/input_rules.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"

namespace {

ui::Label* label(QWidget* parent, const char* caption, int left, int top, int width, int height) {
    auto* l = new ui::Label(parent, caption);
    ui::place(l, left, top, width, height);
    ui::setFontPx(l, 13);
    return l;
}

ui::Edit* edit(QWidget* parent, int left, int top) {
    auto* e = new ui::Edit(parent);
    ui::place(e, left, top, 217, 25);
    ui::setFontPx(e, 16);
    return e;
}

ui::Button* button(QWidget* parent, const char* caption, int left, int top) {
    auto* b = new ui::Button(parent, caption);
    ui::place(b, left, top, 89, 33);
    ui::setFontPx(b, 16);
    return b;
}

}  // namespace

TForm4::TForm4() : RecordDialog(453, 430) {
    buildLayout();
    wireHandlers();
    ui::guard([this] { FormCreate(); });
    showOverMainWindow();
}

void TForm4::buildLayout() {
    Label1 = label(this, "姓名", 72, 48, 81, 20);
    Edit1 = edit(this, 168, 43);
    Memo1 = new ui::Memo(this);
    ui::place(Memo1, 172, 69, 196, 29);
    ui::setFontPx(Memo1, 11);
    ui::setFieldColor(Memo1, ui::ButtonFace);
    Memo1->setLines({"输入限制：5个汉字 / 10个西文字符 "});
    Label2 = label(this, "手环ID (1-999)", 72, 104, 89, 20);
    Edit2 = edit(this, 168, 99);
    Label3 = label(this, "员工编号", 72, 157, 81, 20);
    Edit3 = edit(this, 168, 152);
    Label4 = label(this, "姓别", 72, 208, 81, 20);
    RadioButton1 = new ui::RadioButton(this, "男");
    ui::place(RadioButton1, 176, 208, 113, 25);
    ui::setFontPx(RadioButton1, 13);
    RadioButton1->setChecked(true);
    RadioButton2 = new ui::RadioButton(this, "女");
    ui::place(RadioButton2, 304, 208, 113, 25);
    ui::setFontPx(RadioButton2, 13);
    Label5 = label(this, "备注", 72, 256, 81, 20);
    Edit4 = edit(this, 168, 251);
    Label6 = label(this, "其它", 72, 312, 81, 20);
    Edit5 = edit(this, 168, 307);
    BitBtn5 = button(this, "确定", 112, 360);
    BitBtn1 = button(this, "取消", 256, 360);

    ui::setTabOrder({Edit1, Edit2, Edit3, Edit4, Edit5, RadioButton1, RadioButton2, BitBtn5, BitBtn1, Memo1});
    Edit1->setFocus();
}

// The rules are in place before the pre-fill, so a stored value that breaks
// one is corrected, with its message, as the dialog opens.
void TForm4::wireHandlers() {
    AttachLengthRule(*Edit1, 10, [] {
        ShowMessage(MessageKind::NameLengthLimit, "限制5个汉字 / 10个字符",
                    "up to 5 Chinese characters,up to 10 numbers and letters");
    });
    AttachIdRule(*Edit2);
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    onClose = [this] { FormClose(); };
}

void TForm4::setEnglishTexts() {
    Label1->setCaption("Name");
    Label2->setCaption("PagerID(1-999)");
    Label3->setCaption("Staff Code");
    Label4->setCaption("Gender");
    Label5->setCaption("Remark");
    Label6->setCaption("Other");
    BitBtn5->setCaption("OK");
    BitBtn1->setCaption("Cancel");
    RadioButton1->setCaption("Male");
    RadioButton2->setCaption("Female");
    Memo1->addLine("up to 5 Chinese characters,up to 10 numbers and letters");
}

void TForm4::FormCreate() {
    if (LanguageFlag == 1) setEnglishTexts();
    if (DeviceImage.DialogMode == 0) {
        setCaption(ByLanguage("添加员工", "Add Staff"));
    } else {
        prefillEditedRow();
        setCaption(ByLanguage("修改员工", "Edit Staff"));
    }
    disableMainWindow();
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

// The gender is stored as the caption the chosen button shows.
std::string TForm4::chosenGender() const {
    return ui::ss(RadioButton1->isChecked() ? RadioButton1->text() : RadioButton2->text());
}

void TForm4::closeDialog() {
    release();
    enableMainWindow();
}

void TForm4::BitBtn5Click() {
    if (Edit2->text().empty()) {
        ShowMessage(MessageKind::Refusal, "手环ID不能为空，操作失败", "Pager ID cannot be empty");
        closeDialog();
        return;
    }
    bool codeTaken = RecordFound("select * from STUFF_Table where 员工编号=:code", {{"code", Edit3->text()}});
    const StatementParams newRow = {{"name", Edit1->text()},   {"pager", Edit2->text()},
                                    {"code", Edit3->text()},   {"gender", chosenGender()},
                                    {"remark", Edit4->text()}, {"other", Edit5->text()}};
    if (DeviceImage.DialogMode != 0) {
        const auto& oldRow = DeviceImage.EditedStaffRow;
        if (StoreFileExists()) {
            StatementParams params = newRow;
            params.push_back({"oldCode", oldRow[2]});
            RunRecordWrite("update STUFF_Table set 姓名=:name, 手环ID=:pager, 员工编号=:code, 姓别=:gender, "
                           "备注=:remark, 其它=:other where 员工编号=:oldCode",
                           params);
        }
        // The callers follow their staff member by name.
        if (StoreFileExists()) {
            RunRecordWrite("update Call_Table set 员工=:name, 手环ID=:pager where 员工=:oldName",
                           {{"name", Edit1->text()}, {"pager", Edit2->text()}, {"oldName", oldRow[0]}});
        }
    } else {
        if (codeTaken) {
            ShowMessage(MessageKind::Refusal, "员工编号已存在，添加失败", "Staff Code Exist");
            closeDialog();
            return;
        }
        if (StoreFileExists()) {
            RunRecordWrite("insert into STUFF_Table values(:name, :pager, :code, :gender, :remark, :other)", newRow);
        }
    }
    closeDialog();
    Form1->ReloadAllLists();
}

void TForm4::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm4::FormClose() { enableMainWindow(); }
