#pragma once
// Opening the call port: the serial line to the pager transmitter, opened
// exclusively and set to 19200 baud, 8 data bits, no parity, one stop bit.

#include <string>

// Opens the named port into CallPortHandle and configures it; a port that
// opens but refuses the settings is closed again. True when it is open and
// configured. CallPortOpen is left to the caller. The handle must be closed.
bool OpenAndConfigureCallPort(const std::string& name);

// Opens the named port as the call port in place of the current one (from
// start-up and from the call-port dialog), and says so in a message box when
// it cannot. It leaves a pending reopen request and the multimedia timer alone.
void OpenCallPort(const std::string& name);
