/*
 * Turns GBK text into wristband glyphs. forEachCell walks the text and looks up each two-byte pair
 * through a cell source. RenderGlyphs copies each found cell in banded order, and GlyphBytesOf
 * counts the same cells, so a caller can size its buffer before rendering.
 */
#include "bandcfg/glyphs.h"

#include "bandcfg/font/gbk_font24.h"

namespace {

// Walks `text` as the renderer does and hands each table cell it finds to
// `emit`; both rendering and measuring go through here so they cannot disagree.
template <typename Emit>
void forEachCell(const char* text, const GlyphCellSource& cells, Emit emit) {
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p != 0) {
        // Single-byte characters are passed over and yield no glyph.
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const uint8_t lead = p[0];
        const uint8_t trail = p[1];
        if (trail == 0) return;  // no trail byte: never read past the terminator
        p += 2;
        if (const uint8_t* cell = cells(lead, trail)) emit(cell);
    }
}

}  // namespace

const uint8_t* GbkFont24Cell(uint8_t lead, uint8_t trail) {
    if (lead < 0x81 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) return nullptr;
    // Trails above 0x7F shift down by one to close the gap at 0x7F, which leaves 190 columns per
    // lead; for example, trail 0x80 gives column 63.
    const size_t column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
    // Lead 0x82 with trail 0x40 gives index 190, the first cell of the second lead's row.
    const size_t index = (lead - 0x81) * 190 + column;
    return GbkFont24 + index * kGbkFont24CellBytes;
}

uint32_t RenderGlyphs(const char* text, uint8_t* destination) { return RenderGlyphs(text, destination, GbkFont24Cell); }

uint32_t RenderGlyphs(const char* text, uint8_t* destination, const GlyphCellSource& cells) {
    uint32_t count = 0;
    forEachCell(text, cells, [&](const uint8_t* cell) {
        CellToGlyph(cell, destination + count);
        count += kGlyphBytes;
    });
    // kNoGlyphs marks an empty render, whereas GlyphBytesOf reports 0 for the same text.
    return count == 0 ? kNoGlyphs : count;
}

uint32_t GlyphBytesOf(const char* text) {
    uint32_t count = 0;
    forEachCell(text, GbkFont24Cell, [&](const uint8_t*) { count += kGlyphBytes; });
    return count;
}

void CellToGlyph(const uint8_t* cell, uint8_t* glyph) {
    // Cell byte column*3+band holds that column's 8 rows of the band, and reversing its bits moves
    // the top row from bit 7 to bit 0; for example, column 1 of band 2 takes cell byte 5 into
    // glyph byte 49.
    for (int band = 0; band < 3; ++band)
        for (int column = 0; column < 24; ++column) glyph[band * 24 + column] = ReverseBits8(cell[column * 3 + band]);
}

bool HasDoubleByteChar(const char* text) {
    // This steps one byte at a time rather than by pairs, so any two high bytes in a row count,
    // even across character boundaries.
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p)
        if (*p >= 0x80 && p[1] >= 0x80) return true;
    return false;
}

uint8_t ReverseBits8(uint8_t value) {
    uint8_t reversed = 0;
    // For example, 0x01 becomes 0x80 and 0x06 becomes 0x60.
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1u << bit)) reversed |= static_cast<uint8_t>(0x80u >> bit);
    return reversed;
}
