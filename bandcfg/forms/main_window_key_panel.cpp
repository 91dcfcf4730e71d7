// The older key panel and the old key list, hidden by the layout. The panel's
// slots are the key value tab's slots: the same selection, names
// that follow the same rules, and a value box that holds the key number in
// decimal.

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/key_value_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/key_values.h"

namespace bandcfg {

void TForm1::wireKeyPanel() {
    SpeedButton11->onClick = [this] { SpeedButton11Click(); };
    SpeedButton12->onClick = [this] { SpeedButton11Click(); };
    const NamedKeySlotHandlers nameChanges = {[this] { Edit11Change(); }, [this] { Edit13Change(); },
                                              [this] { Edit15Change(); }, [this] { Edit17Change(); },
                                              [this] { Edit19Change(); }};
    // A press on a slot's group box or on one of its boxes, here or on the
    // key value tab, is the slot's own: it never reaches the window background.
    const NamedKeySlotHandlers pressHandlers = {[this] { GroupBox2MouseDown(); }, [this] { GroupBox3MouseDown(); },
                                                [this] { GroupBox4MouseDown(); }, [this] { Edit18MouseDown(); },
                                                [this] { GroupBox6MouseDown(); }};
    for (int i = 0; i < CustomKeySlots; ++i) {
        KeyPanelNameEdits[i]->onChange =
            KeySlotHandler(nameChanges, i, [this, i] { CheckKeyNameLength(*KeyPanelNameEdits[i]); });
        KeyPanelNameEdits[i]->onKeyPress = [this](char32_t& key) { Edit11KeyPress(key); };
        const ui::Handler press = KeySlotHandler(pressHandlers, i, [] {});
        KeyPanelGroups[i]->onMouseDown = press;
        for (ui::Edit* box : {KeyPanelNameEdits[i], KeyPanelValueEdits[i], KeyNameEdits[i], KeyValueEdits[i]})
            box->onMouseDown = press;
    }

    BitBtn17->onClick = [this] { BitBtn17Click(); };
    BitBtn18->onClick = [this] { BitBtn18Click(); };
    BitBtn19->onClick = [this] { BitBtn19Click(); };
    BitBtn4->onClick = [this] { BitBtn4Click(); };
}

// Afterwards no other slot of the panel holds the number; "0" stands for none.
void TForm1::AssignKeyValue(uint8_t number) {
    if (SelectedKeySlot < 1 || SelectedKeySlot > CustomKeySlots) return;
    const std::string value = std::to_string(number);
    const int selected = SelectedKeySlot - 1;
    KeyPanelValueEdits[selected]->setText(value);
    for (int i = 0; i < CustomKeySlots; ++i)
        if (i != selected && KeyPanelValueEdits[i]->text() == value) KeyPanelValueEdits[i]->setText("0");
}

void TForm1::SpeedButton11Click() { AssignKeyValue(LastKeyNumber); }

void TForm1::Edit11Change() { CheckKeyNameLength(*KeyPanelNameEdits[0]); }
void TForm1::Edit13Change() { CheckKeyNameLength(*KeyPanelNameEdits[1]); }
void TForm1::Edit15Change() { CheckKeyNameLength(*KeyPanelNameEdits[2]); }
void TForm1::Edit17Change() { CheckKeyNameLength(*KeyPanelNameEdits[3]); }
void TForm1::Edit19Change() { CheckKeyNameLength(*KeyPanelNameEdits[4]); }

void TForm1::GroupBox2MouseDown() {}
void TForm1::GroupBox3MouseDown() {}
void TForm1::GroupBox4MouseDown() {}
void TForm1::Edit18MouseDown() {}
void TForm1::GroupBox6MouseDown() {}

// The selected slot's value box on the key value tab takes the last key
// number; nothing is stored and the slot stays selected.
void TForm1::BitBtn17Click() {
    if (SelectedKeySlot >= 1 && SelectedKeySlot <= CustomKeySlots)
        KeyValueEdits[SelectedKeySlot - 1]->setText(Edit31->text());
}

// The dialog is owned by the application and shows itself.
void TForm1::BitBtn18Click() {
    if (ListView5->firstSelected() < 0) return;
    DeviceImage.DialogMode = 1;
    new TForm10;
}

void TForm1::BitBtn19Click() {}

// Staff rows are removed only by Delete.
void TForm1::BitBtn4Click() {}

std::array<std::string, CustomKeySlots> TextsOf(const std::array<ui::Edit*, CustomKeySlots>& edits) {
    std::array<std::string, CustomKeySlots> texts;
    for (size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->text();
    return texts;
}

}  // namespace bandcfg
