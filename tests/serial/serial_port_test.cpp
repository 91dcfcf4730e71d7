#include "platform/serial/serial_port.h"
#include "tests/fixtures/pseudo_terminal.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
    fixtures::PseudoTerminal noUart(folder, "ttyS3");   // a terminal, but no UART behind it
    fixtures::PseudoTerminal other(folder, "pts5");     // not a serial port name
    folder.addRegularFile("ttyUSB5");                    // not a device
    folder.addSymlink("ttyNull", "/dev/null");           // a device, not a terminal
    folder.addSymlink("ttyGone", folder.path() + "/missing");

    EXPECT_EQ(serial::listPorts(),
              (std::vector<std::string>{"rfcomm1", "ttyACM0", "ttyUSB2", "ttyUSB10", "ttyV0"}));
}

TEST(SerialPortList, HeldPortIsStillListed) {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal line(folder, "ttyV1");
    serial::Port held;
    ASSERT_TRUE(held.open("ttyV1"));
    EXPECT_EQ(serial::listPorts(), std::vector<std::string>{"ttyV1"});
}

}  // namespace
