#pragma once
// Trouble with the records store file, told the user in one box that names
// the file, says what happened and what to do, in the window's language:
// at start, when the store cannot be used at all, and while a program runs,
// when a statement meets the same trouble or new trouble of its own (another
// program holding the file, the file gone, the disk full). A statement that
// fails changes nothing, so every box says so.

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

enum class StoreTrouble {
    NotADatabase,            // the file is not a database this program can read
    NotAStoreOfThisProgram,  // a database that lacks tables or columns of the store (emptied, or another program's)
    Damaged,                 // a database whose content does not read back whole
    FileReadOnly,            // this user may not write the file
    FolderReadOnly,          // this user may not create files in its folder, which every change needs
    FolderCannotMakeFile,    // no file, and this user may not create it in its folder
    DiskFullCannotMakeFile,  // no file, and the disk that holds its folder is too full to make it
    DiskFull,                // the disk that holds the file is full, which every change needs room on
    InputOutput,             // the disk failed a read or a write, or something lies in the journal's place
    FolderNotEnterable,      // this user may not enter a folder on the file's path
    Locked,                  // another program holds the file locked past a statement's wait
    Gone,                    // no file where the store was: deleted, moved, or its folder moved
    Unexplained,             // an error of the store of none of the kinds above
};

// A trouble as it was found, with what its box names besides the file: the
// folder this user may not enter, or the database's own words for an error
// of no named kind.
struct FoundTrouble {
    StoreTrouble kind;
    std::filesystem::path folder = {};
    std::string databaseText = {};
};

// At start the program goes on without the store, and the user quits to set
// it right; while it runs, the user sets it right and does again what failed.
enum class TroubleTime { AtStart, WhileRunning };

// What keeps a readable store from being written, if anything: the file, or
// the folder in which every change makes its journal beside the file.
std::optional<StoreTrouble> WriteTroubleOf(const std::filesystem::path& file);

// The box of a trouble. The file of a store still to be made is the one the
// creation would make.
void ShowStoreTrouble(const FoundTrouble& trouble, const std::filesystem::path& file, TroubleTime time);

// The box of the trouble that an error of the records store shows, judged
// from the file that every statement opens, as it stands now, and from the
// error; false, showing nothing, for an exception that is not an error of
// the store. Every error of the store gets a box that names the file.
bool ShowTroubleOfError(const std::exception& error, TroubleTime time);

// From now on an error of the records store that ends an event handler is
// shown in its trouble's box instead of with the database's own text alone.
// Installed once, by each program's main() at start.
void ExplainStoreTroubleInBoxes();
