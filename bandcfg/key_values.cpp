#include "bandcfg/key_values.h"

uint8_t SelectedKeySlot = 0;

std::string KeyNumberDigit(uint32_t code) { return std::string(1, "0123456789ABCDEF"[code & 0xF]); }
