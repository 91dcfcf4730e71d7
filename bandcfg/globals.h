#pragma once
// The process-wide state of bandcfg.

namespace bandcfg {

// Built before the main window exists and destroyed after it has closed, in
// reverse order: the data cable port's name and the device image.
void InitializeGlobals();
void FinalizeGlobals();

// Every module's state as at process start (tests and benchmarks start from it).
void ResetProgramState();

}  // namespace bandcfg
