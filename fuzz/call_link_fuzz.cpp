// Bytes from a pager transmitter, fed to bandcall's call link through a
// pseudo-terminal one chunk before each step, while calls are queued and after
// they have gone.
//
// What a chunk does follows from its bytes alone and is checked after each
// step: more than 500 queued bytes are dropped unread; otherwise any byte
// enables the Call button, and the text up to the first NUL byte shows the
// call note when it holds "SEND OK" and keeps the link on line when it holds
// "ON LINE". Each step writes the next call of the queue, or a test command
// once the queue is done.
//
// Input: byte 0 is the number of queued pager IDs (modulo 201); then chunks:
// one byte n, then n bytes (n = 255: the two bytes after it give the number,
// at most 1024).

#include "bandcall/call_link.h"
#include "bandcall/call_port.h"
#include "fuzz/fuzz_checks.h"
#include "tests/fixtures/pseudo_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kLongChunk = 255;
constexpr size_t kLongestChunk = 1024;
constexpr size_t kMostChunks = 200;
constexpr int kFrameTimeoutMs = 1000;

// What the link asked of the main window in one step.
struct View : CallLinkView {
    int noteShown = 0;
    int noteTimerStarted = 0;
    int buttonEnabled = 0;
    int otherCalls = 0;

    void setCallSentNoteVisible(bool visible) override { visible ? ++noteShown : ++otherCalls; }
    void setCallSentNoteTimerEnabled(bool enabled) override { enabled ? ++noteTimerStarted : ++otherCalls; }
    void setCallButtonEnabled(bool enabled) override { enabled ? ++buttonEnabled : ++otherCalls; }
    void setLinkOnLineShown(bool) override { ++otherCalls; }
};

struct Line {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal transmitter{folder, "ttyUSB1"};

    Line() { CallPortName = "ttyUSB1"; }
    ~Line() {
        CallPortHandle.close();
        CallPortOpen = 0;
    }

    // Nothing left over from the last input on either side; the port open.
    void clear() {
        tcflush(transmitter.slave(), TCIFLUSH);
        transmitter.receiveFromPort(0);
        if (!CallPortOpen && OpenAndConfigureCallPort(CallPortName)) CallPortOpen = 1;
        FUZZ_CHECK(CallPortOpen == 1);
    }

    // The `size` bytes of the command a step writes.
    Bytes takeSentCommand(size_t size) {
        Bytes command;
        while (command.size() < size) {
            FUZZ_CHECK(WaitForBytes(transmitter.master(), kFrameTimeoutMs));
            uint8_t buffer[64];
            const ssize_t got = ::read(transmitter.master(), buffer, sizeof buffer);
            if (got > 0) command.insert(command.end(), buffer, buffer + got);
        }
        FUZZ_CHECK(command.size() == size);
        return command;
    }
};

Line& line() {
    static Line l;
    return l;
}

Bytes nextChunk(InputReader& in) {
    size_t length = in.byte();
    if (length == kLongChunk) {
        const size_t high = in.byte();
        length = (high << 8 | in.byte()) % (kLongestChunk + 1);
    }
    return in.bytes(length);
}

std::string expectedCommand(uint16_t queueNext, uint16_t queueCount) {
    if (queueNext >= queueCount) return "AT+TEST";
    char call[16];
    std::snprintf(call, sizeof call, "AT+CALL=999+%03u", static_cast<unsigned>(CallQueue[queueNext]));
    return call;
}

void checkStep(const Bytes& chunk, const View& view, int32_t aliveBefore) {
    FUZZ_CHECK(line().transmitter.queuedAtPort() == 0);
    FUZZ_CHECK(view.otherCalls == 0);
    if (chunk.empty() || chunk.size() > kMaxCallReplyBytes) {
        FUZZ_CHECK(view.noteShown == 0 && view.noteTimerStarted == 0 && view.buttonEnabled == 0);
        FUZZ_CHECK(CallLinkAliveCount == aliveBefore);
        return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    const bool sent = text.find("SEND OK") != std::string_view::npos;
    const bool onLine = text.find("ON LINE") != std::string_view::npos;
    FUZZ_CHECK(view.noteShown == (sent ? 1 : 0));
    FUZZ_CHECK(view.noteTimerStarted == (sent ? 1 : 0));
    FUZZ_CHECK(view.buttonEnabled == 1);
    FUZZ_CHECK(CallLinkAliveCount == (onLine ? kCallLinkAliveTicks : aliveBefore));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Line& l = line();
    l.clear();
    InputReader in(data, size);
    CallQueueCount = in.byte() % (kCallQueueCapacity + 1);
    for (uint16_t i = 0; i < CallQueueCount; ++i) CallQueue[i] = static_cast<uint16_t>(i * 37 % 1000);
    CallQueueNext = 0;
    CallLinkAliveCount = 0;
    CallPortReopenRequest = 0;

    for (size_t step = 0; step < kMostChunks && !in.empty(); ++step) {
        const Bytes chunk = nextChunk(in);
        const uint16_t queueNext = CallQueueNext;
        const int32_t aliveBefore = CallLinkAliveCount;
        const std::string command = expectedCommand(queueNext, CallQueueCount);
        if (!chunk.empty()) l.transmitter.sendToPort(chunk);
        View view;
        CallLinkStep(view);
        checkStep(chunk, view, aliveBefore);
        const Bytes sent = l.takeSentCommand(command.size());
        FUZZ_CHECK(std::string(sent.begin(), sent.end()) == command);
        FUZZ_CHECK(CallQueueNext == (queueNext < CallQueueCount ? queueNext + 1 : queueNext));
    }
    return 0;
}
