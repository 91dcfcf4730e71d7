// The custom key values tab: a slot a custom key (A, B, ...), a name typed by the
// user and a key number learnt from a caller's key through the wristband.

#include "bandcfg/data_link.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/key_values.h"
#include "common/messages.h"
#include "common/records_store.h"
#include "common/text_rules.h"

namespace bandcfg {
namespace {

constexpr uint32_t SelectedSlotGreen = 0x9ADAA6;

}  // namespace

ui::Handler KeySlotHandler(const NamedKeySlotHandlers& named, int slot, ui::Handler unnamed) {
    return slot < NamedKeySlots ? named[slot] : unnamed;
}

void TForm1::wireKeyValues() {
    // A press on a box is the box's own and does nothing; it never reaches
    // the window background, which would drop the selection.
    const NamedKeySlotHandlers radioClicks = {[this] { RadioButton1Click(); }, [this] { RadioButton2Click(); },
                                              [this] { RadioButton3Click(); }, [this] { RadioButton4Click(); },
                                              [this] { RadioButton5Click(); }};
    const NamedKeySlotHandlers nameChanges = {[this] { Edit21Change(); }, [this] { Edit23Change(); },
                                              [this] { Edit25Change(); }, [this] { Edit27Change(); },
                                              [this] { Edit29Change(); }};
    const NamedKeySlotHandlers clearClicks = {[this] { BitBtn25Click(); }, [this] { BitBtn26Click(); },
                                              [this] { BitBtn27Click(); }, [this] { BitBtn28Click(); },
                                              [this] { BitBtn29Click(); }};
    for (int i = 0; i < CustomKeySlots; ++i) {
        KeySlotRadios[i]->onClick = KeySlotHandler(radioClicks, i, [this, i] { selectKeySlot(i + 1); });
        KeyNameEdits[i]->onChange =
            KeySlotHandler(nameChanges, i, [this, i] { CheckKeyNameLength(*KeyNameEdits[i]); });
        KeyNameEdits[i]->onKeyPress = [this](char32_t& key) { Edit11KeyPress(key); };
        KeyClearButtons[i]->onClick = KeySlotHandler(clearClicks, i, [this, i] { clearKeySlot(i + 1); });
    }
    RadioButton6->onClick = [this] { RadioButton6Click(); };
    Timer6->onTimer = [this] { Timer6Timer(); };
    onMouseDown = [this] { FormMouseDown(); };
}

void TForm1::LoadKeyValues() {
    const auto keySlots = KeySlotTextsOf(Statements.read("SELECT 键号, 键名, 键值 FROM Key_Table"));
    for (int slot = 0; slot < CustomKeySlots; ++slot) {
        KeyNameEdits[slot]->setText(keySlots[slot].name);
        KeyValueEdits[slot]->setText(keySlots[slot].value);
    }
}

// The name goes into a wristband record, which holds 9 bytes.
void TForm1::CheckKeyNameLength(ui::Edit& edit) {
    if (!NameTooLong(edit.text(), KeyNameLimitBytes)) return;
    edit.setText("");
    ShowSameTextMessage(KeyNameLimitText, KeyNameLimitCaption);
}

void TForm1::Edit21Change() { CheckKeyNameLength(*KeyNameEdits[0]); }
void TForm1::Edit23Change() { CheckKeyNameLength(*KeyNameEdits[1]); }
void TForm1::Edit25Change() { CheckKeyNameLength(*KeyNameEdits[2]); }
void TForm1::Edit27Change() { CheckKeyNameLength(*KeyNameEdits[3]); }
void TForm1::Edit29Change() { CheckKeyNameLength(*KeyNameEdits[4]); }

void TForm1::Edit11KeyPress(char32_t& key) { key = NameKeyFilter(key, true); }

void TForm1::selectKeySlot(int slot) {
    SelectedKeySlot = static_cast<uint8_t>(slot);
    for (int i = 0; i < CustomKeySlots; ++i) {
        bool selected = i + 1 == slot;
        ui::setFieldColor(KeyNameEdits[i], selected ? SelectedSlotGreen : ui::White);
        ui::setFieldColor(KeyValueEdits[i], selected ? SelectedSlotGreen : ui::MedGray);
    }
}

void TForm1::RadioButton1Click() { selectKeySlot(1); }
void TForm1::RadioButton2Click() { selectKeySlot(2); }
void TForm1::RadioButton3Click() { selectKeySlot(3); }
void TForm1::RadioButton4Click() { selectKeySlot(4); }
void TForm1::RadioButton5Click() { selectKeySlot(5); }

void TForm1::RadioButton6Click() {
    selectKeySlot(0);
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

    if (SelectedKeySlot >= 1 && SelectedKeySlot <= CustomKeySlots) storeLearntKeyValue(SelectedKeySlot - 1, digit);
    LastReceivedCode = KeyNumberOnly(LastReceivedCode);
}

// The slot shows the value only once the store holds it. A store that
// refuses it lets the slot go (so that no tick under the error's box tries
// again) and leaves the number waiting: choosing the slot again takes it.
void TForm1::storeLearntKeyValue(int i, const std::string& digit) {
    try {
        Statements.write("update Key_Table set 键名=:name, 键值=:value where 键号=:letter",
                         {{"name", KeyNameEdits[i]->text()}, {"value", digit}, {"letter", KeyLetter(i)}});
    } catch (const std::exception&) {
        RadioButton6Click();
        throw;
    }
    KeyValueEdits[i]->setText(digit);
    RadioButton6Click();
}

// No confirmation; the selection stays. The boxes empty only once the store
// has emptied the slot.
void TForm1::clearKeySlot(int slot) {
    const int i = slot - 1;
    Statements.write("update Key_Table set 键名='', 键值='' where 键号='" + KeyLetter(i) + "'");
    KeyNameEdits[i]->setText("");
    KeyValueEdits[i]->setText("");
}

void TForm1::BitBtn25Click() { clearKeySlot(1); }
void TForm1::BitBtn26Click() { clearKeySlot(2); }
void TForm1::BitBtn27Click() { clearKeySlot(3); }
void TForm1::BitBtn28Click() { clearKeySlot(4); }
void TForm1::BitBtn29Click() { clearKeySlot(5); }

// The slot's radio button and colours stay as they are: it looks selected but
// takes no value until another slot is chosen. The older key panel turns white.
void TForm1::FormMouseDown() {
    SelectedKeySlot = 0;
    for (ui::CaptionedGroupBox* group : KeyPanelGroups) ui::setBackground(group, ui::White);
}

}  // namespace bandcfg
