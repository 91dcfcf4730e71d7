#include "bandcfg/link/stages.h"

#include <algorithm>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/read_chain.h"
#include "bandcfg/link/write_chain.h"
#include "bandcfg/link/write_check.h"

namespace datalink {

namespace {

QZ274_info_class& d() { return DeviceImage; }

Bytes none() { return {}; }

// Frames per stage: records every 2 ticks, glyph blocks, the name and the
// idle frames every 10, the clears every 20.
constexpr int32_t kRecordWait = 2;
constexpr int32_t kBlockWait = 10;
constexpr int32_t kClearWait = 20;

// Bytes sent of each record: whole glyph pairing and keypad records, the ID
// and a label of up to 9 bytes of a text pairing record.
constexpr size_t kWholeRecord = 32;
constexpr size_t kTextRecordSent = 14;

// Long rows give each field a line of its own, so that the columns read down.
// clang-format off
const Stage kStages[] = {
    // Idle frames: their replies are read by the idle handling, not here.
    {CmdPoll, 0x01, kBlockWait, nullptr, nullptr, none, nullptr, nullptr, nullptr},
    {CmdSetClock, 0x28, kBlockWait, nullptr, nullptr, [] { return clockData(linkLocalTime()); }, nullptr, nullptr,
     nullptr},

    // Writing a wristband.
    {CmdClearPairing, 0x10, kClearWait, nullptr, nullptr, none, takeClearStatus, nullptr, afterClearPairing},
    {CmdWriteGlyphPairing, 0x03, kRecordWait,
     [] { return int{d().GlyphPairingIndex}; },
     [] { return int{d().GlyphPairingCount}; },
     [] { return recordData(d().GlyphPairingIndex, d().GlyphPairingRecords, kWholeRecord); },
     nullptr, [] { ++d().GlyphPairingIndex; }, afterGlyphPairing},
    {CmdWritePairing, 0x03, kRecordWait,
     [] { return int{d().TextPairingIndex}; },
     [] { return int{d().TextPairingCount}; },
     [] { return recordData(d().TextPairingIndex, d().TextPairingRecords, kTextRecordSent); },
     nullptr, [] { ++d().TextPairingIndex; }, afterTextPairing},
    {CmdWriteLabelGlyphs, 0x14, kBlockWait,
     [] { return int{d().LabelGlyphIndex}; },
     [] { return int{d().LabelGlyphBlocks}; },
     [] { return glyphBlockData(d().LabelGlyphArea, d().LabelGlyphIndex); },
     nullptr, [] { ++d().LabelGlyphIndex; }, afterLabelGlyphs},
    {CmdWriteKeypadInfo, 0x16, kRecordWait,
     [] { return int{d().KeypadIndex}; },
     [] { return int{d().KeypadRecordCount}; },
     [] { return recordData(d().KeypadIndex, d().KeypadRecords, kWholeRecord); },
     nullptr, [] { ++d().KeypadIndex; }, afterKeypads},
    {CmdWritePagerId, 0x26, kRecordWait, nullptr, nullptr,
     [] { return Bytes{static_cast<uint8_t>(d().TargetPagerId >> 8), static_cast<uint8_t>(d().TargetPagerId)}; },
     nullptr, nullptr, afterPagerId},
    {CmdClearCustomKeys, 0x20, kClearWait, nullptr, nullptr, none, nullptr, nullptr, afterClearCustomKeys},
    {CmdWriteCustomKey, 0x23, kRecordWait,
     [] { return int{d().CustomKeyIndex}; },
     [] { return int{d().CustomKeyCount}; },
     [] { return customKeyData(d(), d().CustomKeyIndex); },
     nullptr, [] { ++d().CustomKeyIndex; }, afterCustomKeys},
    {CmdWriteKeyGlyphs, 0x24, kBlockWait,
     [] { return int{d().KeyGlyphIndex}; },
     [] { return int{d().KeyGlyphBlocks}; },
     [] { return glyphBlockData(d().KeyGlyphArea, d().KeyGlyphIndex); },
     nullptr, [] { ++d().KeyGlyphIndex; }, afterKeyGlyphs},
    {CmdWriteStaffName, 0x36, kBlockWait, nullptr, nullptr, [] { return staffNameData(StaffNameToWrite); },
     nullptr, nullptr, afterStaffName},
    // At least block 0 of the name's glyphs goes, also for a name without any.
    {CmdWriteStaffGlyphs, 0x34, kBlockWait,
     [] { return int{d().StaffGlyphIndex}; },
     [] { return std::max(int{d().StaffGlyphBlocks}, 1); },
     [] { return glyphBlockData(d().StaffGlyphArea, d().StaffGlyphIndex); },
     nullptr, [] { ++d().StaffGlyphIndex; }, afterStaffGlyphs},

    // Reading a wristband back.
    {CmdReadPairing, 0x02, kRecordWait, readPairingSlot, readPairingSlots,
     [] {
         return d().ReadPhase == 0 ? readRequestData(d().ReadGlyphSlot, 0x80) : readRequestData(d().ReadTextSlot);
     },
     takeReadPairing, advanceReadPairingSlot, afterReadPairing},
    {CmdReadKeypadInfo, 0x12, kRecordWait,
     [] { return int{d().ReadKeypadSlot}; },
     [] { return KeypadSlots; },
     [] { return readRequestData(d().ReadKeypadSlot); },
     takeReadKeypad, [] { ++d().ReadKeypadSlot; }, afterReadKeypads},
    {CmdReadCustomKeys, 0x22, kRecordWait,
     [] { return int{d().ReadKeySlot}; },
     [] { return CustomKeySlots; },
     [] { return readRequestData(d().ReadKeySlot); },
     takeReadCustomKey, [] { ++d().ReadKeySlot; }, afterReadCustomKeys},

    // Reading back what a write filled, before it is reported done.
    {CmdCheckGlyphPairing, 0x02, kRecordWait, checkSlot, checkGlyphPairings,
     [] { return readRequestData(static_cast<uint16_t>(checkSlot()), 0x80); },
     takeCheckGlyphPairing, advanceCheckSlot, afterCheckStage},
    {CmdCheckTextPairing, 0x02, kRecordWait, checkSlot, checkTextPairings,
     [] { return readRequestData(static_cast<uint16_t>(checkSlot())); },
     takeCheckTextPairing, advanceCheckSlot, afterCheckStage},
    {CmdCheckKeypads, 0x12, kRecordWait, checkSlot, checkKeypads,
     [] { return readRequestData(static_cast<uint16_t>(checkSlot())); },
     takeCheckKeypad, advanceCheckSlot, afterCheckStage},
    {CmdCheckCustomKeys, 0x22, kRecordWait, checkSlot, checkCustomKeys,
     [] { return readRequestData(static_cast<uint16_t>(checkSlot())); },
     takeCheckCustomKey, advanceCheckSlot, afterCheckStage},
};
// clang-format on

}  // namespace

const Stage* findStage(uint8_t value) {
    for (const Stage& stage : kStages)
        if (stage.value == value) return &stage;
    return nullptr;
}

bool hasFrameToSend(const Stage& stage) {
    if (!stage.index) return true;
    const int index = stage.index();
    return index >= 0 && index < stage.count();
}

Bytes frameOf(const Stage& stage) { return makeFrame(stage.commandByte, stage.data()); }

bool acknowledge(const Stage& stage, const Reply& reply) {
    if (stage.take && !stage.take(reply)) return false;
    if (stage.advance) {
        stage.advance();
        if (stage.index() < stage.count()) return true;  // the stage sends its next frame
    }
    if (stage.follow) stage.follow();
    return true;
}

}  // namespace datalink
