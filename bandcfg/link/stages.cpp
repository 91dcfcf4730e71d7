#include "bandcfg/link/stages.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/read_chain.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/link/write_chain.h"
#include "bandcfg/link/write_check.h"
#include "bandcfg/wristband_records.h"

namespace datalink {

namespace {

using Image = QZ274_info_class;

Image& d() { return DeviceImage; }

// Frames per stage: records every 2 ticks, glyph blocks, the name and the
// idle frames every 10, the clears every 20.
constexpr int32_t kRecordWait = 2;
constexpr int32_t kBlockWait = 10;
constexpr int32_t kClearWait = 20;

// A stage that goes through the records or blocks of the image one by one:
// its index is the member Index, and it sends as many as the member Count
// holds (or the number Count).
template <auto Index, auto Count>
Position over() {
    return {[] { return static_cast<int>(d().*Index); },
            [] {
                if constexpr (std::is_member_object_pointer_v<decltype(Count)>)
                    return static_cast<int>(d().*Count);
                else
                    return static_cast<int>(Count);
            },
            [] { ++(d().*Index); }, [] { d().*Index = 0; }};
}

// Whether the image holds any of what the member counts.
template <auto Count>
bool any() {
    return d().*Count > 0;
}

// A stage that a write only starts with: it never follows another.
bool onlyFirst() { return false; }

// The staff name always has its glyphs follow, at least block 0 of them.
int staffGlyphBlocks() { return std::max(int{d().StaffGlyphBlocks}, 1); }

// The rows keep one field a line where they are long, so that they read down.
// clang-format off
const Stage kStages[] = {
    // Idle frames: their replies are read by the idle handling, not here.
    {.value = CmdPoll, .wait = kBlockWait},
    {.value = CmdSetClock, .wait = kBlockWait, .data = [] { return clockData(linkLocalTime()); }},

    // Writing a wristband.
    {.value = CmdClearPairing, .wait = kClearWait, .take = clearReported, .sends = onlyFirst,
     .end = endClearPairing},
    {.value = CmdWriteGlyphPairing,
     .commandByte = CmdWritePairing,
     .wait = kRecordWait,
     .position = over<&Image::GlyphPairingIndex, &Image::GlyphPairingCount>(),
     .data = [] { return recordData(d().GlyphPairingIndex, d().GlyphPairingRecords, WholeRecordSent); },
     .sends = any<&Image::GlyphPairingCount>,
     .end = endGlyphPairing,
     .counted = true},
    {.value = CmdWritePairing,
     .wait = kRecordWait,
     .position = over<&Image::TextPairingIndex, &Image::TextPairingCount>(),
     .data = [] { return recordData(d().TextPairingIndex, d().TextPairingRecords, TextRecordSent); },
     .sends = any<&Image::TextPairingCount>,
     .end = endTextPairing,
     .counted = true},
    {.value = CmdWriteLabelGlyphs,
     .wait = kBlockWait,
     .position = over<&Image::LabelGlyphIndex, &Image::LabelGlyphBlocks>(),
     .data = [] { return glyphBlockData(d().LabelGlyphArea, d().LabelGlyphIndex); },
     .sends = any<&Image::LabelGlyphBlocks>,
     .begin = beginLabelGlyphs,
     .end = endLabelGlyphs,
     .counted = true},
    {.value = CmdWriteKeypadInfo,
     .wait = kRecordWait,
     .position = over<&Image::KeypadIndex, &Image::KeypadRecordCount>(),
     .data = [] { return recordData(d().KeypadIndex, d().KeypadRecords, WholeRecordSent); },
     .sends = any<&Image::KeypadRecordCount>,
     .end = endKeypads,
     .counted = true},
    {.value = CmdWritePagerId, .wait = kRecordWait, .data = pagerIdData},
    {.value = CmdClearCustomKeys, .wait = kClearWait, .sends = onlyFirst},
    {.value = CmdWriteCustomKey,
     .wait = kRecordWait,
     .position = over<&Image::CustomKeyIndex, &Image::CustomKeyCount>(),
     .data = [] { return customKeyData(d(), d().CustomKeyIndex); },
     .sends = any<&Image::CustomKeyCount>,
     .counted = true},
    // The keys' glyphs go only with the keys.
    {.value = CmdWriteKeyGlyphs,
     .wait = kBlockWait,
     .position = over<&Image::KeyGlyphIndex, &Image::KeyGlyphBlocks>(),
     .data = [] { return glyphBlockData(d().KeyGlyphArea, d().KeyGlyphIndex); },
     .sends = [] { return any<&Image::CustomKeyCount>() && any<&Image::KeyGlyphBlocks>(); },
     .end = endKeyGlyphs,
     .counted = true},
    {.value = CmdWriteStaffName, .wait = kBlockWait, .data = [] { return staffNameData(StaffNameToWrite); },
     .sends = writesStaffName},
    {.value = CmdWriteStaffGlyphs,
     .wait = kBlockWait,
     .position = {[] { return int{d().StaffGlyphIndex}; }, staffGlyphBlocks, [] { ++d().StaffGlyphIndex; },
                  [] { d().StaffGlyphIndex = 0; }},
     .data = [] { return glyphBlockData(d().StaffGlyphArea, d().StaffGlyphIndex); },
     .sends = writesStaffName,
     .end = endStaffGlyphs},

    // Reading back what a write filled, before it is reported done.
    {.value = CmdCheckGlyphPairing,
     .commandByte = CmdReadPairing,
     .wait = kRecordWait,
     .position = glyphPairingCheck(),
     .data = glyphPairingCheckRequest,
     .take = takeCheckGlyphPairing,
     .sends = checksGlyphPairings,
     .counted = true},
    {.value = CmdCheckTextPairing,
     .commandByte = CmdReadPairing,
     .wait = kRecordWait,
     .position = textPairingCheck(),
     .data = textPairingCheckRequest,
     .take = takeCheckTextPairing,
     .sends = checksTextPairings,
     .counted = true},
    {.value = CmdCheckKeypads,
     .commandByte = CmdReadKeypadInfo,
     .wait = kRecordWait,
     .position = keypadCheck(),
     .data = keypadCheckRequest,
     .take = takeCheckKeypad,
     .sends = checksKeypads,
     .counted = true},
    {.value = CmdCheckCustomKeys,
     .commandByte = CmdReadCustomKeys,
     .wait = kRecordWait,
     .position = customKeyCheck(),
     .data = customKeyCheckRequest,
     .take = takeCheckCustomKey,
     .sends = checksCustomKeys,
     .counted = true},

    // Reading a wristband back.
    {.value = CmdReadPairing,
     .wait = kRecordWait,
     .position = pairingSlotsRead(),
     .data = pairingReadRequest,
     .take = takeReadPairing},
    {.value = CmdReadKeypadInfo,
     .wait = kRecordWait,
     .position = over<&Image::ReadKeypadSlot, KeypadSlots>(),
     .data = [] { return readRequestData(d().ReadKeypadSlot); },
     .take = takeReadKeypad},
    {.value = CmdReadCustomKeys,
     .wait = kRecordWait,
     .position = over<&Image::ReadKeySlot, CustomKeySlots>(),
     .data = [] { return readRequestData(d().ReadKeySlot); },
     .take = takeReadCustomKey,
     .sends = readsCustomKeys},
};
// clang-format on

// A sequence: its stages in the order they go, each passed over when it has
// nothing to send, and the flag that reports it done after the last.
struct Sequence {
    std::span<const uint8_t> order;
    uint8_t Image::*done;
};

// A write starts with one of the clears or with the pager ID (see
// StartImageWrite) and ends with the check that reads back what it filled.
// clang-format off
constexpr uint8_t kWriteOrder[] = {
    CmdClearPairing,        // a write of pairing or keypad records starts here
    CmdWriteGlyphPairing,
    CmdWritePairing,
    CmdWriteLabelGlyphs,
    CmdWriteKeypadInfo,
    CmdWritePagerId,        // a write of the pager ID alone starts here
    CmdClearCustomKeys,     // a write of custom keys alone starts here
    CmdWriteCustomKey,
    CmdWriteKeyGlyphs,
    CmdWriteStaffName,
    CmdWriteStaffGlyphs,
    CmdCheckGlyphPairing,
    CmdCheckTextPairing,
    CmdCheckKeypads,
    CmdCheckCustomKeys,
};
// clang-format on
constexpr uint8_t kReadOrder[] = {CmdReadPairing, CmdReadKeypadInfo, CmdReadCustomKeys};

const Sequence kSequences[] = {{kWriteOrder, &Image::WriteDone}, {kReadOrder, &Image::ReadDone}};

const Stage& stageOf(uint8_t value) { return *findStage(value); }

// The sequence whose order holds the stage; nullptr for the idle frames.
const Sequence* sequenceOf(uint8_t stage) {
    for (const Sequence& sequence : kSequences)
        if (std::find(sequence.order.begin(), sequence.order.end(), stage) != sequence.order.end()) return &sequence;
    return nullptr;
}

std::span<const uint8_t> orderOf(uint8_t stage) {
    const Sequence* sequence = sequenceOf(stage);
    return sequence ? sequence->order : std::span<const uint8_t>{};
}

bool hasAnythingToSend(const Stage& stage) { return !stage.sends || stage.sends(); }

// The stage after `stage` in its sequence, and the sequence is over when
// none is left that has anything to send.
void moveOnFrom(const Stage& stage) {
    const Sequence* sequence = sequenceOf(stage.value);
    if (sequence) {
        const auto at = std::find(sequence->order.begin(), sequence->order.end(), stage.value);
        for (auto later = at + 1; later != sequence->order.end(); ++later) {
            const Stage& next = stageOf(*later);
            if (!hasAnythingToSend(next)) continue;
            if (next.begin) next.begin();
            moveTo(next.value);
            return;
        }
        d().*sequence->done = 1;
    }
    endSequence();
}

}  // namespace

const Stage* findStage(uint8_t value) {
    for (const Stage& stage : kStages)
        if (stage.value == value) return &stage;
    return nullptr;
}

uint8_t commandByteOf(const Stage& stage) { return stage.commandByte != 0 ? stage.commandByte : stage.value; }

bool hasFrameToSend(const Stage& stage) {
    if (!stage.position.index) return true;
    const int index = stage.position.index();
    return index >= 0 && index < stage.position.count();
}

Bytes frameOf(const Stage& stage) { return makeFrame(commandByteOf(stage), stage.data ? stage.data() : Bytes{}); }

bool acknowledge(const Stage& stage, const Reply& reply) {
    if (stage.take && !stage.take(reply)) return false;
    if (stage.position.advance) {
        stage.position.advance();
        if (stage.position.index() < stage.position.count()) return true;  // the stage sends its next frame
    }
    if (stage.end) stage.end();
    moveOnFrom(stage);
    return true;
}

int startSequenceAt(uint8_t first) {
    int total = 0;
    for (uint8_t value : orderOf(first)) {
        const Stage& stage = stageOf(value);
        if (stage.position.restart) stage.position.restart();
        if (stage.counted) total += stage.position.count();
    }
    const Stage& start = stageOf(first);
    if (start.begin) start.begin();
    d().NextCommand = first;
    return total;
}

}  // namespace datalink

int WriteProgress() {
    int done = 0;
    for (uint8_t value : datalink::kWriteOrder) {
        const datalink::Stage& stage = *datalink::findStage(value);
        if (stage.position.index) done += stage.position.index();
    }
    return done;
}
