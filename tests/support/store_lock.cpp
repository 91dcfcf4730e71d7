/*
 * Holds an exclusive SQLite transaction on a store file until letGo commits it and closes the
 * connection, either directly or from a releaser thread after a delay.
 */
#include "store_lock.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace testsupport {

StoreLock::StoreLock(const std::filesystem::path& file) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK || sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("cannot lock the store: " + message);
    }
}

StoreLock::~StoreLock() { release(); }

void StoreLock::release() {
    // Joining first lets a pending delayed release finish before letGo runs here, so the two
    // threads do not run letGo at the same time.
    if (releaser_.joinable()) releaser_.join();
    letGo();
}

void StoreLock::releaseAfter(std::chrono::milliseconds after) {
    releaser_ = std::thread([this, after] {
        std::this_thread::sleep_for(after);
        letGo();
    });
}

void StoreLock::letGo() {
    if (released_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    released_ = true;
}

}  // namespace testsupport
