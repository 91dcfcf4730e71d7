/*
 * Tests of OpenRecordsStore and the store layer under it: a first start makes every table with its
 * starting rows, the stored language is read back, a file found lacking tables is completed,
 * HoldsTheWholeSchema judges a file, and files that cannot be used give one message box and stay
 * untouched. Each RecordsStoreTest gets a fresh program folder, set both as the program folder
 * override and as the current directory, and shares one Connection, Query and FakeWindow across
 * its starts. Message boxes are caught by installing a responder that records each call and
 * answers Ok. Permission cases run the start in a forked child as an ordinary user and send back a
 * NUL-separated report. The last tests check connection string parsing and Query's row reading
 * directly.
 */
#include "common/records_store.h"
#include "common/store_statements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/store/program_folder.h"
#include "platform/store/store.h"
#include "common/language.h"
#include "platform/ui/message_box.h"
#include "tests/support/child_process.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

// Records which window callbacks a start made and with what value, so a test can tell a language
// applied and stored from one only shown, and count repaints.
class FakeWindow : public RecordsStoreWindow {
public:
    int english = -1;  // -1: no language applied
    int shownOnly = -1;  // a language shown without writing it back; -1: none
    int repaints = 0;
    // Stores 1 or 0, so the starting -1 still shows that no language was applied.
    void applyStoredLanguage(bool e) override { english = e ? 1 : 0; }
    // As the windows do: the flag, which every box's text follows.
    void showStoredLanguageOnly(bool e) override {
        shownOnly = e ? 1 : 0;
        // Setting the global flag lets startAsOrdinaryUser report it from the child, where the
        // test reads it back as TroubledStart::language.
        LanguageFlag = e ? 1 : 0;
    }
    void repaint() override { ++repaints; }
};

// Rows of a table in the file, read with SQLite directly; "<missing>" when
// the file has no such table.
testsupport::StoreFileRows rowsOf(const fs::path& file, const std::string& table) {
    // A missing table yields the single row "<missing>", so it never equals an existing empty
    // table, whose result is Rows{}.
    const auto tables = testsupport::queryRows(file, "SELECT name FROM sqlite_master WHERE name = '" + table + "'");
    if (tables.empty()) return {{"<missing>"}};
    return testsupport::queryRows(file, "SELECT * FROM " + table);
}

void exec(const fs::path& file, const std::string& sql) { testsupport::execSql(file, sql); }

class RecordsStoreTest : public ::testing::Test {
protected:
    // The folder name holds the process id and the test name, so two test processes or two tests
    // never share a folder; remove_all first clears what a killed earlier run left.
    void SetUp() override {
        root = fs::temp_directory_path() / ("store-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        program = root / "program";
        fs::create_directories(program);
        // Both the override and the current directory point at the folder, because creation
        // follows the current directory while statements use the program folder, as the test of
        // another current directory shows.
        store::setProgramFolderForTests(program.string());
        previous = fs::current_path();
        fs::current_path(program);
    }
    void TearDown() override {
        // The current directory is moved out before the folder is removed, so the process is not
        // left inside a deleted directory.
        fs::current_path(previous);
        store::setProgramFolderForTests("");
        fs::remove_all(root);
    }
    // The usable flag OpenRecordsStore returns is dropped here; tests that need it call
    // OpenRecordsStore themselves.
    void open() { OpenRecordsStore(connection, query, window); }
    fs::path file() const { return program / "datarecord.mdb"; }

    fs::path root, program, previous;
    // Declared before query, so it is constructed first and query can be built on it.
    store::Connection connection;
    store::Query query{connection};
    FakeWindow window;
};

TEST_F(RecordsStoreTest, FirstStartCreatesAllTablesWithTheirRows) {
    open();
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (Rows{{"English"}}));
    EXPECT_EQ(rowsOf(file(), "Key_Table"), testsupport::keyRowsOfANewStore());
    // The exact letters are checked only when the build has five custom key slots; other builds
    // rely on keyRowsOfANewStore alone.
    if (CustomKeySlots == 5) {
        EXPECT_EQ(rowsOf(file(), "Key_Table"),
                  (Rows{{"A", "", ""}, {"B", "", ""}, {"C", "", ""}, {"D", "", ""}, {"E", "", ""}}));
    }
    for (const char* empty : {"COM_Table", "CALL_COM_Table", "STUFF_Table", "Area_Table", "Call_Table", "KB_Table"})
        EXPECT_EQ(rowsOf(file(), empty), Rows{}) << empty;
    EXPECT_EQ(rowsOf(file(), "STUFF_Table").size(), 0u);
    // A start that makes the file does not read a language back, so applyStoredLanguage is never
    // called.
    EXPECT_EQ(window.english, -1) << "nothing is read back from a new file";
    // OpenRecordsStore leaves the connection closed when it returns.
    EXPECT_FALSE(connection.connected());
}

