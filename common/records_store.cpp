#include "common/records_store.h"

#include <strings.h>
#include <algorithm>
#include <filesystem>

#include "common/store_statements.h"
#include "platform/store/program_folder.h"
#include "platform/store/store.h"

namespace {

// The schema, statement by statement, in the order it is created.
constexpr const char* CreateLanguageTable = "CREATE TABLE Language_Table(语言 TEXT)";
constexpr const char* InsertEnglishRow = "insert into Language_Table values('English')";
constexpr const char* CreateTablesBeforeKeys[] = {
    "CREATE TABLE COM_Table(串口号 TEXT)",
    "CREATE TABLE CALL_COM_Table(串口号 TEXT)",
    "CREATE TABLE STUFF_Table(姓名 TEXT, 手环ID TEXT, 员工编号 TEXT, 姓别 TEXT,备注 TEXT,其它 TEXT)",
    "CREATE TABLE Area_Table(区域名称 TEXT)",
    "CREATE TABLE Call_Table(区域名称 TEXT,呼叫器ID TEXT,员工 TEXT,手环ID TEXT)",
    "CREATE TABLE Key_Table(键号 TEXT,键名 TEXT,键值 TEXT)",
};
constexpr const char* CreateKeypadTable = "CREATE TABLE KB_Table(键盘ID TEXT,键盘名称 TEXT)";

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

void createLanguageTable(store::Connection& connection, store::Query& query) {
    run(query, CreateLanguageTable);
    query.close();
    connection.close();
    run(query, InsertEnglishRow);
    connection.close();
}

void createSchema(store::Connection& connection, store::Query& query) {
    createLanguageTable(connection, query);
    for (const char* sql : CreateTablesBeforeKeys) {
        run(query, sql);
        query.close();
    }
    for (const char* letter : KeyLetters)
        run(query, std::string("insert into Key_Table values('") + letter + "','" + "','" + "')");
    run(query, CreateKeypadTable);
    query.close();
    connection.close();
}

bool holdsLanguageTable(const std::vector<std::string>& tables) {
    return std::any_of(tables.begin(), tables.end(),
                       [](const std::string& t) { return strcasecmp(t.c_str(), "Language_Table") == 0; });
}

void applyStoredLanguage(store::Connection& connection, store::Query& query, RecordsStoreWindow& window) {
    setStatement(query, "SELECT * FROM Language_Table");
    query.open();
    if (query.recordCount() > 0) window.applyStoredLanguage(query.field(0) == "English");
    connection.close();
    window.repaint();
}

}  // namespace

bool StoreFileExists() {
    std::error_code ec;
    return std::filesystem::is_regular_file(RecordsStoreFileName, ec);
}

std::string RecordsStoreConnectionString() {
    return std::string("Provider=Microsoft.Jet.OLEDB.4.0;") + "\n\r" + "Data Source=" + store::programFolder() +
           RecordsStoreFileName + ";Persist Security Info=False";
}

void OpenRecordsStore(store::Connection& connection, store::Query& query, RecordsStoreWindow& window) {
    if (StoreFileExists()) {
        bindConnection(connection, query);
        if (!holdsLanguageTable(connection.tableNames()))
            createLanguageTable(connection, query);
        else
            applyStoredLanguage(connection, query, window);
        return;
    }
    store::createDatabase(std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + RecordsStoreFileName);
    bindConnection(connection, query);
    createSchema(connection, query);
}

// Both or neither: a failing insert must not leave the table empty.
void StoreLanguage(StoreStatements& statements, const std::string& language) {
    statements.writeAll({{"delete from Language_Table", {}},
                         {"insert into Language_Table values(:language)", {{"language", language}}}});
}
