#pragma once
// bandcfg's main window. One class over several files, one per concern:
// main_window.cpp (start-up, texts, close), main_window_layout.cpp (controls
// and their places), main_window_lists.cpp (record lists),
// main_window_keys.cpp (custom key values tab), main_window_commands.cpp
// (Add/Edit/Delete on the tabs), main_window_link.cpp (data link and its
// display, port dialog, writing a wristband); the older editors that the
// layout hides: main_window_hidden_layout.cpp (their controls and places),
// main_window_key_panel.cpp (older key panel, old key list),
// main_window_pairing_editor.cpp (pairing and keypad grids, the older write,
// the hidden call controls), main_window_pairing_file.cpp (their import and
// export), main_window_test_group.cpp (the developer's font dump).

#include <array>

#include "bandcfg/data_link.h"
#include "bandcfg/link_status.h"
#include "bandcfg/pairing_file.h"
#include "bandcfg/wristband_capacity.h"
#include "common/records_store.h"
#include "common/store_statements.h"
#include "platform/store/store.h"
#include "platform/ui/caption_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/string_grid.h"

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
    ui::Button* SpeedButton2;       // import the pairing configuration file (not visible)
    ui::Button* SpeedButton3;       // export it (not visible)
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
    // Key value tab: a row a custom key slot, A onwards
    ui::Label* Label4;
    ui::Label* Label21;
    std::array<ui::RadioButton*, CustomKeySlots> KeySlotRadios;  // RadioButton1 .. RadioButton5, ...
    ui::RadioButton* RadioButton6;                               // no slot
    std::array<ui::Edit*, CustomKeySlots> KeyNameEdits;          // Edit21, Edit23, Edit25, Edit27, Edit29
    std::array<ui::Edit*, CustomKeySlots> KeyValueEdits;         // Edit22, Edit24, Edit26, Edit28, Edit30
    std::array<ui::Button*, CustomKeySlots> KeyClearButtons;     // BitBtn25 .. BitBtn29
    ui::Edit* Edit31;                                            // last key number (not visible)
    // Keypad tab
    ui::ListView* ListView3;
    ui::Button* BitBtn9;
    ui::Button* BitBtn10;
    ui::Button* BitBtn11;
    ui::Button* BitBtn12;

    ui::Edit* Edit4;          // last reported code (under the tabs)
    ui::CheckBox* CheckBox1;  // custom keys go into the image (not visible)
    ui::ProgressBar* PB1;

    // Hidden older key panel, under the tabs: its slots share SelectedKeySlot
    // with the key value tab.
    std::array<ui::CaptionedGroupBox*, CustomKeySlots> KeyPanelGroups;  // GroupBox2 .. GroupBox6
    std::array<ui::Edit*, CustomKeySlots> KeyPanelNameEdits;            // Edit11, Edit13, Edit15, Edit17, Edit19
    std::array<ui::Edit*, CustomKeySlots> KeyPanelValueEdits;  // Edit12, Edit14, Edit16, Edit18, Edit20 (decimal)
    ui::Button* SpeedButton11;                                 // 设置键值, under the tabs
    ui::Button* SpeedButton12;                                 // 设置键值 on the key value tab (not visible)
    // Old key list on the key value tab (not visible)
    ui::ListView* ListView5;
    ui::Button* BitBtn17;  // 设置
    ui::Button* BitBtn18;  // 修改: the key value dialog
    ui::Button* BitBtn19;  // 删除
    ui::Button* BitBtn4;   // staff tab 删除所有 (not visible)

    // Hidden pairing grid editor: its cells are read and written by column and
    // row (StringGrid2->cell, setCell). Not visible or under the tabs.
    ui::Label* Label8;
    ui::StringGrid* StringGrid2;  // pairing grid, 3 x 501
    ui::PopupMenu* PopupMenu1;
    QAction* N1;  // 删除
    QAction* N2;  // 插入
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Edit* Edit5;  // label to add
    ui::Button* SpeedButton7;
    ui::Label* Label9;
    ui::StringGrid* StringGrid4;  // keypad grid, 3 x 21 shown, rows up to 50 held
    ui::PopupMenu* PopupMenu2;
    QAction* MenuItem1;  // 删除
    QAction* MenuItem2;  // 插入
    ui::Label* Label6;
    ui::Edit* Edit9;  // keypad number to add
    ui::Label* Label7;
    ui::Edit* Edit10;  // keypad name to add
    ui::Button* SpeedButton8;
    ui::Label* Label5;
    ui::Edit* Edit8;  // band number of the older write
    ui::Edit* Edit1;  // in-place label editor of the pairing grid
    ui::Edit* Edit2;
    ui::Edit* Edit7;
    ui::StringGrid* StringGrid1;  // strip grids that hold nothing
    ui::StringGrid* StringGrid3;
    ui::StringGrid* StringGrid5;
    ui::Button* SpeedButton10;  // 写入键值: the older write
    ui::Label* Label29;         // call-sent note (not visible)
    // The developer's test group (not visible)
    ui::GroupBox* GroupBox1;
    ui::Button* Button1;  // HZK
    ui::Image* Image1;
    ui::Memo* RE1;

    ui::Timer* Timer1;  // 200 ms, link status display
    ui::Timer* Timer2;  // 1000 ms, hides the done picture
    ui::Timer* Timer3;  // 1200 ms, disabled
    ui::Timer* Timer4;  // 1000 ms, disabled
    ui::Timer* Timer5;  // 100 ms, disabled
    ui::Timer* Timer6;  // 100 ms, custom key capture
    ui::Timer* Timer7;  // one data link step a tick (LinkTickMs)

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

    // Custom key values (slot 1 is A, 2 is B, ...)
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
    void storeLearntKeyValue(int slotIndex, const std::string& digit);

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
    // Every record dialog's OK: the row it edits was gone from the store
    // (another program deleted it, or changed its key), so nothing was stored.
    void tellEditedRecordGone();

    // Data link, its display and the port dialog
    void Timer7Timer();
    void Timer1Timer();
    void Timer2Timer();
    void SpeedButton1Click();

    // Writing a wristband (the click of SpeedButton5)
    void Button3Click();
    // The progress bar, shown at 0 for a write or read of `steps` steps.
    void showSequenceProgress(int steps);
    // Reading a wristband back into the older editors (the click of SpeedButton4)
    void SpeedButton4Click();

    // The pairing configuration file of the older editors: import (the click
    // of SpeedButton2) and export (the click of SpeedButton3)
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Older key panel and old key list
    void AssignKeyValue(uint8_t number);
    void SpeedButton11Click();
    void Edit11Change();
    void Edit13Change();
    void Edit15Change();
    void Edit17Change();
    void Edit19Change();
    void GroupBox2MouseDown();
    void GroupBox3MouseDown();
    void GroupBox4MouseDown();
    void Edit18MouseDown();
    void GroupBox6MouseDown();
    void BitBtn17Click();
    void BitBtn18Click();
    void BitBtn19Click();
    void BitBtn4Click();

    // Pairing grid editor
    void StringGrid2SelectCell(int column, int row, bool& maySelect);
    void StringGrid4SelectCell(int column, int row, bool& maySelect);
    void StringGrid2DblClick();
    void StringGrid4DblClick();
    void StringGrid2DrawCell(int column, int row, const ui::CellRect& rect);
    void Edit1KeyPress(char32_t& key);
    void Edit1Change();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void N1Click();
    void N2Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void Edit5KeyPress(char32_t& key);
    void Edit5Change();
    void Edit10Change();
    void Edit9KeyPress(char32_t& key);
    void Edit9Change();
    void Edit8Change();
    void StringGrid1DrawCell(int column, int row, const ui::CellRect& rect);
    void StringGrid3DrawCell(int column, int row, const ui::CellRect& rect);
    void StringGrid5DrawCell(int column, int row, const ui::CellRect& rect);
    // Hides the in-place editors Edit1, Edit2 and Edit7 (also done by the
    // import, the read-back and the older write).
    void hideGridEditors();

    // The older write from the grids and the key panel (the click of SpeedButton10)
    void SpeedButton5Click();

    // Hidden call controls: Timer5 is never enabled in this program.
    void Timer5Timer();

    // The developer's dump of an external font file into RE1.
    void Button1Click();

