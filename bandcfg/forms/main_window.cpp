#include "bandcfg/forms/main_window.h"

#include <QApplication>

#include "common/forms/language_choice.h"
#include "common/language.h"
#include "common/messages.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Form1 = this;
    buildLayout();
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
    wireWrite();
    centreOnScreen();
    ui::guard([this] { FormCreate(); });
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::setEnglishStartTexts() {
    SpeedButton1->setCaption("COM PORT");
    SpeedButton5->setCaption("Write Watch");
    SpeedButton6->setCaption("Quit");
    const char* tabs[] = {"Staff Management", "Area Management", "Caller Management", "Key Value Management",
                          "Keypad Management"};
    for (int i = 0; i < 5; ++i) PageControl1->setSheetCaption(i, tabs[i]);
    const char* staffColumns[] = {"Serial NO", "Name", "Pager ID", "Staff Code", "Gender", "Remark", "Other"};
    for (int i = 0; i < 7; ++i) ListView1->setColumnTitle(i, staffColumns[i]);
    ListView4->setColumnTitle(0, "Serial NO");
    ListView4->setColumnTitle(1, "Area Name");
    const char* callerColumns[] = {"Serial NO", "Area Name", "Caller ID", "Name", "Pager ID"};
    for (int i = 0; i < 5; ++i) ListView2->setColumnTitle(i, callerColumns[i]);
    const char* keypadColumns[] = {"Serial NO", "Keypad ID", "Keypad Name"};
    for (int i = 0; i < 3; ++i) ListView3->setColumnTitle(i, keypadColumns[i]);
    for (ui::Button* b : {BitBtn1, BitBtn13, BitBtn5, BitBtn9}) b->setCaption("Add");
    for (ui::Button* b : {BitBtn2, BitBtn14, BitBtn6, BitBtn10}) b->setCaption("Edit");
    for (ui::Button* b : {BitBtn3, BitBtn15, BitBtn7, BitBtn11}) b->setCaption("Delete");
    for (ui::Button* b : {BitBtn16, BitBtn8, BitBtn12}) b->setCaption("Clear");
    BitBtn21->setCaption("Batch Edit");
    for (ui::Button* b : KeyClearButtons) b->setCaption("Delete");
}

void TForm1::FormCreate() {
    // The language flag always starts at English.
    if (LanguageFlag == 1) setEnglishStartTexts();
    OpenRecordsStore(ADOConnection1, ADOQuery1, *this);
    if (StoreFileExists()) ReloadAllLists();
    OpenStoredDataPort();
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

void TForm1::FormPaint() {
    auto t = [](const char* chinese, const char* english) { return ByLanguage(chinese, english); };
    setCaption(t("科维乐配置软件V1.6", "Corvale Config V1.6"));
    SpeedButton1->setCaption(t("通讯设置", "COM PORT"));
    SpeedButton5->setCaption(t("写入手环", "Write Watch"));
    SpeedButton6->setCaption(t("退出", "Quit"));
    PageControl1->setSheetCaption(0, t("员工管理", "Staff Management"));
    PageControl1->setSheetCaption(1, t("区域管理", "Area Management"));
    PageControl1->setSheetCaption(2, t("呼叫器配置", "Caller Management"));
    PageControl1->setSheetCaption(3, t("呼叫器键值", "Key Value Management"));
    PageControl1->setSheetCaption(4, t("发射键盘", "Keypad Management"));

    const char* staffZh[] = {"序号", "姓名", "手环ID", "员工编号", "性别", "备注", "其它"};
    const char* staffEn[] = {"Serial NO", "Name", "Pager ID", "Staff Code", "Gender", "Remark", "Other"};
    for (int i = 0; i < 7; ++i) ListView1->setColumnTitle(i, t(staffZh[i], staffEn[i]));
    BitBtn1->setCaption(t("添加", "Add"));
    BitBtn2->setCaption(t("修改", "Edit"));
    BitBtn3->setCaption(t("删除", "Delete"));
    BitBtn24->setCaption(t("呼叫", "Call"));
    CheckBox4->setCaption(t("全选", "All"));

    ListView4->setColumnTitle(0, t("序号", "Serial NO"));
    ListView4->setColumnTitle(1, t("区域名称", "Area Name"));
    BitBtn13->setCaption(t("添加", "Add"));
    BitBtn14->setCaption(t("修改", "Edit"));
    BitBtn15->setCaption(t("删除", "Delete"));
    BitBtn16->setCaption(t("删除所有", "Clear"));

    const char* callerZh[] = {"序号", "区域", "呼叫器ID", "员工姓名", "手环ID"};
    const char* callerEn[] = {"Serial NO", "Area Name", "Caller ID", "Name", "Pager ID"};
    for (int i = 0; i < 5; ++i) ListView2->setColumnTitle(i, t(callerZh[i], callerEn[i]));
    BitBtn5->setCaption(t("添加", "Add"));
    BitBtn6->setCaption(t("修改", "Edit"));
    BitBtn21->setCaption(t("批量修改", "Batch Edit"));
    BitBtn7->setCaption(t("删除", "Delete"));
    BitBtn8->setCaption(t("删除所有", "Clear"));

    for (ui::Button* b : KeyClearButtons) b->setCaption(t("删除", "Delete"));
    Label4->setCaption(t("按键名称", "Key Name"));
    Label21->setCaption(t("键值", "Key Value"));

    const char* keypadZh[] = {"序号", "键盘ID", "键盘名称"};
    const char* keypadEn[] = {"Serial NO", "Keypad ID", "Keypad Name"};
    for (int i = 0; i < 3; ++i) ListView3->setColumnTitle(i, t(keypadZh[i], keypadEn[i]));
    BitBtn9->setCaption(t("添加", "Add"));
    BitBtn10->setCaption(t("修改", "Edit"));
    BitBtn11->setCaption(t("删除", "Delete"));
    BitBtn12->setCaption(t("删除所有", "Clear"));

    QString hint = ui::qs(t("含中文限制5个字符以内，不含中文限制9个字符以内",
                            "up to 5 Chinese characters,up to 9 numbers and letters"));
    for (ui::Edit* e : KeyNameEdits)
        if (e->toolTip() != hint) e->setToolTip(hint);
}

bool TForm1::FormCloseQuery() { return ConfirmClose(); }

void TForm1::SpeedButton6Click() { close(); }

void TForm1::RadioButton7Click() { ChooseLanguage(*this, ADOConnection1, ADOQuery1, 1); }

void TForm1::RadioButton8Click() { ChooseLanguage(*this, ADOConnection1, ADOQuery1, 0); }
