// The main window's controls, at their places, with their design texts (the
// Chinese ones); FormCreate and FormPaint put the texts of the language in.

#include "bandcfg/forms/main_window.h"
#include "common/forms/pictures.h"
#include "common/forms/toolbar.h"

namespace {

constexpr uint32_t MedGray = 0xA0A0A4;
constexpr uint32_t Blue = 0x0000FF;

ui::Button* tabButton(QWidget* sheet, const char* caption, int left, int top) {
    auto* b = new ui::Button(sheet, caption);
    ui::place(b, left, top, 89, 33);
    return b;
}

ui::ListView* recordList(QWidget* sheet, const std::vector<ui::ListView::Column>& columns, bool tickBoxes,
                         bool multiSelect, int left, int top, int width, int height) {
    auto* list = new ui::ListView(sheet, columns, tickBoxes, multiSelect);
    ui::place(list, left, top, width, height);
    ui::setFontPx(list, 16);
    return list;
}

}  // namespace

void TForm1::buildLayout() {
    setNoTitleBar();
    setClientSize(813, 602);
    ui::setBackground(this, ui::ButtonFace);

    // The done picture lies beneath the toolbar, which covers it.
    Image2 = new ui::Image(this);
    ui::place(Image2, 461, 11, 33, 33);
    Image2->setPicture(DonePicture());
    Image2->hide();

    buildToolbar();

    PageControl1 = new ui::PageControl(this);
    ui::place(PageControl1, 0, 52, 813, 537);
    ui::setFontPx(PageControl1, 16);
    buildStaffTab(PageControl1->addSheet("员工管理"));
    buildAreaTab(PageControl1->addSheet("区域管理"));
    buildCallerTab(PageControl1->addSheet("呼叫器配置"));
    buildKeyValueTab(PageControl1->addSheet("呼叫器键值"));
    buildKeypadTab(PageControl1->addSheet("发射键盘"));
    PageControl1->setCurrentIndex(0);

    // Inputs of the older editing layout that the link and the image builder
    // still use; they lie under the tabs and are never shown.
    Edit4 = new ui::Edit(this);
    ui::place(Edit4, 105, 490, 112, 33);
    Edit4->setReadOnly(true);
    Edit4->setText("FFFFFFFF");
    Edit4->hide();
    CheckBox1 = new ui::CheckBox(this, "分机键值设置");
    CheckBox1->setChecked(true);
    CheckBox1->hide();

    PB1 = new ui::ProgressBar(this);
    ui::place(PB1, 0, 589, 813, 13);
    PB1->hide();

    Timer1 = new ui::Timer(this, 200, true);
    Timer2 = new ui::Timer(this, 1000, false);
    Timer3 = new ui::Timer(this, 1200, false);
    Timer4 = new ui::Timer(this, 1000, false);
    Timer5 = new ui::Timer(this, 100, false);
    Timer6 = new ui::Timer(this, 100, true);
    Timer7 = new ui::Timer(this, 30, true, true);
}

void TForm1::buildToolbar() {
    GroupBox7 = AddToolbar(this, 813);
    AddLinkPictures(GroupBox7, Image3, Image4);
    SpeedButton1 = AddToolbarButton(GroupBox7, "通讯设置", 63, 106);
    SpeedButton5 = AddToolbarButton(GroupBox7, "写入手环", 171, 109);
    SpeedButton6 = AddToolbarButton(GroupBox7, "退出", 281, 112);
    SpeedButton4 = AddToolbarButton(GroupBox7, "读取手环", 708, 82);
    SpeedButton4->hide();
    AddLanguageChoice(GroupBox7, 407, RadioButton7, RadioButton8);

    Image5 = new ui::Image(GroupBox7);
    ui::place(Image5, 637, 7, 168, 42);
    Image5->setPicture(ToolbarPicture(168, 42));
}

void TForm1::buildStaffTab(QWidget* sheet) {
    ListView1 = recordList(sheet,
                           {{"序号", 100, false},
                            {"姓名", 0, true},
                            {"手环ID", 0, true},
                            {"员工编号", 100, true},
                            {"性别", 0, true},
                            {"备注", 98, false},
                            {"其它", 0, false}},
                           true, false, 72, 8, 649, 417);
    CheckBox4 = new ui::CheckBox(sheet, "全选");
    ui::place(CheckBox4, 8, 32, 60, 17);
    BitBtn1 = tabButton(sheet, "添加", 224, 448);
    BitBtn2 = tabButton(sheet, "修改", 336, 448);
    BitBtn3 = tabButton(sheet, "删除", 440, 448);
    BitBtn24 = new ui::Button(sheet, "呼叫");
    ui::place(BitBtn24, 568, 440, 97, 41);
    BitBtn24->setEnabled(false);
    BitBtn24->hide();
}

