/*
 * Checks the shared text rules: GBK character counts against widths of nine and ten bytes, which
 * keys the ID and name boxes let through, and length limits on UTF-8 text measured in its GBK
 * form.
 */
#include "common/text_rules.h"

#include <gtest/gtest.h>

#include "platform/text/gbk.h"

namespace {

// Concatenates n copies of s; n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(CountGbkChars, TableOfTexts) {
    const std::string zhong = "\xD6\xD0";  // 中 in GBK
    struct Case {
        std::string name, gbk;
        // The count is in characters while the GBK bytes fit the width, and 999 once they exceed
        // it. Five Chinese characters take 10 bytes: 999 at nine, 5 at ten. A trailing lone lead
        // byte counts as one character.
        int32_t nine, ten;
    } cases[] = {
        {"empty", "", 0, 0},
        {"nine letters", "ABCDEFGHI", 9, 9},
        {"ten letters", "ABCDEFGHIJ", 999, 10},
        {"five Chinese", repeat(zhong, 5), 999, 5},
        {"four Chinese and a digit", repeat(zhong, 4) + "1", 5, 5},
        {"64 Chinese", repeat(zhong, 64), 999, 999},
        {"100 Chinese", repeat(zhong, 100), 999, 999},
        {"150 letters", repeat("A", 150), 999, 999},
        {"ends in a lead byte", "AB\x81", 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountGbkChars9(c.gbk), c.nine) << c.name;
        EXPECT_EQ(CountGbkChars10(c.gbk), c.ten) << c.name;
    }
}

TEST(IsPunctuationKey, PrintableNonAlphanumericAsciiOnly) {
    for (uint8_t ch : std::initializer_list<uint8_t>{'_', '~', '`', '@', '\'', '!', '/', ':', '[', '{'})
        EXPECT_TRUE(IsPunctuationKey(ch)) << ch;
    for (uint8_t ch : std::initializer_list<uint8_t>{' ', 'A', 'z', '5', 0xB0, 0x08, 0x0D})
        EXPECT_FALSE(IsPunctuationKey(ch)) << int(ch);
}

TEST(KeyFilters, IdAndNameBoxes) {
    // Digits and Backspace pass the ID box; letters and Enter come back as 0.
    EXPECT_EQ(IdKeyFilter('7'), U'7');
    EXPECT_EQ(IdKeyFilter(KeyBackspace), KeyBackspace);
    EXPECT_EQ(IdKeyFilter('a'), 0u);
    EXPECT_EQ(IdKeyFilter(KeyEnter), 0u);

    // With true, letters come back in upper case, '-' is dropped, and Enter is dropped, though
    // Enter passes with false.
    EXPECT_EQ(NameKeyFilter('a', true), U'A');
    EXPECT_EQ(NameKeyFilter('-', true), 0u);
    EXPECT_EQ(NameKeyFilter(' ', true), U' ');
    EXPECT_EQ(NameKeyFilter(U'中', true), U'中');
    EXPECT_EQ(NameKeyFilter(KeyEnter, true), 0u);
    EXPECT_EQ(NameKeyFilter(KeyEnter, false), KeyEnter);
}

TEST(LengthRules, CountTheGbkFormOfUtf8Text) {
    // "一二三四A" is 9 GBK bytes and fits 9. Five Chinese characters make 10 bytes, over 9 but within
    // 10.
    EXPECT_FALSE(NameTooLong("一二三四A", 9));
    EXPECT_TRUE(NameTooLong("一二三四五", 9));
    EXPECT_FALSE(NameTooLong("一二三四五", 10));
    EXPECT_FALSE(IdTooLong("123"));
    EXPECT_FALSE(IdTooLong("abc"));
    EXPECT_TRUE(IdTooLong("abcd"));
}

}  // namespace
