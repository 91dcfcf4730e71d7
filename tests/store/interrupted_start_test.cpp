// A first start stopped at any moment (the process killed, as a power cut or a
// closed session would stop it) never leaves a records store that a later
// start cannot use; nor does the start that completes what such a first start
// left. A child process runs the start over a file system layer that counts
// every operation that changes something on disk and kills the process just
// before the chosen one; the test then starts again on what was left and
// checks the store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/records_store.h"
#include "platform/store/store.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

// --- A file system layer that kills the process at its n-th changing operation

long operationsSoFar = 0;
long killAtOperation = 0;  // 0: never
sqlite3_vfs* realVfs = nullptr;

// Opening (which may create a file), writing, truncating, syncing and deleting.
void beforeChangingOperation() {
    if (++operationsSoFar == killAtOperation) raise(SIGKILL);
}

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the real layer's file, right behind this one
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->real; }

int fileClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int fileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
    return realOf(f)->pMethods->xRead(realOf(f), b, n, at);
}
int fileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
    beforeChangingOperation();
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    beforeChangingOperation();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    beforeChangingOperation();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

// Version 1: no shared memory and no memory mapping, so every change goes
// through the calls above (the store keeps a rollback journal).
const sqlite3_io_methods countedMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    beforeChangingOperation();
    auto* counted = reinterpret_cast<CountedFile*>(f);
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    const int rc = realVfs->xOpen(realVfs, name, counted->real, flags, outFlags);
    counted->base.pMethods = counted->real->pMethods ? &countedMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    beforeChangingOperation();
    return realVfs->xDelete(realVfs, name, syncDir);
}

sqlite3_vfs countedVfs;

// Made the default layer of the process (the child's only).
void countChangingOperations(long killAt) {
    realVfs = sqlite3_vfs_find(nullptr);
    countedVfs = *realVfs;
    countedVfs.iVersion = std::min(realVfs->iVersion, 2);
    countedVfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + realVfs->szOsFile;
    countedVfs.zName = "counted";
    countedVfs.xOpen = vfsOpen;
    countedVfs.xDelete = vfsDelete;
    sqlite3_vfs_register(&countedVfs, 1);
    operationsSoFar = 0;
    killAtOperation = killAt;
}

// --- The first start and what a later one finds

struct NoWindow : RecordsStoreWindow {
    void applyStoredLanguage(bool) override {}
    void showStoredLanguageOnly(bool) override {}
    void repaint() override {}
};

void startOnce() {
    store::Connection connection;
    store::Query query{connection};
    NoWindow window;
    OpenRecordsStore(connection, query, window);
}

struct InterruptedRun {
    bool killed;
    long operations;  // changing operations of a start that was not killed
};

// A start in a child process, killed just before its n-th changing operation
// (0: never).
InterruptedRun runStart(long killAt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, -1};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        countChangingOperations(killAt);
        startOnce();
        const long done = operationsSoFar;
        const bool written = write(pipeEnds[1], &done, sizeof done) == sizeof done;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    long operations = -1;
    if (read(pipeEnds[0], &operations, sizeof operations) != sizeof operations) operations = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, operations};
}

using Rows = testsupport::StoreFileRows;

// What a kill left: no file, a file with fewer tables than the schema, or all of them.
std::string leftOver(const fs::path& file) {
    if (!fs::exists(file)) return "no file";
    const Rows tables = testsupport::queryRows(file, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    const bool journal = fs::exists(file.string() + "-journal");
    const std::string kind = tables.empty() || tables[0][0] != "8" ? "a file lacking tables" : "a complete file";
    return kind + (journal ? " and its journal" : "");
}

// A store as a first start makes it, read with SQLite directly.
void expectUsableStore(const fs::path& file) {
    EXPECT_EQ(testsupport::queryRows(file, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), (Rows{{"8"}}));
    EXPECT_EQ(testsupport::queryRows(file, "SELECT * FROM Language_Table"), (Rows{{"English"}}));
    EXPECT_EQ(testsupport::queryRows(file, "SELECT * FROM Key_Table"), testsupport::keyRowsOfANewStore());
    for (const char* table : {"COM_Table", "CALL_COM_Table", "STUFF_Table", "Area_Table", "Call_Table", "KB_Table"})
        EXPECT_EQ(testsupport::queryRows(file, std::string("SELECT count(*) FROM ") + table), (Rows{{"0"}})) << table;
}

constexpr int Kills = 120;

struct StartingPoint {
    const char* label;
    bool zeroByteFile;  // else an empty folder
};

std::ostream& operator<<(std::ostream& out, const StartingPoint& p) { return out << p.label; }

class InterruptedStart : public testing::TestWithParam<StartingPoint> {
protected:
    void prepareFolder() const {
        for (const fs::directory_entry& e : fs::directory_iterator(folder.path())) fs::remove_all(e.path());
        if (GetParam().zeroByteFile) testsupport::writeFileBytes(folder.store(), "");
    }

    testsupport::ProgramFolder folder;
};

TEST_P(InterruptedStart, EveryKillLeavesAStoreThatTheNextStartCompletes) {
    prepareFolder();
    const InterruptedRun whole = runStart(0);
    ASSERT_FALSE(whole.killed);
    ASSERT_GT(whole.operations, 2) << "the layer saw the start's file operations";
    expectUsableStore(folder.store());

    // Every operation once, then random ones.
    std::vector<long> killPoints;
    for (long n = 1; n <= whole.operations; ++n) killPoints.push_back(n);
    const unsigned randomStart = std::random_device{}();
    std::mt19937 random(randomStart);
    std::uniform_int_distribution<long> anyOperation(1, whole.operations);
    while (static_cast<int>(killPoints.size()) < Kills) killPoints.push_back(anyOperation(random));

    std::map<std::string, int> leftOvers;
    for (long killAt : killPoints) {
        SCOPED_TRACE("killed before file operation " + std::to_string(killAt) + " of " +
                     std::to_string(whole.operations) + " (random start " + std::to_string(randomStart) + ")");
        prepareFolder();
        ASSERT_TRUE(runStart(killAt).killed);
        ++leftOvers[leftOver(folder.store())];

        ASSERT_NO_THROW(startOnce()) << "the next start failed on what the kill left";
        expectUsableStore(folder.store());
        if (testing::Test::HasFailure()) break;
    }
    std::cout << Kills << " kills over " << whole.operations << " file operations left:";
    for (const auto& [what, count] : leftOvers) std::cout << " " << what << " " << count << ";";
    std::cout << "\n";
    EXPECT_GT(leftOvers["a file lacking tables"] + leftOvers["a file lacking tables and its journal"], 0)
        << "no kill fell inside the creation";
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedStart,
                         testing::Values(StartingPoint{"FirstStartInAnEmptyFolder", false},
                                         StartingPoint{"StartOnTheZeroByteFileAFirstStartLeft", true}),
                         [](const testing::TestParamInfo<StartingPoint>& p) { return std::string(p.param.label); });

}  // namespace
