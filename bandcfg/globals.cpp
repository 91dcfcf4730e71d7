/*
 * Holds the device image and the call-link countdown, and puts every module's state back as it
 * stood at process start.
 */
#include "bandcfg/globals.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/key_values.h"
#include "bandcfg/link_status.h"
#include "bandcfg/pairing_grids.h"
#include "common/data_port.h"
#include "common/language.h"

QZ274_info_class DeviceImage;

namespace bandcfg {

int32_t CallLinkAliveCount = 0;

void InitializeGlobals() {
    DataPortName.clear();
    DeviceImage = QZ274_info_class{};
}

void FinalizeGlobals() {
    DeviceImage = QZ274_info_class{};
    DataPortName.clear();
}

// InitializeGlobals comes after the modules' own resets, so the port name and the device image are
// cleared last.
void ResetProgramState() {
    ResetLanguageFlag();
    ResetDataPortState();
    ResetDataLinkState();
    ResetLinkStatusState();
    ResetKeyValueState();
    ResetPairingGridState();
    CallLinkAliveCount = 0;
    InitializeGlobals();
}

}  // namespace bandcfg
