#include "bandcfg/link/write_chain.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/link/write_check.h"

namespace datalink {

namespace {

// What the pairing and label stages show as they end: their own records and blocks.
int shortProgress() {
    const QZ274_info_class& d = DeviceImage;
    return d.GlyphPairingIndex + d.TextPairingIndex + d.LabelGlyphIndex;
}

}  // namespace

bool clearReported(const Reply& reply) { return reply.has(4) && reply.at(4) == 0; }

Bytes pagerIdData() {
    const uint16_t id = DeviceImage.TargetPagerId;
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

// The first stage chooses the path: with pairing or keypad records the
// pairing list is cleared first, with custom keys only the keys are, and
// with neither the pager ID is all there is.
int StartImageWrite() {
    QZ274_info_class& d = DeviceImage;
    uint8_t first = CmdWritePagerId;
    if (d.GlyphPairingCount > 0 || d.TextPairingCount > 0 || d.KeypadRecordCount > 0)
        first = CmdClearPairing;
    else if (d.CustomKeyCount > 0)
        first = CmdClearCustomKeys;
    datalink::planWriteCheck(d, first == CmdClearPairing);
    return datalink::startSequenceAt(first);
}
