// Add, Edit, Delete and Clear under the record lists.

#include "bandcfg/forms/main_window.h"

void TForm1::wireCommands() {}
