#pragma once
// What one wristband holds, named once. The download image's tables and
// areas, the read-back, the store's limits and the older editors' grids are
// all sized from these; change a capacity here and nowhere else. The count
// of custom key slots is the one named in common/ (custom_key_slots.h,
// included below) and changed there: the records store both programs share
// keeps a row for each.

#include <cstddef>

#include "common/custom_key_slots.h"

// Pairing slots: callers whose label is drawn as glyphs, and those whose
// label goes as text. The records store keeps at most as many callers as
// there are text slots.
inline constexpr int GlyphPairingSlots = 50;
inline constexpr int TextPairingSlots = 450;
inline constexpr int KeypadSlots = 50;

// Each 32-byte record table of the download image holds this many records;
// only the glyph pairing, keypad and custom key tables leave most unused.
inline constexpr int RecordTableSlots = TextPairingSlots;

// Glyph areas of the download image, in bytes.
inline constexpr size_t LabelGlyphAreaBytes = 20000;
inline constexpr size_t KeyGlyphAreaBytes = 20000;
inline constexpr size_t StaffGlyphAreaBytes = 27600;

// The older pairing editor lists up to 500 extensions (rows 1 to 500): the
// glyph and the text slots of a wristband read back together.
inline constexpr int PairingGridLastRow = GlyphPairingSlots + TextPairingSlots;

// Rows gathered for one write.
inline constexpr int GatheredCallerRows = PairingGridLastRow;

// A glyph area goes to the wristband in blocks of this many bytes.
inline constexpr size_t GlyphBlockBytes = 256;
