#pragma once
// bandcall's main window: the staff list, the Call button and the call link's
// display. main_window.cpp holds start-up, texts, language, the list and its
// ticks, Call, the link timers and the close; main_window_layout.cpp the
// controls and their places.

#include <string>
#include <vector>

#include "bandcall/call_link.h"
#include "common/records_store.h"
#include "common/store_statements.h"
#include "platform/store/store.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcall {

class TForm1 : public ui::Form, private RecordsStoreWindow, private CallLinkView {
public:
    // Builds the layout (the enabled timers are armed here), then runs FormCreate.
    TForm1();
    ~TForm1() override;

    // Toolbar
    ui::GroupBox* GroupBox7;
    ui::Image* Image3;              // call link off line
    ui::Image* Image4;              // call link on line
    ui::Image* Image5;              // fixed picture
    ui::Button* SpeedButton1;       // COM PORT
    ui::Button* SpeedButton6;       // Quit
    ui::RadioButton* RadioButton7;  // English
    ui::RadioButton* RadioButton8;  // 简体中文

    ui::CheckBox* CheckBox4;  // select all
    ui::ListView* ListView1;  // staff
    ui::Button* BitBtn24;     // Call
    ui::Label* Label29;       // call-sent note

    // Sub-items of a staff row: the STUFF_Table columns in their order.
    static constexpr int NameColumn = 0;
    static constexpr int PagerIdColumn = 1;
    static constexpr int StaffCodeColumn = 2;

    // The note's font size, where its text fits its place.
    static constexpr int CallSentNotePixels = 21;

    ui::Timer* Timer3;  // 1200 ms, call-link step
    ui::Timer* Timer4;  // 1000 ms, hides the call-sent note
    ui::Timer* Timer5;  // 100 ms, link-alive countdown

    store::Connection ADOConnection1;
    store::Query ADOQuery1{ADOConnection1};
    // Every statement of the program, through ADOConnection1 and ADOQuery1.
    StoreStatements Statements{ADOConnection1, ADOQuery1};
    // Tells the staff list when the store changed (a connection of its own,
    // which only looks).
    store::ChangeWatch StoreWatch;

    // Start-up, texts, close
    void CreateParams();
    void FormCreate();
    void FormPaint();
    bool FormCloseQuery();
    void FormClose();
    void SpeedButton6Click();
    void SpeedButton1Click();
    void RadioButton7Click();
    void RadioButton8Click();

    // Staff list: read at start, and again whenever the store changed
    void ReloadLists();
    // Read the staff list again, keeping the ticks of the staff still listed,
    // when the store changed since the list was read (another program wrote
    // it, or this one); a list that could not be read stays to be read again.
    // At a link step the look does not wait: while another program holds the
    // store locked the list stays as it is, to be looked at again at a later
    // step. For a call the look waits for the store as a statement does, and
    // throws store::Busy when it stays locked: a call never pages from a list
    // the store may no longer hold.
    void FollowStoreAtStep();
    void FollowStoreForCall();
    void ListView1SelectItem(int row, bool selected);
    void CheckBox4MouseDown();
    void CheckBox4Click();

    // Calling
    void BitBtn24Click();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();

private:
    void buildLayout();
    void buildToolbar();
    void buildCaptions();
    void wireHandlers();
    // The steps of start-up that read the store, from where they stopped.
    void runStartUpSteps();
    void runStartUpStep();
    // Goes on with a start-up that met a busy store, once the store is free.
    void continueStartUpWhenStoreIsFree();
    // Start-up after the data cable port: the stored call port, unless it is the data cable port.
    void OpenStoredCallPort(const std::string& dataPortName);
    void readStaffListWhenStale();
    void followStoreTellingTroubleOnce();
    void setCallSentNote(const std::string& caption);
    void reloadStaffListKeepingTicks();
    std::vector<TickedStaff> tickedStaff() const;

    // RecordsStoreWindow
    void applyStoredLanguage(bool english) override;
    void showStoredLanguageOnly(bool english) override;
    void repaint() override;

    // CallLinkView
    void setCallSentNoteVisible(bool visible) override;
    void setCallSentNoteTimerEnabled(bool enabled) override;
    void setCallButtonEnabled(bool enabled) override;
    void setLinkOnLineShown(bool onLine) override;

    // The store changed and the staff list has not been read since.
    bool staffListStale_ = false;
    // Trouble with the store that a link step or a call met has been told,
    // and no step has got through since.
    bool storeTroubleTold_ = false;

    // Start-up's steps on the store, in order. Another program that holds the
    // store locked past a statement's wait stops them where they are, and a
    // later link step goes on from there.
    enum class StartUpStep { Store, StaffList, DataPort, CallPort, Done };
    StartUpStep startUpStep_ = StartUpStep::Store;
    bool startUpWaitsForStore_ = false;
    std::string storedDataPortName_;  // what the data port step read
};

// The main window, through which handlers and the port dialog reach it.
extern TForm1* Form1;

}  // namespace bandcall
