#include "bandcall/globals.h"

#include "bandcall/call_link.h"
#include "common/data_port.h"

void InitializeGlobals() {
    DataPortName.clear();
    CallPortName.clear();
}

void FinalizeGlobals() {
    CallPortName.clear();
    DataPortName.clear();
}
