#pragma once
// A connection and a query over an SQLite file, in the shape the programs use
// a data-access connection: a connection string whose "Data Source=" part
// names the file, a statement text that is cleared and set line by line, named
// parameters (":name") for every outside value, "run" for statements without
// rows and "open" for reads with a record count, field by position and next;
// a write transaction over several statements, and a watch that tells cheaply
// whether another connection changed the file.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// How long a statement waits for another connection's lock before it fails
// with Busy: two programs share the file, and one may be in the middle of a
// write.
inline constexpr int BusyTimeoutMs = 3000;

// A failure of the database; what() is SQLite's own text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is not an SQLite database at all (a file of another program, a
// database of another kind); what() is SQLite's text.
class NotADatabase : public Error {
public:
    using Error::Error;
};

// The file is an SQLite database whose content is damaged (a page or an index
// that does not read back as it was written); what() is SQLite's text.
class Damaged : public Error {
public:
    using Error::Error;
};

// Another connection holds the file locked for longer than a statement waits
// (another program in the middle of a long write, say); what() is SQLite's
// text. The same statement may succeed later.
class Busy : public Error {
public:
    using Error::Error;
};

// A write was refused because the file, or the folder in which a write makes
// its journal beside the file, cannot be written; what() is SQLite's text.
class ReadOnly : public Error {
public:
    using Error::Error;
};

// The file could not be opened: it is not where the connection string names
// it (deleted, moved, its folder moved), or cannot be opened at all; what()
// is SQLite's text.
class CannotOpen : public Error {
public:
    using Error::Error;
};

// A write was refused because the disk that holds the file, or the journal
// every write makes beside it, is full; what() is SQLite's text.
class Full : public Error {
public:
    using Error::Error;
};

// The disk reported an input/output error while the file or its journal was
// read or written; also what a read or a write meets when something that is
// not a journal lies beside the file under the journal's name (a folder, say).
// what() is SQLite's text.
class InputOutput : public Error {
public:
    using Error::Error;
};

// The file named by "Data Source=" in a connection string: everything from
// the first "Data Source=" to the last ";Persist Security Info=", or to the
// end when that part is missing. A folder name may hold ";" (even the whole
// closing part): the provider comes before the data source and the closing
// part, when present, is last, so the file's name is never cut short.
std::string dataSourceOf(const std::string& connectionString);

// Makes an empty database at the file the connection string names. Fails
// when something is already there or the file cannot be made; a file it made
// and could not finish (on a full disk, say) is removed again, and nothing
// that was there before is ever touched.
void createDatabase(const std::string& connectionString);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionString(const std::string& s);
    const std::string& connectionString() const { return connectionString_; }

    // Opens the named file; it must exist (a missing file is an error, not a
    // new empty database).
    void open();
    void close();
    bool connected() const { return db_ != nullptr; }
    // The open database; opens the connection when it is closed.
    sqlite3* database();

    // Names of the user tables.
    std::vector<std::string> tableNames();
    // Names of the columns of a table, in order; none when there is no such table.
    std::vector<std::string> columnNames(const std::string& table);

    // Reads every page of the file and checks that it holds together; throws
    // Damaged when it does not. It changes nothing.
    void checkWhole();

private:
    std::string connectionString_;
    sqlite3* db_ = nullptr;
};

// A write transaction on a connection, from construction to commit(). The
// write lock is taken at once (BEGIN IMMEDIATE), so another program cannot
// slip a write in between; its statements run on the connection, which stays
// open meanwhile. Destroyed without a commit, it closes the connection, which
// rolls everything back.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool committed_ = false;
};

// Whether another connection holds the file locked now, so that a statement
// would have to wait for it. Asks without waiting. A file that cannot be read
// for another reason counts as not locked: a statement meets that error itself.
bool lockedNow(const std::string& connectionString);

// What a look at a watched file found.
enum class Look {
    Unchanged,
    Changed,
    NotMade,  // the file could not be read now (another connection holds it locked, say)
};

// A connection of its own to a file, kept open, that asks SQLite whether
// another connection committed a change since it last looked (the file's data
// version). A look costs a shared lock and a read of the file's header, cheap
// enough for every step of a timer. It never writes. It follows the file's
// name, not the file it opened: a file put in its place (a backup copied
// back, say) is watched from then on and counts as a change, and a name that
// names no file any more is an error (CannotOpen), never "unchanged".
class ChangeWatch {
public:
    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Watches the file the connection string names from its present state on.
    // Does not wait for a lock: throws Busy when another connection holds the
    // file locked now, Error when the file cannot be read.
    void watch(const std::string& connectionString);
    bool watching() const { return !connectionString_.empty(); }
    void stop();
    // Whether a change was committed through any other connection since the
    // last look that saw one (or since watch()). Does not wait: a look that
    // another connection's lock keeps from being made now is NotMade, never
    // Unchanged, and the change shows at a later look. NotMade when nothing is
    // watched. Throws when the file cannot be read for another reason (it is
    // gone, or damaged).
    Look look();
    // The same look, waiting for a lock as long as a statement waits: throws
    // Busy when the file stays locked past that wait, Error when it cannot be
    // read. False when nothing is watched.
    bool changedWaitingForLock();

private:
    // Opens the file the connection string names, waiting for a lock up to
    // `busyTimeoutMs`, and takes its data version and identity as seen.
    void openFile(int busyTimeoutMs);
    void closeFile();
    // One look, waiting for a lock up to `busyTimeoutMs`: whether the file
    // changed since the last look, or another file took its place. Throws
    // CannotOpen when its name names no file, and what a statement throws
    // when it cannot be read.
    bool changedSinceLastLook(int busyTimeoutMs);
    // The file's data version now; throws as a statement does when it cannot be read.
    int64_t versionNow();

    std::string connectionString_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    int64_t seen_ = 0;
    // The watched file, as the file system knows it (device and inode).
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

class Query {
public:
    explicit Query(Connection& connection) : connection_(&connection) {}
    void setConnection(Connection& connection);

    // Statement text. Changing it closes a result that is still open and
    // forgets the parameter values.
    void clearSql();
    void addSql(const std::string& line);
    const std::string& sql() const { return sql_; }

    // Value of the parameter ":name" of the statement.
    void setParam(const std::string& name, const std::string& value);

    // Runs a statement without rows.
    void execSql();
    // The rows the last execSql inserted, changed or deleted itself (not
    // those its triggers did); 0 after a statement of another kind.
    int rowsAffected() const { return rowsAffected_; }
    // Runs a read and takes all its rows.
    void open();
    void close();
    bool active() const { return active_; }

    int recordCount() const;
    bool eof() const;
    // Text of column `index` of the current row; NULL gives the empty text.
    std::string field(int index) const;
    int fieldCount() const;
    void next();

private:
    struct Param {
        std::string name;
        std::string value;
    };
    void runStatement(bool keepRows);

    Connection* connection_;
    std::string sql_;
    std::vector<Param> params_;
    std::vector<std::vector<std::string>> rows_;
    int columns_ = 0;
    size_t cursor_ = 0;
    bool active_ = false;
    int rowsAffected_ = 0;
};

}  // namespace store
