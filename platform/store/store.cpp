#include "store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace store {
namespace {

[[noreturn]] void throwError(int code, const std::string& message) {
    switch (code & 0xFF) {  // the primary code of an extended one
    case SQLITE_NOTADB: throw NotADatabase(message);
    case SQLITE_CORRUPT: throw Damaged(message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw Busy(message);
    case SQLITE_READONLY: throw ReadOnly(message);
    case SQLITE_CANTOPEN: throw CannotOpen(message);
    case SQLITE_FULL: throw Full(message);
    case SQLITE_IOERR: throw InputOutput(message);
    default: throw Error(message);
    }
}

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

[[noreturn]] void fail(sqlite3* db) {
    if (!db) throw Error("out of memory");
    throwError(sqlite3_errcode(db), sqlite3_errmsg(db));
}

// Opens the named file, which must exist, and proves it a database by
// reading its schema; the caller owns the handle.
sqlite3* openExisting(const std::string& path, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, busyTimeoutMs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_errcode(db) : rc;
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throwError(code, message);
    }
    return db;
}

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK) fail(db);
        if (!stmt_) throw Error("empty statement");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const std::string& name, const std::string& value) {
        int index = sqlite3_bind_parameter_index(stmt_, (":" + name).c_str());
        if (index == 0) return;  // the statement does not use it
        if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            fail(db_);
    }
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_);
    }
    int columns() { return sqlite3_column_count(stmt_); }
    std::string text(int i) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return p ? std::string(p, sqlite3_column_bytes(stmt_, i)) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

std::string dataSourceOf(const std::string& connectionString) {
    const std::string key = "Data Source=";
    const std::string after = ";Persist Security Info=";
    size_t start = connectionString.find(key);
    if (start == std::string::npos) return {};
    start += key.size();
    size_t end = connectionString.rfind(after);
    if (end == std::string::npos || end < start) end = connectionString.size();
    return connectionString.substr(start, end - start);
}

namespace {

// Makes the empty file, only where nothing is yet: a file that another
// program made meanwhile is never taken for one made here. Fails as a
// statement that meets the same trouble does.
FileIdentity makeEmptyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        std::error_code ec;
        if (error == EEXIST && std::filesystem::is_regular_file(path, ec)) throw Error("Database already exists.");
        const int code = error == ENOSPC || error == EDQUOT ? SQLITE_FULL
                         : error == EIO                     ? SQLITE_IOERR
                                                            : SQLITE_CANTOPEN;
        throwError(code, sqlite3_errstr(code));
    }
    struct stat status {};
    fstat(fd, &status);
    ::close(fd);
    return identityOf(status);
}

}  // namespace

