/*
 * Tests the key value helpers without a store or window. KeyNumberDigit and KeyNumberOnly turn a
 * received code into its key number. KeySlotTextsOf turns Key_Table rows, given in any order, into
 * the name and value of each custom key slot.
 */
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
    // Everything above the low four bits is cleared: 0x1234567B keeps only 0xB. A code ending in 0
    // becomes 0, so the key number alone cannot show whether a code arrived.
    EXPECT_EQ(KeyNumberOnly(0x1234567Bu), 0xBu);
    EXPECT_EQ(KeyNumberOnly(0x12345670u), 0u);
}

// Lets gtest print both members of each slot when the array comparison below fails, instead of raw
// bytes.
void PrintTo(const KeySlotTexts& texts, std::ostream* os) { *os << "{" << texts.name << ", " << texts.value << "}"; }

// Rows of Key_Table (键号, 键名, 键值) as the store returns them from a table
// edited by hand or by another tool.
TEST(KeySlotTextsOf, FindsEachSlotsRowByItsLetter) {
    using Rows = std::vector<std::vector<std::string>>;
    using Slots = std::array<KeySlotTexts, CustomKeySlots>;
    Rows inOrder;
    Slots all{}, allButB{};
    // Slot 0 gets letter A, name "KA" and value "1", slot 1 gets B, "KB" and "2", and so on.
    // allButB leaves slot 1 value-initialised, with empty texts.
    for (int slot = 0; slot < CustomKeySlots; ++slot) {
        const std::string letter = KeyLetter(slot), value = std::to_string(slot + 1);
        inOrder.push_back({letter, "K" + letter, value});
        all[slot] = {"K" + letter, value};
        if (slot != 1) allButB[slot] = all[slot];
    }
    const Rows reversed(inOrder.rbegin(), inOrder.rend());
    Rows withoutB = inOrder;
    withoutB.erase(withoutB.begin() + 1);
    // Row B is re-added with empty name and value at the end. Slot B should therefore read empty,
    // not keep the "KB" of the full table.
    withoutB.push_back({"B", "", ""});  // as a start completes it
    // Rows whose letter is another letter, a lower-case "b" or empty must be skipped. The second
    // "A" row at the end must not replace the first, because the expected result is `all`.
    Rows withOthers = {{"Z", "ZED", "9"}, {"b", "LOW", "8"}, {"", "NONE", "7"}};
    withOthers.insert(withOthers.end(), inOrder.begin(), inOrder.end());
    withOthers.push_back({"A", "LATER", "6"});

    const struct {
        const char* name;
        Rows rows;
        Slots slots;
    } cases[] = {{"in slot order", inOrder, all},
                 {"in reverse order", reversed, all},
                 {"without row B, which a start adds at the end", withoutB, allButB},
                 {"with rows of other letters, and a second row A after the first", withOthers, all},
                 {"without rows", {}, {}}};
    // The case with no rows expects every slot empty.
    for (const auto& c : cases) EXPECT_EQ(KeySlotTextsOf(c.rows), c.slots) << c.name;
}
