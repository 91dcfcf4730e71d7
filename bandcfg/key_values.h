#pragma once
// Custom key values: slots A, B, ... (CustomKeySlots of them), each binding
// the number of a caller's key (the low four bits of the code it sends) to a
// name the wristband shows.
// A slot learns its number from the next code the wristband reports while the
// slot is selected.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/records_store.h"

// 0 when no slot is selected, 1 for slot A, 2 for B, and so on.
extern uint8_t SelectedKeySlot;
void ResetKeyValueState();

// A code's key number (its low four bits) as one upper-case hex digit, "0" to "F".
std::string KeyNumberDigit(uint32_t code);

// What is left of a reported code once its key number has been dealt with:
// the caller part is dropped, the key number remains.
inline constexpr uint32_t KeyNumberOnly(uint32_t code) { return code & 0xF; }

// What a key slot's boxes show: its row's name (键名) and value (键值).
struct KeySlotTexts {
    std::string name;
    std::string value;
    bool operator==(const KeySlotTexts&) const = default;
};

// Each slot's texts from Key_Table's rows (键号, 键名, 键值), found by the
// slot's letter in whatever order the rows lie: a table edited by hand or by
// another tool, or completed at start with a row at its end, still gives
// slot B row B's name and value, and a write sends them as key B. A slot
// without a row gets empty texts; rows of letters past the slots are left
// out; of two rows with one letter the first counts.
std::array<KeySlotTexts, CustomKeySlots> KeySlotTextsOf(const std::vector<std::vector<std::string>>& keyRows);

// The message of an over-long key name: Chinese, with the same caption, in both languages.
inline constexpr const char* KeyNameLimitText = "含中文限制4个字符以内，不含中文限制9个字符以内";
inline constexpr const char* KeyNameLimitCaption = "输入限制";
// Longest key name, in GBK bytes.
inline constexpr int KeyNameLimitBytes = 9;
