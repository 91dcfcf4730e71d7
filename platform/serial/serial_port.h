#pragma once
// A serial port with the semantics the programs were written against:
// exclusive open, raw 8N1 at a given baud, "how many bytes are queued",
// an error word, purge of the receive queue, and a read that takes only what
// is queued and never waits. A write never waits either: the window thread
// that calls it must not stall on a line that takes nothing (flow control
// held, the far end not reading), so what the line does not take at once is
// kept and sent later.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace serial {

// Error bits of Port::clearError. The first five keep the values the
// programs test against; LineBroken stands for a hang-up or a vanished device.
enum ErrorBits : uint32_t {
    CE_RXOVER = 0x0001,
    CE_OVERRUN = 0x0002,
    CE_RXPARITY = 0x0004,
    CE_FRAME = 0x0008,
    CE_BREAK = 0x0010,
    LineBroken = 0x8000,
};

// Folder in which port names are looked up ("/dev"); tests point it at a
// temporary folder of symlinks to pseudo-terminals.
void setDeviceFolder(const std::string& folder);
const std::string& deviceFolder();

// The serial devices of the device folder, by name without the folder, in
// natural order (ttyUSB2 before ttyUSB10). A device this user may not open
// is listed all the same; opening it then fails.
std::vector<std::string> listPorts();

class Port {
public:
    Port() = default;
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    Port(Port&& other) noexcept;
    Port& operator=(Port&& other) noexcept;

    // Opens deviceFolder()/name exclusively; changes no setting. False when
    // it is missing, not a terminal, or held by anyone (this or another process).
    bool open(const std::string& name);
    // Raw mode, the baud rate, 8 data bits, no parity, one stop bit; flow
    // control as the driver reports it. False when the driver refuses.
    bool configure(int baud);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    struct Status {
        uint32_t errors = 0;  // ErrorBits since the last call
        uint32_t queued = 0;  // bytes waiting in the receive queue
    };
    Status clearError();
    void purgeReceive();
    // Reads at most n bytes that are already queued; never waits.
    std::vector<uint8_t> read(size_t n);
    // Sends what the line takes at once and keeps the rest for sendPending;
    // never waits. While bytes of an earlier write are still kept, the new
    // bytes are dropped whole: one write's bytes never mix with another's,
    // and no more than one write is ever held back.
    void write(const uint8_t* bytes, size_t n);
    // Sends what the line takes now of the bytes kept back; never waits.
    void sendPending();
    // Bytes of the last write that the line has not taken yet.
    size_t pendingBytes() const { return pending_.size(); }

private:
    int fd_ = -1;
    std::vector<uint8_t> pending_;
    // line-error counters at the last clearError, where the driver keeps them
    int lastFrame_ = 0, lastOverrun_ = 0, lastParity_ = 0, lastBrk_ = 0, lastBufOverrun_ = 0;
    bool countersKnown_ = false;
};

}  // namespace serial