// Each case starts on a fresh file, rewrites the language row, resets the window and starts again;
// only the exact text "English" applies English, so "english", "English " and "" all give 0.
TEST_F(RecordsStoreTest, StoredLanguageIsEnglishOnlyWhenExactlyEnglish) {
    struct Case {
        const char* stored;
        int english;
    } cases[] = {{"English", 1}, {"中文", 0}, {"english", 0}, {"English ", 0}, {"", 0}};
    for (const Case& c : cases) {
        open();
        exec(file(), std::string("DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('") + c.stored + "')");
        // Reset so repaints and english reflect only the second start; one repaint per start that
        // read a language back.
        window = FakeWindow{};
        open();
        EXPECT_EQ(window.english, c.english) << c.stored;
        EXPECT_EQ(window.repaints, 1);
        // Removing the file makes the next case's first open create a new store.
        fs::remove(file());
    }
}

// With the row deleted nothing is applied, and the start does not put a row back.
TEST_F(RecordsStoreTest, EmptyLanguageTableKeepsEnglishAndAddsNothing) {
    open();
    exec(file(), "DELETE FROM Language_Table");
    open();
    EXPECT_EQ(window.english, -1);
    EXPECT_TRUE(rowsOf(file(), "Language_Table").empty());
}

// --- A file found at start lacking tables: completed, its own rows kept

using Rows = testsupport::StoreFileRows;

// The eight tables of the schema, the same count the interrupted start test expects in
// sqlite_master.
const char* const SchemaTables[] = {"Language_Table", "COM_Table",  "CALL_COM_Table", "STUFF_Table",
                                    "Area_Table",     "Call_Table", "Key_Table",      "KB_Table"};

// The rows a first start gives a table.
Rows rowsAtStartOf(const std::string& table) {
    // Only these two tables get rows at a first start; every other table starts empty.
    if (table == "Language_Table") return {{"English"}};
    if (table == "Key_Table") return testsupport::keyRowsOfANewStore();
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
    // -1 where Language_Table is missing, because the start makes it anew and reads no language
    // from it.
    int english;  // the language the start applies; -1: none (Language_Table was made)
};

std::ostream& operator<<(std::ostream& out, const FoundFile& c) { return out << c.label; }

class FileFoundAtStart : public RecordsStoreTest, public testing::WithParamInterface<FoundFile> {};

