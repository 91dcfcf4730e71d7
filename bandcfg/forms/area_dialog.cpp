#include "bandcfg/forms/area_dialog.h"

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/forms/input_rules.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"

namespace {

ui::Button* button(QWidget* parent, const char* caption, int left) {
    auto* b = new ui::Button(parent, caption);
    ui::place(b, left, 104, 89, 33);
    ui::setFontPx(b, 16);
    return b;
}

}  // namespace

TForm5::TForm5() : RecordDialog(322, 164) {
    buildLayout();
    wireHandlers();
    ui::guard([this] { FormCreate(); });
    showOverMainWindow();
}

void TForm5::buildLayout() {
    Label1 = new ui::Label(this, "区域名");
    ui::place(Label1, 16, 40, 81, 20);
    ui::setFontPx(Label1, 13);
    Edit1 = new ui::Edit(this);
    ui::place(Edit1, 94, 35, 195, 25);
    ui::setFontPx(Edit1, 16);
    Memo1 = new ui::Memo(this);
    ui::place(Memo1, 92, 65, 196, 37);
    ui::setFontPx(Memo1, 11);
    ui::setFieldColor(Memo1, ui::ButtonFace);
    Memo1->setLines({"输入限制：5个汉字 / 9个西文字符 "});
    BitBtn5 = button(this, "确定", 64);
    BitBtn1 = button(this, "取消", 190);

    ui::setTabOrder({BitBtn5, Edit1, BitBtn1, Memo1});
    BitBtn5->setFocus();
}

// The rules are in place before the pre-fill, so a stored name that breaks
// one is corrected, with its message, as the dialog opens.
void TForm5::wireHandlers() {
    AttachNameKeyFilter(*Edit1, false);
    AttachLengthRule(*Edit1, 9, [] {
        ShowMessage(MessageKind::NameLengthLimit, "限制5个汉字 / 9个字符",
                    "up to 5 Chinese characters,up to 9 numbers and letters");
    });
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    onClose = [this] { FormClose(); };
}

void TForm5::FormCreate() {
    disableMainWindow();
    if (LanguageFlag == 1) {
        Label1->setCaption("Area Name");
        Memo1->setLines({"up to 5 Chinese characters,up to 9 numbers and letters"});
        BitBtn5->setCaption("OK");
        BitBtn1->setCaption("Cancel");
    }
    if (DeviceImage.DialogMode == 0) {
        setCaption(ByLanguage("添加区域", "Add Area"));
    } else {
        Edit1->setText(DeviceImage.EditedAreaName);
        setCaption(ByLanguage("修改区域", "Edit Area"));
    }
}

void TForm5::closeDialog() {
    release();
    enableMainWindow();
}

void TForm5::BitBtn5Click() {
    std::string name = Edit1->text();
    if (name.empty()) {
        ShowMessage(MessageKind::Refusal, "区域名不能为空，操作失败", "Area name cannot be empty");
        closeDialog();
        return;
    }
    if (DeviceImage.DialogMode != 0) {
        renameArea(name);
    } else if (!addArea(name)) {
        return;
    }
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

// The old name is that of the selected area row, which cannot change while
// the main window is disabled. Callers first, then the area itself.
void TForm5::renameArea(const std::string& newName) {
    if (!StoreFileExists()) return;
    std::string oldName = Form1->ListView4->subItem(Form1->ListView4->firstSelected(), 0);
    const StatementParams params = {{"newName", newName}, {"oldName", oldName}};
    RunRecordWrite("update Call_Table set 区域名称=:newName where 区域名称=:oldName", params);
    RunRecordWrite("update Area_Table set 区域名称=:newName where 区域名称=:oldName", params);
}

bool TForm5::addArea(const std::string& name) {
    if (RecordFound("select * from Area_Table where 区域名称=:name", {{"name", name}})) {
        ShowMessage(MessageKind::Refusal, "区域名已存在，添加失败", "Area name exist");
        closeDialog();
        return false;
    }
    if (StoreFileExists()) RunRecordWrite("insert into Area_Table values(:name)", {{"name", name}});
    return true;
}

void TForm5::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm5::FormClose() { enableMainWindow(); }
