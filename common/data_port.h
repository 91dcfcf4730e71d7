#pragma once
// The data cable port, shared by both programs: its name, the open port and
// its open flag, and how a port is found and opened.

#include "platform/serial/serial_port.h"

#include <cstdint>
#include <string>

// Name of the data cable port as the port list shows it ("ttyUSB0"); the
// name the data link reopens.
extern std::string DataPortName;
// The open data port, or none. Closing it leaves none: never closed twice.
extern serial::Port DataPortHandle;
// 1 exactly while DataPortHandle is open and set to 115200 8N1.
extern uint8_t DataPortOpen;

// True when the name is, exactly and case-sensitively, one of the serial ports.
bool SerialPortExists(const std::string& name);

// Replaces the open port by the named one at 115200 8N1. On failure no port is
// held and the user is told, after the port has been marked closed.
void OpenDataPort(const std::string& name);

// The same steps without telling anyone; true when the port is open.
bool OpenDataPortQuietly(const std::string& name);

// Closes the data port when one is held (the main window closes).
void CloseDataPort();

// The state at process start: no port, no name.
void ResetDataPortState();

class StoreStatements;
// Start-up of both programs: opens the data cable port that COM_Table names
// when the machine still lists it, and then remembers the name (also when the
// open failed, so that the data link retries it). Returns the stored name,
// empty when COM_Table has no row.
std::string OpenStoredDataPort(StoreStatements& statements);
