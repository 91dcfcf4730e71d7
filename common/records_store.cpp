#include "common/records_store.h"

#include <strings.h>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/store_statements.h"
#include "common/store_trouble.h"
#include "platform/store/program_folder.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

// A table of the schema: the statement that creates it and those of the rows
// it starts with.
struct SchemaTable {
    const char* name;
    const char* create;
    std::vector<std::string> rowsAtStart;
};

// A key slot's row as it starts: its letter, no name and no value.
std::string keyRowAtStart(const std::string& letter) {
    return "insert into Key_Table values('" + letter + "','" + "','" + "')";
}

std::vector<std::string> keyRowsAtStart() {
    std::vector<std::string> rows;
    for (int slot = 0; slot < KeyTableRows; ++slot) rows.push_back(keyRowAtStart(KeyLetter(slot)));
    return rows;
}

// The schema in the order it is created.
const std::vector<SchemaTable>& schema() {
    static const std::vector<SchemaTable> tables = {
        {"Language_Table", "CREATE TABLE Language_Table(语言 TEXT)", {"insert into Language_Table values('English')"}},
        {"COM_Table", "CREATE TABLE COM_Table(串口号 TEXT)", {}},
        {"CALL_COM_Table", "CREATE TABLE CALL_COM_Table(串口号 TEXT)", {}},
        {"STUFF_Table",
         "CREATE TABLE STUFF_Table(姓名 TEXT, 手环ID TEXT, 员工编号 TEXT, 姓别 TEXT,备注 TEXT,其它 TEXT)",
         {}},
        {"Area_Table", "CREATE TABLE Area_Table(区域名称 TEXT)", {}},
        {"Call_Table", "CREATE TABLE Call_Table(区域名称 TEXT,呼叫器ID TEXT,员工 TEXT,手环ID TEXT)", {}},
        {"Key_Table", "CREATE TABLE Key_Table(键号 TEXT,键名 TEXT,键值 TEXT)", keyRowsAtStart()},
        {"KB_Table", "CREATE TABLE KB_Table(键盘ID TEXT,键盘名称 TEXT)", {}},
    };
    return tables;
}

void setStatement(store::Query& query, const std::string& sql) {
    query.clearSql();
    query.addSql(sql);
}

void run(store::Query& query, const std::string& sql) {
    setStatement(query, sql);
    query.execSql();
}

void bindConnection(store::Connection& connection, store::Query& query) {
    connection.close();
    connection.setConnectionString(RecordsStoreConnectionString());
    connection.close();
    query.setConnection(connection);
}

// Table names compare without regard to case, as the database compares them.
bool holdsTable(const std::vector<std::string>& tables, const char* name) {
    return std::any_of(tables.begin(), tables.end(),
                       [name](const std::string& t) { return strcasecmp(t.c_str(), name) == 0; });
}

// The columns a table's statement creates: the first word of each part
// between its parentheses.
std::vector<std::string> columnsOf(const SchemaTable& table) {
    const std::string create = table.create;
    const size_t open = create.find('(');
    std::vector<std::string> columns;
    size_t at = open + 1;
    while (at < create.size()) {
        const size_t end = create.find_first_of(",)", at);
        const size_t start = create.find_first_not_of(' ', at);
        columns.push_back(create.substr(start, create.find(' ', start) - start));
        at = end + 1;
        if (create[end] == ')') break;
    }
    return columns;
}

std::vector<const SchemaTable*> tablesMissingFrom(const std::vector<std::string>& present) {
    std::vector<const SchemaTable*> missing;
    for (const SchemaTable& table : schema())
        if (!holdsTable(present, table.name)) missing.push_back(&table);
    return missing;
}

// The letters of Key_Table's rows.
std::vector<std::string> keyLettersIn(store::Query& query) {
    setStatement(query, "SELECT 键号 FROM Key_Table");
    query.open();
    std::vector<std::string> letters;
    for (; !query.eof(); query.next()) letters.push_back(query.field(0));
    query.close();
    return letters;
}

