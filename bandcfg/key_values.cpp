#include "bandcfg/key_values.h"

#include "common/hex_text.h"

uint8_t SelectedKeySlot = 0;

void ResetKeyValueState() { SelectedKeySlot = 0; }

std::string KeyNumberDigit(uint32_t code) { return HexDigits(code & 0xF, 1); }
