// The main window's controls at their places. Their texts come from the
// caption table (main_window.cpp), whose Chinese texts are the design texts.

#include "bandcall/forms/main_window.h"
#include "common/forms/toolbar.h"

namespace bandcall {

void TForm1::buildLayout() {
    setClientSize(779, 541);
    ui::setBackground(this, ui::ButtonFace);
    ui::setFontPx(this, 11);

    CheckBox4 = ui::newCheckBox(this, "", {0, 60, 60, 17});

    ListView1 = new ui::ListView(this,
                                 {{"", 100, false},
                                  {"", 0, true},
                                  {"", 0, true},
                                  {"", 100, true},
                                  {"", 0, true},
                                  {"", 98, false},
                                  {"", 0, false}},
                                 true, false);
    ui::place(ListView1, {64, 56, 649, 417});
    ui::setFontPx(ListView1, 16);

    BitBtn24 = ui::newButton(this, "", {256, 480, 265, 41}, {27});
    BitBtn24->setEnabled(false);

    Label29 = ui::newLabel(this, "", {535, 490, 147, 21}, {CallSentNotePixels});
    ui::setTextColor(Label29, ui::Lime);
    Label29->hide();

    // Built last: Tab reaches the toolbar last, and the window's first control
    // in tab order, which has the focus when no other control has it, is the
    // list's All box, not a toolbar button that opens a dialog.
    buildToolbar();

    Timer3 = new ui::Timer(this, 1200, true);
    Timer4 = new ui::Timer(this, 1000, false);
    Timer5 = new ui::Timer(this, 100, true);
}

void TForm1::buildToolbar() {
    GroupBox7 = AddToolbar(this, 779);
    AddLinkPictures(GroupBox7, Image3, Image4);
    SpeedButton1 = AddToolbarButton(GroupBox7, 63, 106);
    SpeedButton6 = AddToolbarButton(GroupBox7, 171, 112);
    AddLanguageChoice(GroupBox7, 375, RadioButton7, RadioButton8);
    Image5 = AddToolbarPicture(GroupBox7, 605);
}

}  // namespace bandcall
