// The custom key values tab: five slots A to E, a name typed by the user and a
// key number learnt from a caller's key through the wristband.

#include "bandcfg/data_link.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/key_values.h"
#include "common/records_store.h"
#include "common/text_rules.h"
#include "platform/ui/message_box.h"

namespace {

constexpr uint32_t SelectedSlotGreen = 0x9ADAA6;
constexpr uint32_t MedGray = 0xA0A0A4;

}  // namespace

void TForm1::wireKeyValues() {
    for (int i = 0; i < 5; ++i) {
        const int slot = i + 1;
        KeySlotRadios[i]->onClick = [this, slot] { KeySlotRadioClick(slot); };
        KeyNameEdits[i]->onChange = [this, i] { CheckKeyNameLength(*KeyNameEdits[i]); };
        KeyNameEdits[i]->onKeyPress = [this](char32_t& key) { Edit11KeyPress(key); };
        KeyClearButtons[i]->onClick = [this, slot] { KeyClearButtonClick(slot); };
        // A press on a box is the box's own and does nothing; it never reaches
        // the window background, which would drop the selection.
    }
    RadioButton6->onClick = [this] { RadioButton6Click(); };
    Timer6->onTimer = [this] { Timer6Timer(); };
    onMouseDown = [this] { FormMouseDown(); };
}

void TForm1::LoadKeyValues() {
    ADOQuery1.clearSql();
    ADOQuery1.addSql("SELECT * FROM Key_Table");
    ADOQuery1.open();
    // Rows are assigned to slots by position, in the order the store returns them.
    for (int slot = 0; slot < 5 && !ADOQuery1.eof(); ++slot) {
        KeyNameEdits[slot]->setText(ADOQuery1.field(1));
        KeyValueEdits[slot]->setText(ADOQuery1.field(2));
        ADOQuery1.next();
    }
    ADOConnection1.close();
}

// The name goes into a wristband record, which holds 9 bytes.
void TForm1::CheckKeyNameLength(ui::Edit& edit) {
    if (!NameTooLong(edit.text(), KeyNameLimitBytes)) return;
    edit.setText("");
    ui::MessageBox(ui::MessageBoxCall{KeyNameLimitText, KeyNameLimitCaption, ui::Buttons::Ok, ui::Icon::None});
}

void TForm1::Edit11KeyPress(char32_t& key) { key = NameKeyFilter(key, true); }

void TForm1::KeySlotRadioClick(int slot) {
    SelectedKeySlot = static_cast<uint8_t>(slot);
    for (int i = 0; i < 5; ++i) {
        bool selected = i + 1 == slot;
        ui::setFieldColor(KeyNameEdits[i], selected ? SelectedSlotGreen : ui::White);
        ui::setFieldColor(KeyValueEdits[i], selected ? SelectedSlotGreen : MedGray);
    }
}

void TForm1::RadioButton6Click() {
    SelectedKeySlot = 0;
    for (int i = 0; i < 5; ++i) {
        ui::setFieldColor(KeyNameEdits[i], ui::White);
        ui::setFieldColor(KeyValueEdits[i], MedGray);
    }
    // The slots' radio buttons share one group: turning this one on turns them off.
    RadioButton6->setChecked(true);
}

// Takes the key number of the last reported code as the selected slot's value.
// A number another slot already holds is refused silently and left waiting;
// any other code loses its caller part here, selected slot or not, so a number
// reported before a slot is chosen is taken by the next slot chosen.
void TForm1::Timer6Timer() {
    if (LastReceivedCode == 0) return;
    const std::string digit = KeyNumberDigit(LastReceivedCode);
    for (ui::Edit* value : KeyValueEdits)
        if (value->text() == digit) return;

    if (SelectedKeySlot >= 1 && SelectedKeySlot <= 5 && StoreFileExists()) {
        const int i = SelectedKeySlot - 1;
        ADOConnection1.close();
        ADOQuery1.clearSql();
        KeyValueEdits[i]->setText(digit);
        ADOQuery1.addSql("update Key_Table set 键名=:name, 键值=:value where 键号=:letter");
        ADOQuery1.setParam("name", KeyNameEdits[i]->text());
        ADOQuery1.setParam("value", KeyValueEdits[i]->text());
        ADOQuery1.setParam("letter", KeyLetters[i]);
        ADOQuery1.execSql();
        ADOConnection1.close();
        RadioButton6Click();
    }
    LastReceivedCode = KeyNumberOnly(LastReceivedCode);
}

void TForm1::KeyClearButtonClick(int slot) {
    static const char* const statements[] = {
        "update Key_Table set 键名='', 键值='' where 键号='A'", "update Key_Table set 键名='', 键值='' where 键号='B'",
        "update Key_Table set 键名='', 键值='' where 键号='C'", "update Key_Table set 键名='', 键值='' where 键号='D'",
        "update Key_Table set 键名='', 键值='' where 键号='E'"};
    const int i = slot - 1;
    ADOConnection1.close();
    ADOQuery1.clearSql();
    KeyNameEdits[i]->setText("");
    KeyValueEdits[i]->setText("");
    ADOQuery1.addSql(statements[i]);
    ADOQuery1.execSql();
    ADOConnection1.close();
}

// The slot's radio button and colours stay as they are: it looks selected but
// takes no value until another slot is chosen.
void TForm1::FormMouseDown() { SelectedKeySlot = 0; }
