#pragma once
// UTF-8 <-> GBK (code page 936). The program keeps UTF-8 everywhere; GBK bytes
// exist only where bytes count: length rules, glyphs, wristband records and frames.
// Both directions take time linear in the text, and a fault in the input costs
// only itself: the characters after it come through.

#include <string>

namespace text {

// A character that GBK cannot encode becomes "?", as it would for a Windows
// ANSI program; so does each piece of invalid UTF-8 (a byte that starts no
// character, or a sequence cut short).
std::string toGbk(const std::string& utf8);

// Bytes that do not form a GBK character become U+FFFD, one for each invalid
// byte or for a lead and trail byte that together mean nothing.
std::string fromGbk(const std::string& gbk);

}  // namespace text
