// Writing a wristband: the Write Watch button opens the write dialog.

#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/write_dialog.h"

void TForm1::wireWrite() { SpeedButton5->onClick = [this] { Button3Click(); }; }

// Each press makes another dialog, owned by the application; it shows itself.
void TForm1::Button3Click() { new TForm11; }
