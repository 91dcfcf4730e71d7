#include "bandcfg/link/write_check.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/read_chain.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/wristband_records.h"
#include "common/messages.h"

#include <string>

namespace datalink {

namespace {

constexpr size_t NumberBytes = 4;  // of a caller ID or keypad number in a record

WriteCheckPlan& plan() { return memory().check; }

CheckedList filledOnly(int filled) { return {filled, filled, 0}; }

// After the clear a wristband that took it without emptying its lists still
// holds an earlier wristband's callers past those written: the first slot
// past them is read too, unless the list is full.
CheckedList filledAndTheSlotPast(int filled, int slots) { return {filled, filled < slots ? filled + 1 : filled, 0}; }

// A record's text from `offset` up to its terminator, at most `most` bytes:
// what the wristband keeps of it and reports back.
std::string recordText(const Record32& record, size_t offset, size_t most) {
    std::string text;
    for (size_t i = offset; i < record.size() && i < offset + most && record[i] != 0; ++i)
        text.push_back(static_cast<char>(record[i]));
    return text;
}

bool sameBytes(const Reply& reply, size_t offset, const Record32& record, size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!reply.has(offset + i) || reply.at(offset + i) != record[from + i]) return false;
    return true;
}

const Record32& recordAt(const RecordTable& table, const CheckedList& list) {
    return table[static_cast<size_t>(list.slot)];
}

// The wristband holds something else than was written: the write is over,
// and not done.
bool differs() {
    endSequence();
    ShowMessage(MessageKind::LinkFailure, "手环中的数据与写入的不一致，请重新写入",
                "The wristband does not hold what was written. Please write it again.");
    return false;
}

// A check reply: one that repeats the reply before it has its slot asked for
// again (false). Every check reply is suspect, empty ones too: the check
// knows what each slot holds, and a late empty reply of a list's end must not
// be judged as the next list's first entry. Otherwise a filled slot must hold
// what was written and the slot past a list must hold nothing, or the write
// ends as not done.
bool judge(const Reply& reply, const CheckedList& list, bool hasEntry, bool holdsWritten) {
    if (repeatsLastReadReply(reply, true)) return false;
    const bool filled = list.slot < list.filled;
    return (filled ? hasEntry && holdsWritten : !hasEntry) || differs();
}

}  // namespace

WriteCheckPlan writeCheckPlanOf(const QZ274_info_class& d, const WritePath& path) {
    const bool clearsPairing = path.passes(CmdClearPairing);
    const auto pairings = [clearsPairing](int filled, int slots) {
        return clearsPairing ? filledAndTheSlotPast(filled, slots) : filledOnly(filled);
    };
    return {pairings(d.GlyphPairingCount, GlyphPairingSlots), pairings(d.TextPairingCount, TextPairingSlots),
            filledOnly(d.KeypadRecordCount), filledOnly(d.CustomKeyCount)};
}

Bytes glyphPairingCheckRequest() {
    return readRequestData(static_cast<uint16_t>(plan().glyphPairings.slot), GlyphSlotRequest);
}
Bytes textPairingCheckRequest() { return readRequestData(static_cast<uint16_t>(plan().textPairings.slot)); }
Bytes keypadCheckRequest() { return readRequestData(static_cast<uint16_t>(plan().keypads.slot)); }
Bytes customKeyCheckRequest() { return readRequestData(static_cast<uint16_t>(plan().customKeys.slot)); }

bool checksGlyphPairings() { return plan().glyphPairings.read > 0; }
bool checksTextPairings() { return plan().textPairings.read > 0; }
bool checksKeypads() { return plan().keypads.read > 0; }
bool checksCustomKeys() { return plan().customKeys.read > 0; }

bool takeCheckGlyphPairing(const Reply& reply) {
    const CheckedList& list = plan().glyphPairings;
    const Record32& record = recordAt(DeviceImage.GlyphPairingRecords, list);
    return judge(
        reply, list, holdsEntry(reply),
        sameBytes(reply, ReplyCallerIdAt, record, RecordNumberAt, NumberBytes) &&
            reply.at(ReplyMarkAt) == record[RecordMarkAt] &&
            reply.gbkText(ReplyDrawnLabelAt, ReplyNameBytes) == recordText(record, RecordDrawnTextAt, ReplyNameBytes));
}

bool takeCheckTextPairing(const Reply& reply) {
    const CheckedList& list = plan().textPairings;
    const Record32& record = recordAt(DeviceImage.TextPairingRecords, list);
    return judge(reply, list, holdsEntry(reply),
                 sameBytes(reply, ReplyCallerIdAt, record, RecordNumberAt, NumberBytes) &&
                     reply.gbkReversedCode() == recordText(record, RecordTextLabelAt, ReplyTextCodeBytes));
}

bool takeCheckKeypad(const Reply& reply) {
    // The keypad number is reported in 16 bits: the low half of the record's.
    const CheckedList& list = plan().keypads;
    const Record32& record = recordAt(DeviceImage.KeypadRecords, list);
    return judge(
        reply, list, holdsEntry(reply),
        sameBytes(reply, ReplyKeypadNumberAt, record, RecordNumberAt + NumberBytes / 2, NumberBytes / 2) &&
            reply.gbkText(ReplyKeypadNameAt, ReplyNameBytes) == recordText(record, RecordDrawnTextAt, ReplyNameBytes));
}

bool takeCheckCustomKey(const Reply& reply) {
    const QZ274_info_class& d = DeviceImage;
    const CheckedList& list = plan().customKeys;
    const Record32& record = recordAt(d.CustomKeyRecords, list);
    return judge(
        reply, list, holdsKeyEntry(reply),
        reply.at(ReplyKeyValueAt) == sentKeyValue(d.KeyValues[static_cast<size_t>(list.slot)]) &&
            reply.gbkText(ReplyKeyNameAt, ReplyNameBytes) == recordText(record, KeyRecordNameAt, ReplyNameBytes));
}

}  // namespace datalink

int WriteCheckSlotsRead() {
    const datalink::WriteCheckPlan& plan = datalink::memory().check;
    return plan.glyphPairings.slot + plan.textPairings.slot + plan.keypads.slot + plan.customKeys.slot;
}
