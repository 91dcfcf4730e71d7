#include "bandcfg/link/write_chain.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/link/write_check.h"

namespace datalink {

namespace {

int shortProgress() {
    const QZ274_info_class& d = DeviceImage;
    return d.GlyphPairingIndex + d.TextPairingIndex + d.LabelGlyphIndex;
}

// The last stages every write path ends with.
uint8_t staffNameOrWriteDone() { return WriteNameFlag ? uint8_t{CmdWriteStaffName} : checkOrWriteDone(); }

uint8_t labelsKeypadsOrPagerId() {
    QZ274_info_class& d = DeviceImage;
    if (d.LabelGlyphBlocks > 0) {
        d.LabelGlyphIndex = 0;
        return CmdWriteLabelGlyphs;
    }
    return d.KeypadRecordCount > 0 ? CmdWriteKeypadInfo : CmdWritePagerId;
}

void endPairing() {
    QZ274_info_class& d = DeviceImage;
    d.PairingDone = 1;
    const uint8_t next = labelsKeypadsOrPagerId();
    if (next == CmdWriteLabelGlyphs) d.LabelGlyphsDone = 0;
    endSequence(next);
}

}  // namespace

bool takeClearStatus(const Reply& reply) {
    QZ274_info_class& d = DeviceImage;
    if (!reply.has(4) || reply.at(4) != 0) return false;
    d.ClearDone = 1;
    d.GlyphPairingIndex = 0;
    return true;
}

void afterClearPairing() {
    const QZ274_info_class& d = DeviceImage;
    if (d.GlyphPairingCount > 0)
        endSequence(CmdWriteGlyphPairing);
    else if (d.TextPairingCount > 0)
        endSequence(CmdWritePairing);
    else
        endSequence(labelsKeypadsOrPagerId());
}

void afterGlyphPairing() {
    QZ274_info_class& d = DeviceImage;
    showProgress(shortProgress());
    d.GlyphPairingCount = 0;
    if (d.TextPairingCount > 0)
        chainTo(CmdWritePairing);
    else
        endPairing();
}

void afterTextPairing() {
    showProgress(shortProgress());
    endPairing();
}

void afterLabelGlyphs() {
    QZ274_info_class& d = DeviceImage;
    showProgress(shortProgress());
    d.LabelGlyphsDone = 1;
    d.LabelGlyphBlocks = 0;
    endSequence(d.KeypadRecordCount > 0 ? CmdWriteKeypadInfo : CmdWritePagerId);
}

void afterKeypads() {
    showProgress(WriteIndexSum());
    DeviceImage.KeypadRecordCount = 0;
    chainTo(CmdWritePagerId);
}

void afterPagerId() {
    if (DeviceImage.CustomKeyCount > 0)
        endSequence(CmdWriteCustomKey);
    else
        endSequence(staffNameOrWriteDone());
}

void afterClearCustomKeys() { chainTo(CmdWriteCustomKey); }

void afterCustomKeys() {
    if (DeviceImage.KeyGlyphBlocks > 0)
        chainTo(CmdWriteKeyGlyphs);
    else
        endSequence(staffNameOrWriteDone());
}

void afterKeyGlyphs() {
    showProgress(WriteIndexSum());
    DeviceImage.KeyGlyphBlocks = 0;
    endSequence(staffNameOrWriteDone());
}

// The name's glyphs follow always, at least block 0 of them.
void afterStaffName() { chainTo(CmdWriteStaffGlyphs); }

void afterStaffGlyphs() {
    QZ274_info_class& d = DeviceImage;
    showProgress(WriteIndexSum());
    d.StaffGlyphBlocks = 0;
    endSequence(checkOrWriteDone());
}

}  // namespace datalink

int StartImageWrite() {
    QZ274_info_class& d = DeviceImage;
    if (d.GlyphPairingCount > 0 || d.TextPairingCount > 0 || d.KeypadRecordCount > 0)
        d.NextCommand = CmdClearPairing;
    else if (d.CustomKeyCount > 0)
        d.NextCommand = CmdClearCustomKeys;
    else
        d.NextCommand = CmdWritePagerId;
    d.GlyphPairingIndex = 0;
    d.TextPairingIndex = 0;
    d.KeypadIndex = 0;
    d.CustomKeyIndex = 0;
    d.LabelGlyphIndex = 0;
    d.KeyGlyphIndex = 0;
    d.StaffGlyphIndex = 0;
    datalink::planWriteCheck(d, d.NextCommand == CmdClearPairing);
    return d.GlyphPairingCount + d.TextPairingCount + d.KeypadRecordCount + d.CustomKeyCount + d.LabelGlyphBlocks +
           d.KeyGlyphBlocks + datalink::writeCheckSlots();
}