// The rows of the slots whose letters a Key_Table lacks, in slot order: a
// store made by a build with fewer slots has no row for the others, and a
// value learnt for such a slot would update no row. Rows of letters past the
// slots (from a build with more of them) stay as they are.
std::vector<std::string> keyRowsMissingFrom(const std::vector<std::string>& letters) {
    std::vector<std::string> missing;
    for (int slot = 0; slot < KeyTableRows; ++slot)
        if (std::find(letters.begin(), letters.end(), KeyLetter(slot)) == letters.end())
            missing.push_back(keyRowAtStart(KeyLetter(slot)));
    return missing;
}

// What an existing file lacks: tables, each made with the rows it starts
// with, and in a Key_Table it has, the rows of key slots.
struct MissingParts {
    std::vector<const SchemaTable*> tables;
    std::vector<std::string> keyRows;
    bool none() const { return tables.empty() && keyRows.empty(); }
};

MissingParts partsMissingFrom(const std::vector<std::string>& present, store::Query& query) {
    MissingParts missing{tablesMissingFrom(present), {}};
    if (holdsTable(present, "Key_Table")) missing.keyRows = keyRowsMissingFrom(keyLettersIn(query));
    return missing;
}

// The statements that create the tables, each followed by the rows it starts with.
void createTables(store::Query& query, const std::vector<const SchemaTable*>& tables) {
    for (const SchemaTable* table : tables) {
        run(query, table->create);
        for (const std::string& row : table->rowsAtStart) run(query, row);
    }
}

// A new file gets the whole schema in one transaction: all of it, or nothing
// when a statement fails or the program is stopped on the way (the next start
// then completes the file).
void createSchema(store::Connection& connection, store::Query& query) {
    {
        store::Transaction transaction(connection);
        createTables(query, tablesMissingFrom({}));
        transaction.commit();
    }
    query.close();
    connection.close();
}

// Gives an existing file the tables and the key rows it lacks, in one
// transaction; the tables and rows it has stay as they are, and a file that
// lacks nothing is not written. True when it had Language_Table.
bool completeSchema(store::Connection& connection, store::Query& query) {
    if (partsMissingFrom(connection.tableNames(), query).none()) return true;
    bool hadLanguageTable = false;
    {
        store::Transaction transaction(connection);
        // Looked at again under the write lock: the other program may have
        // completed the file meanwhile.
        const std::vector<std::string> present = connection.tableNames();
        const MissingParts missing = partsMissingFrom(present, query);
        createTables(query, missing.tables);
        for (const std::string& row : missing.keyRows) run(query, row);
        transaction.commit();
        hadLanguageTable = holdsTable(present, "Language_Table");
    }
    query.close();
    connection.close();
    return hadLanguageTable;
}

void applyStoredLanguage(store::Connection& connection, store::Query& query, RecordsStoreWindow& window) {
    setStatement(query, "SELECT * FROM Language_Table");
    query.open();
    if (query.recordCount() > 0) window.applyStoredLanguage(query.field(0) == "English");
    connection.close();
    window.repaint();
}

// Proves the file a whole database; throws store::NotADatabase or
// store::Damaged when it is not one.
void checkReadable(store::Connection& connection) {
    connection.open();
    connection.checkWhole();
}

// The stored language, where the store gives one, or nothing. Reads only.
std::optional<bool> storedLanguageIfReadable(store::Connection& connection, store::Query& query) {
    try {
        if (!holdsTable(connection.tableNames(), "Language_Table")) return std::nullopt;
        setStatement(query, "SELECT * FROM Language_Table");
        query.open();
        std::optional<bool> english;
        if (query.recordCount() > 0) english = query.field(0) == "English";
        query.close();
        return english;
    } catch (const store::Error&) {
        return std::nullopt;
    }
}

// Whether a store with this trouble may give its language: a database that
// is there.
bool languageMayBeRead(StoreTrouble trouble) {
    return trouble != StoreTrouble::NotADatabase && trouble != StoreTrouble::FolderCannotMakeFile &&
           trouble != StoreTrouble::DiskFullCannotMakeFile;
}

// A store that cannot be used: its language where it can be read, then the
// box; the file is not touched.
void reportTrouble(StoreTrouble trouble, const fs::path& file, store::Connection& connection, store::Query& query,
                   RecordsStoreWindow& window) {
    if (languageMayBeRead(trouble)) {
        if (const std::optional<bool> english = storedLanguageIfReadable(connection, query)) {
            window.showStoredLanguageOnly(*english);
            window.repaint();
        }
    }
    query.close();
    connection.close();
    ShowStoreTrouble({trouble}, file, TroubleTime::AtStart);
}

