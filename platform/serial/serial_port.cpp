#include "platform/serial/serial_port.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <utility>

namespace serial {

namespace {

std::string& folderSetting() {
    static std::string folder = "/dev";
    return folder;
}

std::string pathOf(const std::string& name) { return deviceFolder() + "/" + name; }

int openDevice(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

speed_t speedOf(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A device another program holds exclusively refuses a second open with EBUSY;
// one this user may not open refuses with EACCES or EPERM. Both are serial
// ports all the same and must stay in the list: opening them then fails with
// the usual message.
enum class Probe { Refused, Busy, Forbidden, Opened };

Probe probeOpen(const std::string& path, int& fd) {
    fd = openDevice(path);
    if (fd >= 0) return Probe::Opened;
    if (errno == EBUSY) return Probe::Busy;
    if (errno == EACCES || errno == EPERM) return Probe::Forbidden;
    return Probe::Refused;
}

// The UART type the serial driver reports in sysfs for a device (0 for none),
// readable by every user; -1 when sysfs says nothing of the device.
int sysfsUartType(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    std::ifstream type("/sys/dev/char/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) +
                       "/type");
    int value = -1;
    return type >> value ? value : -1;
}

// ttyS0..ttyS31 exist on most PCs whether or not a UART is behind them; only
// the ones the driver knows a chip for are ports. A user who may not open
// the device learns the same from sysfs.
bool isRealUart(const std::string& path) {
    int fd;
    switch (probeOpen(path, fd)) {
    case Probe::Refused: return false;
    case Probe::Busy: return true;
    case Probe::Forbidden: return sysfsUartType(path) > 0;
    case Probe::Opened: break;
    }
    serial_struct info{};
    bool real = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return real;
}

bool isTerminalDevice(const std::string& path) {
    int fd;
    switch (probeOpen(path, fd)) {
    case Probe::Refused: return false;
    case Probe::Busy:
    case Probe::Forbidden: return true;
    case Probe::Opened: break;
    }
    bool terminal = isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isSymlink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isSerialPort(const std::string& name) {
    const std::string path = pathOf(name);
    if (!isCharacterDevice(path)) return false;
    if (startsWith(name, "ttyUSB") || startsWith(name, "ttyACM") || startsWith(name, "ttyAMA") ||
        startsWith(name, "rfcomm"))
        return true;
    if (startsWith(name, "ttyS")) return isRealUart(path);
    // Virtual ports (socat and the like) appear as tty* links to a terminal.
    return startsWith(name, "tty") && isSymlink(path) && isTerminalDevice(path);
}

// Orders "ttyUSB2" before "ttyUSB10": digit runs compare by value.
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

}  // namespace

void setDeviceFolder(const std::string& folder) { folderSetting() = folder; }
const std::string& deviceFolder() { return folderSetting(); }

std::vector<std::string> listPorts() {
    std::vector<std::string> ports;
    DIR* dir = ::opendir(deviceFolder().c_str());
    if (!dir) return ports;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (isSerialPort(name)) ports.push_back(name);
    }
    ::closedir(dir);
    std::sort(ports.begin(), ports.end(), naturalLess);
    return ports;
}

Port::~Port() { close(); }

Port::Port(Port&& other) noexcept { *this = std::move(other); }

Port& Port::operator=(Port&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        pending_ = std::exchange(other.pending_, {});
        lastFrame_ = other.lastFrame_;
        lastOverrun_ = other.lastOverrun_;
        lastParity_ = other.lastParity_;
        lastBrk_ = other.lastBrk_;
        lastBufOverrun_ = other.lastBufOverrun_;
        countersKnown_ = other.countersKnown_;
    }
    return *this;
}

bool Port::open(const std::string& name) {
    close();
    int fd = openDevice(pathOf(name));
    if (fd < 0) return false;
    // TIOCEXCL keeps other users out but not root; flock keeps out everyone
    // who asks the same way, in this process or another.
    if (isatty(fd) != 1 || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    serial_icounter_struct counters{};
    countersKnown_ = ioctl(fd_, TIOCGICOUNT, &counters) == 0;
    lastFrame_ = counters.frame;
    lastOverrun_ = counters.overrun;
    lastParity_ = counters.parity;
    lastBrk_ = counters.brk;
    lastBufOverrun_ = counters.buf_overrun;
    return true;
}

bool Port::configure(int baud) {
    if (fd_ < 0) return false;
    speed_t speed = speedOf(baud);
    termios tio{};
    if (speed == B0 || tcgetattr(fd_, &tio) != 0) return false;
    const tcflag_t flowControl = tio.c_cflag & CRTSCTS;
    // A Windows port never translates bytes: raw in both directions. That
    // includes XON/XOFF, which Linux turns on by default and which would
    // swallow 0x11 and 0x13 in binary frames; the hardware handshake stays
    // as the driver has it.
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD | flowControl;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
    return tcsetattr(fd_, TCSANOW, &tio) == 0;
}

void Port::close() {
    if (fd_ >= 0) {
        // The exclusive-use flag belongs to the terminal, not to this
        // descriptor: clear it, or the port stays refused to every opener
        // but root after we let go.
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);  // releases the lock with the descriptor
        fd_ = -1;
    }
    pending_.clear();
    countersKnown_ = false;
}

Port::Status Port::clearError() {
    Status status;
    if (fd_ < 0) {
        status.errors = LineBroken;
        return status;
    }
    // A signal that interrupts the check says nothing about the line: ask again.
    pollfd p{fd_, POLLIN, 0};
    int polled;
    do {
        polled = ::poll(&p, 1, 0);
    } while (polled < 0 && errno == EINTR);
    if (polled < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        status.errors = LineBroken;
        return status;
    }
    int queued = 0;
    if (ioctl(fd_, FIONREAD, &queued) != 0) {
        status.errors = LineBroken;
        return status;
    }
    status.queued = static_cast<uint32_t>(std::max(queued, 0));

    serial_icounter_struct c{};
    if (countersKnown_ && ioctl(fd_, TIOCGICOUNT, &c) == 0) {
        if (c.frame != lastFrame_) status.errors |= CE_FRAME;
        if (c.overrun != lastOverrun_) status.errors |= CE_OVERRUN;
        if (c.parity != lastParity_) status.errors |= CE_RXPARITY;
        if (c.brk != lastBrk_) status.errors |= CE_BREAK;
        if (c.buf_overrun != lastBufOverrun_) status.errors |= CE_RXOVER;
        lastFrame_ = c.frame;
        lastOverrun_ = c.overrun;
        lastParity_ = c.parity;
        lastBrk_ = c.brk;
        lastBufOverrun_ = c.buf_overrun;
    }
    return status;
}

void Port::purgeReceive() {
    if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

std::vector<uint8_t> Port::read(size_t n) {
    std::vector<uint8_t> bytes(n);
    size_t got = 0;
    while (fd_ >= 0 && got < n) {
        ssize_t r = ::read(fd_, bytes.data() + got, n - got);
        if (r > 0) {
            got += static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // nothing more queued (EAGAIN), end of line, or an error
        }
    }
    bytes.resize(got);
    return bytes;
}

void Port::write(const uint8_t* bytes, size_t n) {
    if (!pending_.empty()) {
        sendPending();
        return;
    }
    if (fd_ < 0) return;
    pending_.assign(bytes, bytes + n);
    sendPending();
}

void Port::sendPending() {
    size_t sent = 0;
    while (fd_ >= 0 && sent < pending_.size()) {
        ssize_t w = ::write(fd_, pending_.data() + sent, pending_.size() - sent);
        if (w > 0) {
            sent += static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno != EAGAIN) {
            // A failing line takes nothing more: the rest is dropped, the
            // frame shows as a missing reply, and the line's status says why.
            sent = pending_.size();
        } else {
            break;  // the line takes nothing more now
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace serial
