// The class library's integer conversion as the programs rely on it.

#include "platform/ui/conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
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

INSTANTIATE_TEST_SUITE_P(Texts, StrToIntTest,
                         testing::Values(Case{"2147483647", 2147483647}, Case{"2147483648", std::nullopt},
                                         Case{"-2147483648", INT32_MIN}, Case{"-2147483649", std::nullopt},
                                         Case{"$FFFFFFFF", -1}, Case{"$FFFFFFFF0", std::nullopt}, Case{"0x1F", 31},
                                         Case{"007", 7}, Case{" 1", std::nullopt}, Case{"1 ", std::nullopt},
                                         Case{"", std::nullopt}, Case{"-", std::nullopt}, Case{"$", std::nullopt},
                                         Case{"12a", std::nullopt}));

TEST(StrToIntMessage, NamesTheText) {
    try {
        ui::StrToInt("abc");
        FAIL() << "no conversion error";
    } catch (const ui::ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
