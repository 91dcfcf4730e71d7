#pragma once
// The keypad choice of the write dialog: one check box per keypad, ticked when
// the keypad goes into the next write. OK takes the ticks; the title bar's
// close box only hides the dialog. It disables nothing.

#include <array>

#include "bandcfg/wristband_capacity.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm12 : public ui::Dialog {
public:
    // Builds the dialog, runs FormCreate and shows it, centred on the main
    // window and transient for the write dialog that opened it.
    explicit TForm12(ui::Form* opener);

    std::array<ui::CheckBox*, KeypadSlots> CheckBoxes;  // CheckBox1 .. CheckBox50, one per keypad slot
    ui::Button* BitBtn5;                                // OK

    void FormCreate();
    void BitBtn5Click();
};

}  // namespace bandcfg
