/*
 * Checks the GBK conversions through tables of input and expected output. toGbk turns UTF-8 into
 * GBK, and fromGbk and fromGbkWholeCharacters turn GBK back into UTF-8. cutGbk shortens GBK text
 * to a byte width without splitting a two-byte character. The last test sends every lead and trail
 * byte pair through both directions and expects each decodable pair to come back unchanged.
 */
#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Inputs and outputs are std::string, so an embedded NUL survives when the string is built with an
// explicit length. what names the failing row.
struct ConversionCase {
    const char* what;
    std::string input;
    std::string expected;
};

// The UTF-8 form of U+FFFD, which fromGbk writes for bytes that form no character.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Gbk, Utf8ToGbk) {
    const ConversionCase cases[] = {
        {"empty", "", ""},
        {"ASCII with a NUL", std::string("A\0B", 3), std::string("A\0B", 3)},
        {"Chinese and ASCII", "3楼", "\x33\xC2\xA5"},
        {"two Chinese", "中一", "\xD6\xD0\xD2\xBB"},
        {"Latin letter GBK holds", "é", "\xA8\xA6"},
        {"euro sign, one byte", "€", "\x80"},
        {"character outside GBK", "A😀B", "A?B"},
        {"one ? per character", "😀😀\u00A0", "???"},
        {"tag characters are characters too", "A\xF3\xA0\x80\x80\xF2\x80\x80\x80" "B", "A??B"},
        {"byte that starts nothing", "\xFF\x41\x42\x43", "?ABC"},
        {"sequence cut by ASCII", "\xE4\xB8\x41\x42\x43", "?ABC"},
        {"sequence cut by a lead", "\xE4\xB8\xE4\xB8\xAD", "?\xD6\xD0"},
        {"sequence cut at the end", "A\xE4\xB8", "A?"},
        {"four-byte sequence cut",
         "\xF0\x9F\x98"
         "A",
         "?A"},
        {"stray continuation bytes",
         "\x80\xBF"
         "A",
         "??A"},
        {"overlong form", "\xC0\x80\xE0\x80\x80", "?????"},
        {"surrogate",
         "\xED\xA0\x80"
         "A",
         "???A"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    // EXPECT rather than ASSERT, so every row runs even after one fails.
    for (const ConversionCase& c : cases) EXPECT_EQ(text::toGbk(c.input), c.expected) << c.what;
}

TEST(Gbk, GbkToUtf8) {
    // After a lead byte, a byte outside the trail range gives one U+FFFD and is read again on its
    // own, as "0A" shows. A pair with no character and an ASCII trail keeps that trail as ASCII
    // ("@B"). A pair with no character and the trail 0x80 takes both bytes, so only "中" follows.
    const ConversionCase cases[] = {
        {"empty", "", ""},
        {"Chinese and ASCII",
         "\xD6\xD0\xD2\xBB"
         "AB",
         "中一AB"},
        {"euro sign", "\x80", "€"},
        {"lowest trail byte", "\x81\x40", "丂"},
        {"highest trail byte", "\x81\xFE", "侢"},
        {"last code of the table", "\xFE\x4F", "\uFA29"},
        {"lead byte at the end", "A\x81", "A" + kReplacement},
        {"byte that is never GBK",
         "\xFF"
         "AB",
         kReplacement + "AB"},
        {"lead before a byte that is no trail",
         "\x81\x30"
         "A",
         kReplacement + "0A"},
        {"lead before DEL", "\xA1\x7F", kReplacement + "\x7F"},
        {"pair without a character, ASCII trail",
         "\xA1\x40"
         "B",
         kReplacement + "@B"},
        {"pair without a character", "\xA1\x80\xD6\xD0", kReplacement + "中"},
    };
    for (const ConversionCase& c : cases) EXPECT_EQ(text::fromGbk(c.input), c.expected) << c.what;
}

// A field's text never holds half a character: a lead byte standing alone
// is left out, and what follows it is read as before.
TEST(Gbk, GbkToUtf8LeavesHalfACharacterOut) {
    // These rows differ from fromGbk only where a lead byte has no usable trail: that lead is
    // dropped without a U+FFFD. A byte that is never GBK, or a pair with no character, is still
    // replaced.
    const ConversionCase cases[] = {
        {"whole characters", "\xD6\xD0\x81\x40", "中丂"},
        {"lead byte at the end", "A\xD6\xD0\xD6", "A中"},
        {"lead byte alone", "\x81", ""},
        {"lead before a byte that is no trail",
         "\x81\x30"
         "A",
         "0A"},
        {"lead before DEL (another rule drops DEL)", "\xA1\x7F", "\x7F"},
        {"pair without a character, ASCII trail",
         "\xA1\x40"
         "B",
         "@B"},
        {"lead before a byte that is never GBK", "\x81\xFF", kReplacement},
        {"pair without a character is no half", "\xA1\x80\xD6\xD0", kReplacement + "中"},
        {"byte that is never GBK", "\xFF", kReplacement},
    };
    for (const ConversionCase& c : cases) EXPECT_EQ(text::fromGbkWholeCharacters(c.input), c.expected) << c.what;
}

TEST(Gbk, CutKeepsWholeCharactersOnly) {
    struct CutCase {
        const char* what;
        std::string gbk;
        size_t maxBytes;
        std::string expected;
    };
    // Five two-byte characters, 10 bytes, so a width of 9 splits the fifth.
    const std::string fiveChinese = text::toGbk("五个汉字五");  // 10 bytes
    // cutGbk pairs a lead with the next byte without checking that byte. "A\x80XY" at width 2
    // keeps "A", because 0x80 and 'X' would end at byte 3. "AB\xD6\xD0" at width 3 keeps "AB" for
    // the same reason.
    const CutCase cases[] = {
        {"ASCII", "ABCDEFGHIJ", 9, "ABCDEFGHI"},
        {"cut in the middle of a character", "AB\xD6\xD0", 3, "AB"},
        {"cut exactly at a boundary", "AB\xD6\xD0Z", 4, "AB\xD6\xD0"},
        {"lone lead byte at the end", "AB\xD6", 9, "AB"},
        {"nine bytes of five Chinese characters", fiveChinese, 9, text::toGbk("五个汉字")},
        {"no room at all", "\xD6\xD0", 0, ""},
        {"shorter than the width", "A\xD6\xD0", 9, "A\xD6\xD0"},
        {"empty", "", 9, ""},
        {"the euro sign takes the byte after it", "A\x80XY", 2, "A"},
        {"a lead takes the byte after it, trail or not", "\x81\x30Z", 2, "\x81\x30"},
    };
    for (const CutCase& c : cases) EXPECT_EQ(text::cutGbk(c.gbk, c.maxBytes), c.expected) << c.what;
}

// A name read back from a nine-byte field may end in the first byte of a
// character that did not fit: cut first, it shows without a replacement character.
TEST(Gbk, ANineByteFieldEndingInHalfACharacterReadsAsTheWholeOnes) {
    // Nine bytes end in the lead of the fifth character. cutGbk drops it, so fromGbk never sees a
    // lone lead and writes no U+FFFD.
    const std::string field = text::toGbk("五个汉字五").substr(0, 9);
    EXPECT_EQ(text::fromGbk(text::cutGbk(field, 9)), "五个汉字");
}

TEST(Gbk, EveryGbkCharacterRoundTrips) {
    int characters = 0;
    // 126 leads times 191 trails, so 24066 pairs are tried.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string gbk = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = text::fromGbk(gbk);
            // Pairs that decode to U+FFFD have no character and are left out of the round trip.
            if (utf8.find(kReplacement) != std::string::npos) continue;
            ++characters;
            // std::hex prints the failing lead and trail in hexadecimal.
            EXPECT_EQ(text::toGbk(utf8), gbk) << std::hex << lead << " " << trail;
        }
    // More than 21000 of the pairs must decode to a real character.
    EXPECT_GT(characters, 21000);
}

}  // namespace
