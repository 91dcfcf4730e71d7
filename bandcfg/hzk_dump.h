#pragma once
// The developer dump of an external 24x24 font file ("HZK24S") as hex text.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kHzkDumpBytes = 498528;

// The first kHzkDumpBytes bytes of `fileBytes`, each as "0x", two upper-case
// hex digits, ";" and a blank, with "\n\r" after every 16th. Bytes past the
// end of a shorter file count as 0xFF; bytes beyond kHzkDumpBytes are ignored.
std::string HzkDumpText(std::string_view fileBytes);
