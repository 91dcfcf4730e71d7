#include "platform/serial/serial_port.h"
#include "tests/fixtures/pseudo_terminal.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class SerialPortTest : public ::testing::Test {
protected:
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal line{folder, "ttyUSB0"};

    serial::Port openConfigured() {
        serial::Port port;
        EXPECT_TRUE(port.open("ttyUSB0"));
        EXPECT_TRUE(port.configure(115200));
        return port;
    }
};

TEST_F(SerialPortTest, ConfigureGivesRaw8N1AtTheBaudAndKeepsHardwareHandshake) {
    termios before{};
    ASSERT_EQ(tcgetattr(line.slave(), &before), 0);
    before.c_cflag |= CRTSCTS | PARENB | CSTOPB;
    ASSERT_EQ(tcsetattr(line.slave(), TCSANOW, &before), 0);

    serial::Port port = openConfigured();

    termios tio{};
    ASSERT_EQ(tcgetattr(line.slave(), &tio), 0);
    EXPECT_EQ(cfgetispeed(&tio), B115200);
    EXPECT_EQ(cfgetospeed(&tio), B115200);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & (PARENB | CSTOPB));
    EXPECT_TRUE((tio.c_cflag & (CLOCAL | CREAD)) == (CLOCAL | CREAD));
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_iflag & (ICRNL | IXON));
    EXPECT_FALSE(tio.c_oflag & OPOST);
}

TEST_F(SerialPortTest, BytesPassUntranslatedBothWays) {
    serial::Port port = openConfigured();
    const Bytes binary = {0x0A, 0x0D, 0x11, 0x13, 0x03, 0x00, 0xFF, 0x7F};

    line.sendToPort(binary);
    serial::Port::Status status = port.clearError();
    EXPECT_EQ(status.errors, 0u);
    ASSERT_EQ(status.queued, binary.size());
    EXPECT_EQ(port.read(status.queued), binary);
    EXPECT_EQ(port.clearError().queued, 0u);

    port.write(binary.data(), binary.size());
    EXPECT_EQ(line.receiveFromPort(1000), binary);
}

TEST_F(SerialPortTest, ReadNeverWaitsAndTakesOnlyWhatIsQueued) {
    serial::Port port = openConfigured();
    EXPECT_TRUE(port.read(10).empty());
    line.sendToPort({1, 2, 3});
    EXPECT_EQ(port.read(10), (Bytes{1, 2, 3}));
}

TEST_F(SerialPortTest, PurgeDropsTheReceiveQueue) {
    serial::Port port = openConfigured();
    line.sendToPort(Bytes(600, 0x55));
    ASSERT_EQ(port.clearError().queued, 600u);
    port.purgeReceive();
    EXPECT_EQ(port.clearError().queued, 0u);
    EXPECT_TRUE(port.read(600).empty());
}

TEST_F(SerialPortTest, LargeWriteArrivesWhole) {
    serial::Port port = openConfigured();
    Bytes frame(263);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
    port.write(frame.data(), frame.size());
    Bytes got;
    while (got.size() < frame.size()) {
        Bytes more = line.receiveFromPort(1000);
        if (more.empty()) break;
        got.insert(got.end(), more.begin(), more.end());
    }
    EXPECT_EQ(got, frame);
}

// The far end has stopped reading and the line is full: a write takes what
// fits (here nothing), keeps the rest and returns; once the far end reads
// again the kept bytes go out whole, and a write made meanwhile is dropped.
TEST_F(SerialPortTest, WriteOnAFullLineKeepsTheFrameAndNeverWaits) {
    serial::Port port = openConfigured();
    line.fillTowardsDevice();
    const Bytes frame(263, 0xA5), later = {1, 2, 3};
    port.write(frame.data(), frame.size());
    EXPECT_EQ(port.pendingBytes(), frame.size());
    port.write(later.data(), later.size());
    port.sendPending();
    EXPECT_EQ(port.pendingBytes(), frame.size()) << "the second write is dropped, not queued";

    Bytes got = line.receiveFromPort(1000);
    EXPECT_EQ(got, Bytes(got.size(), 0)) << "only the bytes that filled the line";
    port.sendPending();
    EXPECT_EQ(port.pendingBytes(), 0u);
    EXPECT_EQ(line.receiveFromPort(1000), frame);

    port.write(later.data(), later.size());
    EXPECT_EQ(port.pendingBytes(), 0u);
    EXPECT_EQ(line.receiveFromPort(1000), later);
}

