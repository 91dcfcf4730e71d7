#include "bandcfg/forms/keypad_dialog.h"

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/forms/input_rules.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"

namespace {

ui::Label* label(QWidget* parent, const char* caption, int top, Qt::Alignment alignment) {
    auto* l = new ui::Label(parent, caption);
    ui::place(l, 8, top, 113, 20);
    ui::setFontPx(l, 13);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

ui::Edit* edit(QWidget* parent, int top) {
    auto* e = new ui::Edit(parent);
    ui::place(e, 126, top, 171, 25);
    ui::setFontPx(e, 16);
    return e;
}

ui::Button* button(QWidget* parent, const char* caption, int left) {
    auto* b = new ui::Button(parent, caption);
    ui::place(b, left, 160, 89, 33);
    ui::setFontPx(b, 16);
    return b;
}

}  // namespace

TForm8::TForm8() : RecordDialog(322, 215) {
    buildLayout();
    wireHandlers();
    ui::guard([this] { FormCreate(); });
    showOverMainWindow();
}

void TForm8::buildLayout() {
    Label1 = label(this, "键盘ID (1-999)", 40, Qt::AlignRight);
    Edit1 = edit(this, 35);
    Label2 = label(this, "键盘名称", 88, Qt::AlignHCenter);
    Edit2 = edit(this, 83);
    Memo1 = new ui::Memo(this);
    ui::place(Memo1, 84, 113, 196, 37);
    ui::setFontPx(Memo1, 11);
    ui::setFieldColor(Memo1, ui::ButtonFace);
    Memo1->setLines({"输入限制：4个汉字 / 9个西文字符 "});
    BitBtn5 = button(this, "确定", 48);
    BitBtn1 = button(this, "取消", 174);

    ui::setTabOrder({BitBtn5, Edit1, BitBtn1, Edit2, Memo1});
    BitBtn5->setFocus();
}

// The rules are in place before the pre-fill, so a stored value that breaks
// one is corrected, with its message, as the dialog opens.
void TForm8::wireHandlers() {
    AttachIdRule(*Edit1);
    AttachLengthRule(*Edit2, 9, [] {
        ShowMessage(MessageKind::NameLengthLimit, "限制4个汉字 / 9个字符",
                    "up to 4 Chinese characters,up to 9 numbers and letters");
    });
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    onClose = [this] { FormClose(); };
}

// The keypad list cannot change while the dialog is open (the main window is
// disabled), so its selected row is the row being edited from start to OK.
std::string TForm8::selectedKeypadText(int subItem) const {
    return Form1->ListView3->subItem(Form1->ListView3->firstSelected(), subItem);
}

void TForm8::FormCreate() {
    disableMainWindow();
    if (LanguageFlag == 1) {
        Label1->setCaption("Keypad ID(1-999)");
        Label2->setCaption("Keypad Name");
        BitBtn5->setCaption("OK");
        BitBtn1->setCaption("Cancel");
        Memo1->setLines({"up to 4 Chinese characters,up to 9 numbers and letters"});
    }
    if (DeviceImage.DialogMode == 0) {
        setCaption(ByLanguage("添加键盘", "Add Keypad"));
    } else {
        Edit1->setText(selectedKeypadText(0));
        Edit2->setText(selectedKeypadText(1));
        setCaption(ByLanguage("修改键盘", "Edit Keypad"));
    }
}

void TForm8::closeDialog() {
    release();
    enableMainWindow();
}

void TForm8::BitBtn5Click() {
    if (Edit1->text().empty()) {
        ShowMessage(MessageKind::Refusal, "键盘ID不能为空，操作失败", "Keypad ID cannot be empty");
        closeDialog();
        return;
    }
    bool idTaken = RecordFound("select * from KB_Table where 键盘ID=:id", {{"id", Edit1->text()}});
    if (DeviceImage.DialogMode != 0) {
        if (StoreFileExists()) {
            RunRecordWrite("update KB_Table set 键盘ID=:id, 键盘名称=:name where 键盘ID=:oldId",
                           {{"id", Edit1->text()}, {"name", Edit2->text()}, {"oldId", selectedKeypadText(0)}});
        }
    } else {
        if (idTaken) {
            ShowMessage(MessageKind::Refusal, "键盘已存在，添加失败", "Keypad ID exist");
            closeDialog();
            return;
        }
        if (StoreFileExists()) {
            RunRecordWrite("insert into KB_Table values(:id, :name)", {{"id", Edit1->text()}, {"name", Edit2->text()}});
        }
    }
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

void TForm8::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm8::FormClose() { enableMainWindow(); }
