#pragma once
// The 24x24 GBK glyph table carried in bandcfg as constant data.
//
// One 72-byte cell per two-byte GBK code, in code order: lead bytes
// 0x81..0xFE, trail bytes 0x40..0xFE without 0x7F. A cell is column-major:
// 24 columns from the left, 3 bytes a column (rows 0..7, 8..15, 16..23), the
// top row of each byte in its most significant bit. Codes without a
// character have an all-zero cell. Made by generate_gbk_font24 (docs/font.md).

#include <cstddef>
#include <cstdint>

inline constexpr size_t kGbkFont24CellBytes = 72;
inline constexpr size_t kGbkFont24Cells = 126 * 190;

extern "C" const uint8_t GbkFont24[kGbkFont24Cells * kGbkFont24CellBytes];
