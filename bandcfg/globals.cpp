#include "bandcfg/device_image.h"

QZ274_info_class DeviceImage;
