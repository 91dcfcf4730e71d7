#pragma once
// UTF-8 <-> GBK (code page 936), and GBK text cut to the width of a field. The
// program keeps UTF-8 everywhere; GBK bytes exist only where bytes count: length
// rules, glyphs, wristband records and frames.
// Both directions take time linear in the text, and a fault in the input costs
// only itself: the characters after it come through.

#include <cstddef>
#include <string>

namespace text {

// A character that GBK cannot encode becomes "?", as it would for a Windows
// ANSI program; so does each piece of invalid UTF-8 (a byte that starts no
// character, or a sequence cut short).
std::string toGbk(const std::string& utf8);

// Bytes that do not form a GBK character become U+FFFD, one for each invalid
// byte or for a lead and trail byte that together mean nothing. A lone lead
// byte at the end is invalid too: a text cut to a byte width (a fixed field
// read from a wristband) goes through cutGbk first, which drops that half
// character.
std::string fromGbk(const std::string& gbk);

// As fromGbk, but a lead byte that stands alone, half a character (at the
// end, or before a byte that makes no character with it), is left out rather
// than becoming U+FFFD; the byte after it is read afresh as before. For text
// that becomes a field's value, which never holds half a character.
std::string fromGbkWholeCharacters(const std::string& gbk);

// The longest start of `gbk` of at most maxBytes bytes that ends on a character boundary:
// a byte of 0x80 or more starts a two-byte character, and a lead byte whose trail byte
// falls past maxBytes (or past the end of the text) is dropped with it.
std::string cutGbk(const std::string& gbk, size_t maxBytes);

}  // namespace text
