#include "simulated_transmitter.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

constexpr std::string_view kCallPrefix = "AT+CALL=";
constexpr std::string_view kTestCommand = "AT+TEST";
constexpr size_t kCallLength = 15;

// How long the far side waits for bytes that are on their way through the
// pseudo-terminal; only an expected silence costs the whole wait.
constexpr int kArrivalWaitMs = 250;

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

SimulatedTransmitter::SimulatedTransmitter(std::string deviceFolder, std::string portName)
    : deviceFolder_(std::move(deviceFolder)), portName_(std::move(portName)) {
    createLine();
}

SimulatedTransmitter::~SimulatedTransmitter() {
    dropLine();
    ::unlink((deviceFolder_ + "/" + portName_).c_str());
}

void SimulatedTransmitter::createLine() {
    // Raw from the start, as a serial line is: no echo before the program
    // configures the port.
    termios raw{};
    cfmakeraw(&raw);
    char slaveName[128];
    if (openpty(&master_, &slave_, slaveName, &raw, nullptr) != 0) fail("openpty");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    std::string link = deviceFolder_ + "/" + portName_;
    ::unlink(link.c_str());
    if (::symlink(slaveName, link.c_str()) != 0) fail("symlink");
}

void SimulatedTransmitter::dropLine() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

void SimulatedTransmitter::vanish() {
    dropLine();
    ::unlink((deviceFolder_ + "/" + portName_).c_str());
    heldBack_.clear();
    partial_.clear();
}

void SimulatedTransmitter::comeBack() { createLine(); }

int SimulatedTransmitter::queuedAtProgram() const {
    int queued = 0;
    if (::ioctl(slave_, FIONREAD, &queued) != 0) fail("FIONREAD");
    return queued;
}

void SimulatedTransmitter::send(std::string_view bytes) {
    if (master_ < 0) throw std::logic_error("the transmitter has vanished");
    int before = queuedAtProgram();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EAGAIN && errno != EINTR) fail("write");
        if (n > 0) done += static_cast<size_t>(n);
    }
    // The bytes reach the program's side asynchronously; wait until they are there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (queuedAtProgram() < before + static_cast<int>(bytes.size())) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("bytes did not arrive");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string SimulatedTransmitter::takeWritten() {
    std::string bytes;
    pollfd p{master_, POLLIN, 0};
    int waitMs = kArrivalWaitMs;
    // Wait for the first bytes, then for the rest of a command cut in two.
    while (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
        char buffer[1024];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        waitMs = 10;
    }
    return bytes;
}

void SimulatedTransmitter::service() {
    if (master_ < 0) return;
    if (!heldBack_.empty()) {
        std::string rest = std::move(heldBack_);
        heldBack_.clear();
        send(rest);
    }
    partial_ += takeWritten();
    while (!partial_.empty()) {
        std::string_view pending = partial_;
        size_t length = pending.size();
        if (pending.starts_with(kCallPrefix)) {
            if (pending.size() < kCallLength) break;  // the rest comes with the next service
            length = kCallLength;
        } else if (pending.starts_with(kTestCommand)) {
            length = kTestCommand.size();
        }
        std::string command = partial_.substr(0, length);
        partial_.erase(0, length);
        received_.push_back(command);
        answer(command);
    }
}

void SimulatedTransmitter::answer(const std::string& command) {
    std::string reply;
    if (command.starts_with(kTestCommand)) reply = "ON LINE\r\n";
    else if (command.starts_with(kCallPrefix)) reply = "SEND OK\r\n";
    if (reply.empty() || answering_ == Answering::Silently) return;
    if (answering_ == Answering::SplitOverTwoReads) {
        size_t half = reply.size() / 2;
        heldBack_ += reply.substr(half);
        reply.resize(half);
    }
    send(reply);
}
