#pragma once
// The caller dialog: binds a caller's ID to an area and a staff member (whose
// pager ID the row takes) in Call_Table. The ID is not typed: while the dialog
// is open it takes the code the wristband last reported. Three modes, set by
// the caller tab: add, edit one row, and batch edit, which gives every
// selected caller row the same area, staff member and pager ID.

#include <cstdint>
#include <string>
#include <vector>

#include "common/store_statements.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm6 : public ui::Dialog {
public:
    // Builds the dialog, starts its timer, runs FormCreate and shows it over
    // the main window.
    TForm6();

    ui::Label* Label2;
    ui::Edit* Edit1;  // caller ID, read-only
    ui::Label* Label1;
    ui::ComboBox* ComboBox1;  // area
    ui::Label* Label3;
    ui::ComboBox* ComboBox2;  // staff
    ui::Label* Label4;
    ui::Label* Label5;        // pager ID of the chosen staff member
    ui::CheckBox* CheckBox1;  // one key mode
    ui::Button* BitBtn5;      // OK
    ui::Button* BitBtn1;      // Cancel
    ui::Timer* Timer1;        // 100 ms, caller ID capture

    void FormCreate();
    void ComboBox2Change();
    void Timer1Timer();
    void BitBtn5Click();
    void BitBtn1Click();
    void FormClose();

private:
    // What a caller row is known by.
    struct CallerPair {
        std::string callerId;
        std::string pagerId;
        bool operator==(const CallerPair&) const = default;
    };

    void buildLayout();
    void buildCaptions();
    void fillChoices();
    void prefill();
    void showChosenStaffPagerId();
    uint32_t codeToConsider();
    bool batchMode() const;
    void stopCaptureAndBatch();
    StatementParams dialogRow() const;
    std::vector<StoreStatement> pairRefusals() const;
    std::vector<StoreStatement> addWrites() const;
    std::vector<StoreStatement> editWrites() const;
    std::vector<CallerPair> selectedPairs() const;
    static bool shareACallerId(const std::vector<CallerPair>& selected);
    std::vector<StoreStatement> batchRefusals(const std::vector<CallerPair>& selected) const;
    std::vector<StoreStatement> batchWrites(const std::vector<CallerPair>& selected) const;

    // ReportedCodeCount when the capture last looked (codeToConsider).
    uint32_t seenCodeCount_;
};

}  // namespace bandcfg
