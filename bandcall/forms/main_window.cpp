#include "bandcall/forms/main_window.h"

#include <QApplication>
#include <QScrollBar>

#include <vector>

#include "bandcall/call_port.h"
#include "bandcall/forms/port_dialog.h"
#include "bandcall/left_out_message.h"
#include "bandcall/staff_ticks.h"
#include "common/data_port.h"
#include "common/forms/language_choice.h"
#include "common/forms/record_lists.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/store_trouble.h"

namespace bandcall {

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Form1 = this;
    CreateParams();
    buildLayout();
    buildCaptions();
    wireHandlers();
    centreOnScreen();
    runCreateHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

// No title bar, no caption buttons.
void TForm1::CreateParams() { setNoTitleBar(); }

void TForm1::wireHandlers() {
    onPaint = [this] { FormPaint(); };
    onCloseQuery = [this] { return FormCloseQuery(); };
    onClose = [this] { FormClose(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    RadioButton7->onClick = [this] { RadioButton7Click(); };
    RadioButton8->onClick = [this] { RadioButton8Click(); };
    ListView1->onSelectItem = [this](int row, bool selected) { ListView1SelectItem(row, selected); };
    CheckBox4->onMouseDown = [this] { CheckBox4MouseDown(); };
    CheckBox4->onClick = [this] { CheckBox4Click(); };
    BitBtn24->onClick = [this] { BitBtn24Click(); };
    Timer3->onTimer = [this] { Timer3Timer(); };
    Timer4->onTimer = [this] { Timer4Timer(); };
    Timer5->onTimer = [this] { Timer5Timer(); };
}

// --- Start-up

// The window's texts; the Chinese ones are also the layout's.
void TForm1::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(SpeedButton1, "通讯设置", "COM PORT");
    t.add(SpeedButton6, "退出", "Quit");
    const char* columnsZh[] = {"序号", "姓名", "手环ID", "员工编号", "性别", "备注", "其它"};
    const char* columnsEn[] = {"Serial NO", "Name", "Pager ID", "Staff Code", "Gender", "Remark", "Other"};
    for (int i = 0; i < 7; ++i) t.addColumn(ListView1, i, columnsZh[i], columnsEn[i]);
    t.add(BitBtn24, "呼叫", "Call");
    t.add([this](const std::string& note) { setCallSentNote(note); }, "呼叫指令已发送",
          "Call instruction sent complete");
    t.addPaintOnlyRowsFromHere();
    t.add(this, "科维乐呼叫软件V1.2", "Corvale Call Software V1.2");
    t.add(CheckBox4, "全选", "All");
    t.apply(ui::Language::Chinese);
}

void TForm1::FormCreate() {
    // The language flag always starts at English.
    if (LanguageFlag == 1) captions_.applyCreateTexts(ui::Language::English);
    runStartUpSteps();
}

// A store that another program holds locked stops start-up silently where it
// is, as a list that cannot be read again stays to be read at a later step.
// Any other error ends start-up and is shown; the user sets trouble with the
// store right and starts the program again.
void TForm1::runStartUpSteps() {
    try {
        while (startUpStep_ != StartUpStep::Done) runStartUpStep();
    } catch (const store::Busy&) {
        startUpWaitsForStore_ = true;
    } catch (const std::exception& e) {
        if (!ShowTroubleOfError(e, TroubleTime::AtStart)) throw;
    }
}

// Each step runs until it has succeeded once; one that meets a busy store
// throws before anything of it has taken effect, or runs again harmlessly.
void TForm1::runStartUpStep() {
    switch (startUpStep_) {
    case StartUpStep::Store:
        // Without a store, or with one that cannot be used (reported), there is
        // no staff and no stored port; the window still opens and its timers
        // run, with no port open.
        startUpStep_ = OpenRecordsStore(ADOConnection1, ADOQuery1, *this) && StoreFileExists()
                           ? StartUpStep::StaffList
                           : StartUpStep::Done;
        return;
    case StartUpStep::StaffList:
        ReloadLists();
        startUpStep_ = StartUpStep::DataPort;
        return;
    case StartUpStep::DataPort:
        // The data cable port is held for the whole run, so that no other
        // program takes the wristband's line while calls go out.
        storedDataPortName_ = OpenStoredDataPort(Statements);
        startUpStep_ = StartUpStep::CallPort;
        return;
    case StartUpStep::CallPort:
        OpenStoredCallPort(storedDataPortName_);
        StartMultimediaTimer();
        startUpStep_ = StartUpStep::Done;
        return;
    case StartUpStep::Done:
        return;
    }
}

// The store is asked without waiting, so that the window does not freeze at
// every step while it stays locked.
void TForm1::continueStartUpWhenStoreIsFree() {
    if (store::lockedNow(RecordsStoreConnectionString())) return;
    // Cleared first: a step entered again under a box of start-up leaves it be.
    startUpWaitsForStore_ = false;
    runStartUpSteps();
}

void TForm1::OpenStoredCallPort(const std::string& dataPortName) {
    const StoreRows rows = Statements.read("select * from CALL_COM_Table");
    if (rows.empty()) return;
    const std::string name = rows.front().at(0);
    if (name == dataPortName || !SerialPortExists(name)) return;
    try {
        OpenCallPort(name);
    } catch (const std::exception&) {
        ShowPlainMessage("呼叫通讯口打开失败");
    }
    CallPortName = name;
}

void TForm1::applyStoredLanguage(bool english) { ShowStoredLanguage(english, *RadioButton7, *RadioButton8); }

void TForm1::showStoredLanguageOnly(bool english) { ShowStoredLanguageOnly(english, *RadioButton7, *RadioButton8); }

void TForm1::repaint() { QWidget::repaint(); }

// --- Texts and language

// The note sizes itself to its text, as its caption changes with the language.
// A text too wide for the room to the window's right edge, where the note keeps
// the gap it keeps from the Call button, is drawn smaller so that it shows whole.
void TForm1::setCallSentNote(const std::string& caption) {
    if (Label29->caption() == caption) return;
    Label29->setCaption(caption);
    const int gap = Label29->x() - (BitBtn24->x() + BitBtn24->width());
    const int room = Label29->parentWidget()->width() - Label29->x() - gap;
    int pixels = CallSentNotePixels;
    ui::setFontPx(Label29, pixels);
    while (Label29->sizeHint().width() > room && pixels > 1) ui::setFontPx(Label29, --pixels);
    Label29->adjustSize();
}

void TForm1::FormPaint() { captions_.apply(CurrentLanguage()); }

void TForm1::RadioButton7Click() { ChooseLanguage(*this, Statements, 1, *RadioButton7, *RadioButton8); }

void TForm1::RadioButton8Click() { ChooseLanguage(*this, Statements, 0, *RadioButton7, *RadioButton8); }

// --- Staff list

// The store is watched from before the list is read, so a change made while
// it is read shows at the next look.
void TForm1::ReloadLists() {
    StoreWatch.watch(ADOConnection1.connectionString());
    staffListStale_ = true;  // until the list has been read
    LoadStaffList(Statements, *ListView1);
    staffListStale_ = false;
}

void TForm1::FollowStoreAtStep() {
    const store::Look look = StoreWatch.look();
    if (look == store::Look::NotMade) return;
    if (look == store::Look::Changed) staffListStale_ = true;
    readStaffListWhenStale();
}

void TForm1::FollowStoreForCall() {
    // Nothing to follow when start-up read no list.
    if (!StoreWatch.watching()) return;
    if (StoreWatch.changedWaitingForLock()) staffListStale_ = true;
    readStaffListWhenStale();
}

void TForm1::readStaffListWhenStale() {
    if (!staffListStale_) return;
    reloadStaffListKeepingTicks();
    staffListStale_ = false;
}

// The list keeps its rows when the read fails (the error is thrown). The rows
// the operator was looking at stay in view.
void TForm1::reloadStaffListKeepingTicks() {
    std::vector<std::string> oldCodes;
    std::vector<bool> oldTicks;
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        oldCodes.push_back(ListView1->subItem(row, StaffCodeColumn));
        oldTicks.push_back(ListView1->ticked(row));
    }
    const int scrolledTo = ListView1->verticalScrollBar()->value();
    LoadStaffList(Statements, *ListView1);
    std::vector<std::string> newCodes;
    for (int row = 0; row < ListView1->rowCount(); ++row) newCodes.push_back(ListView1->subItem(row, StaffCodeColumn));
    const std::vector<bool> ticks = CarryStaffTicks(oldCodes, oldTicks, newCodes);
    for (int row = 0; row < ListView1->rowCount(); ++row) ListView1->setTicked(row, ticks[row]);
    ListView1->verticalScrollBar()->setValue(scrolledTo);
}

void TForm1::ListView1SelectItem(int row, bool selected) { ToggleStaffRow(*ListView1, *CheckBox4, row, selected); }

void TForm1::CheckBox4MouseDown() { TickAllStaffRows(*ListView1, *CheckBox4); }

// Toggling the box from the keyboard changes no row.
void TForm1::CheckBox4Click() {}

// --- Calling

std::vector<TickedStaff> TForm1::tickedStaff() const {
    std::vector<TickedStaff> ticked;
    for (int row = 0; row < ListView1->rowCount(); ++row)
        if (ListView1->ticked(row))
            ticked.push_back({ListView1->subItem(row, NameColumn), ListView1->subItem(row, PagerIdColumn)});
    return ticked;
}

// A call pages the pager IDs the store holds now; a store that stays locked
// ends the handler with its error, before the queue is touched. The whole list
// is built first: the ticked rows that cannot be paged are named in the box,
// the others paged, and the running queue goes on as it was only when none
// can be.
void TForm1::BitBtn24Click() {
    try {
        FollowStoreForCall();
    } catch (const store::Error&) {
        // The call's own box tells the trouble; the steps after it need not.
        storeTroubleTold_ = true;
        throw;
    }
    const CallList call = BuildCallList(tickedStaff());
    StartCallQueue(call.pagerIds);
    // The queue runs before the box shows: the others are paged while it is open.
    if (!call.leftOut.empty())
        ShowMessage(MessageKind::Refusal, LeftOutMessage(call.leftOut, false), LeftOutMessage(call.leftOut, true));
}

// A start-up stopped by a busy store goes on at the first step that finds
// the store free.
void TForm1::Timer3Timer() {
    CallLinkStep(*this);
    if (startUpWaitsForStore_) return continueStartUpWhenStoreIsFree();
    followStoreTellingTroubleOnce();
}

// A list that another program's lock keeps from being read is read at a
// later step, without a word: the other program is writing it. Other trouble
// is told once, at the step that first meets it; a step that gets through
// ends it, so that trouble coming back is told again.
void TForm1::followStoreTellingTroubleOnce() {
    try {
        FollowStoreAtStep();
        storeTroubleTold_ = false;
    } catch (const store::Busy&) {
    } catch (const store::Error&) {
        if (storeTroubleTold_) return;
        // Set before the box: the steps that run under it tell nothing more.
        storeTroubleTold_ = true;
        throw;
    }
}

void TForm1::Timer4Timer() { HideCallSentNote(*this); }

void TForm1::Timer5Timer() { CountDownCallLinkAlive(*this); }

void TForm1::setCallSentNoteVisible(bool visible) { Label29->setVisible(visible); }

void TForm1::setCallSentNoteTimerEnabled(bool enabled) { Timer4->setEnabled(enabled); }

void TForm1::setCallButtonEnabled(bool enabled) { BitBtn24->setEnabled(enabled); }

void TForm1::setLinkOnLineShown(bool onLine) {
    Image4->setVisible(onLine);
    Image3->setVisible(!onLine);
}

// --- Port dialog and close

// Each press makes a new dialog, which shows itself; the main window stays usable.
void TForm1::SpeedButton1Click() { new TForm7; }

bool TForm1::FormCloseQuery() { return ConfirmClose(); }

void TForm1::SpeedButton6Click() { close(); }

// The call port is released when the process ends.
void TForm1::FormClose() {
    StopMultimediaTimer();
    CloseDataPort();
    QApplication::quit();
}

}  // namespace bandcall
