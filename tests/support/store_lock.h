#pragma once
// Another program holding the store locked, as one in the middle of a long
// write does: a connection of its own takes the file's exclusive lock
// (BEGIN EXCLUSIVE) at once. The test lets it go, at once or after a while
// from a thread of its own, so that the program under test may be waiting
// for it on the test's thread meanwhile.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

struct sqlite3;

namespace testsupport {

class StoreLock {
public:
    // Throws std::runtime_error when the lock cannot be taken.
    explicit StoreLock(const std::filesystem::path& file);
    // Lets the lock go, if it still holds it.
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    void release();
    // Lets the lock go `after` from now, from a thread of its own.
    void releaseAfter(std::chrono::milliseconds after);
    bool released() const { return released_; }

private:
    void letGo();

    sqlite3* db_ = nullptr;
    std::thread releaser_;
    std::atomic<bool> released_{false};
};

}  // namespace testsupport
