#include "program_folder.h"

#include <filesystem>

namespace store {
namespace {
std::string& overrideFolder() {
    static std::string folder;
    return folder;
}

// /proc/self/exe follows the program file wherever it is moved, so it is read once.
std::string folderOfTheProgramFileNow() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    return folder.ends_with('/') ? folder : folder + "/";
}
}  // namespace

std::string programFolder() {
    static const std::string atStart = folderOfTheProgramFileNow();
    if (!overrideFolder().empty()) return overrideFolder();
    return atStart;
}

void setProgramFolderForTests(const std::string& folder) {
    overrideFolder() = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
}

}  // namespace store
