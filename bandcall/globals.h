#pragma once
// The process-wide state of bandcall: the port names, built before the main
// window exists and emptied after it has closed.

void InitializeGlobals();
void FinalizeGlobals();
