#include "bandcfg/forms/keypad_choice_dialog.h"

#include <algorithm>

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/language.h"

namespace bandcfg {
namespace {

constexpr int ClientWidth = 645;

// Check box i stands in column i div 10 and row i mod 10 of a 5 x 10 grid.
constexpr int ColumnPitch = 128;
ui::Rect gridPlace(int i) { return {(i / 10) * ColumnPitch + 24, (i % 10) * 24 + 24, 100, 17}; }

// A name longer than its box takes the room to the next column, or to the
// dialog's edge, all but this gap.
constexpr int Gap = 4;

}  // namespace

TForm12::TForm12(ui::Form* opener) : ui::Dialog(Form1, ClientWidth, 305, opener) {
    ui::setFontPx(this, 16);
    for (size_t i = 0; i < CheckBoxes.size(); ++i) {
        CheckBoxes[i] = new ui::CheckBox(this, "");
        CheckBoxes[i]->hide();
    }
    BitBtn5 = ui::newButton(this, "", {280, 272, 89, 33});
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    captions_.add(this, "键盘选择", "Keypad select");
    captions_.add(BitBtn5, "确定", "OK");
    captions_.apply(ui::Language::Chinese);
    open([this] { FormCreate(); });
}

void TForm12::FormCreate() {
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
    const QZ274_info_class& d = DeviceImage;
    for (int i = 0; i < d.KeypadChoiceCount; ++i) {
        ui::CheckBox* box = CheckBoxes[i];
        ui::place(box, gridPlace(i));
        box->setCaption(d.KeypadChoiceNames[i]);
        box->widenToCaption(std::min(box->x() + ColumnPitch, ClientWidth) - Gap);
        box->setChecked(d.KeypadSelected[i] != 0);
        box->show();
    }
}

void TForm12::BitBtn5Click() {
    QZ274_info_class& d = DeviceImage;
    for (int i = 0; i < d.KeypadChoiceCount; ++i) d.KeypadSelected[i] = CheckBoxes[i]->isChecked() ? 1 : 0;
    closeDialog();
}

}  // namespace bandcfg
