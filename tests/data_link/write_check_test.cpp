// The check that ends a write: what the write filled is read back, and the
// write is reported done only when the wristband holds exactly that. A late
// repeated acknowledgement standing in for a lost frame leaves a slot
// unwritten; the check finds it, and the write ends with a box that asks for
// it again. A read reply repeated byte for byte asks its slot again.

#include "common/language.h"
#include "data_link_fixture.h"
#include "platform/text/gbk.h"

#include <cstring>
#include <string>

namespace {

using namespace linktest;

// The first bytes of a record: an identifier, a mark and a name, the rest zero.
Record32 record(std::initializer_list<uint8_t> head, size_t at = 0, const std::string& name = "") {
    Record32 r{};
    std::copy(head.begin(), head.end(), r.begin());
    std::memcpy(r.data() + at, name.data(), std::min(name.size(), r.size() - at));
    return r;
}

class WriteCheckTest : public DataLinkTest {
protected:
    // Two glyph and three text pairing records, two keypads and two keys,
    // each with a name that says which it is; only records, no glyph blocks.
    void buildImage() {
        QZ274_info_class& d = DeviceImage;
        d.GlyphPairingRecords[0] = record({0x12, 0x34, 0xAB, 0xC0, 0x80, 0x00, 0x00}, 7, text::toGbk("三楼"));
        d.GlyphPairingRecords[1] = record({0x00, 0xA1, 0xB2, 0xC3, 0x80, 0x00, 0x48}, 7, text::toGbk("病房"));
        for (uint8_t i = 0; i < 3; ++i)
            d.TextPairingRecords[i] = record({0x00, 0x00, 0x12, static_cast<uint8_t>(0x30 + 16 * i)}, 4,
                                             "RM" + std::to_string(i) + "X5");
        d.KeypadRecords[0] = record({0, 0, 0, 7, 0x80, 0, 0}, 7, text::toGbk("前台"));
        d.KeypadRecords[1] = record({0, 0, 1, 12, 0x80, 0, 0x48}, 7, "Desk");
        d.CustomKeyRecords[0] = record({0x00, 0x00}, 2, text::toGbk("呼叫"));
        d.CustomKeyRecords[1] = record({0x00, 0x90}, 2, "HELP");
        d.KeyValues = {0, 10, 0, 0, 0};
        d.GlyphPairingCount = 2;
        d.TextPairingCount = 3;
        d.KeypadRecordCount = 2;
        d.CustomKeyCount = 2;
        d.TargetPagerId = 12;
    }

    void runWrite() {
        StartImageWrite();
        tickUntil([this] { return DeviceImage.WriteDone == 1 || !boxes.empty(); }, 3000);
        for (int i = 0; i < 20; ++i) tick();
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ui::MessageBoxCall& box : boxes) texts.push_back(box.text);
        return texts;
    }
};

const std::vector<std::string> kNotHeld = {"The wristband does not hold what was written. Please write it again."};

TEST_F(WriteCheckTest, AWristbandThatHoldsTheImageIsReportedDoneAfterEveryFilledSlotIsRead) {
    buildImage();
    runWrite();
    EXPECT_EQ(DeviceImage.WriteDone, 1);
    EXPECT_TRUE(boxes.empty());
    // Each pairing list also has the slot past it read, which must be empty.
    EXPECT_EQ(WriteCheckSlotsRead(), 3 + 4 + 2 + 2);
    std::vector<Bytes> reads;
    for (const Bytes& f : sim.received())
        if (f[1] == 0x02 || f[1] == 0x12 || f[1] == 0x22) reads.push_back(f);
    EXPECT_EQ(reads, (std::vector<Bytes>{dataFrame(0x02, {0x80, 0, 0, 1}), dataFrame(0x02, {0x80, 1, 0, 1}),
                                         dataFrame(0x02, {0x80, 2, 0, 1}), dataFrame(0x02, {0, 0, 0, 1}),
                                         dataFrame(0x02, {0, 1, 0, 1}), dataFrame(0x02, {0, 2, 0, 1}),
                                         dataFrame(0x02, {0, 3, 0, 1}), dataFrame(0x12, {0, 0, 0, 1}),
                                         dataFrame(0x12, {0, 1, 0, 1}), dataFrame(0x22, {0, 0, 0, 1}),
                                         dataFrame(0x22, {0, 1, 0, 1})}));
}

// Text record 0's acknowledgement comes again, late, just as record 1's frame
// is lost: the link takes it for record 1 and goes on.
TEST_F(WriteCheckTest, ALateRepeatStandingInForALostRecordEndsTheWriteAsFailed) {
    buildImage();
    sim.loseFrameForALateRepeat({0x03, 1, 0x10});
    runWrite();
    ASSERT_EQ(sim.held().textPairings.count(1), 0u) << "the fault did not happen";
    EXPECT_EQ(boxTexts(), kNotHeld);
    EXPECT_EQ(DeviceImage.WriteDone, 0);
    EXPECT_EQ(DataLinkBusy, 0);
}

TEST_F(WriteCheckTest, TheBoxSpeaksTheProgramsLanguage) {
    LanguageFlag = 0;
    buildImage();
    sim.loseFrameForALateRepeat({0x16, 1});
    runWrite();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"手环中的数据与写入的不一致，请重新写入"});
    EXPECT_EQ(boxes.front().caption, "通讯错误");
}

// What a slot reports that the check compares: a different value in any of
// them ends the write as failed.
struct HeldDifference {
    const char* name;
    std::function<void(fixtures::SimulatedWristband&)> change;
};