void TForm1::buildAreaTab(QWidget* sheet) {
    ListView4 = recordList(sheet, {{"序号", 100, false}, {"区域名称", 100, true}}, false, true, 160, 16, 473, 417);
    BitBtn13 = tabButton(sheet, "添加", 192, 448);
    BitBtn14 = tabButton(sheet, "修改", 304, 448);
    BitBtn15 = tabButton(sheet, "删除", 408, 448);
    BitBtn16 = tabButton(sheet, "删除所有", 512, 448);
}

void TForm1::buildCallerTab(QWidget* sheet) {
    ListView2 = recordList(sheet,
                           {{"序号", 100, false},
                            {"区域", 100, true},
                            {"呼叫器ID", 100, true},
                            {"员工姓名", 100, true},
                            {"手环ID", 100, true}},
                           false, true, 128, 8, 545, 417);
    BitBtn5 = tabButton(sheet, "添加", 152, 448);
    BitBtn6 = tabButton(sheet, "修改", 264, 448);
    BitBtn21 = tabButton(sheet, "批量修改", 368, 448);
    BitBtn7 = tabButton(sheet, "删除", 472, 448);
    BitBtn8 = tabButton(sheet, "删除所有", 576, 448);
}

void TForm1::buildKeyValueTab(QWidget* sheet) {
    Label4 = new ui::Label(sheet, "按键名称");
    ui::place(Label4, 304, 88, 81, 16);
    Label4->setAlignment(Qt::AlignCenter);
    Label21 = new ui::Label(sheet, "键值");
    ui::place(Label21, 417, 88, 72, 16);
    Label21->setAlignment(Qt::AlignCenter);

    const char* letters[] = {"A", "B", "C", "D", "E"};
    const int radioTops[] = {120, 176, 224, 272, 320};
    const int boxTops[] = {120, 168, 216, 264, 312};
    for (int i = 0; i < 5; ++i) {
        KeySlotRadios[i] = new ui::RadioButton(sheet, letters[i]);
        ui::place(KeySlotRadios[i], 248, radioTops[i], i == 4 ? 41 : 33, 17);

        KeyNameEdits[i] = new ui::Edit(sheet);
        ui::place(KeyNameEdits[i], 296, boxTops[i], 113, 28);
        ui::setFontPx(KeyNameEdits[i], 16, true);
        ui::setTextColor(KeyNameEdits[i], Blue);
        ui::setFieldColor(KeyNameEdits[i], ui::White);
        KeyNameEdits[i]->setToolTip(ui::qs("含中文限制5个字符以内，不含中文限制9个字符以内"));

        KeyValueEdits[i] = new ui::Edit(sheet);
        ui::place(KeyValueEdits[i], i == 1 ? 425 : 424, boxTops[i], i == 0 ? 58 : 57, 28);
        ui::setFontPx(KeyValueEdits[i], 16, true);
        ui::setTextColor(KeyValueEdits[i], Blue);
        ui::setFieldColor(KeyValueEdits[i], MedGray);
        KeyValueEdits[i]->setReadOnly(true);
        KeyValueEdits[i]->setText("0");

        KeyClearButtons[i] = new ui::Button(sheet, "删除");
        ui::place(KeyClearButtons[i], 496, boxTops[i], 83, 25);
    }
    RadioButton6 = new ui::RadioButton(sheet, "");
    ui::place(RadioButton6, 248, 360, 41, 17);
    RadioButton6->setChecked(true);

    Edit31 = new ui::Edit(sheet);
    ui::place(Edit31, 424, 371, 57, 25);
    Edit31->setReadOnly(true);
    Edit31->hide();
}

void TForm1::buildKeypadTab(QWidget* sheet) {
    ListView3 = recordList(sheet, {{"序号", 100, false}, {"键盘ID", 100, true}, {"键盘名称", 100, true}}, false, true,
                           160, 16, 473, 417);
    BitBtn9 = tabButton(sheet, "添加", 192, 448);
    BitBtn10 = tabButton(sheet, "修改", 304, 448);
    BitBtn11 = tabButton(sheet, "删除", 408, 448);
    BitBtn12 = tabButton(sheet, "删除所有", 512, 448);
}
