#pragma once
// The process-wide state of bandcfg.

#include <cstdint>

namespace bandcfg {

// Built before the main window exists and destroyed after it has closed, in
// reverse order: the data cable port's name and the device image.
void InitializeGlobals();
void FinalizeGlobals();

// The on-line countdown of the hidden call controls. No call link runs in
// this program, so nothing raises it above 0.
extern int32_t CallLinkAliveCount;

// Every module's state as at process start (tests and benchmarks start from it).
void ResetProgramState();

}  // namespace bandcfg
