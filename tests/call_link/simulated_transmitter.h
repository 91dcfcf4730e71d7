#pragma once
// A pager transmitter on the far side of a pseudo-terminal, named in a device
// folder as a serial port. It answers "ON LINE" to a test command and
// "SEND OK" to a call, and records every command it received. The test
// drives it between link steps with service(); there is no thread.

#include <string>
#include <string_view>
#include <vector>

class SimulatedTransmitter {
public:
    enum class Answering {
        Normally,
        Silently,
        SplitOverTwoReads,  // half of each answer now, the rest at the next service()
    };

    // Creates the line and links deviceFolder/portName to it.
    SimulatedTransmitter(std::string deviceFolder, std::string portName);
    ~SimulatedTransmitter();
    SimulatedTransmitter(const SimulatedTransmitter&) = delete;
    SimulatedTransmitter& operator=(const SimulatedTransmitter&) = delete;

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
    // A new line under the same name.
    void comeBack();

private:
    void createLine();
    void dropLine();
    std::string takeWritten();
    void answer(const std::string& command);
    int queuedAtProgram() const;

    std::string deviceFolder_;
    std::string portName_;
    int master_ = -1;
    int slave_ = -1;  // our own hold on the program's side, to see what is queued there
    Answering answering_ = Answering::Normally;
    std::string heldBack_;
    std::string partial_;
    std::vector<std::string> received_;
};
