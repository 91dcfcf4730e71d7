// The class library's integer conversion as the programs rely on it.

#include "platform/ui/conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One text and its expected StrToInt result.
struct Case {
    const char* name;  // names the test case
    std::string text;
    std::optional<int32_t> value;  // none: a conversion error
};

class StrToIntTest : public testing::TestWithParam<Case> {};

TEST_P(StrToIntTest, ConvertsOrRaisesTheConversionError) {
    const Case& c = GetParam();
    if (c.value) {
        EXPECT_EQ(ui::StrToInt(c.text), *c.value);
    } else {
        EXPECT_THROW(ui::StrToInt(c.text), ui::ConversionError);
    }
}

// The rows pin the int32 bounds exactly, one past each bound being an error. "$" marks hex, and
// eight F's wrap to -1 while a ninth digit overflows. A "0x" prefix is also read as hex. Spaces
// are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntTest,
    testing::Values(Case{"Largest", "2147483647", 2147483647}, Case{"PastLargest", "2147483648", std::nullopt},
                    Case{"Smallest", "-2147483648", INT32_MIN}, Case{"PastSmallest", "-2147483649", std::nullopt},
                    Case{"HexAllOnes", "$FFFFFFFF", -1}, Case{"HexNineDigits", "$FFFFFFFF0", std::nullopt},
                    Case{"CPrefixHex", "0x1F", 31}, Case{"LeadingZeros", "007", 7},
                    Case{"LeadingSpace", " 1", std::nullopt}, Case{"TrailingSpace", "1 ", std::nullopt},
                    Case{"Empty", "", std::nullopt}, Case{"SignAlone", "-", std::nullopt},
                    Case{"HexMarkAlone", "$", std::nullopt}, Case{"TrailingLetter", "12a", std::nullopt}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(StrToIntMessage, NamesTheText) {
    try {
        ui::StrToInt("abc");
        // Reached only if StrToInt returned instead of throwing.
        FAIL() << "no conversion error";
    } catch (const ui::ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
