#include "bandcfg/forms/write_dialog.h"

#include <algorithm>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/download_image.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "common/data_port.h"
#include "common/language.h"
#include "platform/ui/conversion.h"

namespace bandcfg {

std::array<std::string, StaffChoiceEntries> StaffComboNames;

void ResetStaffComboNames() { StaffComboNames.fill(""); }

namespace {

constexpr int ClientWidth = 475;
// Between a check box widened to its caption and the control to its right, or
// the dialog's edge.
constexpr int Gap = 4;

// Columns of the staff list after its running number.
constexpr int kNameColumn = 0;
constexpr int kPagerIdColumn = 1;
constexpr int kStaffCodeColumn = 2;

// Ticked and disabled: it only tells what is written.
ui::CheckBox* informingCheckBox(QWidget* parent, int top, int width) {
    auto* box = ui::newCheckBox(parent, "", {160, top, width, 17});
    box->setChecked(true);
    box->setEnabled(false);
    return box;
}

std::string staffEntry(const std::string& name, const std::string& staffCode, const std::string& pagerId) {
    if (LanguageFlag == 1) return "Name:" + name + " Stuff Code:" + staffCode + " PagerID:" + pagerId;
    return "姓名:" + name + " 编号:" + staffCode + " 手环ID:" + pagerId;
}

// The callers bound to the pager ID, as the store returns them.
void gatherCallers(const std::string& pagerId) {
    download_class& gathered = DeviceImage.Download;
    const StoreRows rows = Form1->Statements.read("SELECT * FROM Call_Table WHERE 手环ID=:pager", {{"pager", pagerId}});
    gathered.CallerCount = std::min<int32_t>(static_cast<int32_t>(rows.size()), gathered.CallerIds.size());
    for (int32_t i = 0; i < gathered.CallerCount; ++i) {
        gathered.CallerAreas[i] = rows[i].at(0);
        gathered.CallerIds[i] = rows[i].at(1);
    }
}

void startWrite() {
    DeviceImage.ReadDone = 0;
    // The build has set StaffGlyphIndex to 0.
    Form1->showSequenceProgress(StartImageWrite());
}

}  // namespace

TForm11::TForm11() : ui::Dialog(Form1, ClientWidth, 268) {
    ui::setFontPx(this, 16);
    buildLayout();
    buildCaptions();
    open([this] { FormCreate(); });
}

void TForm11::buildLayout() {
    Label3 = ui::newLabel(this, "", {24, 29, 81, 20});
    ComboBox1 = ui::newComboBox(this, {112, 24, 353, 28});
    CheckBox1 = informingCheckBox(this, 80, 225);
    CheckBox2 = informingCheckBox(this, 112, 217);
    CheckBox3 = informingCheckBox(this, 144, 161);
    // Its right edge in line with the staff choice's, which leaves the keypad
    // check box beside it room for its English caption.
    BitBtn2 = ui::newButton(this, "", {352, 140, 113, 25});
    CheckBox5 = ui::newCheckBox(this, "", {160, 176, 161, 17});
    CheckBox5->setChecked(true);
    BitBtn5 = ui::newButton(this, "", {128, 208, 89, 33});
    BitBtn1 = ui::newButton(this, "", {256, 208, 89, 33});
    ui::setTabOrder({ComboBox1, BitBtn5, BitBtn1, CheckBox1, CheckBox2, CheckBox3, BitBtn2, CheckBox5});

    ComboBox1->onChange = [this] { ComboBox1Change(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    setCancelButton(BitBtn1);
    onClose = [this] { FormClose(); };
}

void TForm11::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(this, "写入手环", "Write Watch");
    t.add(Label3, "选择员工", "Staff");
    t.add(CheckBox1, "写入分机信息", "Write Caller infomation");
    t.add(CheckBox2, "写入自定义键值", "Write Key value infomation");
    t.add(CheckBox3, "写入键盘", "Write Keypad information");
    t.add(BitBtn2, "键盘选择", "Keypad select");
    t.add(CheckBox5, "写入姓名", "Write Stuff Name");
    t.add(BitBtn5, "写入手环", "Write");
    t.add(BitBtn1, "返回", "Cancel");
    t.apply(ui::Language::Chinese);
}

// A caption longer than its box ("Write Keypad information") takes the room
// to the box's right: up to the keypad button beside it, or the dialog's edge.
void TForm11::widenCheckBoxes() {
    for (ui::CheckBox* box : {CheckBox1, CheckBox2, CheckBox5}) box->widenToCaption(ClientWidth - Gap);
    CheckBox3->widenToCaption(BitBtn2->x() - Gap);
}

void TForm11::fillStaffChoice() {
    const ui::ListView& staff = *Form1->ListView1;
    const int rows = std::min<int>(staff.rowCount(), StaffComboNames.size());
    std::vector<std::string> entries;
    for (int i = 0; i < rows; ++i) {
        StaffComboNames[i] = staff.subItem(i, kNameColumn);
        entries.push_back(
            staffEntry(StaffComboNames[i], staff.subItem(i, kStaffCodeColumn), staff.subItem(i, kPagerIdColumn)));
    }
    ComboBox1->setItems(entries);
    ComboBox1->setCurrentIndex(entries.empty() ? -1 : 0);
}

// Every keypad goes into the write unless the operator deselects it.
void TForm11::readKeypads() {
    download_class& gathered = DeviceImage.Download;
    const StoreRows rows = Form1->Statements.read("SELECT * FROM KB_Table");
    gathered.KeypadCount = std::min<int32_t>(static_cast<int32_t>(rows.size()), gathered.KeypadIds.size());
    DeviceImage.KeypadSelected.fill(1);
    for (int32_t k = 0; k < gathered.KeypadCount; ++k) {
        gathered.KeypadIds[k] = rows[k].at(0);
        gathered.KeypadNames[k] = rows[k].at(1);
    }
}

void TForm11::FormCreate() {
    disableOwner();
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
    widenCheckBoxes();
    fillStaffChoice();
    readKeypads();
}

void TForm11::ComboBox1Change() {}

void TForm11::BitBtn2Click() {
    QZ274_info_class& d = DeviceImage;
    const StoreRows rows = Form1->Statements.read("SELECT * FROM KB_Table");
    d.KeypadChoiceCount = std::min<int32_t>(static_cast<int32_t>(rows.size()), d.KeypadChoiceNames.size());
    for (int32_t k = 0; k < d.KeypadChoiceCount; ++k) d.KeypadChoiceNames[k] = rows[k].at(1);
    new TForm12(this);
}

void TForm11::BitBtn5Click() {
    // With no staff there is nobody to write for: Write does nothing.
    const int entry = ComboBox1->currentIndex();
    if (entry < 0) return;
    const std::string pagerId = Form1->ListView1->subItem(entry, kPagerIdColumn);

    WriteNameFlag = CheckBox5->isChecked() ? 1 : 0;
    StaffNameToWrite = StaffComboNames[entry];
    gatherCallers(pagerId);
    ImageOverflow overflow = BuildDownloadImage(TextsOf(Form1->KeyNameEdits), TextsOf(Form1->KeyValueEdits),
                                                Form1->CheckBox1->isChecked(), StaffNameToWrite);
    DeviceImage.TargetPagerId = static_cast<uint16_t>(ui::StrToInt(pagerId));

    // A wristband that cannot take the whole image is not written at all: the
    // operator is told what does not fit and may choose again or cancel.
    if (!WriteNameFlag) overflow.staffName = false;
    if (RefuseOverflow(overflow)) return;

    // A closed port starts nothing and says nothing; Write can be pressed again.
    if (DataPortOpen == 0) return;
    startWrite();
    closeDialog();
}

void TForm11::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm11::FormClose() { enableOwner(); }

}  // namespace bandcfg