// The schema a first start made is kept as name and SQL, the file is changed, and the rows of each
// table still present are saved; after the second start the schema must be identical, so missing
// tables come back with the same definitions.
TEST_P(FileFoundAtStart, GetsTheMissingTablesAndKeepsTheRowsOfTheOthers) {
    open();
    const Rows newSchema = testsupport::queryRows(file(), "SELECT name, sql FROM sqlite_master ORDER BY name");
    GetParam().make(file());
    std::map<std::string, Rows> before;
    for (const char* table : SchemaTables)
        if (rowsOf(file(), table) != Rows{{"<missing>"}}) before[table] = rowsOf(file(), table);
    window = FakeWindow{};

    // The window is reset just before, so english shows only what this start applied.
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
                      // Removing the file first makes exec create a new database that holds just
                      // this one table.
                      fs::remove(f);
                      exec(f, "CREATE TABLE Language_Table(语言 TEXT); INSERT INTO Language_Table VALUES('中文')");
                  },
                  0},
        FoundFile{"MissingKeypadTable",
                  [](const fs::path& f) {
                      // Rows are filled first, so the test can show that the tables left standing
                      // keep them after the start.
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

// --- Whether a file is a store of the programs, judged by what it holds

struct HeldSchema {
    const char* label;
    void (*make)(const fs::path& file);  // changes the store a first start made
    bool whole;
};

std::ostream& operator<<(std::ostream& out, const HeldSchema& c) { return out << c.label; }

class SchemaHeld : public RecordsStoreTest, public testing::WithParamInterface<HeldSchema> {};

// A file counts as whole only with every table and column of the schema; the byte comparison shows
// the look writes nothing.
TEST_P(SchemaHeld, IsWholeOnlyWithEveryTableAndColumn) {
    open();
    GetParam().make(file());
    const std::string bytes = testsupport::fileBytes(file());
    // HoldsTheWholeSchema is given a connection aimed at the store, without going through
    // OpenRecordsStore.
    connection.setConnectionString(RecordsStoreConnectionString());
    EXPECT_EQ(HoldsTheWholeSchema(connection), GetParam().whole);
    connection.close();
    EXPECT_EQ(testsupport::fileBytes(file()), bytes) << "the look changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaHeld,
    testing::Values(HeldSchema{"AsMade", [](const fs::path& f) { exec(f, RowsInEveryTable); }, true},
                    HeldSchema{"WithATableOfAnotherProgram",
                               [](const fs::path& f) { exec(f, "CREATE TABLE notes(text TEXT)"); }, true},
                    HeldSchema{"Emptied", [](const fs::path& f) { testsupport::writeFileBytes(f, ""); }, false},
                    HeldSchema{"AnotherProgramsDatabase",
                               [](const fs::path& f) {
                                   fs::remove(f);
                                   exec(f, "CREATE TABLE notes(text TEXT)");
                               },
                               false},
                    HeldSchema{"WithoutTheKeypadTable", [](const fs::path& f) { exec(f, "DROP TABLE KB_Table"); },
                               false},
                    HeldSchema{"StaffWithoutTheirRemark",
                               [](const fs::path& f) { exec(f, "ALTER TABLE STUFF_Table DROP COLUMN 备注"); }, false},
                    HeldSchema{"CallersWithoutTheirPagerId",
                               [](const fs::path& f) { exec(f, "ALTER TABLE Call_Table DROP COLUMN 手环ID"); }, false}),
    [](const testing::TestParamInfo<HeldSchema>& c) { return std::string(c.param.label); });

// --- A file that is not a database: one box, and the file as it was

TEST_F(RecordsStoreTest, FileThatIsNotADatabaseIsReportedOnceAndLeftAsItWas) {
    // Bytes the store layer cannot open as a database, written where the store is expected.
    const std::string bytes = testsupport::windowsStoreBytes();
    testsupport::writeFileBytes(file(), bytes);
    std::vector<ui::MessageBoxCall> boxes;
    ui::setMessageBoxResponder([&](const ui::MessageBoxCall& box) {
        boxes.push_back(box);
        return ui::Result::Ok;
    });

    const bool usable = OpenRecordsStore(connection, query, window);
    // The responder is removed so later tests do not record into this test's vector.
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
    // The folder holds one entry, so the start made no journal or other file beside the store.
    EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()), 1) << "no file beside it";
    EXPECT_EQ(window.english, -1);
    EXPECT_FALSE(connection.connected());
}

// --- A store this user cannot use: one box that names the file and says
// what to do, in the stored language where it can be read; the file as it was

// What a start in a child process did: its result, the one box it showed
// (text and caption) and the language it showed without storing it.
struct TroubledStart {
    bool usable = true;
    std::vector<ui::MessageBoxCall> boxes;
    int shownOnly = -1;
    int english = -1;
    int language = -1;  // LanguageFlag after the start
};