// Opens a store found at start. False, after its box, when it cannot be used.
bool openFoundStore(store::Connection& connection, store::Query& query, RecordsStoreWindow& window) {
    bindConnection(connection, query);
    const fs::path file = RecordsStoreFile();
    std::optional<StoreTrouble> trouble;
    try {
        checkReadable(connection);
        trouble = WriteTroubleOf(file);
    } catch (const store::NotADatabase&) {
        trouble = StoreTrouble::NotADatabase;
    } catch (const store::Damaged&) {
        trouble = StoreTrouble::Damaged;
    }
    if (trouble) {
        reportTrouble(*trouble, file, connection, query, window);
        return false;
    }
    if (completeSchema(connection, query)) applyStoredLanguage(connection, query, window);
    return true;
}

// Why a first start could not make the store, when the file it made is gone
// again or was never made.
StoreTrouble troubleMakingTheStore(const store::Error& error) {
    if (dynamic_cast<const store::Full*>(&error)) return StoreTrouble::DiskFullCannotMakeFile;
    return StoreTrouble::FolderCannotMakeFile;
}

// A new file that did not get its schema holds nothing (the schema's
// transaction left it empty): it goes again, so that no start finds an empty
// file it did not make. One that another program's start has completed
// meanwhile stays. True when it was removed.
bool removeWhileEmpty(const fs::path& file) {
    store::Connection connection;
    connection.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string());
    try {
        if (!connection.tableNames().empty()) return false;
    } catch (const store::Error&) {
        return false;
    }
    connection.close();
    std::error_code ec;
    return fs::remove(file, ec);
}

// Makes the missing store with its whole schema. False, after its box, when
// no file can be made in the folder (this user may not create files there,
// or the disk is full); a file this start made and could not complete is
// removed again.
bool makeNewStore(store::Connection& connection, store::Query& query, RecordsStoreWindow& window) {
    const fs::path file = fs::absolute(RecordsStoreFileName);
    try {
        store::createDatabase(std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + RecordsStoreFileName);
    } catch (const store::Error& error) {
        // Something else in the file's place is not a folder refusing files.
        std::error_code ec;
        if (fs::exists(file, ec)) throw;
        reportTrouble(troubleMakingTheStore(error), file, connection, query, window);
        return false;
    }
    bindConnection(connection, query);
    try {
        createSchema(connection, query);
    } catch (const store::Error& error) {
        if (!dynamic_cast<const store::Full*>(&error) || !removeWhileEmpty(file)) throw;
        reportTrouble(StoreTrouble::DiskFullCannotMakeFile, file, connection, query, window);
        return false;
    }
    return true;
}

}  // namespace

std::string KeyLetter(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

bool StoreFileExists() {
    std::error_code ec;
    return std::filesystem::is_regular_file(RecordsStoreFileName, ec);
}

std::string RecordsStoreConnectionString() {
    return std::string("Provider=Microsoft.Jet.OLEDB.4.0;") + "\n\r" + "Data Source=" + store::programFolder() +
           RecordsStoreFileName + ";Persist Security Info=False";
}

std::filesystem::path RecordsStoreFile() { return store::dataSourceOf(RecordsStoreConnectionString()); }

bool OpenRecordsStore(store::Connection& connection, store::Query& query, RecordsStoreWindow& window) {
    if (StoreFileExists()) return openFoundStore(connection, query, window);
    return makeNewStore(connection, query, window);
}

bool HoldsTheWholeSchema(store::Connection& connection) {
    const std::vector<std::string> present = connection.tableNames();
    for (const SchemaTable& table : schema()) {
        if (!holdsTable(present, table.name)) return false;
        const std::vector<std::string> columns = connection.columnNames(table.name);
        for (const std::string& column : columnsOf(table))
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) return false;
    }
    return true;
}

// Both or neither: a failing insert must not leave the table empty.
void StoreLanguage(StoreStatements& statements, const std::string& language) {
    statements.writeAll({{"delete from Language_Table", {}},
                         {"insert into Language_Table values(:language)", {{"language", language}}}});
}
