#pragma once
// A pager transmitter on the device side of a pseudo-terminal that is named
// in the test's device folder as a serial port. It answers "ON LINE" to a
// test command and "SEND OK" to a call, and records every command it
// received. The test drives it between link steps with service(); there is
// no thread.

#include <string>
#include <string_view>
#include <vector>

#include "tests/fixtures/pseudo_terminal.h"

class SimulatedTransmitter {
public:
    enum class Answering {
        Normally,
        Silently,
        SplitOverTwoReads,  // half of each answer now, the rest at the next service()
    };

    SimulatedTransmitter(const fixtures::DeviceFolder& folder, const std::string& portName);

    void setAnswering(Answering answering) { answering_ = answering; }

    // Sends what is held back from a split answer, then takes the commands the
    // program wrote since the last call, records and answers them.
    void service();
    // Commands received so far, one per frame; bytes that form no command are
    // kept as one entry.
    const std::vector<std::string>& received() const { return received_; }

    // Sends bytes of its own (other text, a flood); they are queued at the
    // program's side when this returns.
    void send(std::string_view bytes);

    // The device goes away: the line hangs up and the port's name no longer opens.
    void vanish();
    // A new device under the same name.
    void comeBack();

private:
    void answer(const std::string& command);

    fixtures::PseudoTerminal line_;
    Answering answering_ = Answering::Normally;
    std::string heldBack_;
    std::string pending_;  // the start of a command whose rest has not arrived
    std::vector<std::string> received_;
};
