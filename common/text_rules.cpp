/*
 * Counts and filters the names and IDs a user types by their GBK form. The counters walk a GBK
 * text byte by byte, the length rules convert UTF-8 to GBK first and treat 999 as too long, and
 * the key filters return a typed character, changed or as is, or 0 to drop it.
 */
#include "common/text_rules.h"

#include "platform/text/gbk.h"

namespace {

int32_t countGbkChars(std::string_view gbk, int limitBytes) {
    int32_t chars = 0;
    int32_t bytes = 0;
    size_t i = 0;
    while (i < gbk.size() && gbk[i] != '\0' && chars < 100) {
        auto b = static_cast<uint8_t>(gbk[i]);
        ++chars;
        if (b < 0x80) {
            bytes += 1;
            i += 1;
        } else {
            bytes += 2;
            // A lead byte at the very end: the scan stops at the terminator.
            if (i + 1 >= gbk.size() || gbk[i + 1] == '\0') break;
            i += 2;
        }
    }
    // For example, "AB" and four two-byte characters make 10 bytes: 999 with limit 9, 6 with limit
    // 10.
    return bytes > limitBytes ? 999 : chars;
}

}  // namespace

int32_t CountGbkChars9(std::string_view gbk) { return countGbkChars(gbk, 9); }
int32_t CountGbkChars10(std::string_view gbk) { return countGbkChars(gbk, 10); }

bool IsPunctuationKey(uint8_t ch) {
    return (ch >= 0x21 && ch <= 0x2F) || (ch >= 0x3A && ch <= 0x40) || (ch >= 0x5B && ch <= 0x60) ||
           (ch >= 0x7B && ch <= 0x7E);
}

bool NameTooLong(const std::string& utf8, int limitBytes) {
    std::string gbk = text::toGbk(utf8);
    // Any limit other than 10 is counted against 9.
    return (limitBytes == 10 ? CountGbkChars10(gbk) : CountGbkChars9(gbk)) == 999;
}

namespace {

bool isIdDigit(KeyChar key) { return key >= '0' && key <= '9'; }

}  // namespace

KeyChar IdKeyFilter(KeyChar key) { return isIdDigit(key) || key == KeyBackspace ? key : 0; }

// A byte of a character beyond ASCII is 0x80 or more, never a digit.
std::string IdDigits(const std::string& utf8) {
    std::string digits;
    for (char c : utf8)
        if (isIdDigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

// 999, for a text over 9 bytes, is also more than 3.
bool IdTooLong(const std::string& utf8) { return CountGbkChars9(text::toGbk(utf8)) > 3; }

KeyChar NameKeyFilter(KeyChar key, bool dropEnter) {
    if (key == KeyEnter && dropEnter) return 0;
    if (key >= 'a' && key <= 'z') key -= 32;
    // The check below 0x80 comes first, so that narrowing a wider character cannot land it in the
    // punctuation ranges.
    if (key < 0x80 && IsPunctuationKey(static_cast<uint8_t>(key))) return 0;
    return key;
}
