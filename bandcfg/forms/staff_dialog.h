#pragma once
// The staff dialog: adds one staff member to STUFF_Table or changes one, and
// on a change gives the callers bound to it the new name and pager ID.
// The staff tab's Add and Edit create it (DialogMode, EditedStaffRow).

#include <cstddef>
#include <vector>

#include "common/store_statements.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm4 : public ui::Dialog {
public:
    // Builds the dialog, runs FormCreate and shows it over the main window.
    TForm4();

    ui::Label* Label1;
    ui::Edit* Edit1;  // name, at most 10 bytes
    ui::Memo* Memo1;
    ui::Label* Label2;
    ui::Edit* Edit2;  // pager ID, at most 3 digits
    ui::Label* Label3;
    ui::Edit* Edit3;  // staff code
    ui::Label* Label4;
    ui::RadioButton* RadioButton1;
    ui::RadioButton* RadioButton2;
    ui::Label* Label5;
    ui::Edit* Edit4;  // remark
    ui::Label* Label6;
    ui::Edit* Edit5;      // other
    ui::Button* BitBtn5;  // OK
    ui::Button* BitBtn1;  // Cancel

    void FormCreate();
    void Edit1Change();
    void Edit2KeyPress(char32_t& key);
    void Edit2Change();
    void Edit3KeyPress(char32_t& key);
    void Edit3Change();
    void BitBtn5Click();
    void BitBtn1Click();
    void FormClose();

private:
    void buildLayout();
    void buildCaptions();
    void prefillEditedRow();
    std::string chosenGender() const;
    StatementParams dialogRow() const;
    std::vector<StoreStatement> addRefusals() const;
    std::vector<StoreStatement> addWrites() const;
    std::vector<StoreStatement> editRefusals() const;
    std::vector<StoreStatement> editWrites() const;
    static void showRefusal(bool editing, size_t refusal);
};

}  // namespace bandcfg
