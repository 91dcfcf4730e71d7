#pragma once
// Trouble with the records store of a program folder, started while a
// program runs and ended again, as users, other programs and disks cause it:
// another program holding the file locked, the file or its folder made
// read-only, the file moved out of its folder, the folder moved, the file
// damaged, the disk full, something in the place of the file's journal, the
// file emptied or another program's database put in its place, a folder that
// may no longer be entered, and another program's trigger refusing every
// write (an error of no named kind). Each knows what its box says, in both
// languages. The programs that use these run as an ordinary user, for whom
// file modes hold, with their program folders on a small disk of their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace storetrouble {

enum class Kind {
    Locked,
    FileReadOnly,
    FolderReadOnly,
    FileMoved,
    FolderMoved,
    Damaged,
    DiskFull,
    JournalInTheWay,
    Emptied,
    Replaced,
    FolderNotEnterable,
    WritesRefusedByATrigger,
};

struct Trouble {
    const char* name;
    Kind kind;
    // What the box must say, besides the file's path: what happened and what
    // to do about it; "{folder}" stands for the program folder's path and
    // "{store}" for the store's.
    std::vector<std::string> english;
    std::vector<std::string> chinese;
};

// Every kind of trouble.
const std::vector<Trouble>& Troubles();
const Trouble& troubleOf(Kind kind);
// What the start-up box says when a first start finds the disk too full to
// make the store.
const Trouble& DiskFullAtAFirstStart();

std::ostream& operator<<(std::ostream& out, const Trouble& trouble);
std::ostream& operator<<(std::ostream& out, Kind kind);

// A trouble met by a window in one of its languages, for tables of cases.
struct TroubleInLanguage {
    Trouble trouble;
    bool english;
};
std::ostream& operator<<(std::ostream& out, const TroubleInLanguage& c);
std::vector<TroubleInLanguage> everyTroubleInBothLanguages();

// Why a trouble cannot be started here, if it cannot: a full disk needs the
// program folder on the small disk, which a program run where nothing may be
// mounted does not have.
std::optional<std::string> whyItCannotStart(Kind kind);

// A trouble started on the store of a program folder; ended by end() or the
// destructor, which leave the file where and as it was before.
class StartedTrouble {
public:
    StartedTrouble(Kind kind, const std::filesystem::path& programFolder);
    ~StartedTrouble();
    StartedTrouble(const StartedTrouble&) = delete;
    StartedTrouble& operator=(const StartedTrouble&) = delete;
    void end();
    // A full disk gets this much room again (the store a first start makes
    // may fit, its tables not).
    void leaveRoom(uintmax_t bytes);
    // The store's bytes now, wherever the trouble has put the file, followed
    // by those of a file put in its place.
    std::string storeBytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A test that runs as a user runs the programs, from the folder of its own
// program file, so that the program's folder moves with the store when the
// folder is moved: the test program is copied into a new folder and runs the
// present test there, as a child process, which finds itself so started.
// In the child: whether it was started so.
bool RunsFromItsOwnFolder();
// In the child: the folder it started in, with nothing in it but the program
// file, made its program folder and the current folder again (the test's
// fixture had put a folder of its own in their place); the store's file in
// it, and where the test moves the folder to.
struct OwnFolder {
    std::filesystem::path folder;
    std::filesystem::path store;
    std::filesystem::path moved;
};
OwnFolder BackInItsOwnFolder();
// In the test itself: runs it so, and whether it passed there (what it wrote
// when it did not).
testing::AssertionResult PassesRunFromItsOwnFolder();

// Whether a box is the one that tells the trouble with the store at `store`
// in the given language: its text names the file and says what it must, and
// it has the caption and the one OK button of a store failure.
testing::AssertionResult TellsTrouble(const ui::MessageBoxCall& box, const Trouble& trouble,
                                      const std::filesystem::path& store, bool english);

}  // namespace storetrouble
