#include "bandcfg/globals.h"

#include "bandcfg/device_image.h"

QZ274_info_class DeviceImage;

void InitializeGlobals() {
    DeviceImage = QZ274_info_class{};
}

void FinalizeGlobals() {
    DeviceImage = QZ274_info_class{};
}
