/*
 * Tracks which slot a wristband read asks for next and records each reply's entry in the device
 * image's read-back lists, then turns those lists into grid rows. The pairing position walks the
 * glyph slots first and switches phase after the last one. Each take function first filters a late
 * repeat through repeatsLastReadReply, then writes the row at its list's running index and bumps
 * that index. StartWristbandRead zeroes those indexes and the sequence memory before startRead.
 * The row functions copy only rows below each index, so they show what has been taken so far.
 */
#include "bandcfg/link/read_chain.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/wristband_records.h"

#include <algorithm>

namespace datalink {

namespace {

// An entry goes to the row the list's index names; an index the list cannot
// hold records nothing.
bool fitsList(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

int pairingSlot() {
    const QZ274_info_class& d = DeviceImage;
    return d.ReadPhase == 0 ? d.ReadGlyphSlot : d.ReadTextSlot;
}

int pairingSlots() { return DeviceImage.ReadPhase == 0 ? GlyphPairingSlots : TextPairingSlots; }

// The glyph slot is bumped before the compare, so the step from the last glyph slot switches to
// the text phase. The text slot then starts where restartPairingSlots left it, and the stage's
// count check ends the text phase.
void advancePairingSlot() {
    QZ274_info_class& d = DeviceImage;
    if (d.ReadPhase != 0) {
        ++d.ReadTextSlot;
    } else if (++d.ReadGlyphSlot == GlyphPairingSlots) {
        d.ReadPhase = 1;
    }
}

void restartPairingSlots() {
    QZ274_info_class& d = DeviceImage;
    d.ReadPhase = 0;
    d.ReadGlyphSlot = 0;
    d.ReadTextSlot = 0;
}

// Byte 3 is the low byte of the 16-bit data length; the high byte is not looked at.
bool holdsEntry(const Reply& reply) { return reply.at(3) > 2; }
bool holdsKeyEntry(const Reply& reply) { return reply.at(3) > 0; }

// The reply is remembered across stages: a late repeat of a stage's last
// reply arrives while the next stage asks for its first slot.
bool repeatsLastReadReply(const Reply& reply, bool suspect) {
    LastReadReply& last = memory().lastRead;
    // A repeat is reported only if the slot was not already asked again. So after one re-ask, the
    // same bytes are taken as a real entry. Any reply not reported as a repeat, empty ones
    // included, becomes the new last reply.
    const bool repeated = suspect && !last.askedAgain && last.bytes == reply.bytes();
    last.askedAgain = repeated;
    if (!repeated) last.bytes = reply.bytes();
    return repeated;
}

Bytes pairingReadRequest() {
    const QZ274_info_class& d = DeviceImage;
    return d.ReadPhase == 0 ? readRequestData(d.ReadGlyphSlot, GlyphSlotRequest) : readRequestData(d.ReadTextSlot);
}

bool readsCustomKeys() { return display() ? display()->customKeysChecked() : true; }

bool takeReadPairing(const Reply& reply) {
    QZ274_info_class& d = DeviceImage;
    // False leaves the position where it is, so the same slot's request goes out again.
    if (repeatsLastReadReply(reply, holdsEntry(reply))) return false;
    if (!holdsEntry(reply)) return true;
    // An entry that its list cannot hold is dropped, but the slot still advances.
    if (d.ReadPhase == 0 && fitsList(d.GlyphPairingIndex, d.ReadBackGlyphList.size())) {
        auto& row = d.ReadBackGlyphList[d.GlyphPairingIndex];
        row[0] = reply.callerId();
        // Without the drawn-text mark, row[1] keeps what it held.
        if (reply.at(ReplyMarkAt) == DrawnTextMark) row[1] = reply.name(ReplyDrawnLabelAt);
        ++d.GlyphPairingIndex;
    } else if (d.ReadPhase != 0 && fitsList(d.TextPairingIndex, d.ReadBackTextList.size())) {
        auto& row = d.ReadBackTextList[d.TextPairingIndex];
        row[0] = reply.callerId();
        row[1] = reply.reversedCode();
        ++d.TextPairingIndex;
    }
    return true;
}

bool takeReadKeypad(const Reply& reply) {
    QZ274_info_class& d = DeviceImage;
    if (repeatsLastReadReply(reply, holdsEntry(reply))) return false;
    if (holdsEntry(reply) && fitsList(d.KeypadIndex, d.ReadBackKeypadList.size())) {
        auto& row = d.ReadBackKeypadList[d.KeypadIndex];
        // The keypad number is big-endian: bytes 0x01 and 0x2C give "300".
        row[0] = std::to_string(reply.at(ReplyKeypadNumberAt) * 256 + reply.at(ReplyKeypadNumberAt + 1));
        row[1] = reply.name(ReplyKeypadNameAt);
        ++d.KeypadIndex;
    }
    return true;
}

bool takeReadCustomKey(const Reply& reply) {
    QZ274_info_class& d = DeviceImage;
    if (repeatsLastReadReply(reply, holdsKeyEntry(reply))) return false;
    if (holdsKeyEntry(reply) && fitsList(d.CustomKeyIndex, d.KeyValues.size())) {
        d.KeyValues[d.CustomKeyIndex] = reply.at(ReplyKeyValueAt);
        d.ReadBackKeyList[d.CustomKeyIndex][1] = reply.name(ReplyKeyNameAt);
        ++d.CustomKeyIndex;
    }
    return true;
}

}  // namespace datalink

int StartWristbandRead() {
    QZ274_info_class& d = DeviceImage;
    // The entries read are recorded from the first row of each list on.
    d.GlyphPairingIndex = 0;
    d.TextPairingIndex = 0;
    d.KeypadIndex = 0;
    d.CustomKeyIndex = 0;
    d.ReadDone = 0;
    // Clearing the memory keeps the first reply from being compared with one from an earlier
    // sequence.
    datalink::memory() = {};
    datalink::startRead();
    // The bar counts the pairing slots.
    return GlyphPairingSlots + TextPairingSlots;
}

namespace {

void appendReadBack(std::vector<GridRow>& rows, const ReadBackList& list, int32_t count) {
    // A negative count gives no rows; a count past the list's size gives every row.
    const int32_t entries = std::clamp<int32_t>(count, 0, static_cast<int32_t>(list.size()));
    for (int32_t i = 0; i < entries; ++i) rows.push_back({list[i][0], list[i][1]});
}

}  // namespace

std::vector<GridRow> ReadBackPairingRows() {
    const QZ274_info_class& d = DeviceImage;
    std::vector<GridRow> rows;
    // Glyph rows come first, then text rows, in one grid.
    appendReadBack(rows, d.ReadBackGlyphList, d.GlyphPairingIndex);
    appendReadBack(rows, d.ReadBackTextList, d.TextPairingIndex);
    return rows;
}

std::vector<GridRow> ReadBackKeypadRows() {
    std::vector<GridRow> rows;
    appendReadBack(rows, DeviceImage.ReadBackKeypadList, DeviceImage.KeypadIndex);
    return rows;
}