// Starts the store in a child process as an ordinary user: a superuser may
// write any file, so a test run by one drops to the user "nobody" (65534).
TroubledStart startAsOrdinaryUser() {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::ostringstream report;
        FakeWindow window;
        std::vector<ui::MessageBoxCall> boxes;
        ui::setMessageBoxResponder([&](const ui::MessageBoxCall& box) {
            boxes.push_back(box);
            return ui::Result::Ok;
        });
        store::Connection connection;
        store::Query query{connection};
        bool usable = false;
        try {
            usable = OpenRecordsStore(connection, query, window);
        } catch (const std::exception& e) {
            // A thrown error comes first in the report; the parent sees the "threw " prefix and
            // rethrows it instead of reading the other fields.
            report << "threw " << e.what() << '\0';
        }
        // The four fixed fields in order: usable, shownOnly, english, LanguageFlag, each closed by
        // a NUL; boxes follow as text and caption pairs.
        report << usable << '\0' << window.shownOnly << '\0' << window.english << '\0' << int{LanguageFlag} << '\0';
        for (const ui::MessageBoxCall& box : boxes) report << box.text << '\0' << box.caption << '\0';
        const std::string bytes = report.str();
        if (write(out[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) _exit(4);
        // _exit skips exit handlers and destructors of the state the child copied from the test
        // process.
        _exit(0);
    }
    close(out[1]);
    const testsupport::ChildEnd end = testsupport::readUntilChildEnds(out[0], child);
    if (end.status != 0) throw std::runtime_error("the start's child failed");
    const std::string& bytes = end.output;
    std::vector<std::string> fields;
    std::istringstream in(bytes);
    // Splitting on NUL: the trailing NUL after the last field adds no empty field, so
    // "1\0-1\0-1\0-1\0" gives four fields and no boxes.
    for (std::string field; std::getline(in, field, '\0');) fields.push_back(field);
    if (fields.size() < 4 || fields[0].rfind("threw ", 0) == 0)
        throw std::runtime_error(fields.empty() ? "no report" : fields[0]);
    TroubledStart start;
    start.usable = fields[0] == "1";
    start.shownOnly = std::stoi(fields[1]);
    start.english = std::stoi(fields[2]);
    start.language = std::stoi(fields[3]);
    // Pairs are read from index 4; an unpaired last field is dropped by the i + 1 check.
    for (size_t i = 4; i + 1 < fields.size(); i += 2) {
        ui::MessageBoxCall box;
        box.text = fields[i];
        box.caption = fields[i + 1];
        start.boxes.push_back(box);
    }
    return start;
}

// Overwrites the first bytes of a table's page, as a torn write would.
void damageTable(const fs::path& file, const std::string& table) {
    // The table's root page number comes from sqlite_master; pages are taken as 4096 bytes, so
    // root page 5 starts at byte 16384.
    const int page = std::stoi(testsupport::queryRows(
        file, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'")[0][0]);
    std::string bytes = testsupport::fileBytes(file);
    const size_t at = static_cast<size_t>(page - 1) * 4096;
    // Eight bytes of 0xFF overwrite the page's start, so reading that table fails while the rest
    // of the file still opens.
    for (size_t i = 0; i < 8; ++i) bytes[at + i] = '\xFF';
    testsupport::writeFileBytes(file, bytes);
}

struct StoreTroubleCase {
    const char* label;
    const char* language;  // stored in the file before it is made unusable
    // Makes the store unusable; returns the file the box must name.
    fs::path (*make)(const fs::path& program);
    std::string (*text)(const fs::path& file);  // the box's text
    const char* caption;
};

std::ostream& operator<<(std::ostream& out, const StoreTroubleCase& c) { return out << c.label; }

class StoreTroubleAtStart : public RecordsStoreTest, public testing::WithParamInterface<StoreTroubleCase> {};

// Each case stores a language and one staff row, makes the store unusable, saves its bytes and the
// folder's entry count, then starts it as an ordinary user.
TEST_P(StoreTroubleAtStart, IsNamedInOneBoxThatSaysWhatToDoAndTheFileStaysAsItWas) {
    const StoreTroubleCase& c = GetParam();
    open();
    exec(file(), std::string("DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('") + c.language + "');"
                 "INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')");
    const fs::path named = c.make(program);
    const bool hadFile = fs::exists(file());
    const std::string before = hadFile ? testsupport::fileBytes(file()) : "";
    const auto folderBefore = std::distance(fs::directory_iterator(program), fs::directory_iterator());

    const TroubledStart start = startAsOrdinaryUser();
    // The folder mode is restored before any assertion, so a failing ASSERT cannot leave a folder
    // that TearDown cannot clear.
    chmod(program.c_str(), 0755);

    EXPECT_FALSE(start.usable);
    ASSERT_EQ(start.boxes.size(), 1u);
    EXPECT_EQ(start.boxes[0].text, c.text(named));
    EXPECT_EQ(start.boxes[0].caption, c.caption);
    // applyStoredLanguage was never called: a store that cannot be used gets no language written
    // back.
    EXPECT_EQ(start.english, -1) << "no language was written back";
    EXPECT_EQ(fs::exists(file()), hadFile);
    if (hadFile) {
        EXPECT_EQ(testsupport::fileBytes(file()), before) << "the file is byte for byte as it was";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()), folderBefore)
        << "nothing made beside it";
}

fs::path readOnlyFile(const fs::path& program) {
    chmod((program / "datarecord.mdb").c_str(), 0444);
    return program / "datarecord.mdb";
}

fs::path readOnlyFolder(const fs::path& program) {
    // The file is writable for anyone, so only the folder's mode blocks the start and the box must
    // blame the folder.
    chmod((program / "datarecord.mdb").c_str(), 0666);
    chmod(program.c_str(), 0555);
    return program / "datarecord.mdb";
}

fs::path readOnlyFolderWithoutFile(const fs::path& program) {
    // With no file and a folder without write permission the box must say the store cannot be
    // made.
    fs::remove(program / "datarecord.mdb");
    chmod(program.c_str(), 0555);
    return program / "datarecord.mdb";
}

fs::path damagedFile(const fs::path& program) {
    damageTable(program / "datarecord.mdb", "STUFF_Table");
    // Writable for anyone, so the trouble the box names is the damage, not a permission.
    chmod((program / "datarecord.mdb").c_str(), 0666);
    return program / "datarecord.mdb";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTroubleAtStart,
    testing::Values(
        StoreTroubleCase{"ReadOnlyFile", "English", readOnlyFile,
                         [](const fs::path& f) {
                             return "The records store " + f.string() +
                                    " cannot be written: the file is read-only for your user. Nothing in the file "
                                    "has been changed.\n\nClose the program, make the file writable for your user "
                                    "(for example with chmod u+w \"" +
                                    f.string() + "\", or with sudo chown $USER \"" + f.string() +
                                    "\" when another user owns it) and start the program again.";
                         },
                         "Error"},
        StoreTroubleCase{"ReadOnlyFileInChinese", "中文", readOnlyFile,
                         [](const fs::path& f) {
                             return "数据文件 " + f.string() +
                                    " 无法写入：当前用户对该文件只有读取权限。文件内容未作任何改动。\n\n请关闭软件，"
                                    "使当前用户可以写入该文件（例如执行 chmod u+w \"" +
                                    f.string() + "\"；文件属于其他用户时执行 sudo chown $USER \"" + f.string() +
                                    "\"），然后重新启动软件。";
                         },
                         "系统错误"},
        StoreTroubleCase{"FolderWithoutWritePermission", "English", readOnlyFolder,
                         [](const fs::path& f) {
                             const std::string folder = f.parent_path().string();
                             return "The records store " + f.string() +
                                    " cannot be written: your user may not create files in its folder " + folder +
                                    ", which every change of the store needs. Nothing in the file has been "
                                    "changed.\n\nClose the program, make the folder writable for your user (for "
                                    "example with chmod u+w \"" +
                                    folder + "\", or with sudo chown $USER \"" + folder +
                                    "\" when another user owns it) and start the program again.";
                         },
                         "Error"},
        StoreTroubleCase{"FolderWithoutWritePermissionAndNoFile", "English", readOnlyFolderWithoutFile,
                         [](const fs::path& f) {
                             const std::string folder = f.parent_path().string();
                             return "The records store " + f.string() +
                                    " does not exist and cannot be made: your user may not create files in its "
                                    "folder " +
                                    folder +
                                    ". Nothing has been changed.\n\nClose the program, make the folder writable "
                                    "for your user (for example with chmod u+w \"" +
                                    folder + "\", or with sudo chown $USER \"" + folder +
                                    "\" when another user owns it) and start the program again: it then makes a "
                                    "new, empty records store.";
                         },
                         "Error"},
        StoreTroubleCase{"DamagedFileInChinese", "中文", damagedFile,
                         [](const fs::path& f) {
                             return "数据文件 " + f.string() +
                                    " 已损坏，无法安全使用。文件内容未作任何改动。\n\n请关闭软件，将该文件移出此文件夹"
                                    "并妥善保留。然后把备份的数据文件复制到原处，或者不放任何文件直接重新启动软件，软件"
                                    "将新建一个空的数据文件。损坏文件中的部分记录或可用 sqlite3 命令取回：sqlite3 "
                                    "移出的文件 .recover | sqlite3 \"" +
                                    f.string() + "\"";
                         },
                         "系统错误"},
        StoreTroubleCase{"DamagedFile", "English", damagedFile,
                         [](const fs::path& f) {
                             return "The records store " + f.string() +
                                    " is damaged and cannot be used safely. Nothing in the file has been "
                                    "changed.\n\nClose the program and move the file out of its folder, keeping "
                                    "it. Then copy your backup of the store in its place, or start the program "
                                    "again without one: it then makes a new, empty records store. Some records of "
                                    "the damaged file may be saved with the sqlite3 command: sqlite3 <moved file> "
                                    ".recover | sqlite3 \"" +
                                    f.string() + "\"";
                         },
                         "Error"}),
    [](const testing::TestParamInfo<StoreTroubleCase>& c) { return std::string(c.param.label); });

// The language of a store that cannot be written is shown, not written back.
TEST_F(RecordsStoreTest, ReadOnlyStoreShowsItsLanguageWithoutWritingIt) {
    open();
    exec(file(), "DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('中文')");
    // The file is 0444 while the folder keeps its mode, so the start can read the language but not
    // write it: it is shown (shownOnly and LanguageFlag 0 for Chinese) and applyStoredLanguage is
    // not called.
    readOnlyFile(program);
    const TroubledStart start = startAsOrdinaryUser();
    EXPECT_EQ(start.shownOnly, 0);
    EXPECT_EQ(start.language, 0);
    EXPECT_EQ(start.english, -1);
}

// A store that can be written starts as before, also for an ordinary user.
TEST_F(RecordsStoreTest, WritableStoreStartsForAnOrdinaryUser) {
    open();
    // File and folder open to anyone, so the child as "nobody" can write the store and create
    // files beside it; the folder goes back to 0755 afterwards.
    chmod(file().c_str(), 0666);
    chmod(program.c_str(), 0777);
    const TroubledStart start = startAsOrdinaryUser();
    chmod(program.c_str(), 0755);
    EXPECT_TRUE(start.usable);
    EXPECT_TRUE(start.boxes.empty());
}

TEST_F(RecordsStoreTest, OtherCurrentDirectoryDecidesCreationButStatementsUseProgramFolder) {
    fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    // No file in the current directory: it is created there, and the
    // statements then fail on the missing file of the program folder.
    EXPECT_THROW(open(), store::Error);
    // The file is made in the current directory, not in the program folder, which stays without
    // one.
    EXPECT_TRUE(fs::exists(elsewhere / "datarecord.mdb"));
    EXPECT_FALSE(fs::exists(file()));

    // A store in the program folder is the one statements use.
    fs::current_path(program);
    open();
    exec(file(), "DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('中文')");
    fs::current_path(elsewhere);
    // The current directory already holds a file, so nothing is created, and the statements read
    // the Chinese row of the program folder's store, giving english 0.
    open();
    EXPECT_EQ(window.english, 0);
}

TEST_F(RecordsStoreTest, ValuesTravelAsParameters) {
    open();
    // Quotes and an SQL fragment are stored word for word only if the value is bound as a
    // parameter rather than spliced into the statement.
    const std::string tricky = "O'Brien \"x'); DELETE FROM STUFF_Table; --";
    StoreStatements statements(connection, query);
    StoreLanguage(statements, tricky);
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (std::vector<std::vector<std::string>>{{tricky}}));
    // A second StoreLanguage replaces the row, so the table still holds exactly one.
    StoreLanguage(statements, "中文");
    EXPECT_EQ(rowsOf(file(), "Language_Table"), (std::vector<std::vector<std::string>>{{"中文"}}));
}

TEST_F(RecordsStoreTest, ProgramFolderWithASemicolonStartsAndRunsStatements) {
    // A semicolon is the connection string's field separator, so this folder name checks that the
    // data source path survives parsing.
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
    // The path runs from the first "Data Source=" to a closing ";Persist Security Info=False" or
    // to the end; a "Data Source=" or ";Persist Security Info=True;" inside the path stays in it,
    // and a string without a data source gives "".
    for (const auto& [connection, file] : cases) EXPECT_EQ(store::dataSourceOf(connection), file) << connection;
}

// A folder of that name is not a store file: the creation fails on it.
TEST_F(RecordsStoreTest, FolderInTheFilesPlaceRaisesTheSqliteError) {
    // A directory in the file's place makes creation fail with store::Error rather than a box.
    fs::create_directory(file());
    EXPECT_THROW(open(), store::Error);
}

TEST_F(RecordsStoreTest, FolderThatRefusesEveryoneANewFileGetsTheBox) {
    // Root writes into any folder whatever its mode; a folder of the process
    // file system refuses new files to everyone.
    fs::path readOnly = program;
    if (geteuid() == 0) {
        // Root may write into any folder whatever its mode, so a folder that refuses new files
        // even to root takes the program folder's place.
        readOnly = "/proc/self/fdinfo";
    } else {
        chmod(program.c_str(), 0555);
    }
    store::setProgramFolderForTests(readOnly.string());
    fs::current_path(readOnly);
    std::vector<ui::MessageBoxCall> boxes;
    ui::setMessageBoxResponder([&](const ui::MessageBoxCall& box) {
        boxes.push_back(box);
        return ui::Result::Ok;
    });
    EXPECT_FALSE(OpenRecordsStore(connection, query, window));
    ui::setMessageBoxResponder(nullptr);
    // Current directory and mode are restored before the assertions, so a failure leaves TearDown
    // a folder it can remove.
    fs::current_path(program);
    chmod(program.c_str(), 0755);
    ASSERT_EQ(boxes.size(), 1u);
    // The folder as the current directory names it (/proc/<pid>/fdinfo for /proc/self/fdinfo).
    const std::string named = readOnly.filename().string() + "/datarecord.mdb does not exist and cannot be made";
    EXPECT_NE(boxes[0].text.find(named), std::string::npos) << boxes[0].text;
}

TEST(StoreQuery, ReadsRowsByPositionAndCountsThem) {
    fs::path dir = fs::temp_directory_path() / ("query-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The connection string has the same form the store uses, with the data source between
    // ";\n\rData Source=" and ";Persist Security Info=False".
    std::string cs = "Provider=x;\n\rData Source=" + (dir / "q.db").string() + ";Persist Security Info=False";
    store::createDatabase(cs);
    store::Connection c;
    c.setConnectionString(cs);
    store::Query q(c);
    q.addSql("CREATE TABLE T(a TEXT, b TEXT)");
    q.execSql();
    q.clearSql();
    q.addSql("INSERT INTO T VALUES(:a, :b)");
    // The same statement runs twice with new values bound by name before each execSql.
    for (auto [a, b] : {std::pair{"1", "x"}, {"2", "y"}}) {
        q.setParam("a", a);
        q.setParam("b", b);
        q.execSql();
    }
    q.clearSql();
    q.addSql("SELECT * FROM T");
    q.open();
    // After open the first row is current; field takes a column position, so field(1) of row ("1",
    // "x") is "x".
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(1), "x");
    q.next();
    EXPECT_EQ(q.field(0), "2");
    q.next();
    EXPECT_TRUE(q.eof());
    // Past the last row there is no current row, so field throws instead of returning a value.
    EXPECT_THROW(q.field(0), store::Error);
    q.clearSql();
    EXPECT_FALSE(q.active());
    // createDatabase refuses a file that already exists.
    EXPECT_THROW(store::createDatabase(cs), store::Error);
    fs::remove_all(dir);
}

}  // namespace
