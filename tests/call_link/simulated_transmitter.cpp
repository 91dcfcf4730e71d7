/*
 * Acts as the device end of a pseudo-terminal: service() first sends what a split answer held
 * back, then waits up to 250 ms for bytes the program wrote and cuts the collected bytes into
 * commands, recording and answering each. A call is recognised by its prefix and is 15 bytes long,
 * a test command is 7, and any other bytes are taken whole as one command. An unfinished call
 * stays in pending_ until the next service; vanish() drops both held and pending bytes.
 */
#include "simulated_transmitter.h"

#include <utility>

namespace {

constexpr std::string_view kCallPrefix = "AT+CALL=";
constexpr std::string_view kTestCommand = "AT+TEST";
// The length of one call frame, for example "AT+CALL=999+005": 8 + 3 + 1 + 3 = 15 bytes.
constexpr size_t kCallLength = 15;

// How long the device waits for what the program wrote; only an expected
// silence costs the whole wait.
constexpr int kArrivalWaitMs = 250;

}  // namespace

SimulatedTransmitter::SimulatedTransmitter(const fixtures::DeviceFolder& folder, const std::string& portName)
    : line_(folder, portName) {}

void SimulatedTransmitter::send(std::string_view bytes) {
    line_.sendToPort(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void SimulatedTransmitter::vanish() {
    line_.vanish();
    // Held and partly read bytes are dropped, so nothing from before vanishing reaches the program
    // after comeBack().
    heldBack_.clear();
    pending_.clear();
}

void SimulatedTransmitter::comeBack() { line_.comeBack(); }

void SimulatedTransmitter::service() {
    if (!line_.present()) return;
    // The held rest goes out before this service's answers, so a split reply's two halves stay in
    // order.
    if (!heldBack_.empty()) send(std::exchange(heldBack_, {}));
    std::vector<uint8_t> written = line_.receiveFromPort(kArrivalWaitMs);
    pending_.append(written.begin(), written.end());
    while (!pending_.empty()) {
        // Without a known prefix every pending byte becomes one command, so stray text ends up as
        // a single entry.
        size_t length = pending_.size();
        if (pending_.starts_with(kCallPrefix)) {
            if (pending_.size() < kCallLength) break;  // the rest comes with the next service
            length = kCallLength;
        } else if (pending_.starts_with(kTestCommand)) {
            length = kTestCommand.size();
        }
        std::string command = pending_.substr(0, length);
        pending_.erase(0, length);
        received_.push_back(command);
        answer(command);
    }
}

void SimulatedTransmitter::answer(const std::string& command) {
    std::string reply;
    if (command.starts_with(kTestCommand)) reply = "ON LINE\r\n";
    else if (command.starts_with(kCallPrefix)) reply = "SEND OK\r\n";
    // A command that is neither a test nor a call gets no reply.
    if (reply.empty() || answering_ == Answering::Silently) return;
    if (answering_ == Answering::SplitOverTwoReads) {
        size_t half = reply.size() / 2;
        // The rest is appended, so several split answers in one service all arrive, in order, at
        // the next one.
        heldBack_ += reply.substr(half);
        reply.resize(half);
    }
    send(reply);
}