void createDatabase(const std::string& connectionString) {
    const std::string path = dataSourceOf(connectionString);
    const FileIdentity made = makeEmptyFile(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // An empty database file is made on first write: write the header now,
    // so the file is a database as soon as it is created.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version = 0; VACUUM;", nullptr, nullptr, nullptr);
    const int code = db ? sqlite3_errcode(db) : rc;
    const std::string message =
        rc == SQLITE_OK ? std::string() : std::string(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    if (rc == SQLITE_OK) return;
    // What could not be finished goes again, unless another file has taken its place.
    if (identityOf(path) == made) ::unlink(path.c_str());
    throwError(code, message);
}

Connection::~Connection() { close(); }

void Connection::setConnectionString(const std::string& s) {
    close();
    connectionString_ = s;
}

void Connection::open() {
    if (db_) return;
    db_ = openExisting(dataSourceOf(connectionString_), BusyTimeoutMs);
}

void Connection::close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3* Connection::database() {
    open();
    return db_;
}

std::vector<std::string> Connection::tableNames() {
    Statement s(database(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    std::vector<std::string> names;
    while (s.step()) names.push_back(s.text(0));
    return names;
}

std::vector<std::string> Connection::columnNames(const std::string& table) {
    Statement s(database(), "SELECT name FROM pragma_table_info(:table)");
    s.bind("table", table);
    std::vector<std::string> names;
    while (s.step()) names.push_back(s.text(0));
    return names;
}

void Connection::checkWhole() {
    // The quick check reads every page and its links without comparing
    // indexes with their tables: enough to find what a torn or overwritten
    // file shows, and fast on a store of this size.
    Statement s(database(), "PRAGMA quick_check");
    std::string verdict;
    if (s.step()) verdict = s.text(0);
    if (verdict != "ok") throw Damaged(verdict.empty() ? "database disk image is malformed" : verdict);
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    if (sqlite3_exec(connection_.database(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(connection_.database());
}

Transaction::~Transaction() {
    if (!committed_) connection_.close();
}

void Transaction::commit() {
    if (sqlite3_exec(connection_.database(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(connection_.database());
    committed_ = true;
}

bool lockedNow(const std::string& connectionString) {
    try {
        sqlite3_close(openExisting(dataSourceOf(connectionString), 0));
        return false;
    } catch (const Busy&) {
        return true;
    } catch (const Error&) {
        return false;
    }
}

ChangeWatch::~ChangeWatch() { stop(); }

void ChangeWatch::watch(const std::string& connectionString) {
    stop();
    connectionString_ = connectionString;
    try {
        // No busy wait here: a step that finds the file locked looks again later.
        openFile(0);
    } catch (const Error&) {
        stop();
        throw;
    }
}

void ChangeWatch::stop() {
    closeFile();
    connectionString_.clear();
}

void ChangeWatch::openFile(int busyTimeoutMs) {
    const std::string path = dataSourceOf(connectionString_);
    // Taken before the file is opened: a file put in its place meanwhile is
    // found at the next look and read again then.
    const std::optional<FileIdentity> identity = identityOf(path);
    db_ = openExisting(path, busyTimeoutMs);
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &version_, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(db_);
        const std::string message = sqlite3_errmsg(db_);
        closeFile();
        throwError(code, message);
    }
    try {
        seen_ = versionNow();
    } catch (const Error&) {
        closeFile();
        throw;
    }
    sqlite3_busy_timeout(db_, 0);
    device_ = identity ? identity->device : 0;
    inode_ = identity ? identity->inode : 0;
}

void ChangeWatch::closeFile() {
    sqlite3_finalize(version_);
    version_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int64_t ChangeWatch::versionNow() {
    const int rc = sqlite3_step(version_);
    const int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : 0;
    const std::string message = rc == SQLITE_ROW ? std::string() : std::string(sqlite3_errmsg(db_));
    // Reset at once: the shared lock of the read goes with it.
    sqlite3_reset(version_);
    if (rc != SQLITE_ROW) throwError(rc, message);
    return version;
}

bool ChangeWatch::changedSinceLastLook(int busyTimeoutMs) {
    const std::optional<FileIdentity> identity = identityOf(dataSourceOf(connectionString_));
    // The open connection would still read a file that is no longer there.
    if (!identity) throw CannotOpen("unable to open database file");
    if (db_ && *identity != FileIdentity{device_, inode_}) closeFile();
    if (!db_) {
        // Another file in the watched one's place, or one that could not be
        // opened at an earlier look: what it holds is new to the reader.
        openFile(busyTimeoutMs);
        return true;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    try {
        const int64_t version = versionNow();
        sqlite3_busy_timeout(db_, 0);
        if (version == seen_) return false;
        seen_ = version;
        return true;
    } catch (const Error&) {
        sqlite3_busy_timeout(db_, 0);
        throw;
    }
}

Look ChangeWatch::look() {
    if (!watching()) return Look::NotMade;
    try {
        return changedSinceLastLook(0) ? Look::Changed : Look::Unchanged;
    } catch (const Busy&) {
        return Look::NotMade;
    }
}

bool ChangeWatch::changedWaitingForLock() {
    if (!watching()) return false;
    return changedSinceLastLook(BusyTimeoutMs);
}

void Query::setConnection(Connection& connection) {
    close();
    connection_ = &connection;
}

void Query::clearSql() {
    close();
    sql_.clear();
    params_.clear();
}

void Query::addSql(const std::string& line) {
    close();
    if (!sql_.empty()) sql_ += '\n';
    sql_ += line;
}

void Query::setParam(const std::string& name, const std::string& value) {
    for (Param& p : params_) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    params_.push_back({name, value});
}

void Query::runStatement(bool keepRows) {
    close();
    Statement s(connection_->database(), sql_);
    for (const Param& p : params_) s.bind(p.name, p.value);
    columns_ = s.columns();
    while (s.step()) {
        if (!keepRows) continue;
        std::vector<std::string> row;
        row.reserve(columns_);
        for (int i = 0; i < columns_; ++i) row.push_back(s.text(i));
        rows_.push_back(std::move(row));
    }
}

void Query::execSql() {
    rowsAffected_ = 0;
    sqlite3* db = connection_->database();
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
    runStatement(false);
    // sqlite3_changes keeps the count of the last insert, update or delete:
    // a statement of another kind, which changes no row, would report it again.
    if (sqlite3_total_changes64(db) != changesBefore) rowsAffected_ = sqlite3_changes(db);
}

void Query::open() {
    runStatement(true);
    cursor_ = 0;
    active_ = true;
}

void Query::close() {
    rows_.clear();
    cursor_ = 0;
    active_ = false;
}

int Query::recordCount() const { return static_cast<int>(rows_.size()); }

bool Query::eof() const { return cursor_ >= rows_.size(); }

int Query::fieldCount() const { return columns_; }

std::string Query::field(int index) const {
    if (!active_ || eof()) throw Error("Either BOF or EOF is True, or the current record has been deleted.");
    const auto& row = rows_[cursor_];
    if (index < 0 || index >= static_cast<int>(row.size())) throw Error("Item cannot be found in the collection.");
    return row[index];
}

void Query::next() {
    if (cursor_ < rows_.size()) ++cursor_;
}

}  // namespace store
