/*
 * Holds the selected key slot and maps Key_Table rows onto the slots' texts.
 */
#include "bandcfg/key_values.h"

#include <algorithm>

#include "common/hex_text.h"

uint8_t SelectedKeySlot = 0;

void ResetKeyValueState() { SelectedKeySlot = 0; }

// Only the low nibble counts; for example, 0x3C gives "C".
std::string KeyNumberDigit(uint32_t code) { return HexDigits(code & 0xF, 1); }

std::array<KeySlotTexts, CustomKeySlots> KeySlotTextsOf(const std::vector<std::vector<std::string>>& keyRows) {
    std::array<KeySlotTexts, CustomKeySlots> slots{};
    for (int slot = 0; slot < CustomKeySlots; ++slot) {
        // find_if stops at the first row with the slot's letter, so later duplicates are ignored.
        // A matching row with fewer than three columns makes at throw std::out_of_range.
        const auto row = std::find_if(keyRows.begin(), keyRows.end(),
                                      [letter = KeyLetter(slot)](const auto& r) { return r.at(0) == letter; });
        if (row != keyRows.end()) slots[slot] = {row->at(1), row->at(2)};
    }
    return slots;
}
