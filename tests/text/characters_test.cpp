// The characters no field holds: control characters, format characters and
// the line and paragraph separators, whatever way they arrive.

#include "platform/text/characters.h"

#include <gtest/gtest.h>
#include <QChar>

#include <string>

namespace {

TEST(Characters, ControlAndInvisibleCharactersAreThoseNoKeyTypes) {
    const struct {
        char32_t c;
        bool controlOrInvisible;
    } cases[] = {
        {U'\t', true},   {U'\n', true},   {U'\r', true},    {0x1B, true},     {0x7F, true},      {0x85, true},
        {0x9F, true},    {0x00AD, true},  {0x061C, true},   {0x200B, true},   {0x200D, true},    {0x200E, true},
        {0x202E, true},  {0x2028, true},  {0x2029, true},   {0x2060, true},   {0xFEFF, true},    {0xE0001, true},
        {U' ', false},   {U'A', false},   {U'~', false},    {0x00A0, false},  {0x00AC, false},   {0x00AE, false},
        {0x200A, false}, {0x2010, false}, {0x2027, false},  {0x202F, false},  {0x2065, false},   {0x3000, false},
        {U'中', false},  {0xFEFE, false}, {0x1F600, false}, {0xE0080, false}, {0x10FFFF, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::isControlOrInvisible(c.c), c.controlOrInvisible) << std::hex << static_cast<unsigned>(c.c);
}

// Every character Qt's Unicode data puts in Cc, Cf, Zl or Zp is one; a
// character beyond those only where that data is older and knows none there.
TEST(Characters, AgreeWithTheUnicodeCategoriesOfEveryCodePoint) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QChar::Category category = QChar::category(c);
        const bool controlOrInvisible = category == QChar::Other_Control || category == QChar::Other_Format ||
                                        category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        if (text::isControlOrInvisible(c) == controlOrInvisible) continue;
        EXPECT_TRUE(!controlOrInvisible && category == QChar::Other_NotAssigned)
            << std::hex << static_cast<unsigned>(c) << " category " << category;
    }
}

TEST(Characters, ATextLosesTheControlAndInvisibleOnesOnly) {
    const struct {
        std::string utf8;
        std::string kept;
    } cases[] = {
        {"", ""},
        {"中\u200b", "中"},
        {"\u202e12\r\n", "12"},
        {"A\tB\u2028C\u00ad D", "ABC D"},
        {"\xFF\u200b\xE4\xB8", "\xFF\xE4\xB8"},  // invalid UTF-8 stays as it is
        {"😀\u200d😀", "😀😀"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::withoutControlOrInvisible(c.utf8), c.kept) << c.utf8;
}

}  // namespace
