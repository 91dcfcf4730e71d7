/*
 * Wraps one connection and query that all the windows' statements go through. Each public call
 * clears the query, sets its text and binds its ":name" parameters through setStatement, and
 * closes the connection before and after it runs. writeAllUnless runs the refusal reads first and
 * then the writes, all inside one transaction, and writeAll is writeAllUnless with no refusals.
 * storeSetting reads first and then chooses between an update and an insert.
 */
#include "common/store_statements.h"

#include "platform/store/store.h"

StoreStatements::StoreStatements(store::Connection& connection, store::Query& query)
    : connection_(connection), query_(query) {}

void StoreStatements::setStatement(const std::string& sql, const StatementParams& params) {
    query_.clearSql();
    query_.addSql(sql);
    for (const StatementParam& p : params) query_.setParam(p.name, p.value);
}

void StoreStatements::write(const std::string& sql, const StatementParams& params) {
    connection_.close();
    setStatement(sql, params);
    query_.execSql();
    connection_.close();
}

// With no refusals the outcome can only be Written or RowGone, and it is dropped here.
void StoreStatements::writeAll(const std::vector<StoreStatement>& statements) { (void)writeAllUnless({}, statements); }

std::optional<size_t> StoreStatements::firstRowFound(const std::vector<StoreStatement>& reads) {
    for (size_t i = 0; i < reads.size(); ++i) {
        setStatement(reads[i].sql, reads[i].params);
        query_.open();
        // eof straight after open means the read gave no row; only presence matters, so no field
        // is read.
        const bool found = !query_.eof();
        query_.close();
        if (found) return i;
    }
    return std::nullopt;
}

bool StoreStatements::runWrites(const std::vector<StoreStatement>& writes) {
    for (const StoreStatement& s : writes) {
        setStatement(s.sql, s.params);
        query_.execSql();
        if (s.mustChangeRow && query_.rowsAffected() == 0) return false;
    }
    return true;
}

WriteOutcome StoreStatements::writeAllUnless(const std::vector<StoreStatement>& refusals,
                                             const std::vector<StoreStatement>& writes) {
    connection_.close();
    WriteOutcome outcome;
    {
        // A transaction left uncommitted (a statement failed, or a row is
        // gone) is rolled back: the writes that ran before are undone.
        store::Transaction transaction(connection_);
        // A refusal stops before any write runs; the transaction is still committed, but it holds
        // only reads.
        if (const std::optional<size_t> refusal = firstRowFound(refusals))
            outcome = {WriteOutcome::Kind::Refused, *refusal};
        else if (!runWrites(writes))
            outcome = {WriteOutcome::Kind::RowGone};
        // For RowGone the scope ends without a commit, which rolls back the writes that ran
        // before.
        if (!outcome.rowGone()) transaction.commit();
    }
    connection_.close();
    return outcome;
}

StoreRows StoreStatements::read(const std::string& sql, const StatementParams& params) {
    connection_.close();
    setStatement(sql, params);
    query_.open();
    StoreRows rows;
    for (; !query_.eof(); query_.next()) {
        std::vector<std::string> row;
        // Each row is the fields in column order, as text.
        for (int c = 0; c < query_.fieldCount(); ++c) row.push_back(query_.field(c));
        rows.push_back(std::move(row));
    }
    query_.close();
    connection_.close();
    return rows;
}

bool StoreStatements::rowExists(const std::string& sql, const StatementParams& params) {
    return !read(sql, params).empty();
}

void StoreStatements::storeSetting(const std::string& table, const std::string& column, const std::string& value) {
    // With no row, say an empty COM_Table, this inserts one; with one or more rows, every row is
    // updated to the value.
    const bool hasRow = rowExists("select * from " + table, {});
    write(hasRow ? "update " + table + " set " + column + "=:value" : "insert into " + table + " values(:value)",
          {{"value", value}});
}
