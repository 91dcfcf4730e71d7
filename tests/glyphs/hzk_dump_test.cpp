/*
 * Checks that HzkDumpText writes a fixed-size dump of 498528 input bytes as "0xNN; " entries,
 * sixteen to a line, each line ending in "\n\r"; short input is padded with 0xFF and longer input
 * is cut.
 */
#include "bandcfg/hzk_dump.h"

#include <gtest/gtest.h>

namespace {
constexpr size_t kLines = 498528 / 16;
// Each line holds 16 entries of six characters plus the two-character break, 98 characters in all,
// and there are 498528 / 16 = 31158 lines.
constexpr size_t kLineChars = 16 * 6 + 2;
}  // namespace

TEST(HzkDumpText, ShortFileIsPaddedWithFFAndLinesBreakAfter16Bytes) {
    std::string text = HzkDumpText(std::string("\x01\xAB\x00", 3));
    ASSERT_EQ(text.size(), kLines * kLineChars);
    EXPECT_EQ(text.substr(0, 24), "0x01; 0xAB; 0x00; 0xFF; ");
    EXPECT_EQ(text.substr(15 * 6, 8), "0xFF; \n\r");
    EXPECT_EQ(text.substr(kLineChars, 6), "0xFF; ");
    EXPECT_EQ(text.substr(text.size() - 8), "0xFF; \n\r");
}

TEST(HzkDumpText, BytesBeyondTheFontSizeAreIgnored) {
    std::string file(498528 + 10, '\x5A');
    file[498527] = '\x0F';
    std::string text = HzkDumpText(file);
    ASSERT_EQ(text.size(), kLines * kLineChars);
    EXPECT_EQ(text.substr(text.size() - 8), "0x0F; \n\r");
}
