// The main window's controls, at their places, with their design texts (the
// Chinese ones); FormCreate and FormPaint put the texts of the language in.

#include "bandcall/forms/main_window.h"
#include "common/forms/pictures.h"

namespace {

constexpr uint32_t Lime = 0x00FF00;

ui::Button* toolbarButton(QWidget* toolbar, const char* caption, int left, int width) {
    auto* b = new ui::Button(toolbar, caption, true);
    ui::place(b, left, 8, width, 40);
    ui::setFontPx(b, 15, true);
    return b;
}

}  // namespace

void TForm1::buildLayout() {
    setCaption("科维乐呼叫软件V1.2");
    setNoTitleBar();
    setClientSize(779, 541);
    ui::setBackground(this, ui::ButtonFace);
    ui::setFontPx(this, 11);

    buildToolbar();

    CheckBox4 = new ui::CheckBox(this, "全选");
    ui::place(CheckBox4, 0, 60, 60, 17);

    ListView1 = new ui::ListView(this,
                                 {{"序号", 100, false},
                                  {"姓名", 0, true},
                                  {"手环ID", 0, true},
                                  {"员工编号", 100, true},
                                  {"性别", 0, true},
                                  {"备注", 98, false},
                                  {"其它", 0, false}},
                                 true, false);
    ui::place(ListView1, 64, 56, 649, 417);
    ui::setFontPx(ListView1, 16);

    BitBtn24 = new ui::Button(this, "呼叫");
    ui::place(BitBtn24, 256, 480, 265, 41);
    ui::setFontPx(BitBtn24, 27);
    BitBtn24->setEnabled(false);

    // The note sizes itself to its text, as its caption changes with the language.
    Label29 = new ui::Label(this, "呼叫指令已发送");
    ui::place(Label29, 535, 490, 147, 21);
    ui::setFontPx(Label29, 21);
    ui::setTextColor(Label29, Lime);
    Label29->hide();

    Timer3 = new ui::Timer(this, 1200, true);
    Timer4 = new ui::Timer(this, 1000, false);
    Timer5 = new ui::Timer(this, 100, true);
}

void TForm1::buildToolbar() {
    GroupBox7 = new ui::GroupBox(this);
    ui::place(GroupBox7, 0, -4, 779, 52);
    ui::setBackground(GroupBox7, ui::White);

    Image3 = new ui::Image(GroupBox7);
    ui::place(Image3, 15, 13, 33, 33);
    Image3->setPicture(OfflinePicture());
    Image4 = new ui::Image(GroupBox7);
    ui::place(Image4, 15, 13, 33, 33);
    Image4->setPicture(OnlinePicture());
    Image4->hide();

    SpeedButton1 = toolbarButton(GroupBox7, "通讯设置", 63, 106);
    SpeedButton6 = toolbarButton(GroupBox7, "退出", 171, 112);

    RadioButton7 = new ui::RadioButton(GroupBox7, "English");
    ui::place(RadioButton7, 375, 10, 113, 17);
    RadioButton7->setChecked(true);
    RadioButton8 = new ui::RadioButton(GroupBox7, "简体中文");
    ui::place(RadioButton8, 375, 30, 113, 17);

    Image5 = new ui::Image(GroupBox7);
    ui::place(Image5, 605, 7, 168, 42);
    Image5->setPicture(ToolbarPicture(168, 42));
}
