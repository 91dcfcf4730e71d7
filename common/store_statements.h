#pragma once
// The statements the windows run on the records store, run the one way both
// programs run them: through a main window's one connection and query, the
// connection closed before each statement and after it; every value typed by
// a user or taken from a list row travels as a ":name" parameter, never in
// the statement's text.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace store {
class Connection;
class Query;
}  // namespace store

// A ":name" parameter of a statement and its value.
struct StatementParam {
    std::string name;
    std::string value;
};
using StatementParams = std::vector<StatementParam>;

// One statement without rows and its parameters. A write that must change a
// row is that of a record the user edits: finding none means another program
// deleted the record, or changed its key, since the list showed it.
struct StoreStatement {
    std::string sql;
    StatementParams params;
    bool mustChangeRow = false;
};
using StoreRows = std::vector<std::vector<std::string>>;

// What writeAllUnless did. Refused and RowGone wrote nothing.
struct WriteOutcome {
    enum class Kind {
        Written,
        Refused,  // a read of the refusals found a row
        RowGone,  // a write that must change a row found none
    };
    Kind kind = Kind::Written;
    size_t refusal = 0;  // Refused: the index of the read that found a row

    bool refused() const { return kind == Kind::Refused; }
    bool rowGone() const { return kind == Kind::RowGone; }
};

class StoreStatements {
public:
    StoreStatements(store::Connection& connection, store::Query& query);

    // Runs a statement without rows. Errors of the store are thrown (store::Error).
    void write(const std::string& sql, const StatementParams& params = {});
    // Runs statements without rows, one after another, in one transaction:
    // all of them or, when one fails, none (the error is thrown). None of
    // them has to change a row.
    void writeAll(const std::vector<StoreStatement>& statements);
    // Runs the reads `refusals` and then, when none of them gives a row, the
    // statements `writes`, all in one transaction: no other program can write
    // between what the reads saw and the writes. Writes all of them or
    // nothing: nothing when a read finds a row (Refused, with the index of
    // the first such read), when a write that must change a row finds none
    // (RowGone), or when one fails (the error is thrown).
    [[nodiscard]] WriteOutcome writeAllUnless(const std::vector<StoreStatement>& refusals,
                                              const std::vector<StoreStatement>& writes);
    // Runs a read and returns all its rows; a failing read throws before anything is returned.
    StoreRows read(const std::string& sql, const StatementParams& params = {});
    // Whether a read gives at least one row.
    bool rowExists(const std::string& sql, const StatementParams& params);
    // A table of one column that holds one setting (a port name): every row
    // takes the value, or one row is inserted when the table has none.
    void storeSetting(const std::string& table, const std::string& column, const std::string& value);

private:
    void setStatement(const std::string& sql, const StatementParams& params);
    // The index of the first read that gives a row.
    std::optional<size_t> firstRowFound(const std::vector<StoreStatement>& reads);
    // Runs the writes in order; false, at the first one that must change a
    // row and changes none, with the rest not run.
    bool runWrites(const std::vector<StoreStatement>& writes);

    store::Connection& connection_;
    store::Query& query_;
};