// A line with room for part of a frame takes that part; the rest follows,
// in order, when the line has room again.
TEST_F(SerialPortTest, WhatTheLineDoesNotTakeFollowsInOrder) {
    serial::Port port = openConfigured();
    Bytes frame(40000);  // more than a pseudo-terminal holds
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 251);
    port.write(frame.data(), frame.size());
    ASSERT_GT(port.pendingBytes(), 0u);
    ASSERT_LT(port.pendingBytes(), frame.size());

    Bytes got;
    for (int round = 0; round < 100 && got.size() < frame.size(); ++round) {
        Bytes more = line.receiveFromPort(100);
        got.insert(got.end(), more.begin(), more.end());
        port.sendPending();
    }
    EXPECT_EQ(port.pendingBytes(), 0u);
    EXPECT_EQ(got, frame);
}

TEST_F(SerialPortTest, HangUpIsABrokenLine) {
    serial::Port port = openConfigured();
    line.vanish();
    EXPECT_EQ(port.clearError().errors & serial::LineBroken, serial::LineBroken);
    EXPECT_FALSE(port.open("ttyUSB0"));
    line.comeBack();
    EXPECT_TRUE(port.open("ttyUSB0"));
    EXPECT_EQ(port.clearError().errors, 0u);
}

// A timer signal every 20 µs, to a handler that does not restart system calls.
class FrequentSignals {
public:
    FrequentSignals() {
        struct sigaction action{};
        action.sa_handler = [](int) {};
        sigaction(SIGALRM, &action, &previousAction_);
        const itimerval every{{0, 20}, {0, 20}};
        setitimer(ITIMER_REAL, &every, &previousTimer_);
    }
    ~FrequentSignals() {
        setitimer(ITIMER_REAL, &previousTimer_, nullptr);
        sigaction(SIGALRM, &previousAction_, nullptr);
    }

private:
    struct sigaction previousAction_{};
    itimerval previousTimer_{};
};

TEST_F(SerialPortTest, ASignalDuringTheStatusCheckIsNoBrokenLine) {
    serial::Port port = openConfigured();
    int broken = 0;
    {
        FrequentSignals signals;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < end)
            if (port.clearError().errors & serial::LineBroken) ++broken;
    }
    EXPECT_EQ(broken, 0);
}

TEST_F(SerialPortTest, SecondOpenInThisProcessIsRefusedUntilClosed) {
    serial::Port first;
    ASSERT_TRUE(first.open("ttyUSB0"));
    serial::Port second;
    EXPECT_FALSE(second.open("ttyUSB0"));
    first.close();
    EXPECT_TRUE(second.open("ttyUSB0"));
}

// The exclusive-use flag belongs to the terminal, not to the descriptor: it
// must be cleared on close, or the port stays refused to every user but root.
TEST_F(SerialPortTest, CloseClearsTheExclusiveFlag) {
    auto exclusive = [this] {
        int flag = -1;
        EXPECT_EQ(ioctl(line.slave(), TIOCGEXCL, &flag), 0);
        return flag;
    };
    serial::Port port;
    ASSERT_TRUE(port.open("ttyUSB0"));
    EXPECT_EQ(exclusive(), 1);
    port.close();
    EXPECT_EQ(exclusive(), 0);
}

