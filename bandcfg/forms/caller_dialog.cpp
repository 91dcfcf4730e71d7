#include "bandcfg/forms/caller_dialog.h"

#include <cstdio>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"

namespace {

constexpr uint32_t Silver = 0xC0C0C0;
constexpr uint32_t LightGrey = 0xE0E0E0;

ui::Label* label(QWidget* parent, const char* caption, int left, int top) {
    auto* l = new ui::Label(parent, caption);
    ui::place(l, left, top, 81, 20);
    ui::setFontPx(l, 13);
    return l;
}

ui::ComboBox* choice(QWidget* parent, int top) {
    auto* c = new ui::ComboBox(parent);
    ui::place(c, 176, top, 145, 28);
    ui::setFontPx(c, 16);
    return c;
}

ui::Button* button(QWidget* parent, const char* caption, int left) {
    auto* b = new ui::Button(parent, caption);
    ui::place(b, left, 280, 89, 33);
    ui::setFontPx(b, 16);
    return b;
}

// Chooses the first entry equal to `text`; the choice stays when none is.
void chooseEntry(ui::ComboBox& box, const std::string& text) {
    for (int i = 0; i < box.count(); ++i) {
        if (box.item(i) == text) {
            box.setCurrentIndex(i);
            return;
        }
    }
}

bool isRefusedCallerId(const std::string& id) {
    return id == "FFFFFFFF" || id == "FFFFFFF0" || id == "00000000";
}

// The caller ID a reported code gives: the whole code in one key mode, else
// the code without its key number; as 8 upper-case hexadecimal digits.
std::string callerIdText(uint32_t code, bool oneKeyMode) {
    uint32_t id = oneKeyMode ? code : (code & ~0xFu);
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

}  // namespace

TForm6::TForm6() : RecordDialog(414, 326) {
    buildLayout();
    wireHandlers();
    ui::guard([this] { FormCreate(); });
    showOverMainWindow();
}

void TForm6::buildLayout() {
    Label2 = label(this, "呼叫器ID", 72, 48);
    Edit1 = new ui::Edit(this);
    ui::place(Edit1, 176, 40, 145, 26);
    ui::setFontPx(Edit1, 16);
    Edit1->setReadOnly(true);
    ui::setFieldColor(Edit1, Silver);
    Label1 = label(this, "区域", 72, 104);
    ComboBox1 = choice(this, 96);
    Label3 = label(this, "员工 ", 72, 157);
    ComboBox2 = choice(this, 152);
    Label4 = label(this, "手环ID", 70, 205);
    Label5 = new ui::Label(this, "001");
    ui::place(Label5, 176, 203, 145, 21);
    ui::setFontPx(Label5, 16);
    Label5->setAlignment(Qt::AlignCenter);
    ui::setBackground(Label5, LightGrey);
    CheckBox1 = new ui::CheckBox(this, "单键模式");
    ui::place(CheckBox1, 152, 240, 161, 17);
    ui::setFontPx(CheckBox1, 16);
    BitBtn5 = button(this, "确定", 88);
    BitBtn1 = button(this, "取消", 216);
    Timer1 = new ui::Timer(this, 100, true);

    ui::setTabOrder({ComboBox1, ComboBox2, BitBtn5, BitBtn1, Edit1, CheckBox1});
    ComboBox1->setFocus();
}

void TForm6::wireHandlers() {
    ComboBox2->onChange = [this] { ComboBox2Change(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    onClose = [this] { FormClose(); };
}

bool TForm6::batchMode() const { return DeviceImage.BatchEdit != 0; }

void TForm6::setEnglishTexts() {
    Label1->setCaption("Area Name");
    Label2->setCaption("Caller ID");
    Label3->setCaption("Staff");
    Label4->setCaption("Pager ID");
    CheckBox1->setCaption("One Key Mode");
    BitBtn5->setCaption("OK");
    BitBtn1->setCaption("Cancel");
}

void TForm6::FormCreate() {
    disableMainWindow();
    if (LanguageFlag == 1) setEnglishTexts();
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
    } else if (Form1->ListView1->rowCount() > 0) {
        Label5->setCaption(Form1->ListView1->subItem(0, 1));
    }
}

void TForm6::ComboBox2Change() {
    Label5->setCaption(Form1->ListView1->subItem(ComboBox2->currentIndex(), 1));
}

void TForm6::Timer1Timer() {
    if (batchMode()) return;
    uint32_t code = LastReceivedCode;
    if ((code >> 4) == 0) return;
    std::string id = callerIdText(code, CheckBox1->isChecked());
    if (id != Edit1->text() && !isRefusedCallerId(id)) Edit1->setText(id);
}

// Every way out leaves BatchEdit at 0, so the next caller dialog opens in add
// or edit mode unless its opener asks for a batch again.
void TForm6::closeDialog() {
    Timer1->setEnabled(false);
    release();
    enableMainWindow();
    DeviceImage.BatchEdit = 0;
}

void TForm6::BitBtn5Click() {
    if (!batchMode() && Edit1->text().empty()) {
        ShowMessage(MessageKind::Refusal, "呼叫器ID不能为空，操作失败", "Caller ID cannot be empty");
        closeDialog();
        return;
    }
    bool pairTaken = RecordFound("select * from Call_Table where 呼叫器ID=:callerId and 手环ID=:pagerId",
                                 {{"callerId", Edit1->text()}, {"pagerId", Label5->caption()}});
    if (batchMode()) {
        if (StoreFileExists()) updateSelectedCallers();
    } else if (DeviceImage.DialogMode != 0) {
        if (StoreFileExists()) updateEditedCaller();
    } else {
        if (pairTaken) {
            ShowMessage(MessageKind::Refusal, "呼叫器已存在，添加失败", "Caller ID exist");
            closeDialog();
            return;
        }
        if (StoreFileExists()) {
            RunRecordWrite("insert into Call_Table values(:area, :callerId, :staff, :pagerId)",
                           {{"area", ComboBox1->text()},
                            {"callerId", Edit1->text()},
                            {"staff", ComboBox2->text()},
                            {"pagerId", Label5->caption()}});
        }
    }
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

// Each selected row keeps its own caller ID.
void TForm6::updateSelectedCallers() {
    const ui::ListView& callers = *Form1->ListView2;
    for (int r = 0; r < callers.rowCount(); ++r) {
        if (!callers.selected(r)) continue;
        RunRecordWrite("update Call_Table set 区域名称=:area, 员工=:staff, 手环ID=:pagerId "
                       "where 呼叫器ID=:oldCallerId and 手环ID=:oldPagerId",
                       {{"area", ComboBox1->text()},
                        {"staff", ComboBox2->text()},
                        {"pagerId", Label5->caption()},
                        {"oldCallerId", callers.subItem(r, 1)},
                        {"oldPagerId", callers.subItem(r, 3)}});
    }
}

void TForm6::updateEditedCaller() {
    const call_class& edited = DeviceImage.EditedCaller;
    RunRecordWrite("update Call_Table set 区域名称=:area, 呼叫器ID=:callerId, 员工=:staff, 手环ID=:pagerId "
                   "where 呼叫器ID=:oldCallerId and 手环ID=:oldPagerId",
                   {{"area", ComboBox1->text()},
                    {"callerId", Edit1->text()},
                    {"staff", ComboBox2->text()},
                    {"pagerId", Label5->caption()},
                    {"oldCallerId", edited.CallerId},
                    {"oldPagerId", edited.PagerId}});
}

void TForm6::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm6::FormClose() {
    Timer1->setEnabled(false);
    enableMainWindow();
    DeviceImage.BatchEdit = 0;
}
