/*
 * Holds the hooks the write stages call from the stage table: the pairing clear's reply tests, the
 * pager ID's frame data, whether the staff name is written, and the begin and end actions. The end
 * actions show progress, zero the count of the finished stage and raise the one-shot done flags
 * that the status tick shows. StartImageWrite decides the write path from the image's counts, puts
 * that path and its check plan into the sequence's memory, and only then starts the write.
 */
#include "bandcfg/link/write_chain.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/link/write_check.h"
#include "bandcfg/link/write_path.h"

#include <utility>

namespace datalink {

namespace {

// What the pairing and label stages show as they end: their own records and blocks.
int shortProgress() {
    const QZ274_info_class& d = DeviceImage;
    // Only the pairing and label indexes are summed, so the bar stops short of the keypad and key
    // stages.
    return d.GlyphPairingIndex + d.TextPairingIndex + d.LabelGlyphIndex;
}

}  // namespace

// Status byte 4 decides; a reply too short to hold it satisfies neither test, so it acknowledges
// nothing.
bool clearReported(const Reply& reply) { return reply.has(4) && reply.at(4) == 0; }
bool stillClearing(const Reply& reply) { return reply.has(4) && reply.at(4) != 0; }

Bytes pagerIdData() {
    const uint16_t id = DeviceImage.TargetPagerId;
    // High byte first: ID 0x1234 is sent as 0x12, 0x34.
    return {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

bool writesStaffName() { return WriteNameFlag != 0; }

void endClearPairing() {
    QZ274_info_class& d = DeviceImage;
    d.ClearDone = 1;
    d.GlyphPairingIndex = 0;
}

// The pairing records are done once no text pairing records follow.
void endGlyphPairing() {
    QZ274_info_class& d = DeviceImage;
    showProgress(shortProgress());
    d.GlyphPairingCount = 0;
    // With text pairing records still to go, endTextPairing raises the done flag instead, so the
    // picture shows once.
    if (d.TextPairingCount == 0) d.PairingDone = 1;
}

void endTextPairing() {
    showProgress(shortProgress());
    DeviceImage.PairingDone = 1;
}

void beginLabelGlyphs() {
    QZ274_info_class& d = DeviceImage;
    d.LabelGlyphIndex = 0;
    d.LabelGlyphsDone = 0;
}

void endLabelGlyphs() {
    QZ274_info_class& d = DeviceImage;
    showProgress(shortProgress());
    d.LabelGlyphsDone = 1;
    d.LabelGlyphBlocks = 0;
}

void endKeypads() {
    showProgress(WriteProgress());
    DeviceImage.KeypadRecordCount = 0;
}

void endKeyGlyphs() {
    showProgress(WriteProgress());
    DeviceImage.KeyGlyphBlocks = 0;
}

void endStaffGlyphs() {
    showProgress(WriteProgress());
    DeviceImage.StaffGlyphBlocks = 0;
}

}  // namespace datalink

int StartImageWrite() {
    const QZ274_info_class& d = DeviceImage;
    datalink::WritePath path = datalink::writePathOf(datalink::writeCountsOf(d));
    // The whole memory is replaced: no last read reply or busy count from an earlier sequence
    // carries into this write.
    datalink::memory() = {.check = datalink::writeCheckPlanOf(d, path),
                          .lastRead = {},
                          .writePath = std::move(path),
                          .stillBusyTicks = {}};
    // Must follow the memory assignment, since startWrite reads the path kept there.
    return datalink::startWrite();
}
