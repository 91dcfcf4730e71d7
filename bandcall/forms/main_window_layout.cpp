// The main window's controls, at their places, with their design texts (the
// Chinese ones); FormCreate and FormPaint put the texts of the language in.

#include "bandcall/forms/main_window.h"
#include "common/forms/pictures.h"
#include "common/forms/toolbar.h"

namespace {

constexpr uint32_t Lime = 0x00FF00;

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
    GroupBox7 = AddToolbar(this, 779);
    AddLinkPictures(GroupBox7, Image3, Image4);
    SpeedButton1 = AddToolbarButton(GroupBox7, "通讯设置", 63, 106);
    SpeedButton6 = AddToolbarButton(GroupBox7, "退出", 171, 112);
    AddLanguageChoice(GroupBox7, 375, RadioButton7, RadioButton8);

    Image5 = new ui::Image(GroupBox7);
    ui::place(Image5, 605, 7, 168, 42);
    Image5->setPicture(ToolbarPicture(168, 42));
}
