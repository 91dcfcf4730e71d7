/*
 * Gives each test a fresh program folder. It lies on the small disk when one is mounted, and
 * otherwise in the temporary folder, and it is both the current directory and the store's program
 * folder until the object is destroyed. Free functions read and write the store file directly,
 * through SQLite or as raw bytes, so tests can set up rows and check what the program left.
 */
#include "program_folder.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "common/custom_key_slots.h"
#include "platform/store/program_folder.h"
#include "small_disk.h"

namespace testsupport {

ProgramFolder::ProgramFolder() {
    // The process id and this counter together make each name unique: the third folder made by
    // process 4321 ends in -4321-2.
    static std::atomic<int> counter{0};
    const std::filesystem::path parent =
        smallDisk().folder.empty() ? std::filesystem::temp_directory_path() : smallDisk().folder;
    path_ = parent / ("staffcall-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Removing first clears away any leftover folder of the same name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    store::setProgramFolderForTests(path_.string());
}

ProgramFolder::~ProgramFolder() {
    // The earlier directory is restored before the folder is removed, so the process does not sit
    // in the folder it deletes; removal errors are ignored.
    std::filesystem::current_path(previous_);
    store::setProgramFolderForTests("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string keyLetterOfSlot(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

StoreFileRows keyRowsOfANewStore() {
    StoreFileRows rows;
    // Slot 0 gives "A", slot 1 gives "B", and so on, each row with an empty name and value.
    for (int slot = 0; slot < CustomKeySlots; ++slot) rows.push_back({keyLetterOfSlot(slot), "", ""});
    return rows;
}

void execSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
}

StoreFileRows queryRows(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    StoreFileRows rows;
    // A statement that fails to prepare yields no rows rather than throwing.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                auto t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                row.push_back(t ? t : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

std::string windowsStoreBytes() {
    std::string bytes("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> anyByte(0, 255);
    while (bytes.size() < 4096) bytes.push_back(static_cast<char>(anyByte(random)));
    return bytes;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testsupport