private:
    void buildLayout();
    void buildToolbar();
    void buildStaffTab(QWidget* sheet);
    void buildAreaTab(QWidget* sheet);
    void buildCallerTab(QWidget* sheet);
    void buildKeyValueTab(QWidget* sheet);
    void buildKeypadTab(QWidget* sheet);
    void buildCaptions();
    // The older editors, beneath everything else on the window.
    void buildOlderEditors();
    void buildPairingEditor();
    void buildKeyPanel();
    void buildOldKeyList(QWidget* keyValueSheet);
    void buildHiddenCallControls(QWidget* staffSheet);
    void buildTestGroup();

    // Each concern file connects its own handlers.
    void wireLists();
    void wireKeyValues();
    void wireCommands();
    void wireLink();
    void wireKeyPanel();
    void wirePairingEditor();
    void wirePairingFile();
    void wireTestGroup();
    // Start-up's steps on the store: open it, read the lists, open the stored port.
    void startOnTheStore();

    // The label and keypad name inputs' length rule.
    void checkGridLabelLength(ui::Edit& edit);
    // The keypad and band number inputs' length rule.
    void checkGridNumberLength(ui::Edit& edit);
    // What the older editors hold, for the pairing configuration file, and
    // a file's values stored back into them.
    PairingConfig pairingConfigOfEditors() const;
    void storePairingConfig(const PairingConfig& config);
    // A row of a grid removed or added by a popup command.
    void deleteGridRow(ui::StringGrid& grid, int row, int lastRow);
    void insertGridRow(ui::StringGrid& grid, int row, int lastRow);

    // RecordsStoreWindow
    void applyStoredLanguage(bool english) override;
    void showStoredLanguageOnly(bool english) override;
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

// The key slots whose handlers have names of their own (RadioButton1Click to
// RadioButton5Click, and so on): the layout's slots A to E.
inline constexpr int NamedKeySlots = 5;
using NamedKeySlotHandlers = std::array<ui::Handler, NamedKeySlots>;
// A slot's handler: its named one, or for a slot past them `unnamed`, which
// runs the same step for that slot.
ui::Handler KeySlotHandler(const NamedKeySlotHandlers& named, int slot, ui::Handler unnamed);

// The texts of a box a key slot, in slot order.
std::array<std::string, CustomKeySlots> TextsOf(const std::array<ui::Edit*, CustomKeySlots>& edits);

}  // namespace bandcfg
