#include "bandcfg/globals.h"

#include "bandcfg/device_image.h"
#include "common/data_port.h"

QZ274_info_class DeviceImage;

void InitializeGlobals() {
    DataPortName.clear();
    DeviceImage = QZ274_info_class{};
}

void FinalizeGlobals() {
    DeviceImage = QZ274_info_class{};
    DataPortName.clear();
}
