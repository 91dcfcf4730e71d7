// A reply carries no index: only its command byte says what it answers. A
// good reply whose command byte is not that of the frame in flight (a late
// repeat of an earlier acknowledgement, a reply of another kind) keeps the
// link shown on line, moves nothing and counts as a step without an
// acknowledgement; a stage never sends past its count.

#include "data_link_fixture.h"

#include <string>
#include <tuple>

namespace {

using namespace linktest;

// Everything a reply handler may change.
auto linkState() {
    const QZ274_info_class& d = DeviceImage;
    return std::make_tuple(d.NextCommand, d.CurrentCommand, DataLinkBusy, d.GlyphPairingCount, d.TextPairingCount,
                           d.KeypadRecordCount, d.CustomKeyCount, d.LabelGlyphBlocks, d.KeyGlyphBlocks,
                           d.StaffGlyphBlocks, d.GlyphPairingIndex, d.TextPairingIndex, d.KeypadIndex,
                           d.LabelGlyphIndex, d.KeyGlyphIndex, d.StaffGlyphIndex, d.CustomKeyIndex, d.ReadGlyphSlot,
                           d.ReadTextSlot, d.ReadKeypadSlot, d.ReadKeySlot, d.ReadPhase, d.WriteDone, d.ReadDone,
                           d.PairingDone, d.LabelGlyphsDone, d.ClearDone);
}

// A write half way: every count above its index, so any acknowledgement
// would move something.
void midWrite(uint8_t stage) {
    QZ274_info_class& d = DeviceImage;
    d.GlyphPairingCount = 4;
    d.TextPairingCount = 5;
    d.KeypadRecordCount = 3;
    d.CustomKeyCount = 3;
    d.LabelGlyphBlocks = 2;
    d.KeyGlyphBlocks = 2;
    d.StaffGlyphBlocks = 2;
    d.GlyphPairingIndex = d.TextPairingIndex = d.KeypadIndex = d.CustomKeyIndex = 1;
    d.LabelGlyphIndex = d.KeyGlyphIndex = d.StaffGlyphIndex = 1;
    d.ReadGlyphSlot = d.ReadTextSlot = d.ReadKeypadSlot = d.ReadKeySlot = 1;
    d.CurrentCommand = stage;
    DataLinkBusy = 1;
    WriteNameFlag = 1;
}

struct StrayReply {
    const char* name;
    uint8_t stageInFlight;
    Bytes reply;
};

const Bytes kClearDone = dataFrame(0x10, {0x00});

class StrayReplies : public DataLinkTest, public ::testing::WithParamInterface<StrayReply> {};

TEST_P(StrayReplies, ShowTheLinkOnLineAndCountAsStepsWithoutAnAcknowledgement) {
    midWrite(GetParam().stageInFlight);
    DeviceImage.FailCount = 2;
    const auto before = linkState();
    sim.sendRaw(GetParam().reply);
    ReadDataPortReply();

    EXPECT_EQ(linkState(), before);
    EXPECT_EQ(DataLinkAliveCount, 3);
    EXPECT_EQ(DeviceImage.FailCount, 3);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Link, StrayReplies,
    ::testing::Values(
        // A clear acknowledged late, while the staff name goes out.
        StrayReply{"ClearAckDuringTheStaffName", CmdWriteStaffName, kClearDone},
        // The pager ID acknowledged again while a key glyph block goes out.
        StrayReply{"PagerIdAckDuringAKeyGlyphBlock", CmdWriteKeyGlyphs, dataFrame(0x26, {0x00})},
        StrayReply{"PagerIdAckDuringACustomKey", CmdWriteCustomKey, dataFrame(0x26, {0x00})},
        StrayReply{"LabelGlyphAckDuringTextPairing", CmdWritePairing, dataFrame(0x14, {0x00})},
        StrayReply{"PairingAckDuringAKeypadRecord", CmdWriteKeypadInfo, dataFrame(0x03, {0x00})},
        StrayReply{"KeypadAckDuringTheClear", CmdClearPairing, dataFrame(0x16, {0x00})},
        StrayReply{"StaffNameAckDuringItsGlyphs", CmdWriteStaffGlyphs, dataFrame(0x36, {0x00})},
        StrayReply{"PollReplyDuringGlyphPairing", CmdWriteGlyphPairing, dataFrame(0x01, {1, 2, 3, 4})},
        StrayReply{"ReadReplyDuringAWrite", CmdWriteCustomKey, dataFrame(0x22, {0, 1, 7, 'A', 0})},
        StrayReply{"KeypadReadReplyDuringThePairingRead", CmdReadPairing,
                   dataFrame(0x12, {0, 1, 0, 9, 'K', 0, 0, 0, 0, 0, 0, 0, 0})},
        StrayReply{"PairingAckDuringTheKeypadRead", CmdReadKeypadInfo, dataFrame(0x03, {0x00})},
        StrayReply{"ClearAckDuringTheWriteCheck", CmdCheckTextPairing, kClearDone}),
    [](const auto& row) { return std::string(row.param.name); });

// A write started while another runs: the reply to the frame in flight
// belongs to the stage the new request replaces, and must not move the
// indexes the new start has set.
TEST_F(DataLinkTest, AReplyReadWhileANewRequestWaitsChangesNothing) {
    midWrite(CmdWritePairing);
    DeviceImage.TextPairingIndex = 0;
    DeviceImage.NextCommand = CmdClearPairing;
    const auto before = linkState();
    sim.sendRaw(dataFrame(0x03, {0x00}));
    ReadDataPortReply();
    EXPECT_EQ(linkState(), before);

    SendNextDataFrame();
    EXPECT_EQ(DeviceImage.CurrentCommand, CmdClearPairing);
    sim.serviceOnce();
    EXPECT_EQ(sim.received().back(), (Bytes{0xA5, 0x10, 0x00, 0x00, 0xB5}));
}

// Idle, only a poll reply brings a caller code: a reply of another command
// carrying eight or more bytes, which could be read as one, changes nothing.
class IdleReplies : public DataLinkTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(IdleReplies, OfAnotherCommandBringNoCode) {
    sim.sendRaw(dataFrame(GetParam(), {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}));
    ReadDataPortReply();
    EXPECT_EQ(DataLinkAliveCount, 3) << "a good frame all the same";
    EXPECT_EQ(LastReceivedCode, 0u);
    EXPECT_EQ(LastReportedId, 0xFFFFFFFFu);
    EXPECT_EQ(ReportedCodeCount, 0u);
    EXPECT_TRUE(display.codes.empty());
}

INSTANTIATE_TEST_SUITE_P(Link, IdleReplies, ::testing::Values(0x00, 0x02, 0x03, 0x10, 0x26, 0x28, 0x81),
                         [](const auto& row) { return "Command" + std::to_string(row.param); });

struct StageAtItsEnd {
    const char* name;
    uint8_t stage;
    std::function<void(QZ274_info_class&)> atCount;
};

class StagesAtTheirCount : public DataLinkTest, public ::testing::WithParamInterface<StageAtItsEnd> {};

// However the link came there, a stage whose index has reached its count
// sends nothing: no frame of a record the image does not hold this time.
// Five steps without a reply then end the sequence as failed.
TEST_P(StagesAtTheirCount, SendNothingAndTheSequenceFails) {
    midWrite(GetParam().stage);
    GetParam().atCount(DeviceImage);
    sim.clearReceived();
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_TRUE(sim.received().empty() || sim.received().front()[1] == 0x01) << "only idle polls after the abort";
    EXPECT_EQ(DataLinkBusy, 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(DeviceImage.WriteDone, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Link, StagesAtTheirCount,
    ::testing::Values(
        StageAtItsEnd{"GlyphPairing", CmdWriteGlyphPairing, [](auto& d) { d.GlyphPairingIndex = d.GlyphPairingCount; }},
        StageAtItsEnd{"TextPairing", CmdWritePairing, [](auto& d) { d.TextPairingIndex = d.TextPairingCount; }},
        StageAtItsEnd{"LabelGlyphs", CmdWriteLabelGlyphs, [](auto& d) { d.LabelGlyphIndex = d.LabelGlyphBlocks; }},
        StageAtItsEnd{"Keypads", CmdWriteKeypadInfo, [](auto& d) { d.KeypadIndex = d.KeypadRecordCount; }},
        StageAtItsEnd{"CustomKeys", CmdWriteCustomKey, [](auto& d) { d.CustomKeyIndex = d.CustomKeyCount; }},
        StageAtItsEnd{"KeyGlyphs", CmdWriteKeyGlyphs, [](auto& d) { d.KeyGlyphIndex = d.KeyGlyphBlocks; }},
        StageAtItsEnd{"StaffGlyphs", CmdWriteStaffGlyphs, [](auto& d) { d.StaffGlyphIndex = 2; }},
        StageAtItsEnd{"NegativeIndex", CmdWritePairing, [](auto& d) { d.TextPairingIndex = -1; }},
        StageAtItsEnd{"KeypadRead", CmdReadKeypadInfo, [](auto& d) { d.ReadKeypadSlot = KeypadSlots; }},
        StageAtItsEnd{"CheckWithNothingPlanned", CmdCheckKeypads, [](auto&) {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
