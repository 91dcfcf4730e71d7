// Writing a wristband: the Write Watch button opens the write dialog.

#include "bandcfg/forms/main_window.h"

void TForm1::wireWrite() {}