class HeldDifferences : public WriteCheckTest, public ::testing::WithParamInterface<HeldDifference> {};

TEST_P(HeldDifferences, EndTheWriteAsFailed) {
    buildImage();
    // The wristband changes its mind after the last record is stored.
    sim.afterStoring = [this](const Bytes& frame) {
        if (frame[1] == 0x23 && frame[5] == 1) GetParam().change(sim);
    };
    runWrite();
    EXPECT_EQ(boxTexts(), kNotHeld);
    EXPECT_EQ(DeviceImage.WriteDone, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Check, HeldDifferences,
    ::testing::Values(
        HeldDifference{"GlyphPairingId", [](auto& s) { s.setGlyphPairing(1, 0x00A1B2C4, text::toGbk("病房")); }},
        HeldDifference{"GlyphPairingName", [](auto& s) { s.setGlyphPairing(0, 0x1234ABC0, text::toGbk("二楼")); }},
        HeldDifference{"GlyphPairingUnnamed",
                       [](auto& s) { s.setGlyphPairing(0, 0x1234ABC0, text::toGbk("三楼"), false); }},
        HeldDifference{"TextPairingId", [](auto& s) { s.setTextPairing(2, 0x00001251, "RM2X"); }},
        HeldDifference{"TextPairingCode", [](auto& s) { s.setTextPairing(1, 0x00001240, "RM1Y"); }},
        HeldDifference{"KeypadNumber", [](auto& s) { s.setKeypad(0, 8, text::toGbk("前台")); }},
        HeldDifference{"KeypadNumberHighByte", [](auto& s) { s.setKeypad(1, 12, "Desk"); }},  // 268 written
        HeldDifference{"KeypadName", [](auto& s) { s.setKeypad(1, 268, "Desk2"); }},
        HeldDifference{"KeyValue", [](auto& s) { s.setCustomKey(1, 11, "HELP"); }},
        HeldDifference{"KeyName", [](auto& s) { s.setCustomKey(0, 0xFE, text::toGbk("加水")); }},
        HeldDifference{"SlotEmptied", [](auto& s) { s.forgetSlots(); }},
        HeldDifference{"GlyphPairingPastTheList", [](auto& s) { s.setGlyphPairing(2, 0x00A1B2C5, "OLD"); }},
        HeldDifference{"TextPairingPastTheList", [](auto& s) { s.setTextPairing(3, 0x00001270, "RM3X"); }}),
    [](const auto& row) { return std::string(row.param.name); });

// A read where a reply comes again just as the next request is lost: byte
// for byte the reply of the slot before, it is not taken for the next slot,
// which is asked again, and every entry is read once. Two slots that really
// hold the same entry, with replies that carry no slot number, are both read.
struct RepeatedRead {
    const char* name;
    std::function<void(fixtures::SimulatedWristband&)> wristband;
    std::vector<GridRow> pairings;
    std::vector<GridRow> keypads;
};

class RepeatedReads : public DataLinkTest, public ::testing::WithParamInterface<RepeatedRead> {};

void expectRows(const std::vector<GridRow>& rows, const std::vector<GridRow>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].number, expected[i].number) << i;
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
    }
}

TEST_P(RepeatedReads, ReadEachEntryOnce) {
    display.customKeys = false;
    GetParam().wristband(sim);
    StartWristbandRead();
    tickUntil([this] { return DeviceImage.ReadDone == 1 || !boxes.empty(); }, 2000);
    ASSERT_EQ(DeviceImage.ReadDone, 1);
    expectRows(ReadBackPairingRows(), GetParam().pairings);
    expectRows(ReadBackKeypadRows(), GetParam().keypads);
}

INSTANTIATE_TEST_SUITE_P(
    Read, RepeatedReads,
    ::testing::Values(
        RepeatedRead{"PairingReplyWhileTheNextRequestIsLost",
                     [](auto& s) {
                         for (uint16_t slot = 0; slot < 4; ++slot)
                             s.setGlyphPairing(slot, 0x01000000u + slot, text::toGbk("楼" + std::to_string(slot)));
                         s.loseFrameForALateRepeat({0x02, 2});
                     },
                     {{"01000000", "楼0"}, {"01000001", "楼1"}, {"01000002", "楼2"}, {"01000003", "楼3"}},
                     {}},
        RepeatedRead{"KeypadReplyWhileTheNextRequestIsLost",
                     [](auto& s) {
                         for (uint16_t slot = 0; slot < 4; ++slot)
                             s.setKeypad(slot, static_cast<uint16_t>(301 + slot), "KB" + std::to_string(slot));
                         s.loseFrameForALateRepeat({0x12, 2});
                     },
                     {},
                     {{"301", "KB0"}, {"302", "KB1"}, {"303", "KB2"}, {"304", "KB3"}}},
        RepeatedRead{"TwoSlotsHoldingTheSameEntry",
                     [](auto& s) {
                         s.setSlotInReplies(false);
                         s.setGlyphPairing(0, 0x01000000u, "ROOM0");
                         s.setGlyphPairing(1, 0x01000000u, "ROOM0");
                         s.setGlyphPairing(2, 0x01000002u, "ROOM2");
                         s.setKeypad(0, 7, "KB");
                         s.setKeypad(1, 7, "KB");
                     },
                     {{"01000000", "ROOM0"}, {"01000000", "ROOM0"}, {"01000002", "ROOM2"}},
                     {{"7", "KB"}, {"7", "KB"}}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
