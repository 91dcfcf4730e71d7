#pragma once
// Trouble with the records store of a program folder, started while a
// program runs and ended again, as users and other programs cause it:
// another program holding the file locked, the file or its folder made
// read-only, the file moved out of its folder, the folder moved, the file
// damaged. Each knows what its box says, in both languages. The programs
// that use these run as an ordinary user, for whom file modes hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace storetrouble {

enum class Kind { Locked, FileReadOnly, FolderReadOnly, FileMoved, FolderMoved, Damaged };

struct Trouble {
    const char* name;
    Kind kind;
    // What the box must say, besides the file's path: what happened and what
    // to do about it.
    std::vector<std::string> english;
    std::vector<std::string> chinese;
};

// Every kind of trouble.
const std::vector<Trouble>& Troubles();
const Trouble& troubleOf(Kind kind);

std::ostream& operator<<(std::ostream& out, const Trouble& trouble);

// A trouble met by a window in one of its languages, for tables of cases.
struct TroubleInLanguage {
    Trouble trouble;
    bool english;
};
std::ostream& operator<<(std::ostream& out, const TroubleInLanguage& c);
std::vector<TroubleInLanguage> everyTroubleInBothLanguages();

// A trouble started on the store of a program folder; ended by end() or the
// destructor, which leave the file where and as it was before.
class StartedTrouble {
public:
    StartedTrouble(Kind kind, const std::filesystem::path& programFolder);
    ~StartedTrouble();
    StartedTrouble(const StartedTrouble&) = delete;
    StartedTrouble& operator=(const StartedTrouble&) = delete;
    void end();
    // The store's bytes now, wherever the trouble has put the file.
    std::string storeBytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether a box is the one that tells the trouble with the store at `store`
// in the given language: its text names the file and says what it must, and
// it has the caption and the one OK button of a store failure.
testing::AssertionResult TellsTrouble(const ui::MessageBoxCall& box, const Trouble& trouble,
                                      const std::filesystem::path& store, bool english);

}  // namespace storetrouble
