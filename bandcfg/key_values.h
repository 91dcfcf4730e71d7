#pragma once
// Custom key values: slots A, B, ... (CustomKeySlots of them), each binding
// the number of a caller's key (the low four bits of the code it sends) to a
// name the wristband shows.
// A slot learns its number from the next code the wristband reports while the
// slot is selected.

#include <array>
#include <cstdint>
#include <string>

#include "common/records_store.h"

// 0 when no slot is selected, 1 for slot A, 2 for B, and so on.
extern uint8_t SelectedKeySlot;
void ResetKeyValueState();

// A code's key number (its low four bits) as one upper-case hex digit, "0" to "F".
std::string KeyNumberDigit(uint32_t code);

// What is left of a reported code once its key number has been dealt with:
// the caller part is dropped, the key number remains.
inline constexpr uint32_t KeyNumberOnly(uint32_t code) { return code & 0xF; }

// The message of an over-long key name: Chinese, with the same caption, in both languages.
inline constexpr const char* KeyNameLimitText = "含中文限制4个字符以内，不含中文限制9个字符以内";
inline constexpr const char* KeyNameLimitCaption = "输入限制";
// Longest key name, in GBK bytes.
inline constexpr int KeyNameLimitBytes = 9;
