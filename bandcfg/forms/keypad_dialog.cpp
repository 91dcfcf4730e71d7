#include "bandcfg/forms/keypad_dialog.h"

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "common/forms/input_rules.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/records_store.h"
#include "common/text_rules.h"

namespace bandcfg {
namespace {

constexpr ui::FontPx LabelFont{13};
constexpr ui::FontPx InputFont{16};

}  // namespace

TForm8::TForm8() : ui::Dialog(Form1, 322, 215) {
    buildLayout();
    buildCaptions();
    open([this] { FormCreate(); });
}

// The rules are in place before the pre-fill, so a stored value that breaks
// one is corrected, with its message, as the dialog opens.
void TForm8::buildLayout() {
    Label1 = ui::newLabel(this, "", {8, 40, 113, 20}, LabelFont);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit1 = ui::newEdit(this, {126, 35, 171, 25}, InputFont);
    Label2 = ui::newLabel(this, "", {8, 88, 113, 20}, LabelFont);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Edit2 = ui::newEdit(this, {126, 83, 171, 25}, InputFont);
    Memo1 = ui::newNote(this, {}, {84, 113, 196, 37}, {11});
    BitBtn5 = ui::newButton(this, "", {48, 160, 89, 33}, InputFont);
    BitBtn1 = ui::newButton(this, "", {174, 160, 89, 33}, InputFont);
    ui::setTabOrder({BitBtn5, Edit1, BitBtn1, Edit2, Memo1});
    BitBtn5->setFocus();

    Edit1->onKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };
    Edit1->onChange = [this] { Edit1Change(); };
    Edit2->onChange = [this] { Edit2Change(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    setCancelButton(BitBtn1);
    onClose = [this] { FormClose(); };
}

void TForm8::buildCaptions() {
    ui::CaptionTable& t = captions_;
    t.add(Label1, "键盘ID (1-999)", "Keypad ID(1-999)");
    t.add(Label2, "键盘名称", "Keypad Name");
    t.add(Memo1, "输入限制：4个汉字 / 9个西文字符 ", "up to 4 Chinese characters,up to 9 numbers and letters");
    t.add(BitBtn5, "确定", "OK");
    t.add(BitBtn1, "取消", "Cancel");
    t.apply(ui::Language::Chinese);
}

// The keypad list cannot change while the dialog is open (the main window is
// disabled), so its selected row is the row being edited from start to OK.
std::string TForm8::selectedKeypadText(int subItem) const {
    return Form1->ListView3->subItem(Form1->ListView3->firstSelected(), subItem);
}

void TForm8::FormCreate() {
    disableOwner();
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
    if (DeviceImage.DialogMode == 0) {
        setCaption(ByLanguage("添加键盘", "Add Keypad"));
    } else {
        Edit1->setText(selectedKeypadText(0));
        Edit2->setText(selectedKeypadText(1));
        setCaption(ByLanguage("修改键盘", "Edit Keypad"));
    }
}

void TForm8::Edit1KeyPress(char32_t& key) { key = IdKeyFilter(key); }
void TForm8::Edit1Change() { ApplyIdRule(*Edit1); }

void TForm8::Edit2Change() {
    ApplyLengthRule(*Edit2, 9, [] {
        ShowMessage(MessageKind::NameLengthLimit, "限制4个汉字 / 9个字符",
                    "up to 4 Chinese characters,up to 9 numbers and letters");
    });
}

void TForm8::BitBtn5Click() {
    if (Edit1->text().empty()) {
        ShowMessage(MessageKind::Refusal, "键盘ID不能为空，操作失败", "Keypad ID cannot be empty");
        closeDialog();
        return;
    }
    const bool editing = DeviceImage.DialogMode != 0;
    const StatementParams params = {
        {"id", Edit1->text()}, {"name", Edit2->text()}, {"oldId", editing ? selectedKeypadText(0) : ""}};
    // An edit to another keypad's ID would make the two keypads one from then
    // on; keeping the row's own ID is no clash.
    const StoreStatement refusal =
        editing ? StoreStatement{"select * from KB_Table where 键盘ID=:id and 键盘ID<>:oldId", params}
                : StoreStatement{"select * from KB_Table where 键盘ID=:id", params};
    const StoreStatement write =
        editing ? StoreStatement{"update KB_Table set 键盘ID=:id, 键盘名称=:name where 键盘ID=:oldId", params, true}
                : StoreStatement{"insert into KB_Table values(:id, :name)", params};
    const WriteOutcome outcome = Form1->Statements.writeAllUnless({refusal}, {write});
    if (outcome.refused()) {
        ShowMessage(MessageKind::Refusal, editing ? "键盘已存在，修改失败" : "键盘已存在，添加失败", "Keypad ID exist");
        closeDialog();
        return;
    }
    if (outcome.rowGone()) Form1->tellEditedRecordGone();
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

void TForm8::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm8::FormClose() { enableOwner(); }

}  // namespace bandcfg
