#include "bandcfg/globals.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/key_values.h"
#include "bandcfg/link_status.h"
#include "common/data_port.h"
#include "common/language.h"

QZ274_info_class DeviceImage;

namespace bandcfg {

void InitializeGlobals() {
    DataPortName.clear();
    DeviceImage = QZ274_info_class{};
}

void FinalizeGlobals() {
    DeviceImage = QZ274_info_class{};
    DataPortName.clear();
}

void ResetProgramState() {
    ResetLanguageFlag();
    ResetDataPortState();
    ResetDataLinkState();
    ResetLinkStatusState();
    ResetKeyValueState();
    InitializeGlobals();
}

}  // namespace bandcfg
