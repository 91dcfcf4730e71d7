#pragma once
// The keypad dialog: adds one transmitting keypad to KB_Table or changes one.
// The keypad tab's Add and Edit create it (DialogMode); it reads the keypad
// being edited from the keypad list's first selected row itself.

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm8 : public ui::Dialog {
public:
    // Builds the dialog, runs FormCreate and shows it over the main window.
    TForm8();

    ui::Label* Label1;
    ui::Edit* Edit1;  // keypad ID, at most 3 digits
    ui::Label* Label2;
    ui::Edit* Edit2;  // keypad name, at most 9 bytes
    ui::Memo* Memo1;
    ui::Button* BitBtn5;  // OK
    ui::Button* BitBtn1;  // Cancel

    void FormCreate();
    void Edit1KeyPress(char32_t& key);
    void Edit1Change();
    void Edit2Change();
    void BitBtn5Click();
    void BitBtn1Click();
    void FormClose();

private:
    void buildLayout();
    void buildCaptions();
    std::string selectedKeypadText(int subItem) const;
};

}  // namespace bandcfg
