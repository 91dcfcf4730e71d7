#include "bandcfg/forms/area_dialog.h"

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/forms/input_rules.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"
#include "common/text_rules.h"

namespace bandcfg {

TForm5::TForm5() : ui::Dialog(Form1, 322, 164) {
    buildLayout();
    buildCaptions();
    open([this] { FormCreate(); });
}

// The rules are in place before the pre-fill, so a stored name that breaks
// one is corrected, with its message, as the dialog opens.
void TForm5::buildLayout() {
    Label1 = ui::newLabel(this, "", {16, 40, 81, 20}, {13});
    Edit1 = ui::newEdit(this, {94, 35, 195, 25}, {16});
    Memo1 = ui::newNote(this, {}, {92, 65, 196, 37}, {11});
    BitBtn5 = ui::newButton(this, "", {64, 104, 89, 33}, {16});
    BitBtn1 = ui::newButton(this, "", {190, 104, 89, 33}, {16});
    ui::setTabOrder({BitBtn5, Edit1, BitBtn1, Memo1});
    BitBtn5->setFocus();

    Edit1->onKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };
    Edit1->onChange = [this] { Edit1Change(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    setCancelButton(BitBtn1);
    onClose = [this] { FormClose(); };
}

void TForm5::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(Label1, "区域名", "Area Name");
    t.add(Memo1, "输入限制：5个汉字 / 9个西文字符 ", "up to 5 Chinese characters,up to 9 numbers and letters");
    t.add(BitBtn5, "确定", "OK");
    t.add(BitBtn1, "取消", "Cancel");
    t.apply(ui::Language::Chinese);
}

void TForm5::FormCreate() {
    disableOwner();
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
    if (DeviceImage.DialogMode == 0) {
        setCaption(ByLanguage("添加区域", "Add Area"));
    } else {
        Edit1->setText(DeviceImage.EditedAreaName);
        setCaption(ByLanguage("修改区域", "Edit Area"));
    }
}

// Enter passes: it is the OK button's key.
void TForm5::Edit1KeyPress(char32_t& key) { key = NameKeyFilter(key, false); }

void TForm5::Edit1Change() {
    ApplyLengthRule(*Edit1, 9, [] {
        ShowMessage(MessageKind::NameLengthLimit, "限制5个汉字 / 9个字符",
                    "up to 5 Chinese characters,up to 9 numbers and letters");
    });
}

void TForm5::BitBtn5Click() {
    std::string name = Edit1->text();
    if (name.empty()) {
        ShowMessage(MessageKind::Refusal, "区域名不能为空，操作失败", "Area name cannot be empty");
        closeDialog();
        return;
    }
    const bool editing = DeviceImage.DialogMode != 0;
    const std::vector<StoreStatement> writes = editing ? renameWrites(name) : addWrites(name);
    const WriteOutcome outcome =
        Form1->Statements.writeAllUnless({editing ? renameRefusal(name) : addRefusal(name)}, writes);
    if (outcome.refused()) {
        ShowMessage(MessageKind::Refusal, editing ? "区域名已存在，修改失败" : "区域名已存在，添加失败",
                    "Area name exist");
        closeDialog();
        return;
    }
    if (outcome.rowGone()) Form1->tellEditedRecordGone();
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

// The old name is that of the selected area row, which cannot change while
// the main window is disabled.
std::string TForm5::oldName() const { return Form1->ListView4->subItem(Form1->ListView4->firstSelected(), 0); }

StoreStatement TForm5::addRefusal(const std::string& name) {
    return {"select * from Area_Table where 区域名称=:name", {{"name", name}}};
}

std::vector<StoreStatement> TForm5::addWrites(const std::string& name) {
    return {{"insert into Area_Table values(:name)", {{"name", name}}}};
}

// A rename to another area's name would make the two areas one from then on;
// keeping the old name is no clash.
StoreStatement TForm5::renameRefusal(const std::string& newName) const {
    return {"select * from Area_Table where 区域名称=:newName and 区域名称<>:oldName",
            {{"newName", newName}, {"oldName", oldName()}}};
}

// Callers first, then the area itself; both or neither. An area may have no
// callers, but the area itself must still be there.
std::vector<StoreStatement> TForm5::renameWrites(const std::string& newName) const {
    const StatementParams params = {{"newName", newName}, {"oldName", oldName()}};
    return {{"update Call_Table set 区域名称=:newName where 区域名称=:oldName", params},
            {"update Area_Table set 区域名称=:newName where 区域名称=:oldName", params, true}};
}

void TForm5::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm5::FormClose() { enableOwner(); }

}  // namespace bandcfg
