#include "bandcfg/pairing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "platform/store/program_folder.h"
#include "platform/text/gbk.h"

namespace {

constexpr const char* CustomKeysOn = "check_1";
constexpr const char* CustomKeysOff = "check_0";
constexpr const char* LineEnd = "\r\n";
constexpr const char* CfgExtension = ".cfg";

std::vector<std::string> linesOf(const PairingConfig& config) {
    std::vector<std::string> lines;
    lines.reserve(PairingFileLineCount);
    for (const GridRow& row : config.pairingRows) {
        lines.push_back(row.number);
        lines.push_back(row.text);
    }
    for (const GridRow& row : config.keypadRows) {
        lines.push_back(row.number);
        lines.push_back(row.text);
    }
    lines.push_back(config.customKeys ? CustomKeysOn : CustomKeysOff);
    for (size_t k = 0; k < config.keyNames.size(); ++k) {
        lines.push_back(config.keyNames[k]);
        lines.push_back(config.keyValues[k]);
    }
    lines.push_back(config.keypadNumber);
    lines.push_back(config.bandNumber);
    return lines;
}

// Every byte of the file, or the file cannot be opened: a missing file, one
// without read rights, a folder (it reads as EISDIR) and a failed read all
// count as that.
std::string readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool readable = fd >= 0;
    std::string bytes;
    char buffer[65536];
    while (readable) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            readable = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (fd >= 0) ::close(fd);
    if (!readable) throw std::runtime_error("Cannot open file " + path);
    return bytes;
}

}  // namespace

std::string PairingFileText(const PairingConfig& config) {
    std::string text;
    for (const std::string& line : linesOf(config)) {
        text += text::toGbk(line);
        text += LineEnd;
    }
    return text;
}

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    const size_t end = std::min(bytes.size(), bytes.find('\0'));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < end) {
        const size_t lineEnd = std::min(end, bytes.find_first_of("\r\n", at));
        lines.push_back(bytes.substr(at, lineEnd - at));
        at = lineEnd;
        if (at < end && bytes[at] == '\r') ++at;
        if (at < end && bytes[at] == '\n') ++at;
    }
    return lines;
}

PairingConfig PairingConfigOfLines(const std::vector<std::string>& gbkLines) {
    // The whole file is checked before any value is taken: an import that
    // stopped at the first missing line would leave the editor half replaced.
    if (gbkLines.size() < PairingFileLineCount)
        throw std::runtime_error("List index out of bounds (" + std::to_string(gbkLines.size()) + ")");
    size_t at = 0;
    const auto next = [&] { return text::fromGbk(gbkLines[at++]); };
    PairingConfig config;
    for (GridRow& row : config.pairingRows) {
        row.number = next();
        row.text = next();
    }
    for (GridRow& row : config.keypadRows) {
        row.number = next();
        row.text = next();
    }
    config.customKeys = next() == CustomKeysOn;
    for (size_t k = 0; k < config.keyNames.size(); ++k) {
        config.keyNames[k] = next();
        config.keyValues[k] = next();
    }
    config.keypadNumber = next();
    config.bandNumber = next();
    return config;
}

// Only ".cfg" itself ends the name: ".CFG", another extension or none gets it appended.
std::string WithCfgExtension(const std::string& path) {
    return path.ends_with(CfgExtension) ? path : path + CfgExtension;
}

std::string PairingFileFolder() { return store::programFolder() + "user data"; }

namespace {

// A new file beside `path` that nothing else uses; -1 when none can be made.
int createSibling(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The new copy is written beside the old file and takes its name only once
// it is whole on disk, so a full disk or a failed write leaves the file that
// was there as it was.
void WritePairingFile(const std::string& path, const PairingConfig& config) {
    const std::string text = PairingFileText(config);
    std::string sibling;
    const int fd = createSibling(path, sibling);
    if (fd < 0) throw std::runtime_error("Cannot create file " + path);
    const bool whole = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!whole || !closed || ::rename(sibling.c_str(), path.c_str()) != 0) {
        ::unlink(sibling.c_str());
        throw std::runtime_error("Cannot create file " + path);
    }
}

PairingConfig ReadPairingFile(const std::string& path) {
    return PairingConfigOfLines(SplitTextLines(readWholeFile(path)));
}
