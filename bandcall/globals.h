#pragma once
// The process-wide state of bandcall.

namespace bandcall {

// The port names, built before the main window exists and emptied after it has closed.
void InitializeGlobals();
void FinalizeGlobals();

// Every module's state as at process start (tests start from it).
void ResetProgramState();

}  // namespace bandcall
