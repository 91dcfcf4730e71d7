/*
 * Formats a fixed count of font-file bytes as hex text, padding a short file with 0xFF.
 */
#include "bandcfg/hzk_dump.h"

std::string HzkDumpText(std::string_view fileBytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Each byte takes six characters, and each 16-byte line adds two more.
    text.reserve(kHzkDumpBytes * 6 + kHzkDumpBytes / 16 * 2);
    for (size_t i = 0; i < kHzkDumpBytes; ++i) {
        const auto byte = i < fileBytes.size() ? static_cast<unsigned char>(fileBytes[i]) : 0xFFu;
        text += "0x";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
        text += "; ";
        if ((i + 1) % 16 == 0) text += "\n\r";
    }
    return text;
}