TEST_F(SerialPortTest, OpenInAnotherProcessIsRefusedWhileHeld) {
    serial::Port held;
    ASSERT_TRUE(held.open("ttyUSB0"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        serial::Port other;
        _exit(other.open("ttyUSB0") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process got the port";
}

TEST_F(SerialPortTest, MissingOrNonTerminalIsRefused) {
    folder.addRegularFile("ttyUSB7");
    serial::Port port;
    EXPECT_FALSE(port.open("ttyUSB7"));
    EXPECT_FALSE(port.open("ttyUSB9"));
    EXPECT_FALSE(port.isOpen());
}

TEST_F(SerialPortTest, MovedPortKeepsItsOpenDescriptor) {
    serial::Port port;
    ASSERT_TRUE(port.open("ttyUSB0"));
    serial::Port moved = std::move(port);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(moved.isOpen());
    serial::Port again;
    EXPECT_FALSE(again.open("ttyUSB0"));
}

TEST(SerialPortList, SerialDevicesInNaturalOrder) {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal usb10(folder, "ttyUSB10");
    fixtures::PseudoTerminal usb2(folder, "ttyUSB2");
    fixtures::PseudoTerminal acm0(folder, "ttyACM0");
    fixtures::PseudoTerminal rfcomm1(folder, "rfcomm1");
    fixtures::PseudoTerminal virtualPort(folder, "ttyV0");
    fixtures::PseudoTerminal noUart(folder, "ttyS3");  // a terminal, but no UART behind it
    fixtures::PseudoTerminal other(folder, "pts5");    // not a serial port name
    folder.addRegularFile("ttyUSB5");                  // not a device
    folder.addSymlink("ttyNull", "/dev/null");         // a device, not a terminal
    folder.addSymlink("ttyGone", folder.path() + "/missing");

    EXPECT_EQ(serial::listPorts(), (std::vector<std::string>{"rfcomm1", "ttyACM0", "ttyUSB2", "ttyUSB10", "ttyV0"}));
}

TEST(SerialPortList, HeldPortIsStillListed) {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal line(folder, "ttyV1");
    serial::Port held;
    ASSERT_TRUE(held.open("ttyV1"));
    EXPECT_EQ(serial::listPorts(), std::vector<std::string>{"ttyV1"});
}

// Runs `look` in a child process as a user who may not open the given
// devices, and returns what it wrote. Root opens every device whatever its
// mode, so as root the child becomes "nobody" (the devices stay root's, mode
// 0600 or stricter); as any other user the devices lose every permission bit.
std::string asUserWhoMayNotOpen(const std::vector<std::string>& devices, const std::string& folder,
                                const std::function<std::string()>& look) {
    const bool root = geteuid() == 0;
    for (const std::string& device : devices) chmod(device.c_str(), root ? 0600 : 0);
    chmod(folder.c_str(), 0755);
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        ::close(out[0]);
        const uid_t nobody = 65534;
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
        const std::string seen = look();
        if (::write(out[1], seen.data(), seen.size()) < 0) _exit(3);
        _exit(0);
    }
    ::close(out[1]);
    std::string seen;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    for (const std::string& device : devices) chmod(device.c_str(), 0620);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return seen;
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) all += name + " ";
    return all;
}

TEST(SerialPortList, PortThisUserMayNotOpenIsListedButDoesNotOpen) {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal virtualPort(folder, "ttyV0");
    fixtures::PseudoTerminal usb(folder, "ttyUSB0");
    fixtures::PseudoTerminal noUart(folder, "ttyS3");  // a terminal, but no UART behind it
    const std::string seen =
        asUserWhoMayNotOpen({virtualPort.slavePath(), usb.slavePath(), noUart.slavePath()}, folder.path(), [] {
            serial::Port port;
            return joined(serial::listPorts()) + (port.open("ttyV0") || port.open("ttyUSB0") ? "opened" : "refused");
        });
    EXPECT_EQ(seen, "ttyUSB0 ttyV0 refused");
}

// A real UART that this user may not open, where the machine has one.
TEST(SerialPortList, UartThisUserMayNotOpenIsListed) {
    std::ifstream typeFile("/sys/class/tty/ttyS0/type");
    int type = 0;
    if (!std::filesystem::exists("/dev/ttyS0") || !(typeFile >> type) || type == 0)
        GTEST_SKIP() << "this machine has no UART at ttyS0";
    fixtures::DeviceFolder folder;
    folder.addSymlink("ttyS0", "/dev/ttyS0");
    // The device itself is left as it is: the child is "nobody" as root, and
    // any other user is kept out by the device's own mode unless in its group.
    const std::string seen = asUserWhoMayNotOpen({}, folder.path(), [] {
        int fd = ::open("/dev/ttyS0", O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        return fd >= 0 ? std::string("may open") : joined(serial::listPorts());
    });
    if (seen == "may open") GTEST_SKIP() << "this user may open ttyS0";
    EXPECT_EQ(seen, "ttyS0 ");
}

}  // namespace
