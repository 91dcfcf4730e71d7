// A store whose Key_Table lacks rows of custom key slots, as one made by a
// build with fewer slots does, gets the rows of the letters it lacks at start,
// empty, in the same transaction that adds missing tables; every row it has
// stays as it is, and a store that lacks nothing is not written at all.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/records_store.h"
#include "platform/store/store.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

using Rows = testsupport::StoreFileRows;
using testsupport::keyLetterOfSlot;

struct NoWindow : RecordsStoreWindow {
    void applyStoredLanguage(bool) override {}
    void showStoredLanguageOnly(bool) override {}
    void repaint() override {}
};

class KeyRowsAtStart : public ::testing::Test {
protected:
    bool start() {
        store::Connection connection;
        store::Query query{connection};
        NoWindow window;
        return OpenRecordsStore(connection, query, window);
    }
    Rows keyRows() const { return testsupport::queryRows(folder.store(), "SELECT * FROM Key_Table"); }
    void exec(const std::string& sql) const { testsupport::execSql(folder.store(), sql); }
    void deleteKeyRow(int slot) const { exec("DELETE FROM Key_Table WHERE 键号 = '" + keyLetterOfSlot(slot) + "'"); }

    testsupport::ProgramFolder folder;
};

// The last slots first, so that a store made by a build with fewer slots is
// among the cases; the slot A holds a name and a value that must stay.
struct ShortKeyTable {
    const char* label;
    std::vector<int> (*slotsWithoutRow)();
    bool alsoWithoutKeypadTable;
};

std::ostream& operator<<(std::ostream& out, const ShortKeyTable& c) { return out << c.label; }

class StoreShortOfKeyRows : public KeyRowsAtStart, public testing::WithParamInterface<ShortKeyTable> {};

TEST_P(StoreShortOfKeyRows, GetsTheRowsOfTheLettersItLacksAndKeepsItsOwn) {
    ASSERT_TRUE(start());
    exec("UPDATE Key_Table SET 键名 = '护士', 键值 = '3' WHERE 键号 = 'A'");
    const std::vector<int> lacking = GetParam().slotsWithoutRow();
    for (int slot : lacking) deleteKeyRow(slot);
    if (GetParam().alsoWithoutKeypadTable) exec("DROP TABLE KB_Table");
    // A row of a letter past the slots, as a build with more slots leaves it.
    exec("INSERT INTO Key_Table VALUES('" + keyLetterOfSlot(CustomKeySlots) + "', 'EXTRA', '7')");

    Rows expected = keyRows();
    for (int slot = 0; slot < CustomKeySlots; ++slot)
        if (std::count(lacking.begin(), lacking.end(), slot) > 0) expected.push_back({keyLetterOfSlot(slot), "", ""});

    ASSERT_TRUE(start());
    EXPECT_EQ(keyRows(), expected);
    EXPECT_EQ(testsupport::queryRows(folder.store(), "SELECT count(*) FROM sqlite_master WHERE name = 'KB_Table'"),
              (Rows{{"1"}}));

    const Rows completed = keyRows();
    ASSERT_TRUE(start());
    EXPECT_EQ(keyRows(), completed) << "a completed store gets nothing more";
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreShortOfKeyRows,
                         testing::Values(
                             // D and E with five slots: a store made by a build with two fewer slots.
                             ShortKeyTable{"TheLastTwoSlots",
                                           [] {
                                               std::vector<int> slots;
                                               for (int slot = std::max(1, CustomKeySlots - 2); slot < CustomKeySlots;
                                                    ++slot)
                                                   slots.push_back(slot);
                                               return slots;
                                           },
                                           false},
                             ShortKeyTable{"EverySlotButTheFirst",
                                           [] {
                                               std::vector<int> slots;
                                               for (int slot = 1; slot < CustomKeySlots; ++slot) slots.push_back(slot);
                                               return slots;
                                           },
                                           false},
                             ShortKeyTable{"EverySlot",
                                           [] {
                                               std::vector<int> slots;
                                               for (int slot = 0; slot < CustomKeySlots; ++slot) slots.push_back(slot);
                                               return slots;
                                           },
                                           false},
                             ShortKeyTable{"TheLastSlotAndTheKeypadTable",
                                           [] { return std::vector<int>{CustomKeySlots - 1}; }, true}),
                         [](const testing::TestParamInfo<ShortKeyTable>& c) { return std::string(c.param.label); });

TEST_F(KeyRowsAtStart, AStoreThatLacksNothingIsNotWritten) {
    ASSERT_TRUE(start());
    exec(
        "UPDATE Key_Table SET 键名 = '护士', 键值 = '3' WHERE 键号 = 'A';"
        "INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','');"
        "INSERT INTO Key_Table VALUES('" +
        keyLetterOfSlot(CustomKeySlots) + "', 'EXTRA', '7')");
    const std::string bytes = testsupport::fileBytes(folder.store());

    ASSERT_TRUE(start());
    EXPECT_EQ(testsupport::fileBytes(folder.store()), bytes);
    EXPECT_FALSE(fs::exists(folder.store().string() + "-journal"));
}

// --- Two programs starting at once on a store short of key rows

// Calls to the file system layer's sleep: the wait of a connection for a
// lock that another connection holds.
std::atomic<int> lockWaits{0};
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;

int forwardOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    return realVfs->xOpen(realVfs, name, f, flags, outFlags);
}
int forwardDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int forwardAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int forwardFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
int countedSleep(sqlite3_vfs*, int microseconds) {
    ++lockWaits;
    return realVfs->xSleep(realVfs, microseconds);
}

// The default layer for the life of the object: the real one, whose sleeps are counted.
class LockWaitsCounted {
public:
    LockWaitsCounted() {
        realVfs = sqlite3_vfs_find(nullptr);
        countingVfs = *realVfs;
        countingVfs.zName = "lock-waits-counted";
        countingVfs.xOpen = forwardOpen;
        countingVfs.xDelete = forwardDelete;
        countingVfs.xAccess = forwardAccess;
        countingVfs.xFullPathname = forwardFullPathname;
        countingVfs.xSleep = countedSleep;
        lockWaits = 0;
        sqlite3_vfs_register(&countingVfs, 1);
    }
    ~LockWaitsCounted() {
        sqlite3_vfs_register(realVfs, 1);
        sqlite3_vfs_unregister(&countingVfs);
    }
};

// The other program adds the missing rows itself and holds its write open
// while this one starts: this start sees them missing, then waits for the
// write lock, and under it finds them added. It adds none a second time.
TEST_F(KeyRowsAtStart, RowsAddedByTheOtherProgramMeanwhileAreNotAddedAgain) {
    ASSERT_TRUE(start());
    deleteKeyRow(CustomKeySlots - 1);
    LockWaitsCounted counted;

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.store().c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 30000);
    const std::string completing =
        "BEGIN IMMEDIATE; INSERT INTO Key_Table VALUES('" + keyLetterOfSlot(CustomKeySlots - 1) + "','','')";
    ASSERT_EQ(sqlite3_exec(other, completing.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Commits as soon as a connection waits for its lock.
    std::atomic<int> committed{-1};
    std::thread otherProgram([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lockWaits == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });

    bool usable = false;
    EXPECT_NO_THROW(usable = start());
    otherProgram.join();
    sqlite3_close(other);

    EXPECT_TRUE(usable);
    EXPECT_EQ(committed, SQLITE_OK);
    EXPECT_GT(lockWaits, 0) << "the start waited for the other program's write";
    EXPECT_EQ(keyRows(), testsupport::keyRowsOfANewStore());
}

}  // namespace
