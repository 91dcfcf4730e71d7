// The watch on the store file: what a look sees of another connection's
// commits, and of a lock that another connection holds on the file. A look
// that cannot be made is never taken for "no change".

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/store/store.h"
#include "tests/support/program_folder.h"
#include "tests/support/store_lock.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ChangeWatchTest : public testing::Test {
protected:
    void SetUp() override {
        store::createDatabase(connectionString());
        commit("CREATE TABLE T(a TEXT)");
        watch.watch(connectionString());
    }

    std::string connectionString() const {
        return "Provider=x;\n\rData Source=" + folder.store().string() + ";Persist Security Info=False";
    }
    // Another connection commits a change.
    void commit(const std::string& sql) const { testsupport::execSql(folder.store(), sql); }

    testsupport::ProgramFolder folder;
    store::ChangeWatch watch;
};

TEST_F(ChangeWatchTest, SeesEachCommitOfAnotherConnectionOnce) {
    EXPECT_EQ(watch.look(), store::Look::Unchanged);
    commit("INSERT INTO T VALUES('1')");
    EXPECT_EQ(watch.look(), store::Look::Changed);
    EXPECT_EQ(watch.look(), store::Look::Unchanged) << "one change is seen once";
}

// A change committed just before another connection locked the file: the
// looks made under the lock see nothing either way, and the change shows
// once the lock has gone.
TEST_F(ChangeWatchTest, ALookUnderALockIsNotMadeAndTheChangeShowsLater) {
    commit("INSERT INTO T VALUES('1')");
    {
        testsupport::StoreLock lock(folder.store());
        EXPECT_TRUE(store::lockedNow(connectionString()));
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(watch.look(), store::Look::NotMade);
        EXPECT_EQ(watch.look(), store::Look::NotMade);
        EXPECT_LT(Clock::now() - start, 1s) << "a look at a step does not wait";
    }
    EXPECT_FALSE(store::lockedNow(connectionString()));
    EXPECT_EQ(watch.look(), store::Look::Changed);
}

TEST_F(ChangeWatchTest, ALookThatWaitsSeesTheChangeOnceTheLockGoes) {
    commit("INSERT INTO T VALUES('1')");
    testsupport::StoreLock lock(folder.store());
    lock.releaseAfter(300ms);
    EXPECT_TRUE(watch.changedWaitingForLock());
    EXPECT_TRUE(lock.released());
    EXPECT_FALSE(watch.changedWaitingForLock());
}

TEST_F(ChangeWatchTest, ALookThatWaitsGivesUpWithBusyWhenTheLockOutlastsTheWait) {
    commit("INSERT INTO T VALUES('1')");
    testsupport::StoreLock lock(folder.store());
    const Clock::time_point start = Clock::now();
    EXPECT_THROW(watch.changedWaitingForLock(), store::Busy);
    EXPECT_GE(Clock::now() - start, 2s) << "it waits as a statement does";
    lock.release();
    EXPECT_EQ(watch.look(), store::Look::Changed) << "the look given up did not take the change away";
}

TEST_F(ChangeWatchTest, WatchingALockedFileThrowsBusyWithoutWaiting) {
    watch.stop();
    testsupport::StoreLock lock(folder.store());
    const Clock::time_point start = Clock::now();
    EXPECT_THROW(watch.watch(connectionString()), store::Busy);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(watch.look(), store::Look::NotMade);
}

// The watch follows the store's name: a file that is not there any more is
// an error at every look, never "no change", and one put in its place (a
// backup copied back) is what the watch looks at from then on.
TEST_F(ChangeWatchTest, ANameThatNamesNoFileIsAnErrorUntilTheFileIsBack) {
    const std::filesystem::path moved = folder.path() / "moved.mdb";
    std::filesystem::rename(folder.store(), moved);
    EXPECT_THROW(watch.look(), store::CannotOpen);
    EXPECT_THROW(watch.changedWaitingForLock(), store::CannotOpen);
    std::filesystem::rename(moved, folder.store());
    EXPECT_EQ(watch.look(), store::Look::Unchanged) << "the same file, unchanged";
    commit("INSERT INTO T VALUES('1')");
    EXPECT_EQ(watch.look(), store::Look::Changed);
}

TEST_F(ChangeWatchTest, AFilePutInTheWatchedOnesPlaceIsAChangeAndIsWatchedFromThenOn) {
    const std::filesystem::path copy = folder.path() / "copy.mdb";
    std::filesystem::copy_file(folder.store(), copy);
    std::filesystem::remove(folder.store());
    std::filesystem::rename(copy, folder.store());
    EXPECT_EQ(watch.look(), store::Look::Changed);
    EXPECT_EQ(watch.look(), store::Look::Unchanged);
    commit("INSERT INTO T VALUES('1')");
    EXPECT_TRUE(watch.changedWaitingForLock());
}

}  // namespace
