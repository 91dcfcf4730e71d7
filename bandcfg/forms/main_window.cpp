/*
 * Sets up the main window and runs its start-up, texts and close. The constructor registers the
 * window as Form1, builds the layout and the caption table, applies the Chinese texts and has each
 * concern file connect its own handlers. Only then does it run FormCreate, which opens the records
 * store, reloads the lists when the store file exists and opens the stored data port. Each paint
 * reapplies the current language's captions, and closing waits for ConfirmClose.
 */
#include "bandcfg/forms/main_window.h"

#include "common/data_port.h"
#include "common/forms/language_choice.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/store_trouble.h"

namespace bandcfg {

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    // Set before the layout and FormCreate run, since handlers and dialogs reach the window
    // through Form1.
    Form1 = this;
    CreateParams();
    buildLayout();
    buildCaptions();
    // Chinese goes first because its texts are also the layout's; FormCreate switches to English
    // only when LanguageFlag is 1.
    captions_.apply(ui::Language::Chinese);
    onPaint = [this] { FormPaint(); };
    onCloseQuery = [this] { return FormCloseQuery(); };
    onClose = [this] { FormClose(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    RadioButton7->onClick = [this] { RadioButton7Click(); };
    RadioButton8->onClick = [this] { RadioButton8Click(); };
    wireLists();
    wireKeyValues();
    wireCommands();
    wireLink();
    wireKeyPanel();
    wirePairingEditor();
    wirePairingFile();
    wireTestGroup();
    centreOnScreen();
    // FormCreate runs after every concern file has connected its handlers, so the lists it reloads
    // and the port it opens already have their handlers.
    runCreateHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // Cleared only while it still names this window, so destroying some other TForm1 leaves the
    // live pointer alone.
    if (Form1 == this) Form1 = nullptr;
}

// No title bar, no caption buttons.
void TForm1::CreateParams() { setNoTitleBar(); }

// The window's texts; the Chinese ones are also the layout's.
void TForm1::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(SpeedButton1, "通讯设置", "COM PORT");
    t.add(SpeedButton5, "写入手环", "Write Watch");
    t.add(SpeedButton6, "退出", "Quit");
    const char* sheetsZh[] = {"员工管理", "区域管理", "呼叫器配置", "呼叫器键值", "发射键盘"};
    const char* sheetsEn[] = {"Staff Management", "Area Management", "Caller Management", "Key Value Management",
                              "Keypad Management"};
    // Entry i of both arrays is sheet i of PageControl1, so the arrays and the loop count of 5
    // must stay in step; the column loops below follow the same rule.
    for (int i = 0; i < 5; ++i) t.addSheet(PageControl1, i, sheetsZh[i], sheetsEn[i]);

    const char* staffZh[] = {"序号", "姓名", "手环ID", "员工编号", "性别", "备注", "其它"};
    const char* staffEn[] = {"Serial NO", "Name", "Pager ID", "Staff Code", "Gender", "Remark", "Other"};
    for (int i = 0; i < 7; ++i) t.addColumn(ListView1, i, staffZh[i], staffEn[i]);
    t.add(BitBtn1, "添加", "Add");
    t.add(BitBtn2, "修改", "Edit");
    t.add(BitBtn3, "删除", "Delete");

    t.addColumn(ListView4, 0, "序号", "Serial NO");
    t.addColumn(ListView4, 1, "区域名称", "Area Name");
    t.add(BitBtn13, "添加", "Add");
    t.add(BitBtn14, "修改", "Edit");
    t.add(BitBtn15, "删除", "Delete");
    t.add(BitBtn16, "删除所有", "Clear");

    const char* callerZh[] = {"序号", "区域", "呼叫器ID", "员工姓名", "手环ID"};
    const char* callerEn[] = {"Serial NO", "Area Name", "Caller ID", "Name", "Pager ID"};
    for (int i = 0; i < 5; ++i) t.addColumn(ListView2, i, callerZh[i], callerEn[i]);
    t.add(BitBtn5, "添加", "Add");
    t.add(BitBtn6, "修改", "Edit");
    t.add(BitBtn21, "批量修改", "Batch Edit");
    t.add(BitBtn7, "删除", "Delete");
    t.add(BitBtn8, "删除所有", "Clear");

    for (ui::Button* b : KeyClearButtons) t.add(b, "删除", "Delete");

    const char* keypadZh[] = {"序号", "键盘ID", "键盘名称"};
    const char* keypadEn[] = {"Serial NO", "Keypad ID", "Keypad Name"};
    for (int i = 0; i < 3; ++i) t.addColumn(ListView3, i, keypadZh[i], keypadEn[i]);
    t.add(BitBtn9, "添加", "Add");
    t.add(BitBtn10, "修改", "Edit");
    t.add(BitBtn11, "删除", "Delete");
    t.add(BitBtn12, "删除所有", "Clear");

    // Rows added after this mark are the paint-only ones; FormPaint's apply on each paint keeps
    // them in the current language.
    t.addPaintOnlyRowsFromHere();
    t.add(this, "科维乐配置软件V1.6", "Corvale Config V1.6");
    t.add(BitBtn24, "呼叫", "Call");
    t.add(CheckBox4, "全选", "All");
    t.add(Label4, "按键名称", "Key Name");
    t.add(Label21, "键值", "Key Value");
    for (ui::Edit* e : KeyNameEdits)
        t.addHint(e, "含中文限制5个字符以内，不含中文限制9个字符以内",
                  "up to 5 Chinese characters,up to 9 numbers and letters");
}

void TForm1::FormCreate() {
    // The language flag always starts at English.
    if (LanguageFlag == 1) captions_.applyCreateTexts(ui::Language::English);
    // Trouble with the store ends start-up where it is; the user sets it
    // right and starts the program again.
    try {
        startOnTheStore();
    } catch (const std::exception& e) {
        // If ShowTroubleOfError does not take the error, it is rethrown out of the constructor; if
        // it does, the window stays up with nothing more read from the store.
        if (!ShowTroubleOfError(e, TroubleTime::AtStart)) throw;
    }
}

void TForm1::startOnTheStore() {
    // A store that cannot be used has been reported: nothing more is read from it.
    if (!OpenRecordsStore(ADOConnection1, ADOQuery1, *this)) return;
    // The lists are read only when the store file exists, but the stored data port is opened
    // either way once the store opened.
    if (StoreFileExists()) ReloadAllLists();
    OpenStoredDataPort(Statements);
}

void TForm1::applyStoredLanguage(bool english) { ShowStoredLanguage(english, *RadioButton7, *RadioButton8); }

void TForm1::showStoredLanguageOnly(bool english) { ShowStoredLanguageOnly(english, *RadioButton7, *RadioButton8); }

void TForm1::repaint() { QWidget::repaint(); }

void TForm1::FormPaint() { captions_.apply(CurrentLanguage()); }

bool TForm1::FormCloseQuery() { return ConfirmClose(); }

void TForm1::SpeedButton6Click() { close(); }

// 1 stands for English, matching FormCreate's LanguageFlag == 1 test; RadioButton8 passes 0 for
// Chinese.
void TForm1::RadioButton7Click() { ChooseLanguage(*this, Statements, 1, *RadioButton7, *RadioButton8); }

void TForm1::RadioButton8Click() { ChooseLanguage(*this, Statements, 0, *RadioButton7, *RadioButton8); }

}  // namespace bandcfg
