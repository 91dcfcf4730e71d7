/*
 * Moves and ends sequences; the sequence memory and installed display are function-local statics,
 * built on first call.
 */
#include "bandcfg/link/sequence.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"

namespace datalink {

void moveTo(uint8_t stage) { DeviceImage.NextCommand = stage; }

void endSequence() {
    DeviceImage.CurrentCommand = 0;
    DeviceImage.FailCount = 0;
    memory().stillBusyTicks.reset();
    DataLinkBusy = 0;
}

SequenceMemory& memory() {
    static SequenceMemory kept;
    return kept;
}

DataLinkDisplay*& display() {
    static DataLinkDisplay* installed = nullptr;
    return installed;
}

// Without an installed display, the progress goes nowhere.
void showProgress(int position) {
    if (display()) display()->setProgress(position);
}

}  // namespace datalink
