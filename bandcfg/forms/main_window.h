#pragma once
// bandcfg's main window. One class over several files, one per concern:
// main_window.cpp (start-up, texts, close), main_window_layout.cpp (controls
// and their places), main_window_lists.cpp (record lists),
// main_window_keys.cpp (custom key values tab), main_window_commands.cpp
// (Add/Edit/Delete on the tabs), main_window_link.cpp (data link and its
// display, port dialog, writing a wristband).

#include <array>

#include "bandcfg/data_link.h"
#include "bandcfg/link_status.h"
#include "common/records_store.h"
#include "common/store_statements.h"
#include "platform/store/store.h"
#include "platform/ui/caption_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm1 : public ui::Form, private RecordsStoreWindow, private DataLinkDisplay, private LinkStatusView {
public:
    // Builds the layout (the enabled timers are armed here), then runs FormCreate.
    TForm1();
    ~TForm1() override;

    // Toolbar
    ui::GroupBox* GroupBox7;
    ui::Image* Image3;              // link off line
    ui::Image* Image4;              // link on line
    ui::Image* Image5;              // fixed picture
    ui::Button* SpeedButton1;       // COM PORT
    ui::Button* SpeedButton4;       // read a wristband (not visible)
    ui::Button* SpeedButton5;       // Write Watch
    ui::Button* SpeedButton6;       // Quit
    ui::RadioButton* RadioButton7;  // English
    ui::RadioButton* RadioButton8;  // 简体中文
    ui::Image* Image2;              // done picture, beneath the toolbar

    ui::PageControl* PageControl1;
    // Staff tab
    ui::ListView* ListView1;
    ui::CheckBox* CheckBox4;
    ui::Button* BitBtn1;
    ui::Button* BitBtn2;
    ui::Button* BitBtn3;
    ui::Button* BitBtn24;  // Call, not visible and disabled in this program
    // Area tab
    ui::ListView* ListView4;
    ui::Button* BitBtn13;
    ui::Button* BitBtn14;
    ui::Button* BitBtn15;
    ui::Button* BitBtn16;
    // Caller tab
    ui::ListView* ListView2;
    ui::Button* BitBtn5;
    ui::Button* BitBtn6;
    ui::Button* BitBtn21;
    ui::Button* BitBtn7;
    ui::Button* BitBtn8;
    // Key value tab: slots A to E
    ui::Label* Label4;
    ui::Label* Label21;
    std::array<ui::RadioButton*, 5> KeySlotRadios;  // RadioButton1 .. RadioButton5
    ui::RadioButton* RadioButton6;                  // no slot
    std::array<ui::Edit*, 5> KeyNameEdits;          // Edit21, Edit23, Edit25, Edit27, Edit29
    std::array<ui::Edit*, 5> KeyValueEdits;         // Edit22, Edit24, Edit26, Edit28, Edit30
    std::array<ui::Button*, 5> KeyClearButtons;     // BitBtn25 .. BitBtn29
    ui::Edit* Edit31;                               // last key number (not visible)
    // Keypad tab
    ui::ListView* ListView3;
    ui::Button* BitBtn9;
    ui::Button* BitBtn10;
    ui::Button* BitBtn11;
    ui::Button* BitBtn12;

    ui::Edit* Edit4;          // last reported code (under the tabs)
    ui::CheckBox* CheckBox1;  // custom keys go into the image (not visible)
    ui::ProgressBar* PB1;

    ui::Timer* Timer1;  // 200 ms, link status display
    ui::Timer* Timer2;  // 1000 ms, hides the done picture
    ui::Timer* Timer3;  // 1200 ms, disabled
    ui::Timer* Timer4;  // 1000 ms, disabled
    ui::Timer* Timer5;  // 100 ms, disabled
    ui::Timer* Timer6;  // 100 ms, custom key capture
    ui::Timer* Timer7;  // 30 ms, data link step

    store::Connection ADOConnection1;
    store::Query ADOQuery1{ADOConnection1};
    // Every statement of the program, through ADOConnection1 and ADOQuery1.
    StoreStatements Statements{ADOConnection1, ADOQuery1};

    // Start-up, texts, close
    void CreateParams();
    void FormCreate();
    void FormPaint();
    bool FormCloseQuery();
    void FormClose();
    void SpeedButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();

    // Record lists
    void LoadStaffList();
    void LoadAreaList();
    void LoadCallerList();
    void LoadKeypadList();
    void ReloadAllLists();
    int CountTableRows(const std::string& table);
    void ListView1SelectItem(int row, bool selected);
    void CheckBox4MouseDown();
    void CheckBox4Click();

    // Custom key values (slot 1..5 is A..E)
    void LoadKeyValues();
    void CheckKeyNameLength(ui::Edit& edit);
    void Edit11KeyPress(char32_t& key);
    void Edit21Change();
    void Edit23Change();
    void Edit25Change();
    void Edit27Change();
    void Edit29Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void Timer6Timer();
    void BitBtn25Click();
    void BitBtn26Click();
    void BitBtn27Click();
    void BitBtn28Click();
    void BitBtn29Click();
    void FormMouseDown();
    // The rules the slots' handlers share.
    void selectKeySlot(int slot);
    void clearKeySlot(int slot);

    // Commands under the lists
    void BitBtn1Click();   // staff Add
    void BitBtn2Click();   // staff Edit
    void BitBtn3Click();   // staff Delete
    void BitBtn13Click();  // area Add
    void BitBtn14Click();  // area Edit
    void BitBtn15Click();  // area Delete
    void BitBtn16Click();  // area Clear
    void BitBtn5Click();   // caller Add
    void BitBtn6Click();   // caller Edit
    void BitBtn21Click();  // caller Batch Edit
    void BitBtn7Click();   // caller Delete
    void BitBtn8Click();   // caller Clear
    void BitBtn9Click();   // keypad Add
    void BitBtn10Click();  // keypad Edit
    void BitBtn11Click();  // keypad Delete
    void BitBtn12Click();  // keypad Clear
    void deleteAfterConfirmation(const char* chinese, const char* english, const std::vector<StoreStatement>& deletes);

    // Data link, its display and the port dialog
    void Timer7Timer();
    void Timer1Timer();
    void Timer2Timer();
    void SpeedButton1Click();

    // Writing a wristband (the click of SpeedButton5)
    void Button3Click();

private:
    void buildLayout();
    void buildToolbar();
    void buildStaffTab(QWidget* sheet);
    void buildAreaTab(QWidget* sheet);
    void buildCallerTab(QWidget* sheet);
    void buildKeyValueTab(QWidget* sheet);
    void buildKeypadTab(QWidget* sheet);
    void buildCaptions();

    // Each concern file connects its own handlers.
    void wireLists();
    void wireKeyValues();
    void wireCommands();
    void wireLink();

    // RecordsStoreWindow
    void applyStoredLanguage(bool english) override;
    void repaint() override;

    // DataLinkDisplay
    void setProgress(int position) override;
    void showReportedCode(uint32_t code, uint8_t keyNumber) override;
    bool customKeysChecked() override;

    // LinkStatusView
    void focusPairingGrid() override;
    void showDonePicture() override;
    void hideDonePicture() override;
    void enableTimer2() override;
    void disableTimer2() override;
    void hideProgress() override;
    void setLinkOnline(bool online) override;
    void showReadBack() override;
};

// The main window, through which handlers and dialogs reach it.
extern TForm1* Form1;

}  // namespace bandcfg
