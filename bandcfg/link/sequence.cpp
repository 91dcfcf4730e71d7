#include "bandcfg/link/sequence.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"

namespace datalink {

void endSequence(uint8_t next) {
    DeviceImage.CurrentCommand = 0;
    DeviceImage.FailCount = 0;
    DataLinkBusy = 0;
    if (next != 0) DeviceImage.NextCommand = next;
}

void chainTo(uint8_t next) { DeviceImage.NextCommand = next; }

DataLinkDisplay*& display() {
    static DataLinkDisplay* installed = nullptr;
    return installed;
}

void showProgress(int position) {
    if (display()) display()->setProgress(position);
}

}  // namespace datalink
