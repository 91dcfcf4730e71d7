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

// One statement without rows and its parameters.
struct StoreStatement {
    std::string sql;
    StatementParams params;
};
using StoreRows = std::vector<std::vector<std::string>>;

class StoreStatements {
public:
    StoreStatements(store::Connection& connection, store::Query& query);

    // Runs a statement without rows. Errors of the store are thrown (store::Error).
    void write(const std::string& sql, const StatementParams& params = {});
    // Runs statements without rows, one after another, in one transaction:
    // all of them or, when one fails, none (the error is thrown).
    void writeAll(const std::vector<StoreStatement>& statements);
    // Runs the reads `refusals` and then, when none of them gives a row, the
    // statements `writes` (as writeAll), all in one transaction: no other
    // program can write between what the reads saw and the writes. Gives the
    // index of the first read that found a row, with nothing written, or
    // nothing when the writes ran.
    std::optional<size_t> writeAllUnless(const std::vector<StoreStatement>& refusals,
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

    store::Connection& connection_;
    store::Query& query_;
};
