#pragma once
// The limits of names and IDs a user types: a wristband's records and glyph
// areas leave room for a few characters only, so the limits are enforced
// while typing. The counting works on the GBK form of a text.

#include <cstdint>
#include <string>
#include <string_view>

// Characters of a GBK text (a byte of 0x80 or more starts a two-byte
// character), or 999 when it is longer than 9 (10) bytes. At most 100
// characters are examined.
int32_t CountGbkChars9(std::string_view gbk);
int32_t CountGbkChars10(std::string_view gbk);

// The 32 printable ASCII characters that are neither letters nor digits.
bool IsPunctuationKey(uint8_t ch);

// A typed character as the key filters see it; 0 means "dropped".
using KeyChar = char32_t;
inline constexpr KeyChar KeyBackspace = 0x08;
inline constexpr KeyChar KeyEnter = 0x0D;

// Length rule of a name box: true when the (UTF-8) text is longer than
// `limitBytes` (9 or 10) in its GBK form, so the box must be emptied.
bool NameTooLong(const std::string& utf8, int limitBytes);

// ID rule: only digits and Backspace pass the key filter...
KeyChar IdKeyFilter(KeyChar key);
// ...so an ID's text holds its decimal digits only (IdDigits keeps them, in
// their order, of a text that came in some other way)...
std::string IdDigits(const std::string& utf8);
// ...and a text of more than three characters is reset to "001".
bool IdTooLong(const std::string& utf8);
inline constexpr const char* IdResetText = "001";

// Name key filter: a lower-case letter becomes upper case, punctuation is
// dropped, Enter is dropped when the box says so.
KeyChar NameKeyFilter(KeyChar key, bool dropEnter);
