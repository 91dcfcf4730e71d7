/*
 * Parses an optional sign, then decimal digits or "$"/"0x" followed by hexadecimal digits, into a
 * 32-bit integer. It throws ConversionError for a missing digit, a character that is not a digit
 * in the base, or a value too large.
 */
#include "conversion.h"

namespace ui {
namespace {

[[noreturn]] void invalid(const std::string& text) {
    throw ConversionError("'" + text + "' is not a valid integer value");
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    // A letter beyond the base is refused: 'A' gives 10, which is not below 10 in decimal, so -1.
    return v < base ? v : -1;
}

}  // namespace

int32_t StrToInt(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // An empty text, a lone sign or a bare prefix such as "0x" has no digits.
    if (i >= text.size()) invalid(text);
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i], base);
        if (d < 0) invalid(text);
        value = value * base + d;
        // Checked after every digit, so the 64-bit sum stays small enough that the next multiply
        // by 16 cannot overflow it.
        if (value > 0xFFFFFFFFull) invalid(text);
    }
    // Hexadecimal keeps all 32 bits (FFFFFFF0 is a valid 32-bit pattern);
    // decimal must fit a signed 32-bit number.
    if (base == 10 && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) invalid(text);
    auto bits = static_cast<uint32_t>(value);
    // Negating as unsigned wraps: "-$1" gives 0xFFFFFFFF, that is -1, and "-2147483648" keeps
    // 0x80000000, the smallest int32_t.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace ui
