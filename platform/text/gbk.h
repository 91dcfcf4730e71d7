#pragma once
// UTF-8 <-> GBK (code page 936). The program keeps UTF-8 everywhere; GBK bytes
// exist only where bytes count: length rules, glyphs, wristband records and frames.

#include <string>

namespace text {

// A character that GBK cannot encode becomes "?", as it would for a Windows
// ANSI program.
std::string toGbk(const std::string& utf8);

// Bytes that do not form a GBK character become U+FFFD.
std::string fromGbk(const std::string& gbk);

}  // namespace text
