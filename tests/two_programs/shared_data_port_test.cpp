// Both programs on one records store and one data cable port, as two
// processes: the real bandcall holds the port from its start-up, bandcfg's
// side finds it busy and its link retries silently until bandcall exits.
//
// The programs look for serial ports in /dev only, so the test links a
// pseudo-terminal into /dev under a name of its own, which needs root; it
// removes the link again whatever happens.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "common/language.h"
#include "common/records_store.h"
#include "platform/serial/serial_port.h"
#include "platform/store/program_folder.h"
#include "platform/store/store.h"
#include "platform/ui/message_box.h"

namespace {

namespace fs = std::filesystem;

// A pseudo-terminal named /dev/<name>; the test keeps the device side.
class LineInDev {
public:
    LineInDev() {
        // Listed as a virtual port: a tty* link to a terminal (ttyS* names are
        // taken for UARTs and probed as such).
        name_ = "ttyVSTAFFCALL" + std::to_string(getpid());
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
        slavePath_ = ttyname(slave_);
        fs::create_symlink(slavePath_, "/dev/" + name_);
    }
    ~LineInDev() {
        std::error_code ec;
        fs::remove("/dev/" + name_, ec);
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    const std::string& name() const { return name_; }
    const std::string& slavePath() const { return slavePath_; }

    // What the port side wrote, waiting up to timeoutMs for the first byte.
    std::vector<uint8_t> receive(int timeoutMs) const {
        pollfd p{master_, POLLIN, 0};
        std::vector<uint8_t> bytes;
        if (poll(&p, 1, timeoutMs) <= 0) return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        uint8_t buffer[256];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) bytes.assign(buffer, buffer + n);
        return bytes;
    }

private:
    std::string name_, slavePath_;
    int master_ = -1, slave_ = -1;
};

// A program folder holding a copy of bandcall and its records store.
class BandcallInstall {
public:
    BandcallInstall() {
        folder_ = fs::temp_directory_path() / ("staffcall-two-programs-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(BANDCALL_PROGRAM, folder_ / "bandcall");
    }
    ~BandcallInstall() {
        stop();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // The store as a first start leaves it, with the data cable port chosen.
    void createStore(const std::string& dataPort) {
        struct NoWindow : RecordsStoreWindow {
            void applyStoredLanguage(bool) override {}
            void showStoredLanguageOnly(bool) override {}
            void repaint() override {}
        } window;
        const fs::path previous = fs::current_path();
        fs::current_path(folder_);
        store::setProgramFolderForTests(folder_.string());
        store::Connection connection;
        store::Query query{connection};
        OpenRecordsStore(connection, query, window);
        query.clearSql();
        query.addSql("insert into COM_Table values(:port)");
        query.setParam("port", dataPort);
        query.execSql();
        connection.close();
        store::setProgramFolderForTests("");
        fs::current_path(previous);
    }

    // Started from its own folder, off screen, as a user would start it.
    void start() {
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(folder_.c_str()) != 0) _exit(127);
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl("./bandcall", "bandcall", static_cast<char*>(nullptr));
        _exit(127);
    }

    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t pid() const { return pid_; }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    fs::path folder_;
    pid_t pid_ = -1;
};

// Whether the process holds the exclusive lock that every port open takes,
// on the device file at path (from /proc/locks: "... FLOCK ... <pid> MAJ:MIN:INODE ...").
bool HoldsPortLock(pid_t pid, const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    const std::string inode = ":" + std::to_string(st.st_ino);
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, owner, device;
        fields >> number >> kind >> mode >> access >> owner >> device;
        if (kind == "FLOCK" && owner == std::to_string(pid) && device.ends_with(inode)) return true;
    }
    return false;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

class TwoPrograms : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "naming a test line in /dev needs root";
        bandcfg::ResetProgramState();
        ui::setMessageBoxResponder([this](const ui::MessageBoxCall& box) {
            boxes_.push_back(box.text);
            return ui::Result::Ok;
        });
    }
    void TearDown() override {
        ui::setMessageBoxResponder(nullptr);
        bandcfg::ResetProgramState();
    }

    std::vector<std::string> boxes_;
};

TEST_F(TwoPrograms, DataCablePortHeldByBandcallIsBusyForBandcfgUntilBandcallExits) {
    LineInDev line;
    ASSERT_FALSE(line.slavePath().empty());
    BandcallInstall bandcall;
    bandcall.createStore(line.name());
    bandcall.start();
    ASSERT_TRUE(WaitUntil([&] { return HoldsPortLock(bandcall.pid(), line.slavePath()); }, 10000))
        << "bandcall did not take the data cable port at start-up";

    // bandcfg's port dialog chooses the same port: it is busy.
    OpenDataPort(line.name());
    DataPortName = line.name();
    EXPECT_EQ(boxes_, std::vector<std::string>{"Com port does not exist or occupied!"});
    EXPECT_EQ(DataPortOpen, 0);

    // Its link keeps trying, without a word.
    for (int i = 0; i < 5; ++i) StepDataLink();
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(DataPortReopenRequest, 1);
    EXPECT_TRUE(bandcall.running());

    bandcall.stop();
    StepDataLink();
    EXPECT_EQ(DataPortOpen, 1) << "the link takes the port at its next step";
    EXPECT_EQ(DataPortReopenRequest, 0);
    const std::vector<uint8_t> frame = line.receive(1000);
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0], 0xA5);
    EXPECT_EQ(frame[1], CmdPoll);
    EXPECT_EQ(boxes_.size(), 1u);
}

}  // namespace
