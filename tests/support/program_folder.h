#pragma once
// A temporary folder used as the program folder and the current directory,
// and direct access to the store file in it (to set up rows or check them).
// It lies on the program's small disk where it has one (small_disk.h).

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path store() const { return path_ / "datarecord.mdb"; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

using StoreFileRows = std::vector<std::vector<std::string>>;

// The key letter of a custom key slot, "A" for the first, and Key_Table as a
// first start makes it: a row for each slot, with no name and no value.
std::string keyLetterOfSlot(int slot);
StoreFileRows keyRowsOfANewStore();

// Runs SQL on a store file directly; throws std::runtime_error with SQLite's text.
void execSql(const std::filesystem::path& file, const std::string& sql);
// The rows of a read on a store file, every value as text (NULL as empty).
StoreFileRows queryRows(const std::filesystem::path& file, const std::string& sql);

// The bytes of a file that is not a database to this program: the header of a
// Jet database, as the Windows programs' store begins, then random bytes.
std::string windowsStoreBytes();
// A file's whole content, and a file made with the given content.
std::string fileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testsupport
