#include "common/records_store.h"
#include "common/store_statements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/store/program_folder.h"
#include "platform/store/store.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

class FakeWindow : public RecordsStoreWindow {
public:
    int english = -1;  // -1: no language applied
    int repaints = 0;
    void applyStoredLanguage(bool e) override { english = e ? 1 : 0; }
    void repaint() override { ++repaints; }
};

// Rows of a table in the file, read with SQLite directly; "<missing>" when
// the file has no such table.
testsupport::StoreFileRows rowsOf(const fs::path& file, const std::string& table) {
    const auto tables = testsupport::queryRows(file, "SELECT name FROM sqlite_master WHERE name = '" + table + "'");
    if (tables.empty()) return {{"<missing>"}};
    return testsupport::queryRows(file, "SELECT * FROM " + table);
}

void exec(const fs::path& file, const std::string& sql) { testsupport::execSql(file, sql); }

class RecordsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("store-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        program = root / "program";
        fs::create_directories(program);
        store::setProgramFolderForTests(program.string());
        previous = fs::current_path();
        fs::current_path(program);
    }
    void TearDown() override {
        fs::current_path(previous);
        store::setProgramFolderForTests("");
        fs::remove_all(root);
    }
    void open() { OpenRecordsStore(connection, query, window); }
    fs::path file() const { return program / "datarecord.mdb"; }

    fs::path root, program, previous;
    store::Connection connection;
    store::Query query{connection};
    FakeWindow window;
};

TEST_F(RecordsStoreTest, FirstStartCreatesAllTablesWithTheirRows) {
    open();
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (Rows{{"English"}}));
    EXPECT_EQ(rowsOf(file(), "Key_Table"),
              (Rows{{"A", "", ""}, {"B", "", ""}, {"C", "", ""}, {"D", "", ""}, {"E", "", ""}}));
    for (const char* empty : {"COM_Table", "CALL_COM_Table", "STUFF_Table", "Area_Table", "Call_Table", "KB_Table"})
        EXPECT_EQ(rowsOf(file(), empty), Rows{}) << empty;
    EXPECT_EQ(rowsOf(file(), "STUFF_Table").size(), 0u);
    EXPECT_EQ(window.english, -1) << "nothing is read back from a new file";
    EXPECT_FALSE(connection.connected());
}

TEST_F(RecordsStoreTest, StoredLanguageIsEnglishOnlyWhenExactlyEnglish) {
    struct Case {
        const char* stored;
        int english;
    } cases[] = {{"English", 1}, {"中文", 0}, {"english", 0}, {"English ", 0}, {"", 0}};
    for (const Case& c : cases) {
        open();
        exec(file(), std::string("DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('") + c.stored + "')");
        window = FakeWindow{};
        open();
        EXPECT_EQ(window.english, c.english) << c.stored;
        EXPECT_EQ(window.repaints, 1);
        fs::remove(file());
    }
}

TEST_F(RecordsStoreTest, EmptyLanguageTableKeepsEnglishAndAddsNothing) {
    open();
    exec(file(), "DELETE FROM Language_Table");
    open();
    EXPECT_EQ(window.english, -1);
    EXPECT_TRUE(rowsOf(file(), "Language_Table").empty());
}

TEST_F(RecordsStoreTest, MissingLanguageTableIsRepairedButNoOtherTable) {
    open();
    exec(file(), "DROP TABLE Language_Table; DROP TABLE KB_Table");
    open();
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (std::vector<std::vector<std::string>>{{"English"}}));
    EXPECT_EQ(rowsOf(file(), "KB_Table"), (std::vector<std::vector<std::string>>{{"<missing>"}}));
    EXPECT_EQ(window.english, -1);
}

TEST_F(RecordsStoreTest, OtherCurrentDirectoryDecidesCreationButStatementsUseProgramFolder) {
    fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    // No file in the current directory: it is created there, and the
    // statements then fail on the missing file of the program folder.
    EXPECT_THROW(open(), store::Error);
    EXPECT_TRUE(fs::exists(elsewhere / "datarecord.mdb"));
    EXPECT_FALSE(fs::exists(file()));

    // A store in the program folder is the one statements use.
    fs::current_path(program);
    open();
    exec(file(), "DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('中文')");
    fs::current_path(elsewhere);
    open();
    EXPECT_EQ(window.english, 0);
}

