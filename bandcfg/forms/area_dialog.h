#pragma once
// The area dialog: adds an area to Area_Table or renames one, carrying a
// rename over to the callers of that area. The area tab's Add and Edit create
// it (DialogMode, EditedAreaName).

#include <string>
#include <vector>

#include "common/store_statements.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm5 : public ui::Dialog {
public:
    // Builds the dialog, runs FormCreate and shows it over the main window.
    TForm5();

    ui::Label* Label1;
    ui::Edit* Edit1;  // area name, at most 9 bytes
    ui::Memo* Memo1;
    ui::Button* BitBtn5;  // OK
    ui::Button* BitBtn1;  // Cancel

    void FormCreate();
    void Edit1KeyPress(char32_t& key);
    void Edit1Change();
    void BitBtn5Click();
    void BitBtn1Click();
    void FormClose();

private:
    void buildLayout();
    void buildCaptions();
    std::string oldName() const;
    static StoreStatement addRefusal(const std::string& name);
    static std::vector<StoreStatement> addWrites(const std::string& name);
    StoreStatement renameRefusal(const std::string& newName) const;
    std::vector<StoreStatement> renameWrites(const std::string& newName) const;
};

}  // namespace bandcfg
