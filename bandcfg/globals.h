#pragma once
// The process-wide state of bandcfg: built before the main window exists and
// destroyed after it has closed, in reverse order.

void InitializeGlobals();
void FinalizeGlobals();
