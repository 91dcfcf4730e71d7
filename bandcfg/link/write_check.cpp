#include "bandcfg/link/write_check.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/read_chain.h"
#include "bandcfg/link/sequence.h"
#include "common/messages.h"

#include <string>

namespace datalink {

namespace {

// One list of the check: the slots the write filled, and the slots read back.
// After the pairing clear a list's first slot past those filled is read as
// well, and must be empty: a wristband that took the clear without emptying
// its lists still holds an earlier wristband's callers there.
struct CheckedList {
    int filled = 0;
    int read = 0;
};

CheckedList filledOnly(int filled) { return {filled, filled}; }

CheckedList filledAndTheSlotPast(int filled, int slots) { return {filled, filled < slots ? filled + 1 : filled}; }

struct WriteCheck {
    CheckedList glyphPairings;
    CheckedList textPairings;
    CheckedList keypads;
    CheckedList customKeys;
    int slot = 0;       // slot of the running check stage
    int slotsRead = 0;  // over all check stages
};

WriteCheck plan;

// Each check stage with the slots it reads, in the order they run.
struct CheckStage {
    uint8_t value;
    CheckedList WriteCheck::*list;
};
constexpr CheckStage kCheckOrder[] = {
    {CmdCheckGlyphPairing, &WriteCheck::glyphPairings},
    {CmdCheckTextPairing, &WriteCheck::textPairings},
    {CmdCheckKeypads, &WriteCheck::keypads},
    {CmdCheckCustomKeys, &WriteCheck::customKeys},
};

// The first check stage after `after` (0: from the start) with slots to
// read; 0 when none is left.
uint8_t nextCheckStage(uint8_t after) {
    bool passed = after == 0;
    for (const CheckStage& stage : kCheckOrder) {
        if (passed && (plan.*stage.list).read > 0) return stage.value;
        if (stage.value == after) passed = true;
    }
    return 0;
}

uint8_t writeDone() {
    DeviceImage.WriteDone = 1;
    return 0;
}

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

const Record32& recordAt(const RecordTable& table) { return table[static_cast<size_t>(plan.slot)]; }

// The wristband holds something else than was written: the write is over,
// and not done.
bool differs() {
    endSequence(0);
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
    const bool filled = plan.slot < list.filled;
    return (filled ? hasEntry && holdsWritten : !hasEntry) || differs();
}

}  // namespace

void planWriteCheck(const QZ274_info_class& d, bool clearsPairing) {
    const auto pairings = [clearsPairing](int filled, int slots) {
        return clearsPairing ? filledAndTheSlotPast(filled, slots) : filledOnly(filled);
    };
    plan = WriteCheck{pairings(d.GlyphPairingCount, GlyphPairingSlots), pairings(d.TextPairingCount, TextPairingSlots),
                      filledOnly(d.KeypadRecordCount), filledOnly(d.CustomKeyCount)};
    forgetLastReadReply();
}

void forgetWriteCheck() { plan = WriteCheck{}; }

int writeCheckSlots() {
    return plan.glyphPairings.read + plan.textPairings.read + plan.keypads.read + plan.customKeys.read;
}

uint8_t checkOrWriteDone() {
    const uint8_t first = nextCheckStage(0);
    return first != 0 ? first : writeDone();
}

int checkSlot() { return plan.slot; }
int checkGlyphPairings() { return plan.glyphPairings.read; }
int checkTextPairings() { return plan.textPairings.read; }
int checkKeypads() { return plan.keypads.read; }
int checkCustomKeys() { return plan.customKeys.read; }

void advanceCheckSlot() {
    ++plan.slot;
    ++plan.slotsRead;
}

bool takeCheckGlyphPairing(const Reply& reply) {
    const Record32& record = recordAt(DeviceImage.GlyphPairingRecords);
    return judge(reply, plan.glyphPairings, holdsEntry(reply),
                 sameBytes(reply, 6, record, 0, 5) &&
                     reply.gbkText(13, ReplyNameBytes) == recordText(record, 7, ReplyNameBytes));
}

bool takeCheckTextPairing(const Reply& reply) {
    // The wristband keeps the first four bytes of a text label, and reports
    // them last byte first.
    const Record32& record = recordAt(DeviceImage.TextPairingRecords);
    return judge(reply, plan.textPairings, holdsEntry(reply),
                 sameBytes(reply, 6, record, 0, 4) && reply.gbkReversedCode() == recordText(record, 4, 4));
}

bool takeCheckKeypad(const Reply& reply) {
    // The keypad number is reported in 16 bits: the low half of the record's.
    const Record32& record = recordAt(DeviceImage.KeypadRecords);
    return judge(
        reply, plan.keypads, holdsEntry(reply),
        sameBytes(reply, 6, record, 2, 2) && reply.gbkText(8, ReplyNameBytes) == recordText(record, 7, ReplyNameBytes));
}

bool takeCheckCustomKey(const Reply& reply) {
    const QZ274_info_class& d = DeviceImage;
    const Record32& record = recordAt(d.CustomKeyRecords);
    return judge(reply, plan.customKeys, holdsKeyEntry(reply),
                 reply.at(6) == sentKeyValue(d.KeyValues[static_cast<size_t>(plan.slot)]) &&
                     reply.gbkText(7, ReplyNameBytes) == recordText(record, 2, ReplyNameBytes));
}

void afterCheckStage() {
    const uint8_t next = nextCheckStage(DeviceImage.CurrentCommand);
    plan.slot = 0;
    if (next != 0)
        chainTo(next);
    else
        endSequence(writeDone());
}

}  // namespace datalink

int WriteCheckSlotsRead() { return datalink::plan.slotsRead; }
