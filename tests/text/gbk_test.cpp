#include "platform/text/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, ChineseAndAsciiRoundTrip) {
    EXPECT_EQ(text::toGbk("3楼"), "\x33\xC2\xA5");
    EXPECT_EQ(text::toGbk("中一"), "\xD6\xD0\xD2\xBB");
    EXPECT_EQ(text::fromGbk("\xD6\xD0\xD2\xBB" "AB"), "中一AB");
}

TEST(Gbk, CharacterOutsideGbkBecomesQuestionMark) {
    EXPECT_EQ(text::toGbk("A😀B"), "A?B");
}

TEST(Gbk, BrokenGbkBytesDoNotStopConversion) {
    EXPECT_EQ(text::fromGbk("A\x81"), "A\xEF\xBF\xBD");
}
