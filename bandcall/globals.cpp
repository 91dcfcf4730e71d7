/*
 * Empties both port names at start and end, and resets the language flag, data port and call link
 * before emptying them again.
 */
#include "bandcall/globals.h"

#include "bandcall/call_link.h"
#include "common/data_port.h"
#include "common/language.h"

namespace bandcall {

void InitializeGlobals() {
    DataPortName.clear();
    CallPortName.clear();
}

void FinalizeGlobals() {
    CallPortName.clear();
    DataPortName.clear();
}

void ResetProgramState() {
    ResetLanguageFlag();
    ResetDataPortState();
    ResetCallLinkState();
    InitializeGlobals();
}

}  // namespace bandcall
