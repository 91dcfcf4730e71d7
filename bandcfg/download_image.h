#pragma once
// Builds the download image in DeviceImage: the pairing, keypad and custom key
// records and the three glyph areas that the data link sends to a wristband.
//
// Texts arrive as UTF-8 and are written in their GBK form. Nothing is written
// outside a record field or a glyph area:
// - a text longer than what its record carries is cut at a character boundary
//   so that it fits with its terminator (24 bytes for glyph labels and keypad
//   names; 9 bytes for text labels and key names, of which the link sends ten
//   bytes with the terminator), and no text ends in half a character: the
//   wristband takes every byte of 0x80 or more as the first of two, so a last
//   such byte (the euro sign is one, 0x80) is dropped;
// - a record whose glyphs would not fit its area, rounded up to whole 512-byte
//   steps, is left out of the image, as is a caller beyond a table's capacity;
//   a staff name whose glyphs do not fit gets no glyphs. The build reports
//   every such text, so that the image is never sent as if it were whole.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "bandcfg/pairing_grids.h"
#include "bandcfg/wristband_capacity.h"

// The value of hexadecimal `text`, all 32 bits kept ("FFFFFFF0" is a valid
// pattern). Throws ui::ConversionError when the text is not hexadecimal.
uint32_t ParseHexText(const std::string& text);

// The value 0..15 of the first character of `text`, a hexadecimal digit.
// Throws ui::ConversionError when it is not one.
uint8_t ParseHexDigit(const std::string& text);

// How many texts of one kind the image should carry, and how many of them it
// could not.
struct LeftOut {
    int count = 0;
    int of = 0;
};

// What a build had to leave out because the wristband has no room for it.
struct ImageOverflow {
    LeftOut callerAreaNames;  // callers: no room for the glyphs, or beyond the pairing tables
    LeftOut keypadNames;
    LeftOut keyNames;        // only while the custom keys go into the image
    bool staffName = false;  // its glyphs do not fit

    bool any() const { return callerAreaNames.count > 0 || keypadNames.count > 0 || keyNames.count > 0 || staffName; }
};

// What does not fit, one line per kind, in Chinese and in English
// ("12 of 50 keypad names do not fit on the wristband").
struct OverflowTexts {
    std::string chinese;
    std::string english;
};
OverflowTexts DescribeOverflow(const ImageOverflow& overflow);

// A wristband that cannot take the whole image is not written: when something
// was left out, the operator is told what (an information box in the current
// language) and the answer is true.
bool RefuseOverflow(const ImageOverflow& overflow);

// Rounds a glyph area's fill above 0 up to a multiple of 512 and returns the
// number of 256-byte blocks the link sends from the area (0 for an empty one).
uint16_t RoundToGlyphBlocks(uint16_t& fill);

// Builds the image from DeviceImage.Download and DeviceImage.KeypadSelected,
// the custom key slots A, B, ... (name box, value box holding one hexadecimal
// digit), whether the custom keys go into the image, and the name of the
// staff member whose wristband is written. A caller ID that is not
// hexadecimal or a keypad ID that is not decimal throws ui::ConversionError
// and ends the build at that row. Returns what was left out.
[[nodiscard]] ImageOverflow BuildDownloadImage(const std::array<std::string, CustomKeySlots>& keyNames,
                                               const std::array<std::string, CustomKeySlots>& keyValues,
                                               bool customKeysChecked, const std::string& staffName);

// The older build from the hidden grid editor: the pairing rows and keypad
// rows as they stand in their grids (a row with an empty text ends each list)
// and the hidden key panel, whose value boxes hold decimal numbers. The staff
// name's glyphs, fill and block count keep their values. Returns what was
// left out (never the staff name).
[[nodiscard]] ImageOverflow BuildImageFromGrids(std::span<const GridRow> pairingRows,
                                                std::span<const GridRow> keypadRows,
                                                const std::array<std::string, CustomKeySlots>& keyNames,
                                                const std::array<std::string, CustomKeySlots>& keyValues,
                                                bool customKeysChecked);
