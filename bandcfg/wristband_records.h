#pragma once
// Where each field lies in what a wristband is written and in what it reports
// back: the 32-byte records of the download image, the bytes of them a frame
// carries, and the read replies. The image builder, the frames and the check
// that reads a write back all take the places from here.

#include <cstddef>
#include <cstdint>

// A glyph pairing record and a keypad record: a 32-bit number (the caller's
// ID, the keypad's number), the mark of a drawn text, the 16-bit offset of its
// glyphs in the label glyph area, then the text (the label, the keypad's name)
// up to its terminator.
inline constexpr size_t RecordNumberAt = 0;
inline constexpr size_t RecordMarkAt = 4;
inline constexpr size_t RecordGlyphOffsetAt = 5;
inline constexpr size_t RecordDrawnTextAt = 7;
inline constexpr uint8_t DrawnTextMark = 0x80;

// A text pairing record: the caller's 32-bit ID, then its label as text.
inline constexpr size_t RecordTextLabelAt = 4;

// A custom key record: the 16-bit offset of the name's glyphs in the key glyph
// area, then the name.
inline constexpr size_t KeyRecordGlyphOffsetAt = 0;
inline constexpr size_t KeyRecordNameAt = 2;

// The bytes of a record that its frame carries: glyph pairing and keypad
// records whole; of a text pairing record the ID and nine bytes of label
// (with its terminator); of a custom key record the offset and ten bytes of
// name.
inline constexpr size_t WholeRecordSent = 32;
inline constexpr size_t TextRecordSent = 14;
inline constexpr size_t KeyRecordSent = 12;

// A read reply, by offset in the reply frame. A pairing entry: the caller's
// ID, the mark of a drawn label and the label's first nine bytes; a text
// entry reports the first four bytes of its label last byte first. A keypad
// entry: the low 16 bits of the keypad's number and nine bytes of its name.
// A custom key entry: the value byte as it was sent and nine bytes of name.
inline constexpr size_t ReplyCallerIdAt = 6;
inline constexpr size_t ReplyMarkAt = 10;
inline constexpr size_t ReplyDrawnLabelAt = 13;
inline constexpr size_t ReplyTextCodeAt = 10;
inline constexpr size_t ReplyTextCodeBytes = 4;
inline constexpr size_t ReplyKeypadNumberAt = 6;
inline constexpr size_t ReplyKeypadNameAt = 8;
inline constexpr size_t ReplyKeyValueAt = 6;
inline constexpr size_t ReplyKeyNameAt = 7;
// A name the wristband reports holds at most this many bytes.
inline constexpr size_t ReplyNameBytes = 9;
