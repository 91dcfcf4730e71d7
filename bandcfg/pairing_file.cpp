#include "bandcfg/pairing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "common/text_rules.h"
#include "platform/store/program_folder.h"
#include "platform/text/characters.h"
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

// A line as a box or cell takes it when typed: whole characters only (a
// lone lead byte is half of one), and no control or invisible character.
std::string textOfLine(const std::string& gbk) {
    return text::withoutControlOrInvisible(text::fromGbkWholeCharacters(gbk));
}

// The keypad number and band number boxes take digits only, and so does the
// keypad grid's number column, which the keypad number box fills.
std::string digitsOfLine(const std::string& gbk) { return IdDigits(textOfLine(gbk)); }

// The pairing grid's caller ID column holds hexadecimal digits, upper case,
// as the add writes the reported code there; nothing is typed into it.
std::string callerIdOfLine(const std::string& gbk) {
    std::string id;
    for (char c : textOfLine(gbk)) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) id += c;
    }
    return id;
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
    const auto next = [&](std::string (*valueOf)(const std::string&)) { return valueOf(gbkLines[at++]); };
    PairingConfig config;
    for (GridRow& row : config.pairingRows) {
        row.number = next(callerIdOfLine);
        row.text = next(textOfLine);
    }
    for (GridRow& row : config.keypadRows) {
        row.number = next(digitsOfLine);
        row.text = next(textOfLine);
    }
    config.customKeys = gbkLines[at++] == CustomKeysOn;
    for (size_t k = 0; k < config.keyNames.size(); ++k) {
        config.keyNames[k] = next(textOfLine);
        config.keyValues[k] = next(textOfLine);
    }
    config.keypadNumber = next(digitsOfLine);
    config.bandNumber = next(digitsOfLine);
    return config;
}

// Only ".cfg" itself ends the name: ".CFG", another extension or none gets it appended.
std::string WithCfgExtension(const std::string& path) {
    return path.ends_with(CfgExtension) ? path : path + CfgExtension;
}

std::string PairingFileFolder() { return store::programFolder() + "user data"; }

namespace {

constexpr const char* SavingMark = ".saving-";
constexpr int MostLinksFollowed = 40;

[[noreturn]] void cannotCreate(const std::string& path) { throw std::runtime_error("Cannot create file " + path); }

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces: the path itself or, when it is a symbolic link,
// the file the link leads to, so that the link stays a link and its target
// gets the new text. A loop of links cannot be saved through.
std::string linkTarget(const std::string& path) {
    std::string at = path;
    for (int followed = 0; followed < MostLinksFollowed; ++followed) {
        struct stat st{};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return at;
        const std::string leadsTo(buffer, static_cast<size_t>(n));
        at = leadsTo.front() == '/' ? leadsTo : folderOf(at) + "/" + leadsTo;
    }
    cannotCreate(path);
}

// A file is replaced only where it could be written in place: a plain file
// that this user may write and that is not read-only for everyone (root
// passes every rights check, but not this one).
bool mayBeReplaced(const std::string& target, const struct stat& old) {
    return S_ISREG(old.st_mode) && (old.st_mode & 0222) != 0 && ::access(target.c_str(), W_OK) == 0;
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Copies a killed export left beside `target`: named after it with the
// process that wrote them, which runs no more (or is this one).
void removeLeftCopies(const std::string& target) {
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (!folder) return;
    const std::string prefix = nameOf(target) + SavingMark;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const pid_t writer = static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
        if (writer > 0 && (writer == ::getpid() || !processRuns(writer)))
            ::unlinkat(::dirfd(folder), name.c_str(), 0);
    }
    ::closedir(folder);
}

// A new file beside `target` that nothing else uses; -1 when none can be made.
int createSibling(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + SavingMark + std::to_string(::getpid()) + "-" + std::to_string(attempt);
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

// The replaced file's rights go to its new copy, and its owner and group
// where this user may give them: only root may give a file away, so another
// user's file that this one may write becomes this user's.
bool keepRightsOf(const struct stat& old, int fd) {
    [[maybe_unused]] const int ownerKept = ::fchown(fd, old.st_uid, old.st_gid);
    return ::fchmod(fd, old.st_mode & 0777) == 0;
}

void syncFolderOf(const std::string& target) {
    const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The new copy is written beside the file it replaces and takes its name only
// once it is whole on disk, so a full disk, a failed write or a killed export
// leaves the file that was there as it was. A symbolic link stays a link and
// its target is replaced; the file keeps its rights, and one that could not
// be written in place is not replaced.
void WritePairingFile(const std::string& path, const PairingConfig& config) {
    const std::string target = linkTarget(path);
    struct stat old{};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    if (replaces && !mayBeReplaced(target, old)) cannotCreate(path);
    removeLeftCopies(target);

    const std::string text = PairingFileText(config);
    std::string sibling;
    const int fd = createSibling(target, sibling);
    if (fd < 0) cannotCreate(path);
    const bool whole = (!replaces || keepRightsOf(old, fd)) && writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!whole || !closed || ::rename(sibling.c_str(), target.c_str()) != 0) {
        ::unlink(sibling.c_str());
        cannotCreate(path);
    }
    syncFolderOf(target);
}

PairingConfig ReadPairingFile(const std::string& path) {
    return PairingConfigOfLines(SplitTextLines(readWholeFile(path)));
}
