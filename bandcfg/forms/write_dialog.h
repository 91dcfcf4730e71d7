#pragma once
// The write dialog: the operator picks the staff member whose wristband lies
// on the data cable, may narrow the keypads through the keypad choice, says
// whether the name is written too, and presses Write. Write gathers that
// wristband's callers, builds the download image and hands the first stage to
// the data link. The dialog disables the main window from its creation until
// Cancel, a started write or its close box.

#include <array>
#include <string>

#include "bandcfg/wristband_capacity.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

// The staff choice lists this many staff at most.
inline constexpr int StaffChoiceEntries = 500;

// Names of the staff rows as they stood when the write dialog opened; entry i
// belongs to entry i of its staff choice. Owned copies, so a reload of the
// staff list while a write runs cannot change the name being sent.
extern std::array<std::string, StaffChoiceEntries> StaffComboNames;
void ResetStaffComboNames();

class TForm11 : public ui::Dialog {
public:
    // Builds the dialog, runs FormCreate and shows it, centred on the main window.
    TForm11();

    ui::Label* Label3;
    ui::ComboBox* ComboBox1;  // staff choice
    ui::CheckBox* CheckBox1;  // callers are written (informs only)
    ui::CheckBox* CheckBox2;  // custom keys are written (informs only)
    ui::CheckBox* CheckBox3;  // keypads are written (informs only)
    ui::Button* BitBtn2;      // keypad choice
    ui::CheckBox* CheckBox5;  // write the staff name
    ui::Button* BitBtn5;      // Write
    ui::Button* BitBtn1;      // Cancel

    void FormCreate();
    void ComboBox1Change();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void FormClose();

private:
    void buildLayout();
    void buildCaptions();
    void widenCheckBoxes();
    void fillStaffChoice();
    void readKeypads();
};

}  // namespace bandcfg
