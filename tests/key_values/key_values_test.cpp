#include "bandcfg/key_values.h"

#include <gtest/gtest.h>

TEST(KeyNumberDigit, IsTheLowFourBitsAsOneUpperCaseHexDigit) {
    const struct {
        uint32_t code;
        const char* digit;
    } cases[] = {{0x00000000, "0"}, {0x12345673, "3"}, {0xABCDEF0A, "A"}, {0xFFFFFFFF, "F"}, {0x00000010, "0"}};
    for (const auto& c : cases) EXPECT_EQ(KeyNumberDigit(c.code), c.digit) << std::hex << c.code;
}

TEST(KeyNumberOnly, DropsTheCallerPart) {
    EXPECT_EQ(KeyNumberOnly(0x1234567Bu), 0xBu);
    EXPECT_EQ(KeyNumberOnly(0x12345670u), 0u);
}
