// The main window's controls at their places. Their texts come from the
// caption table (main_window.cpp), whose Chinese texts are the design texts.

#include "bandcfg/forms/main_window.h"
#include "common/forms/pictures.h"
#include "common/forms/toolbar.h"
#include "common/records_store.h"

namespace bandcfg {
namespace {

constexpr ui::FontPx ListFont{16};

ui::Button* tabButton(QWidget* sheet, int left, int top) { return ui::newButton(sheet, "", {left, top, 89, 33}); }

ui::ListView* recordList(QWidget* sheet, const std::vector<ui::ListView::Column>& columns, bool tickBoxes,
                         bool multiSelect, ui::Rect at) {
    auto* list = new ui::ListView(sheet, columns, tickBoxes, multiSelect);
    ui::place(list, at);
    ui::setFont(list, ListFont);
    return list;
}

// Column widths and alignment; the titles come from the caption table.
ui::ListView::Column column(int width, bool centred) { return {"", width, centred}; }

// A toolbar button the layout hides, 82 wide, with its Chinese caption and hint in both languages.
ui::Button* hiddenToolbarButton(ui::GroupBox* toolbar, int left, const char* caption, const char* hint) {
    ui::Button* button = AddToolbarButton(toolbar, left, 82);
    button->setCaption(caption);
    button->setToolTip(ui::toQString(hint));
    button->hide();
    return button;
}

// The key value tab's slots, a row each, 48 pixels apart from the first at
// 120. A slot's radio button stands 8 pixels below its boxes, except the
// first's; the last one is as wide as the no-slot button, 40 pixels below it.
int keySlotTop(int slot) { return 120 + 48 * slot; }
int keySlotRadioTop(int slot) { return keySlotTop(slot) + (slot == 0 ? 0 : 8); }
int keySlotRadioWidth(int slot) { return slot == CustomKeySlots - 1 ? 41 : 33; }

}  // namespace

void TForm1::buildLayout() {
    setClientSize(813, 602);
    ui::setBackground(this, ui::ButtonFace);
    buildOlderEditors();

    // The done picture lies beneath the toolbar, which covers it.
    Image2 = new ui::Image(this);
    ui::place(Image2, {461, 11, 33, 33});
    Image2->setPicture(DonePicture());
    Image2->hide();

    PageControl1 = new ui::PageControl(this);
    ui::place(PageControl1, {0, 52, 813, 537});
    ui::setFont(PageControl1, ListFont);
    buildStaffTab(PageControl1->addSheet());
    buildAreaTab(PageControl1->addSheet());
    buildCallerTab(PageControl1->addSheet());
    buildKeyValueTab(PageControl1->addSheet());
    buildKeypadTab(PageControl1->addSheet());
    PageControl1->setCurrentIndex(0);

    // The last reported code and the custom key switch: the link and the
    // image builder use them; both lie under the tabs and are never shown.
    Edit4 = ui::newEdit(this, {105, 490, 112, 33}, {21, true});
    Edit4->setReadOnly(true);
    Edit4->setText("FFFFFFFF");
    Edit4->hide();
    CheckBox1 = new ui::CheckBox(this, "分机键值设置");
    CheckBox1->setChecked(true);
    CheckBox1->hide();

    PB1 = new ui::ProgressBar(this);
    ui::place(PB1, {0, 589, 813, 13});
    PB1->hide();

    // Built after the tabs: Tab reaches the toolbar last, and the window's
    // first control in tab order, which has the focus when no other control
    // has it, is the tabs, not a toolbar button that opens a dialog.
    buildToolbar();

    Timer1 = new ui::Timer(this, 200, true);
    Timer2 = new ui::Timer(this, 1000, false);
    Timer3 = new ui::Timer(this, 1200, false);
    Timer4 = new ui::Timer(this, 1000, false);
    Timer5 = new ui::Timer(this, 100, false);
    Timer6 = new ui::Timer(this, 100, true);
    Timer7 = new ui::Timer(this, LinkTickMs, true, true);
}

void TForm1::buildToolbar() {
    GroupBox7 = AddToolbar(this, 813);
    AddLinkPictures(GroupBox7, Image3, Image4);
    SpeedButton1 = AddToolbarButton(GroupBox7, 63, 106);
    SpeedButton5 = AddToolbarButton(GroupBox7, 171, 109);
    SpeedButton6 = AddToolbarButton(GroupBox7, 281, 112);
    SpeedButton2 = hiddenToolbarButton(GroupBox7, 540, "导入配置", "从文件导入对码信息");
    SpeedButton3 = hiddenToolbarButton(GroupBox7, 624, "导出配置", "将对码信息导出到文件");
    SpeedButton4 = hiddenToolbarButton(GroupBox7, 708, "读取手环", "从腕表读取对码信息");
    AddLanguageChoice(GroupBox7, 407, RadioButton7, RadioButton8);
    Image5 = AddToolbarPicture(GroupBox7, 637);
}

void TForm1::buildStaffTab(QWidget* sheet) {
    ListView1 = recordList(sheet,
                           {column(100, false), column(0, true), column(0, true), column(100, true), column(0, true),
                            column(98, false), column(0, false)},
                           true, false, {72, 8, 649, 417});
    CheckBox4 = ui::newCheckBox(sheet, "", {8, 32, 60, 17});
    BitBtn1 = tabButton(sheet, 224, 448);
    BitBtn2 = tabButton(sheet, 336, 448);
    BitBtn3 = tabButton(sheet, 440, 448);
    BitBtn24 = ui::newButton(sheet, "", {568, 440, 97, 41});
    BitBtn24->setEnabled(false);
    BitBtn24->hide();
    buildHiddenCallControls(sheet);
}

void TForm1::buildAreaTab(QWidget* sheet) {
    ListView4 = recordList(sheet, {column(100, false), column(100, true)}, false, true, {160, 16, 473, 417});
    BitBtn13 = tabButton(sheet, 192, 448);
    BitBtn14 = tabButton(sheet, 304, 448);
    BitBtn15 = tabButton(sheet, 408, 448);
    BitBtn16 = tabButton(sheet, 512, 448);
}

void TForm1::buildCallerTab(QWidget* sheet) {
    ListView2 = recordList(
        sheet, {column(100, false), column(100, true), column(100, true), column(100, true), column(100, true)}, false,
        true, {128, 8, 545, 417});
    BitBtn5 = tabButton(sheet, 152, 448);
    BitBtn6 = tabButton(sheet, 264, 448);
    BitBtn21 = tabButton(sheet, 368, 448);
    BitBtn7 = tabButton(sheet, 472, 448);
    BitBtn8 = tabButton(sheet, 576, 448);
}

void TForm1::buildKeyValueTab(QWidget* sheet) {
    Label4 = ui::newLabel(sheet, "", {304, 88, 81, 16});
    Label4->setAlignment(Qt::AlignCenter);
    Label21 = ui::newLabel(sheet, "", {417, 88, 72, 16});
    Label21->setAlignment(Qt::AlignCenter);

    const ui::FontPx keyFont{16, true};
    for (int i = 0; i < CustomKeySlots; ++i) {
        KeySlotRadios[i] = ui::newRadioButton(sheet, KeyLetter(i), {248, keySlotRadioTop(i), keySlotRadioWidth(i), 17});

        const int top = keySlotTop(i);
        KeyNameEdits[i] = ui::newEdit(sheet, {296, top, 113, 28}, keyFont);
        ui::setTextColor(KeyNameEdits[i], ui::Blue);
        ui::setFieldColor(KeyNameEdits[i], ui::White);

        KeyValueEdits[i] = ui::newEdit(sheet, {i == 1 ? 425 : 424, top, i == 0 ? 58 : 57, 28}, keyFont);
        ui::setTextColor(KeyValueEdits[i], ui::Blue);
        ui::setFieldColor(KeyValueEdits[i], ui::MedGray);
        KeyValueEdits[i]->setReadOnly(true);
        KeyValueEdits[i]->setText("0");

        KeyClearButtons[i] = ui::newButton(sheet, "", {496, top, 83, 25});
    }
    RadioButton6 = ui::newRadioButton(sheet, "", {248, keySlotRadioTop(CustomKeySlots - 1) + 40, 41, 17});
    RadioButton6->setChecked(true);

    Edit31 = ui::newEdit(sheet, {424, 371, 57, 25});
    Edit31->setReadOnly(true);
    Edit31->hide();
    buildOldKeyList(sheet);
}

void TForm1::buildKeypadTab(QWidget* sheet) {
    ListView3 =
        recordList(sheet, {column(100, false), column(100, true), column(100, true)}, false, true, {160, 16, 473, 417});
    BitBtn9 = tabButton(sheet, 192, 448);
    BitBtn10 = tabButton(sheet, 304, 448);
    BitBtn11 = tabButton(sheet, 408, 448);
    BitBtn12 = tabButton(sheet, 512, 448);
}

}  // namespace bandcfg
