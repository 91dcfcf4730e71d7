#pragma once
// The records store both programs keep their settings and lists in: where the
// file is looked for, its schema, and the start-up step that creates a missing
// file or repairs a present one.

#include <array>
#include <filesystem>
#include <string>

#include "common/custom_key_slots.h"

namespace store {
class Connection;
class Query;
}  // namespace store
class StoreStatements;

// The bare file name: the existence test and the creation resolve it against
// the current directory, while every statement opens the file in the program's
// folder (see RecordsStoreConnectionString). With the program's folder as the
// current directory, the normal start, both name the same file.
inline constexpr const char* RecordsStoreFileName = "datarecord.mdb";

// Key_Table holds a row a custom key slot, A onwards.
inline constexpr int KeyTableRows = CustomKeySlots;
// The letter 键号 of a key's row: "A" for slot 0, then on through the alphabet.
std::string KeyLetter(int slot);

// Whether a file named "datarecord.mdb" exists in the current directory
// (a folder of that name is not a file).
bool StoreFileExists();

// The connection string of both programs; its Data Source names the file in
// the folder of the running program.
std::string RecordsStoreConnectionString();
// That file: the one every statement opens.
std::filesystem::path RecordsStoreFile();

// What the start-up step needs of the window it runs for.
class RecordsStoreWindow {
public:
    virtual ~RecordsStoreWindow() = default;
    // A stored language was read: check the English or the Chinese radio
    // button (checking an unchecked one runs its click handler).
    virtual void applyStoredLanguage(bool english) = 0;
    // A stored language of a store that cannot be written: check its radio
    // button and show its texts without writing the choice back.
    virtual void showStoredLanguageOnly(bool english) = 0;
    virtual void repaint() = 0;
};

// Creates the file with the whole schema when it is missing. An existing file
// gets the tables it lacks, each with the rows it starts with, and a Key_Table
// row for each slot whose letter it lacks; every table and row it has stays as
// it is. When it had Language_Table, the stored language is applied.
// Creating, or completing, is one transaction: all of it or nothing, so a
// start cut short leaves a file that the next start completes.
// A store that cannot be used is left as it is: a file that is not a database
// at all (a store of the Windows programs, say), a damaged database, a file
// this user may not write, a folder in which this user may not create the
// files every change needs, or no file and a folder in which it cannot be
// made. One box names the file and says what to do, in the stored language
// where it can be read, and the result is false (true otherwise). Other
// errors of the store are thrown (store::Error) and end the caller's step.
bool OpenRecordsStore(store::Connection& connection, store::Query& query, RecordsStoreWindow& window);

// Whether the file holds every table of the store with every column of it.
// Reads only; errors of the store are thrown (store::Error).
bool HoldsTheWholeSchema(store::Connection& connection);

// The language choice, written as the one row of Language_Table.
void StoreLanguage(StoreStatements& statements, const std::string& language);