TEST_F(RecordsStoreTest, ValuesTravelAsParameters) {
    open();
    const std::string tricky = "O'Brien \"x'); DELETE FROM STUFF_Table; --";
    StoreStatements statements(connection, query);
    StoreLanguage(statements, tricky);
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (std::vector<std::vector<std::string>>{{tricky}}));
    StoreLanguage(statements, "中文");
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (std::vector<std::vector<std::string>>{{"中文"}}));
}

TEST_F(RecordsStoreTest, ProgramFolderWithASemicolonStartsAndRunsStatements) {
    program = root / "a;b";
    fs::create_directories(program);
    store::setProgramFolderForTests(program.string());
    fs::current_path(program);
    open();
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (std::vector<std::vector<std::string>>{{"English"}}));
    StoreStatements statements(connection, query);
    StoreLanguage(statements, "中文");
    window = FakeWindow{};
    open();
    EXPECT_EQ(window.english, 0);
}

TEST(StoreConnectionString, DataSourceTakesAnyFolderName) {
    const std::pair<std::string, std::string> cases[] = {
        {"Provider=P;\n\rData Source=/opt/call/datarecord.mdb;Persist Security Info=False", "/opt/call/datarecord.mdb"},
        {"Provider=P;\n\rData Source=/a;b/datarecord.mdb;Persist Security Info=False", "/a;b/datarecord.mdb"},
        {"Provider=P;Data Source=/x;Persist Security Info=True;/datarecord.mdb;Persist Security Info=False",
         "/x;Persist Security Info=True;/datarecord.mdb"},
        {"Provider=P;Data Source=/Data Source=/datarecord.mdb;Persist Security Info=False",
         "/Data Source=/datarecord.mdb"},
        {"Provider=P;Data Source=datarecord.mdb", "datarecord.mdb"},
        {"Provider=P;Data Source=/a;b/datarecord.mdb", "/a;b/datarecord.mdb"},
        {"Provider=P", ""},
    };
    for (const auto& [connection, file] : cases) EXPECT_EQ(store::dataSourceOf(connection), file) << connection;
}

TEST_F(RecordsStoreTest, UnusableStoresRaiseSqliteErrorsAndKeepTheFile) {
    // A damaged file: the error names it, and its bytes stay as they were.
    { std::ofstream(file()) << "this is not a database, but it is somebody's data"; }
    try {
        open();
        FAIL() << "no error";
    } catch (const store::Error& e) {
        EXPECT_STREQ(e.what(), "file is not a database");
    }
    std::ifstream in(file());
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "this is not a database, but it is somebody's data");
    fs::remove(file());

    // A folder of that name is not a store file: the creation fails on it.
    fs::create_directory(file());
    EXPECT_THROW(open(), store::Error);
    fs::remove(file());
}

TEST_F(RecordsStoreTest, ReadOnlyFolderCannotHoldANewStore) {
    // Root writes into any folder whatever its mode; a folder of the process
    // file system refuses new files to everyone.
    fs::path readOnly = program;
    if (geteuid() == 0) {
        readOnly = "/proc/self/fdinfo";
    } else {
        chmod(program.c_str(), 0555);
    }
    store::setProgramFolderForTests(readOnly.string());
    fs::current_path(readOnly);
    try {
        open();
        FAIL() << "no error";
    } catch (const store::Error& e) {
        EXPECT_STREQ(e.what(), "unable to open database file");
    }
    fs::current_path(program);
    chmod(program.c_str(), 0755);
}

TEST(StoreQuery, ReadsRowsByPositionAndCountsThem) {
    fs::path dir = fs::temp_directory_path() / ("query-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string cs = "Provider=x;\n\rData Source=" + (dir / "q.db").string() + ";Persist Security Info=False";
    store::createDatabase(cs);
    store::Connection c;
    c.setConnectionString(cs);
    store::Query q(c);
    q.addSql("CREATE TABLE T(a TEXT, b TEXT)");
    q.execSql();
    q.clearSql();
    q.addSql("INSERT INTO T VALUES(:a, :b)");
    for (auto [a, b] : {std::pair{"1", "x"}, {"2", "y"}}) {
        q.setParam("a", a);
        q.setParam("b", b);
        q.execSql();
    }
    q.clearSql();
    q.addSql("SELECT * FROM T");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(1), "x");
    q.next();
    EXPECT_EQ(q.field(0), "2");
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.field(0), store::Error);
    q.clearSql();
    EXPECT_FALSE(q.active());
    EXPECT_THROW(store::createDatabase(cs), store::Error);
    fs::remove_all(dir);
}

}  // namespace
