#include "bandcall/forms/main_window.h"

#include <QApplication>

#include <vector>

#include "bandcall/call_port.h"
#include "bandcall/forms/port_dialog.h"
#include "common/data_port.h"
#include "common/forms/record_lists.h"
#include "common/forms/language_choice.h"
#include "common/language.h"
#include "common/messages.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Form1 = this;
    buildLayout();
    wireHandlers();
    centreOnScreen();
    ui::guard([this] { FormCreate(); });
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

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

namespace {

const char* const StaffColumnsZh[] = {"序号", "姓名", "手环ID", "员工编号", "性别", "备注", "其它"};
const char* const StaffColumnsEn[] = {"Serial NO", "Name", "Pager ID", "Staff Code", "Gender", "Remark", "Other"};

}  // namespace

void TForm1::setEnglishStartTexts() {
    SpeedButton1->setCaption("COM PORT");
    SpeedButton6->setCaption("Quit");
    for (int i = 0; i < 7; ++i) ListView1->setColumnTitle(i, StaffColumnsEn[i]);
    BitBtn24->setCaption("Call");
    setCallSentNote("Call instruction sent complete");
}

void TForm1::FormCreate() {
    // The language flag always starts at English.
    if (LanguageFlag == 1) setEnglishStartTexts();
    OpenRecordsStore(ADOConnection1, ADOQuery1, *this);
    // Without a store there is no staff and no stored port; the window still
    // opens and its timers run, with no port open.
    if (!StoreFileExists()) return;
    ReloadLists();
    const std::string dataPortName = OpenStoredDataPort();
    OpenStoredCallPort(dataPortName);
    StartMultimediaTimer();
}

// Opens the data cable port named in COM_Table and holds it for the whole
// run, so that no other program takes the wristband's line while calls go
// out. Returns the stored name, empty when COM_Table has no row.
std::string TForm1::OpenStoredDataPort() {
    ADOConnection1.close();
    ADOQuery1.clearSql();
    ADOQuery1.addSql("select * from COM_Table");
    ADOQuery1.open();
    std::string name;
    if (!ADOQuery1.eof()) {
        name = ADOQuery1.field(0);
        if (SerialPortExists(name)) {
            try {
                OpenDataPort(name);
                DataPortName = name;
            } catch (...) {
                ShowPlainMessage("数据通讯口打开失败");
            }
        }
    }
    ADOQuery1.close();
    ADOConnection1.close();
    return name;
}

// Opens the call port named in CALL_COM_Table unless it is the data cable
// port, which this program already holds.
void TForm1::OpenStoredCallPort(const std::string& dataPortName) {
    ADOQuery1.clearSql();
    ADOQuery1.addSql("select * from CALL_COM_Table");
    ADOQuery1.open();
    if (!ADOQuery1.eof()) {
        const std::string name = ADOQuery1.field(0);
        if (name != dataPortName && SerialPortExists(name)) {
            try {
                OpenCallPort(name);
            } catch (...) {
                ShowPlainMessage("呼叫通讯口打开失败");
            }
            CallPortName = name;
        }
    }
    ADOQuery1.close();
}

void TForm1::applyStoredLanguage(bool english) {
    if (english) {
        LanguageFlag = 1;
        RadioButton7->setChecked(true);
    } else {
        LanguageFlag = 0;
        RadioButton8->setChecked(true);  // runs RadioButton8Click, as a click would
    }
}

void TForm1::repaint() { QWidget::repaint(); }

// --- Texts and language

void TForm1::setCallSentNote(const std::string& caption) {
    if (Label29->caption() == caption) return;
    Label29->setCaption(caption);
    Label29->adjustSize();
}

void TForm1::FormPaint() {
    auto t = [](const char* chinese, const char* english) { return ByLanguage(chinese, english); };
    setCaption(t("科维乐呼叫软件V1.2", "Corvale Call Software V1.2"));
    SpeedButton1->setCaption(t("通讯设置", "COM PORT"));
    SpeedButton6->setCaption(t("退出", "Quit"));
    for (int i = 0; i < 7; ++i) ListView1->setColumnTitle(i, t(StaffColumnsZh[i], StaffColumnsEn[i]));
    BitBtn24->setCaption(t("呼叫", "Call"));
    CheckBox4->setCaption(t("全选", "All"));
    setCallSentNote(t("呼叫指令已发送", "Call instruction sent complete"));
}

void TForm1::RadioButton7Click() { ChooseLanguage(*this, ADOConnection1, ADOQuery1, 1); }

void TForm1::RadioButton8Click() { ChooseLanguage(*this, ADOConnection1, ADOQuery1, 0); }

// --- Staff list

// Staff changed in bandcfg while this program runs show after a restart.
void TForm1::ReloadLists() { LoadStaffList(ADOConnection1, ADOQuery1, *ListView1); }

void TForm1::ListView1SelectItem(int row, bool selected) { ToggleStaffRow(*ListView1, *CheckBox4, row, selected); }

void TForm1::CheckBox4MouseDown() { TickAllStaffRows(*ListView1, *CheckBox4); }

// Toggling the box from the keyboard changes no row.
void TForm1::CheckBox4Click() {}

// --- Calling

void TForm1::BitBtn24Click() {
    std::vector<std::string> pagerIds;
    for (int row = 0; row < ListView1->rowCount(); ++row)
        if (ListView1->ticked(row)) pagerIds.push_back(ListView1->subItem(row, 1));
    FillCallQueue(pagerIds);
}

void TForm1::Timer3Timer() { CallLinkStep(*this); }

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
