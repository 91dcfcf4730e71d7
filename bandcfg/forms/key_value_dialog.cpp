#include "bandcfg/forms/key_value_dialog.h"

#include "bandcfg/data_link.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/key_values.h"
#include "common/messages.h"
#include "common/records_store.h"
#include "common/text_rules.h"

namespace bandcfg {
namespace {

constexpr uint32_t ValueGrey = 0xF5F5F5;
constexpr uint32_t ReceivedGrey = 0xE0E0E0;
// Columns of the old key list after its running number.
constexpr int KeyColumn = 0;
constexpr int KeyNameColumn = 1;

// The old key list's selected row, which cannot change while the dialog has
// the main window disabled.
std::string selectedKeyField(int subItem) {
    const ui::ListView& keys = *Form1->ListView5;
    return keys.subItem(keys.firstSelected(), subItem);
}

}  // namespace

TForm10::TForm10() : ui::Dialog(Form1, 354, 231) {
    buildLayout();
    buildCaptions();
    open([this] { FormCreate(); });
}

void TForm10::buildLayout() {
    Label1 = ui::newLabel(this, "", {32, 32, 73, 20});
    Edit1 = ui::newEdit(this, {126, 27, 171, 25}, {16});
    Edit1->setFrame(false);
    Memo1 = ui::newNote(this, {}, {116, 54, 196, 33});
    Label2 = ui::newLabel(this, "", {32, 93, 73, 20});
    Edit2 = ui::newEdit(this, {126, 88, 171, 25});
    Edit2->setReadOnly(true);
    ui::setFieldColor(Edit2, ValueGrey);
    Label3 = ui::newLabel(this, "", {32, 144, 73, 20});
    Edit3 = ui::newEdit(this, {126, 139, 171, 25});
    Edit3->setReadOnly(true);
    ui::setFieldColor(Edit3, ReceivedGrey);
    BitBtn2 = ui::newButton(this, "", {40, 184, 89, 33});
    BitBtn5 = ui::newButton(this, "", {136, 184, 89, 33});
    BitBtn1 = ui::newButton(this, "", {230, 184, 89, 33});
    Timer1 = new ui::Timer(this, 100, true);

    Edit1->onChange = [this] { Edit1Change(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    BitBtn2->onClick = [this] { BitBtn2Click(); };
    BitBtn5->onClick = [this] { BitBtn5Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    setCancelButton(BitBtn1);
    onClose = [this] { FormClose(); };
}

// The same texts in both languages.
void TForm10::buildCaptions() {
    ui::CaptionTable& t = captions_;
    const auto both = [&t](auto* control, const char* text) { t.add(control, text, text); };
    both(this, "键值");
    both(Label1, "按键名称");
    both(Memo1, "输入限制：5个汉字 / 9个西文字符 ");
    both(Label2, "键          值");
    both(Label3, "键值接收");
    both(BitBtn2, "设置键值");
    both(BitBtn5, "保存");
    both(BitBtn1, "取消");
    t.apply(ui::Language::Chinese);
}

void TForm10::FormCreate() {
    disableOwner();
    Edit1->setText(selectedKeyField(KeyColumn));
    Edit2->setText(selectedKeyField(KeyNameColumn));
    setCaption("修改自定义键值");
}

void TForm10::Edit1Change() {
    if (!NameTooLong(Edit1->text(), KeyNameLimitBytes)) return;
    Edit1->setText("");
    ShowMessage(MessageKind::InputLimit, "限制5个汉字 / 9个西文字符",
                "up to 5 Chinese characters,up to 9 numbers and letters");
}

// "0" while nothing was received.
void TForm10::Timer1Timer() { Edit3->setText(KeyNumberDigit(LastReceivedCode)); }

void TForm10::BitBtn2Click() { Edit2->setText(Edit3->text()); }

// Every key of the list row's value takes the new name and value.
void TForm10::BitBtn5Click() {
    if (Edit2->text().empty()) {
        ShowMessage(MessageKind::Refusal, "按键值不能为空，操作失败", "Key value cannot be empty");
        closeDialog();
        return;
    }
    Form1->Statements.write(
        "update Key_Table set 键名=:name, 键值=:value where 键值=:oldValue",
        {{"name", Edit1->text()}, {"value", Edit2->text()}, {"oldValue", selectedKeyField(KeyNameColumn)}});
    // The main window is let go before the reload, so a reload that fails
    // cannot leave it disabled with no dialog to close.
    closeDialog();
    Form1->ReloadAllLists();
}

void TForm10::BitBtn1Click() { closeDialog(); }

// The title-bar close only hides the dialog.
void TForm10::FormClose() { enableOwner(); }

}  // namespace bandcfg
