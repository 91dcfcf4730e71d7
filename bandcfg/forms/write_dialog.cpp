#include "bandcfg/forms/write_dialog.h"

#include <algorithm>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/download_image.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "common/data_port.h"
#include "common/language.h"
#include "common/messages.h"
#include "platform/ui/conversion.h"

std::array<std::string, 500> StaffComboNames;

namespace {

// Columns of the staff list after its running number.
constexpr int kNameColumn = 0;
constexpr int kPagerIdColumn = 1;
constexpr int kStaffCodeColumn = 2;

ui::CheckBox* checkBox(QWidget* parent, const char* caption, int left, int top, int width) {
    auto* box = new ui::CheckBox(parent, caption);
    ui::place(box, left, top, width, 17);
    return box;
}

ui::CheckBox* informingCheckBox(QWidget* parent, const char* caption, int top, int width) {
    auto* box = checkBox(parent, caption, 160, top, width);
    box->setChecked(true);
    box->setEnabled(false);
    return box;
}

ui::Button* button(QWidget* parent, const char* caption, int left, int top, int width, int height) {
    auto* b = new ui::Button(parent, caption);
    ui::place(b, left, top, width, height);
    return b;
}

std::string staffEntry(const std::string& name, const std::string& staffCode, const std::string& pagerId) {
    if (LanguageFlag == 1) return "Name:" + name + " Stuff Code:" + staffCode + " PagerID:" + pagerId;
    return "姓名:" + name + " 编号:" + staffCode + " 手环ID:" + pagerId;
}

// The callers bound to the pager ID, as the store returns them.
void gatherCallers(const std::string& pagerId) {
    store::Query& query = Form1->ADOQuery1;
    download_class& rows = DeviceImage.Download;
    query.clearSql();
    query.addSql("SELECT * FROM Call_Table WHERE 手环ID=:pager");
    query.setParam("pager", pagerId);
    query.open();
    rows.CallerCount = std::min<int32_t>(query.recordCount(), rows.CallerIds.size());
    for (int32_t i = 0; i < rows.CallerCount; ++i) {
        rows.CallerAreas[i] = query.field(0);
        rows.CallerIds[i] = query.field(1);
        query.next();
    }
    Form1->ADOConnection1.close();
}

std::array<std::string, 5> textsOf(const std::array<ui::Edit*, 5>& edits) {
    std::array<std::string, 5> texts;
    for (size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->text();
    return texts;
}

// The link's first stage: the pairing list is cleared when pairing or keypad
// records go out; a write of custom keys alone clears the keys instead; with
// neither, only the pager ID is written.
uint8_t firstWriteStage(const QZ274_info_class& d) {
    if (d.GlyphPairingCount > 0 || d.TextPairingCount > 0 || d.KeypadRecordCount > 0) return CmdClearPairing;
    if (d.CustomKeyCount > 0) return CmdClearCustomKeys;
    return CmdWritePagerId;
}

void startWrite() {
    QZ274_info_class& d = DeviceImage;
    d.ReadDone = 0;
    d.NextCommand = firstWriteStage(d);
    d.GlyphPairingIndex = 0;
    d.TextPairingIndex = 0;
    d.KeypadIndex = 0;
    d.CustomKeyIndex = 0;
    d.LabelGlyphIndex = 0;
    d.KeyGlyphIndex = 0;
    // The build has set StaffGlyphIndex to 0.
    Form1->PB1->setMax(d.GlyphPairingCount + d.TextPairingCount + d.KeypadRecordCount + d.CustomKeyCount +
                       d.LabelGlyphBlocks + d.KeyGlyphBlocks);
    Form1->PB1->setPosition(0);
    Form1->PB1->show();
}

}  // namespace

TForm11::TForm11() {
    setCaption("写入手环");
    setClientSize(475, 268);
    setStayOnTop();
    ui::setBackground(this, ui::ButtonFace);
    ui::setFontPx(this, 16);

    Label3 = new ui::Label(this, "选择员工");
    ui::place(Label3, 24, 29, 81, 20);
    ComboBox1 = new ui::ComboBox(this);
    ui::place(ComboBox1, 112, 24, 353, 28);
    CheckBox1 = informingCheckBox(this, "写入分机信息", 80, 225);
    CheckBox2 = informingCheckBox(this, "写入自定义键值", 112, 217);
    CheckBox3 = informingCheckBox(this, "写入键盘", 144, 161);
    BitBtn2 = button(this, "键盘选择", 328, 140, 113, 25);
    CheckBox5 = checkBox(this, "写入姓名", 160, 176, 161);
    CheckBox5->setChecked(true);
    BitBtn5 = button(this, "写入手环", 128, 208, 89, 33);
    BitBtn1 = button(this, "返回", 256, 208, 89, 33);

    ui::setTabOrder({ComboBox1, BitBtn5, BitBtn1, CheckBox1, CheckBox2, CheckBox3, BitBtn2, CheckBox5});

    ComboBox1->onChange = [this] { ComboBox1Change(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    onClose = [this] { FormClose(); };

    centreOn(Form1);
    ui::guard([this] { FormCreate(); });
    show();
}

void TForm11::setEnglishTexts() {
    setCaption("Write Watch");
    Label3->setCaption("Staff");
    CheckBox1->setCaption("Write Caller infomation");
    CheckBox2->setCaption("Write Key value infomation");
    CheckBox3->setCaption("Write Keypad information");
    BitBtn2->setCaption("Keypad select");
    CheckBox5->setCaption("Write Stuff Name");
    BitBtn5->setCaption("Write");
    BitBtn1->setCaption("Cancel");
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
    store::Query& query = Form1->ADOQuery1;
    download_class& rows = DeviceImage.Download;
    query.clearSql();
    query.addSql("SELECT * FROM KB_Table");
    query.open();
    rows.KeypadCount = std::min<int32_t>(query.recordCount(), rows.KeypadIds.size());
    DeviceImage.KeypadSelected.fill(1);
    for (int32_t k = 0; k < rows.KeypadCount; ++k) {
        rows.KeypadIds[k] = query.field(0);
        rows.KeypadNames[k] = query.field(1);
        query.next();
    }
    Form1->ADOConnection1.close();
}

void TForm11::FormCreate() {
    Form1->setEnabled(false);
    if (LanguageFlag == 1) setEnglishTexts();
    fillStaffChoice();
    readKeypads();
}

void TForm11::ComboBox1Change() {}

void TForm11::BitBtn2Click() {
    QZ274_info_class& d = DeviceImage;
    store::Query& query = Form1->ADOQuery1;
    query.clearSql();
    query.addSql("SELECT * FROM KB_Table");
    query.open();
    d.KeypadChoiceCount = std::min<int32_t>(query.recordCount(), d.KeypadChoiceNames.size());
    for (int32_t k = 0; k < d.KeypadChoiceCount; ++k) {
        d.KeypadChoiceNames[k] = query.field(1);
        query.next();
    }
    Form1->ADOConnection1.close();
    new TForm12;
}

void TForm11::BitBtn5Click() {
    // With no staff there is nobody to write for: Write does nothing.
    const int entry = ComboBox1->currentIndex();
    if (entry < 0) return;
    const std::string pagerId = Form1->ListView1->subItem(entry, kPagerIdColumn);

    WriteNameFlag = CheckBox5->isChecked() ? 1 : 0;
    StaffNameToWrite = StaffComboNames[entry];
    gatherCallers(pagerId);
    ImageOverflow overflow = BuildDownloadImage(textsOf(Form1->KeyNameEdits), textsOf(Form1->KeyValueEdits),
                                                Form1->CheckBox1->isChecked(), StaffNameToWrite);
    DeviceImage.TargetPagerId = static_cast<uint16_t>(ui::StrToInt(pagerId));

    // A wristband that cannot take the whole image is not written at all: the
    // operator is told what does not fit and may choose again or cancel.
    if (!WriteNameFlag) overflow.staffName = false;
    if (overflow.any()) {
        const OverflowTexts texts = DescribeOverflow(overflow);
        ShowMessage(MessageKind::Refusal, texts.chinese, texts.english);
        return;
    }

    // A closed port starts nothing and says nothing; Write can be pressed again.
    if (DataPortOpen == 0) return;
    startWrite();
    release();
    Form1->setEnabled(true);
}

void TForm11::BitBtn1Click() {
    release();
    Form1->setEnabled(true);
}

void TForm11::FormClose() { Form1->setEnabled(true); }
