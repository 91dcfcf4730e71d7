#include "common/records_store.h"
#include "common/store_statements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/store/program_folder.h"
#include "platform/store/store.h"
#include "platform/ui/message_box.h"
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

// --- A file found at start lacking tables: completed, its own rows kept

using Rows = testsupport::StoreFileRows;

const char* const SchemaTables[] = {"Language_Table", "COM_Table",  "CALL_COM_Table", "STUFF_Table",
                                    "Area_Table",     "Call_Table", "Key_Table",      "KB_Table"};

// The rows a first start gives a table.
Rows rowsAtStartOf(const std::string& table) {
    if (table == "Language_Table") return {{"English"}};
    if (table == "Key_Table") return {{"A", "", ""}, {"B", "", ""}, {"C", "", ""}, {"D", "", ""}, {"E", "", ""}};
    return {};
}

// Rows in every table, as a store in use holds them.
constexpr const char* RowsInEveryTable =
    "DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('中文');"
    "INSERT INTO COM_Table VALUES('ttyUSB0'); INSERT INTO CALL_COM_Table VALUES('ttyUSB1');"
    "INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','夜班','');"
    "INSERT INTO Area_Table VALUES('病房1');"
    "INSERT INTO Call_Table VALUES('病房1','12345670','王芳','12');"
    "UPDATE Key_Table SET 键名 = '护士', 键值 = '3' WHERE 键号 = 'C';"
    "INSERT INTO KB_Table VALUES('5','前台')";

struct FoundFile {
    const char* label;
    // Makes the file as the start finds it; a store made by a first start is there already.
    void (*make)(const fs::path& file);
    int english;  // the language the start applies; -1: none (Language_Table was made)
};

std::ostream& operator<<(std::ostream& out, const FoundFile& c) { return out << c.label; }

class FileFoundAtStart : public RecordsStoreTest, public testing::WithParamInterface<FoundFile> {};

TEST_P(FileFoundAtStart, GetsTheMissingTablesAndKeepsTheRowsOfTheOthers) {
    open();
    const Rows newSchema = testsupport::queryRows(file(), "SELECT name, sql FROM sqlite_master ORDER BY name");
    GetParam().make(file());
    std::map<std::string, Rows> before;
    for (const char* table : SchemaTables)
        if (rowsOf(file(), table) != Rows{{"<missing>"}}) before[table] = rowsOf(file(), table);
    window = FakeWindow{};

    EXPECT_TRUE(OpenRecordsStore(connection, query, window));

    EXPECT_EQ(testsupport::queryRows(file(), "SELECT name, sql FROM sqlite_master ORDER BY name"), newSchema);
    for (const char* table : SchemaTables) {
        const bool existed = before.count(table) > 0;
        EXPECT_EQ(rowsOf(file(), table), existed ? before[table] : rowsAtStartOf(table))
            << table << (existed ? " was there" : " was made");
    }
    EXPECT_EQ(window.english, GetParam().english);
    EXPECT_FALSE(connection.connected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFoundAtStart,
    testing::Values(
        // What a first start stopped before its tables leaves.
        FoundFile{"ZeroBytes", [](const fs::path& f) { testsupport::writeFileBytes(f, ""); }, -1},
        FoundFile{"OnlyLanguageTable",
                  [](const fs::path& f) {
                      fs::remove(f);
                      exec(f, "CREATE TABLE Language_Table(语言 TEXT); INSERT INTO Language_Table VALUES('中文')");
                  },
                  0},
        FoundFile{"MissingKeypadTable",
                  [](const fs::path& f) {
                      exec(f, RowsInEveryTable);
                      exec(f, "DROP TABLE KB_Table");
                  },
                  0},
        FoundFile{"MissingLanguageAndKeyTables",
                  [](const fs::path& f) {
                      exec(f, RowsInEveryTable);
                      exec(f, "DROP TABLE Language_Table; DROP TABLE Key_Table");
                  },
                  -1}),
    [](const testing::TestParamInfo<FoundFile>& c) { return std::string(c.param.label); });

// --- A file that is not a database: one box, and the file as it was

TEST_F(RecordsStoreTest, FileThatIsNotADatabaseIsReportedOnceAndLeftAsItWas) {
    const std::string bytes = testsupport::windowsStoreBytes();
    testsupport::writeFileBytes(file(), bytes);
    std::vector<ui::MessageBoxCall> boxes;
    ui::setMessageBoxResponder([&](const ui::MessageBoxCall& box) {
        boxes.push_back(box);
        return ui::Result::Ok;
    });

    const bool usable = OpenRecordsStore(connection, query, window);
    ui::setMessageBoxResponder(nullptr);

    EXPECT_FALSE(usable);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The records store " + file().string() +
                                 " is not a database this program can read (a store of the Windows programs cannot "
                                 "be read here). Nothing in the file has been changed.\n\n"
                                 "Close the program, move the file out of its folder and start the program again: "
                                 "it then makes a new, empty records store.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].icon, ui::Icon::None);
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(testsupport::fileBytes(file()), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()), 1) << "no file beside it";
    EXPECT_EQ(window.english, -1);
    EXPECT_FALSE(connection.connected());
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

// A folder of that name is not a store file: the creation fails on it.
TEST_F(RecordsStoreTest, FolderInTheFilesPlaceRaisesTheSqliteError) {
    fs::create_directory(file());
    EXPECT_THROW(open(), store::Error);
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
