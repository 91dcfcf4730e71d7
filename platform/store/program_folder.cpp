#include "program_folder.h"

#include <filesystem>

namespace store {
namespace {
std::string& overrideFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string programFolder() {
    if (!overrideFolder().empty()) return overrideFolder();
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    return folder.ends_with('/') ? folder : folder + "/";
}

void setProgramFolderForTests(const std::string& folder) {
    overrideFolder() = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
}

}  // namespace store
