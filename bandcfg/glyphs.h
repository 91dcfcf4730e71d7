#pragma once
// 24x24 dot-matrix glyphs of GBK text, in the byte order the wristband takes.
//
// A rendered glyph is 72 bytes: three bands of 8 rows, band after band; byte
// band * 24 + column holds the 8 pixels of that column in the band, top row in
// bit 0. Glyphs of successive characters follow each other without gaps.

#include <cstdint>
#include <functional>

inline constexpr uint32_t kNoGlyphs = 0xFFFF;  // RenderGlyphs wrote nothing
inline constexpr uint32_t kGlyphBytes = 72;

// The 72-byte table cell of a two-byte code, or nullptr when the pair lies
// outside the table (lead not 0x81..0xFE, trail not 0x40..0xFE or 0x7F).
using GlyphCellSource = std::function<const uint8_t*(uint8_t lead, uint8_t trail)>;

// Cells of the embedded GbkFont24 table.
const uint8_t* GbkFont24Cell(uint8_t lead, uint8_t trail);

// Writes the glyph of every two-byte character of the NUL-terminated GBK
// `text` to `destination` and returns the number of bytes written, or
// kNoGlyphs when it wrote nothing. Bytes below 0x80 are skipped. A pair
// outside the table is skipped as well, and a lead byte directly before the
// terminator ends the text: neither yields a glyph. The caller reserves
// GlyphBytesOf(text) bytes at `destination`.
uint32_t RenderGlyphs(const char* text, uint8_t* destination);
uint32_t RenderGlyphs(const char* text, uint8_t* destination, const GlyphCellSource& cells);

// Bytes RenderGlyphs writes for `text` (0 when it writes nothing).
uint32_t GlyphBytesOf(const char* text);

// One table cell (column-major, top row in the most significant bit) in the
// banded byte order of a rendered glyph.
void CellToGlyph(const uint8_t* cell, uint8_t* glyph);

// True when some byte of 0x80 or more is directly followed by another one.
bool HasDoubleByteChar(const char* text);

uint8_t ReverseBits8(uint8_t value);
