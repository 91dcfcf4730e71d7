/*
 * Finds control and invisible characters by a binary search over a sorted table of inclusive code
 * point ranges. It removes them from UTF-8 text by reading one character at a time and copying
 * back the original bytes of each character it keeps.
 */
#include "platform/text/characters.h"

#include <algorithm>
#include <iterator>

#include "platform/text/utf8.h"

namespace text {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Categories Cc, Cf, Zl and Zp as Unicode 15 assigns them, in order.
constexpr Range kControlOrInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

}  // namespace

bool isControlOrInvisible(char32_t c) {
    // upper_bound finds the first range starting after c. Only the range before it can hold c. For
    // c = 0x200D it lands on {0x2028, 0x202E}, and the previous range {0x200B, 0x200F} holds c.
    const auto after = std::upper_bound(std::begin(kControlOrInvisible), std::end(kControlOrInvisible), c,
                                        [](char32_t value, const Range& r) { return value < r.first; });
    return after != std::begin(kControlOrInvisible) && c <= std::prev(after)->last;
}

std::string withoutControlOrInvisible(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    Utf8Reader reader(utf8);
    while (!reader.atEnd()) {
        const size_t start = reader.position();
        const char32_t c = reader.next();
        // Copying the original bytes from start keeps an invalid piece byte for byte.
        if (c == Utf8Reader::kInvalid || !isControlOrInvisible(c)) out.append(utf8, start, reader.position() - start);
    }
    return out;
}

}  // namespace text
