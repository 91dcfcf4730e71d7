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
constexpr Position over() {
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

// The staff name always has its glyphs follow, at least block 0 of them.
int staffGlyphBlocks() { return std::max(int{d().StaffGlyphBlocks}, 1); }

// The rows keep one field a line where they are long, so that they read down.
// clang-format off
constexpr Stage kStages[] = {
    // Idle frames: their replies are read by the idle handling, not here.
    {.value = CmdPoll, .wait = kBlockWait},
    {.value = CmdSetClock, .wait = kBlockWait, .data = [] { return clockData(linkLocalTime()); }},

    // Writing a wristband.
    {.value = CmdClearPairing, .wait = kClearWait, .take = clearReported, .stillBusy = stillClearing,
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
    {.value = CmdClearCustomKeys, .wait = kClearWait},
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
     .position = checkSlotsOf<&WriteCheckPlan::glyphPairings>(),
     .data = glyphPairingCheckRequest,
     .take = takeCheckGlyphPairing,
     .sends = checksGlyphPairings,
     .counted = true},
    {.value = CmdCheckTextPairing,
     .commandByte = CmdReadPairing,
     .wait = kRecordWait,
     .position = checkSlotsOf<&WriteCheckPlan::textPairings>(),
     .data = textPairingCheckRequest,
     .take = takeCheckTextPairing,
     .sends = checksTextPairings,
     .counted = true},
    {.value = CmdCheckKeypads,
     .commandByte = CmdReadKeypadInfo,
     .wait = kRecordWait,
     .position = checkSlotsOf<&WriteCheckPlan::keypads>(),
     .data = keypadCheckRequest,
     .take = takeCheckKeypad,
     .sends = checksKeypads,
     .counted = true},
    {.value = CmdCheckCustomKeys,
     .commandByte = CmdReadCustomKeys,
     .wait = kRecordWait,
     .position = checkSlotsOf<&WriteCheckPlan::customKeys>(),
     .data = customKeyCheckRequest,
     .take = takeCheckCustomKey,
     .sends = checksCustomKeys,
     .counted = true},

    // Reading a wristband back.
    {.value = CmdReadPairing,
     .wait = kRecordWait,
     .position = {pairingSlot, pairingSlots, advancePairingSlot, restartPairingSlots},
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

// The ways of a write (WriteRoute) a stage of the write order goes on.
enum Routes : uint8_t {
    OnRecords = 1 << static_cast<int>(WriteRoute::Records),
    OnCustomKeysOnly = 1 << static_cast<int>(WriteRoute::CustomKeysOnly),
    OnPagerIdOnly = 1 << static_cast<int>(WriteRoute::PagerIdOnly),
    OnEveryRoute = OnRecords | OnCustomKeysOnly | OnPagerIdOnly,
};

struct OrderEntry {
    uint8_t stage;
    uint8_t routes = OnEveryRoute;  // of a write; a read goes through its whole order
};

// A write starts with the clear of what it rewrites, or with the pager ID,
// and ends with the check that reads back what it filled. A stage goes on
// every way of a write unless marked otherwise.
// clang-format off
constexpr OrderEntry kWriteOrder[] = {
    {CmdClearPairing, OnRecords},
    {CmdClearCustomKeys, OnCustomKeysOnly},
    // The pairing and keypad records and the glyphs of their labels and names.
    {CmdWriteGlyphPairing, OnRecords},
    {CmdWritePairing, OnRecords},
    {CmdWriteLabelGlyphs, OnRecords},
    {CmdWriteKeypadInfo, OnRecords},
    // Every write gives the wristband its wearer's pager ID: one that kept an
    // earlier wearer's would show the new name and miss every call to it.
    {CmdWritePagerId},
    {CmdWriteCustomKey},
    {CmdWriteKeyGlyphs},
    {CmdWriteStaffName},
    {CmdWriteStaffGlyphs},
    {CmdCheckGlyphPairing},
    {CmdCheckTextPairing},
    {CmdCheckKeypads},
    {CmdCheckCustomKeys},
};
// clang-format on
constexpr OrderEntry kReadOrder[] = {{CmdReadPairing}, {CmdReadKeypadInfo}, {CmdReadCustomKeys}};

// --- what the build checks of the table and the orders

constexpr const Stage* rowOf(uint8_t value) {
    for (const Stage& stage : kStages)
        if (stage.value == value) return &stage;
    return nullptr;
}

constexpr bool everyRowHasItsOwnValue() {
    for (const Stage& stage : kStages)
        if (rowOf(stage.value) != &stage) return false;
    return true;
}

constexpr int placesOf(uint8_t value) {
    int places = 0;
    for (const OrderEntry& entry : kWriteOrder) places += entry.stage == value ? 1 : 0;
    for (const OrderEntry& entry : kReadOrder) places += entry.stage == value ? 1 : 0;
    return places;
}

constexpr bool everyPlaceHasARow() {
    for (const OrderEntry& entry : kWriteOrder)
        if (!rowOf(entry.stage)) return false;
    for (const OrderEntry& entry : kReadOrder)
        if (!rowOf(entry.stage)) return false;
    return true;
}

// The idle frames go outside any sequence; every other stage has one place.
constexpr bool everyStageButTheIdleFramesHasOnePlace() {
    for (const Stage& stage : kStages) {
        const bool idle = stage.value == CmdPoll || stage.value == CmdSetClock;
        if (placesOf(stage.value) != (idle ? 0 : 1)) return false;
    }
    return true;
}

static_assert(everyRowHasItsOwnValue(), "two rows of the stage table share a stage value");
static_assert(everyPlaceHasARow(), "an order names a stage that has no row in the table");
static_assert(everyStageButTheIdleFramesHasOnePlace(), "a stage has no place, or more than one, in the orders");

// --- the sequences

// A sequence: its order, the stages of it that it passes, and the flag that
// reports it done after the last.
struct Sequence {
    std::span<const OrderEntry> order;
    bool (*passes)(uint8_t stage);
    uint8_t Image::*done;
};

const Sequence kWrite = {kWriteOrder, [](uint8_t stage) { return memory().writePath.passes(stage); },
                         &Image::WriteDone};
const Sequence kRead = {kReadOrder, [](uint8_t) { return true; }, &Image::ReadDone};

const Stage& stageOf(uint8_t value) { return *rowOf(value); }

// The sequence whose order holds the stage; nullptr for the idle frames.
const Sequence* sequenceOf(uint8_t stage) {
    for (const Sequence* sequence : {&kWrite, &kRead})
        for (const OrderEntry& entry : sequence->order)
            if (entry.stage == stage) return sequence;
    return nullptr;
}

bool hasAnythingToSend(const Stage& stage) { return !stage.sends || stage.sends(); }

// Moves to the first stage from `from` on that the sequence passes and that
// has anything to send; the sequence is over when none is left.
void moveToFirstFrom(const Sequence& sequence, std::span<const OrderEntry>::iterator from) {
    for (auto at = from; at != sequence.order.end(); ++at) {
        if (!sequence.passes(at->stage)) continue;
        const Stage& next = stageOf(at->stage);
        if (!hasAnythingToSend(next)) continue;
        if (next.begin) next.begin();
        moveTo(next.value);
        return;
    }
    d().*sequence.done = 1;
    endSequence();
}

// The stage after `stage` in its sequence.
void moveOnFrom(const Stage& stage) {
    const Sequence* sequence = sequenceOf(stage.value);
    if (!sequence) {
        endSequence();
        return;
    }
    const auto at = std::find_if(sequence->order.begin(), sequence->order.end(),
                                 [&stage](const OrderEntry& entry) { return entry.stage == stage.value; });
    moveToFirstFrom(*sequence, at + 1);
}

// Every stage of the order goes back to its first record, block or slot;
// the sum of the counted ones.
int restart(const Sequence& sequence) {
    int total = 0;
    for (const OrderEntry& entry : sequence.order) {
        const Stage& stage = stageOf(entry.stage);
        if (stage.position.restart) stage.position.restart();
        if (stage.counted) total += stage.position.count();
    }
    return total;
}

}  // namespace

const Stage* findStage(uint8_t value) { return rowOf(value); }

uint8_t commandByteOf(const Stage& stage) { return stage.commandByte != 0 ? stage.commandByte : stage.value; }

bool hasFrameToSend(const Stage& stage) {
    if (!stage.position.index) return true;
    const int index = stage.position.index();
    return index >= 0 && index < stage.position.count();
}

Bytes frameOf(const Stage& stage) { return makeFrame(commandByteOf(stage), stage.data ? stage.data() : Bytes{}); }

Answer acknowledge(const Stage& stage, const Reply& reply) {
    if (stage.stillBusy && stage.stillBusy(reply)) return Answer::StillBusy;
    if (stage.take && !stage.take(reply)) return Answer::Nothing;
    if (stage.position.advance) {
        stage.position.advance();
        if (stage.position.index() < stage.position.count()) return Answer::Acknowledged;  // its next frame
    }
    if (stage.end) stage.end();
    moveOnFrom(stage);
    return Answer::Acknowledged;
}

int startWrite() {
    const int total = restart(kWrite);
    moveToFirstFrom(kWrite, kWrite.order.begin());
    return total;
}

void startRead() {
    restart(kRead);
    moveToFirstFrom(kRead, kRead.order.begin());
}

// --- the ways of a write

WriteCounts writeCountsOf(const QZ274_info_class& image) {
    return {image.GlyphPairingCount, image.TextPairingCount, image.KeypadRecordCount, image.CustomKeyCount};
}

WritePath writePathOf(const WriteCounts& counts) {
    WritePath path;
    if (counts.glyphPairings > 0 || counts.textPairings > 0 || counts.keypads > 0)
        path.route = WriteRoute::Records;
    else if (counts.customKeys > 0)
        path.route = WriteRoute::CustomKeysOnly;
    else
        path.route = WriteRoute::PagerIdOnly;
    const uint8_t on = static_cast<uint8_t>(1 << static_cast<int>(path.route));
    for (const OrderEntry& entry : kWriteOrder)
        if (entry.routes & on) path.stages.push_back(entry.stage);
    return path;
}

bool WritePath::passes(uint8_t stage) const { return std::find(stages.begin(), stages.end(), stage) != stages.end(); }

}  // namespace datalink

int WriteProgress() {
    int done = 0;
    for (const datalink::OrderEntry& entry : datalink::kWriteOrder) {
        const datalink::Stage& stage = *datalink::findStage(entry.stage);
        if (stage.position.index) done += stage.position.index();
    }
    return done;
}
