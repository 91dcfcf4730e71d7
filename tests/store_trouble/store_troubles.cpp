/*
 * Builds the catalogue of store troubles, each with the phrases its message box must contain in
 * English and Chinese. It provokes each trouble on a program folder's store file and undoes it
 * afterwards. StartedTrouble's constructor makes one change to the file system: modes, renames,
 * overwritten bytes, a filler file, a journal directory or triggers. It records in State what
 * end() needs to restore the file, and storeBytes() reads the file wherever the trouble has put
 * it. A test can also rerun itself as a child process from a fresh copy of the test binary in its
 * own folder. TellsTrouble then checks a box's text, caption, buttons and icon against a Trouble.
 */
#include "store_troubles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "child_process.h"
#include "platform/store/program_folder.h"
#include "platform/store/store.h"
#include "program_folder.h"
#include "small_disk.h"
#include "store_lock.h"

namespace storetrouble {

namespace fs = std::filesystem;

namespace {

// What the boxes of a running program say to do once the trouble is set right.
const char* const TryAgain = ", then try again.";
// The Chinese counterpart of TryAgain, closing the Chinese phrase lists of the troubles that end
// with it.
const char* const TryAgainZh = "，然后再试一次。";

// The wait for another program's lock, as the store waits it, in whole seconds.
const std::string LockWaitSeconds = std::to_string(store::BusyTimeoutMs / 1000);

// The first page holds the file's header and the list of its tables; every
// table lies on the pages after it.
constexpr size_t FirstPageBytes = 4096;

// The tables refuseEveryWrite guards; three writes each make 24 triggers in all.
const char* const Schema[] = {"Language_Table", "COM_Table",  "CALL_COM_Table", "STUFF_Table",
                              "Area_Table",     "Call_Table", "Key_Table",      "KB_Table"};

// What SQLite says when one of the triggers below refuses a write.
const std::string TriggerRefusal = "writes are refused by a trigger of another program";

// Another program's triggers that refuse every write of every table.
std::string refuseEveryWrite() {
    // One string of statements, one per table and write, such as "CREATE TRIGGER
    // refuse_INSERT_Language_Table BEFORE INSERT ON Language_Table BEGIN SELECT RAISE(ABORT, '…');
    // END;". Names combine write and table, so no two collide; TriggerRefusal sits inside single
    // quotes and must contain none.
    std::string sql;
    for (const char* table : Schema)
        for (const char* write : {"INSERT", "UPDATE", "DELETE"})
            sql += std::string("CREATE TRIGGER refuse_") + write + "_" + table + " BEFORE " + write + " ON " + table +
                   " BEGIN SELECT RAISE(ABORT, '" + TriggerRefusal + "'); END;";
    return sql;
}

// Fills the disk to the last byte with a file of its own.
void fillDisk(const fs::path& filler) {
    // O_EXCL makes the open fail if a file of that name already exists, so no existing file is
    // overwritten.
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot make the filler " + filler.string());
    const std::string block(64 * 1024, '\0');
    ssize_t written = 0;
    // Writes 64 KiB blocks until write gives 0 or -1; a short last write takes the final bytes,
    // and the next write fails with ENOSPC.
    while ((written = write(fd, block.data(), block.size())) > 0) {
    }
    // errno is saved before close(), which may change it.
    const int error = errno;
    close(fd);
    // Ending on a zero-byte write also counts as full and does not throw.
    if (written < 0 && error != ENOSPC) throw std::runtime_error("the filler met another error than a full disk");
}

// Writes a small database beside the store and renames it onto the store's path; the caller has
// already moved the original away.
void replaceWithAnotherProgramsDatabase(const fs::path& store) {
    const fs::path made = store.string() + "-another-program.db";
    testsupport::execSql(made, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('kept by another program')");
    fs::rename(made, store);
}

}  // namespace

// The phrases are substrings TellsTrouble looks for, not the whole text. FileMoved and FolderMoved
// share theirs, as do Emptied and Replaced, except Emptied's last. Damaged has no TryAgain, and
// the trigger case requires the database's message after a blank line.
const std::vector<Trouble>& Troubles() {
    static const std::vector<Trouble> troubles = {
        {"Locked",
         Kind::Locked,
         {"is held by another program", "locked for more than " + LockWaitSeconds + " seconds",
          "Wait until the other program has finished (or close it)", TryAgain},
         {"正被其他程序占用", LockWaitSeconds + "秒内未能读写", "请等待其他程序完成（或将其关闭）", TryAgainZh}},
        {"FileReadOnly",
         Kind::FileReadOnly,
         {"cannot be written: the file is read-only for your user.", "Make the file writable for your user", TryAgain},
         {"无法写入：当前用户对该文件只有读取权限。", "请使当前用户可以写入该文件（", TryAgainZh}},
        {"FolderReadOnly",
         Kind::FolderReadOnly,
         {"cannot be written: your user may not create files in its folder", "Make the folder writable for your user",
          TryAgain},
         {"当前用户不能在其所在的文件夹", "请使当前用户可以写入该文件夹", TryAgainZh}},
        {"FileMoved",
         Kind::FileMoved,
         {"is not there: the file has been deleted, moved or renamed", "Put the file back in its place", TryAgain},
         {"找不到数据文件", "请将该文件放回原处", TryAgainZh}},
        {"FolderMoved",
         Kind::FolderMoved,
         {"is not there: the file has been deleted, moved or renamed", "Put the file back in its place", TryAgain},
         {"找不到数据文件", "请将该文件放回原处", TryAgainZh}},
        {"Damaged",
         Kind::Damaged,
         {"is damaged and cannot be used safely.", "Close the program and move the file out of its folder"},
         {"已损坏，无法安全使用。", "请关闭软件，将该文件移出此文件夹并妥善保留。"}},
        {"DiskFull",
         Kind::DiskFull,
         {"cannot be written: the disk that holds its folder {folder} is full.", "Make room on that disk", TryAgain},
         {"无法写入：其所在文件夹 {folder} 所在的磁盘已满。", "请在该磁盘上腾出空间", TryAgainZh}},
        {"JournalInTheWay",
         Kind::JournalInTheWay,
         {"could not be read or written: an input/output error occurred.",
          "Check the disk, move away anything named \"{store}-journal\" beside the store that is not a file", TryAgain},
         {"时发生输入/输出错误。", "请检查磁盘，移走数据文件旁名为 \"{store}-journal\" 但不是文件的东西", TryAgainZh}},
        {"Emptied",
         Kind::Emptied,
         {"is no longer a store of this program: it lacks tables or columns",
          "Move the file out of its folder and keep it, and copy your backup of the store in its place, then try "
          "again.",
          "Without a backup, close the program and start it again"},
         {"已不是本软件的数据文件：其中缺少本软件存放记录的表或列",
          "请将该文件移出此文件夹并妥善保留，把备份的数据文件复制到原处，然后再试一次。",
          "没有备份时，请关闭软件并重新启动"}},
        {"Replaced",
         Kind::Replaced,
         {"is no longer a store of this program: it lacks tables or columns",
          "Move the file out of its folder and keep it, and copy your backup of the store in its place, then try "
          "again."},
         {"已不是本软件的数据文件：其中缺少本软件存放记录的表或列",
          "请将该文件移出此文件夹并妥善保留，把备份的数据文件复制到原处，然后再试一次。"}},
        {"FolderNotEnterable",
         Kind::FolderNotEnterable,
         {"cannot be reached: your user may not enter the folder {folder} on its path.",
          "Make the folder enterable for your user (for example with chmod u+x \"{folder}\")", TryAgain},
         {"当前用户不能进入其路径上的文件夹 {folder}。",
          "请使当前用户可以进入该文件夹（例如执行 chmod u+x \"{folder}\"）", TryAgainZh}},
        {"WritesRefusedByATrigger",
         Kind::WritesRefusedByATrigger,
         {"could not be read or written.", "\n\nThe database reported: " + TriggerRefusal},
         {"无法读写。", "\n\n数据库报告：" + TriggerRefusal}},
    };
    // A function-local static, built on the first call and kept for the program's lifetime.
    return troubles;
}

// Linear search for the first entry of that kind. DiskFullAtAFirstStart is not in the list, so
// troubleOf(Kind::DiskFull) always gives the "DiskFull" entry.
const Trouble& troubleOf(Kind kind) {
    for (const Trouble& trouble : Troubles())
        if (trouble.kind == kind) return trouble;
    // Reached only for a kind no entry has; every Kind value currently has one.
    throw std::logic_error("no such trouble");
}

// Kept out of Troubles(), so everyTroubleInBothLanguages() does not include it, though it shares
// Kind::DiskFull.
const Trouble& DiskFullAtAFirstStart() {
    static const Trouble trouble = {
        "DiskFullAtAFirstStart",
        Kind::DiskFull,
        {"does not exist and cannot be made: the disk that holds its folder {folder} is full.",
         "Close the program, make room on that disk",
         "and start the program again: it then makes a new, empty records store."},
        {"不存在，也无法新建：其所在文件夹 {folder} 所在的磁盘已满。", "请关闭软件，在该磁盘上腾出空间",
         "然后重新启动软件，软件将新建一个空的数据文件。"}};
    return trouble;
}

std::ostream& operator<<(std::ostream& out, const Trouble& trouble) { return out << trouble.name; }

// Prints through troubleOf, so it throws for a kind with no entry.
std::ostream& operator<<(std::ostream& out, Kind kind) { return out << troubleOf(kind); }

std::ostream& operator<<(std::ostream& out, const TroubleInLanguage& c) {
    // A case {Locked, false} prints as "LockedInChinese".
    return out << c.trouble << (c.english ? "InEnglish" : "InChinese");
}

// Two cases per trouble, English first: the 12 troubles give 24 cases, each holding its own copy
// of the Trouble.
std::vector<TroubleInLanguage> everyTroubleInBothLanguages() {
    std::vector<TroubleInLanguage> cases;
    for (const Trouble& trouble : Troubles())
        for (bool english : {true, false}) cases.push_back({trouble, english});
    return cases;
}

std::optional<std::string> whyItCannotStart(Kind kind) {
    // Only a full disk depends on the machine: an empty small-disk folder means none is mounted,
    // and whyNone tells why.
    if (kind == Kind::DiskFull && testsupport::smallDisk().folder.empty()) return testsupport::smallDisk().whyNone;
    return std::nullopt;
}

// modeBefore serves the three mode-changing kinds. bytesBefore serves Damaged, Emptied and
// WritesRefusedByATrigger. ended makes end() run once and points storeNow() back at the original
// path.
struct StartedTrouble::State {
    Kind kind;
    fs::path folder;
    fs::path store;
    std::optional<testsupport::StoreLock> lock;
    fs::perms modeBefore{};
    std::string bytesBefore;
    bool ended = false;

    // Where the trouble has put the store file.
    fs::path storeNow() const {
        // For folder /t/prog, a moved or replaced file sits at /t/prog-moved.mdb, outside the
        // folder; with FolderMoved it is /t/prog-moved/datarecord.mdb.
        if (ended) return store;
        if (kind == Kind::FileMoved || kind == Kind::Replaced)
            return folder.parent_path() / (folder.filename().string() + "-moved.mdb");
        if (kind == Kind::FolderMoved) return movedFolder() / store.filename();
        return store;
    }
    fs::path movedFolder() const { return folder.parent_path() / (folder.filename().string() + "-moved"); }
    fs::path journal() const { return store.string() + "-journal"; }
    // The filler lies beside the program folder, on the disk the constructor checks is the small
    // one.
    fs::path filler() const { return folder.parent_path() / "filler"; }
};

// If a step throws, the constructor throws too. The destructor then never runs, so nothing is
// undone.
StartedTrouble::StartedTrouble(Kind kind, const fs::path& programFolder) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.kind = kind;
    s.folder = programFolder;
    s.store = programFolder / "datarecord.mdb";
    switch (kind) {
    case Kind::Locked: s.lock.emplace(s.store); return;
    case Kind::FileReadOnly:
        // The old mode is saved so end() restores it exactly. The default replace option leaves
        // only read bits, e.g. 0644 becomes 0444.
        s.modeBefore = fs::status(s.store).permissions();
        fs::permissions(s.store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return;
    case Kind::FolderReadOnly:
        s.modeBefore = fs::status(s.folder).permissions();
        // Only write bits are removed, e.g. 0755 becomes 0555: existing files stay writable, but
        // nothing new can be created in the folder.
        fs::permissions(s.folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        return;
    // storeNow() gives the moved path here because ended is still false.
    case Kind::FileMoved: fs::rename(s.store, s.storeNow()); return;
    case Kind::FolderMoved: fs::rename(s.folder, s.movedFolder()); return;
    case Kind::Damaged: {
        // The original bytes are kept for end(). The first page stays intact and the file keeps
        // its length; only the bytes after it are overwritten with a pattern that varies with the
        // offset.
        s.bytesBefore = testsupport::fileBytes(s.store);
        std::string damaged = s.bytesBefore;
        for (size_t i = FirstPageBytes; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5 ^ (i * 7));
        testsupport::writeFileBytes(s.store, damaged);
        return;
    }
    case Kind::DiskFull:
        // The filler goes into the program folder's parent, so that parent must be exactly the
        // small disk's folder.
        if (whyItCannotStart(kind) || s.folder.parent_path() != testsupport::smallDisk().folder)
            throw std::logic_error("the program folder is not on the small disk");
        fillDisk(s.filler());
        return;
    // A directory, not a file, takes the journal's path; end() removes it with fs::remove.
    case Kind::JournalInTheWay: fs::create_directory(s.journal()); return;
    case Kind::Emptied:
        s.bytesBefore = testsupport::fileBytes(s.store);
        // The bytes are saved first, because truncating to zero length discards them.
        fs::resize_file(s.store, 0);
        return;
    case Kind::Replaced:
        // The original is moved out first so it survives, then another database takes its name.
        fs::rename(s.store, s.storeNow());
        replaceWithAnotherProgramsDatabase(s.store);
        return;
    case Kind::FolderNotEnterable:
        s.modeBefore = fs::status(s.folder).permissions();
        // Removing the execute bits, e.g. 0755 to 0644, blocks reaching anything by a path through
        // the folder.
        fs::permissions(s.folder, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::remove);
        return;
    case Kind::WritesRefusedByATrigger:
        s.bytesBefore = testsupport::fileBytes(s.store);
        // The triggers go into the store itself, so its bytes are saved first and end() writes
        // them back whole.
        testsupport::execSql(s.store, refuseEveryWrite());
        return;
    }
}

// A destructor is noexcept by default, so an escaping exception would terminate the run; it
// becomes a test failure instead.
StartedTrouble::~StartedTrouble() {
    try {
        end();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the trouble could not be ended: " << e.what();
    }
}

void StartedTrouble::end() {
    State& s = *state_;
    // If a restore step throws, ended stays false and the destructor tries again.
    if (s.ended) return;
    switch (s.kind) {
    case Kind::Locked: s.lock.reset(); break;
    case Kind::FileReadOnly: fs::permissions(s.store, s.modeBefore); break;
    case Kind::FolderReadOnly: fs::permissions(s.folder, s.modeBefore); break;
    case Kind::FileMoved: fs::rename(s.storeNow(), s.store); break;
    case Kind::FolderMoved: fs::rename(s.movedFolder(), s.folder); break;
    case Kind::Damaged:
    case Kind::Emptied:
    case Kind::WritesRefusedByATrigger: testsupport::writeFileBytes(s.store, s.bytesBefore); break;
    case Kind::DiskFull: fs::remove(s.filler()); break;
    case Kind::JournalInTheWay: fs::remove(s.journal()); break;
    case Kind::Replaced:
        // The other program's database is removed first, so the original can be renamed back onto
        // the freed path.
        fs::remove(s.store);
        fs::rename(s.storeNow(), s.store);
        break;
    case Kind::FolderNotEnterable: fs::permissions(s.folder, s.modeBefore); break;
    }
    // Set only after the restore succeeded, and only then does storeNow() switch to the original
    // path.
    s.ended = true;
}

void StartedTrouble::leaveRoom(uintmax_t bytes) {
    const State& s = *state_;
    if (s.kind != Kind::DiskFull) throw std::logic_error("room is left on a full disk only");
    // Shrinks the filler by `bytes`, e.g. 4096 for room of that size.
    fs::resize_file(s.filler(), fs::file_size(s.filler()) - bytes);
}

std::string StartedTrouble::storeBytes() const {
    const State& s = *state_;
    // A folder that cannot be entered blocks reading the file, so its mode is restored just for
    // the read, then the same bits are removed again.
    if (s.kind == Kind::FolderNotEnterable && !s.ended) {
        // Let in for a moment, to read the file.
        fs::permissions(s.folder, s.modeBefore);
        const std::string bytes = testsupport::fileBytes(s.store);
        fs::permissions(s.folder, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::remove);
        return bytes;
    }
    std::string bytes = testsupport::fileBytes(s.storeNow());
    // For Replaced, the moved original comes first, then the file now at the store's path, in the
    // header's stated order.
    if (s.kind == Kind::Replaced && !s.ended) bytes += testsupport::fileBytes(s.store);
    return bytes;
}

namespace {

// What tells the child that it runs from its own folder.
const char* const FromItsOwnFolder = "STAFFCALL_TEST_FROM_ITS_OWN_FOLDER";

// Runs the program with its arguments in `folder`, marked as started from its
// own folder; gives its exit status and what it wrote. Everything the child
// needs is made before the fork: the test program has threads of its own.
std::pair<int, std::string> runMarked(const fs::path& program, const std::vector<std::string>& arguments,
                                      const fs::path& folder) {
    std::vector<char*> argv;
    // execve takes non-const pointers but does not change the strings; `arguments` outlives the
    // exec.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string mark = std::string(FromItsOwnFolder) + "=1";
    // The mark comes first, followed by the whole inherited environment.
    std::vector<char*> envp = {mark.data()};
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    // The child calls only dup2, close, chdir, execve and _exit, all async-signal-safe, since the
    // fork copies only the calling thread.
    if (child == 0) {
        // Standard output and error share one pipe, so `output` holds both, interleaved.
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // The child runs with the copy's folder as its current folder; a failed chdir or execve
        // exits with 127.
        if (chdir(folder.c_str()) == 0) execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent closes its write end, so reading meets end of file once the child's copies close.
    close(out[1]);
    const testsupport::ChildEnd end = testsupport::readUntilChildEnds(out[0], child);
    return {end.status, end.output};
}

}  // namespace

bool RunsFromItsOwnFolder() { return std::getenv(FromItsOwnFolder) != nullptr; }

OwnFolder BackInItsOwnFolder() {
    // The folder the program started in, as its main() found it.
    store::setProgramFolderForTests("");
    const fs::path folder = fs::path(store::programFolder()).parent_path();
    // Relative paths in the child now resolve inside its own folder.
    fs::current_path(folder);
    return {folder, folder / "datarecord.mdb", folder.string() + "-moved"};
}

testing::AssertionResult PassesRunFromItsOwnFolder() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps concurrent test processes apart; remove_all clears a leftover folder of
    // the same name.
    const fs::path folder = fs::temp_directory_path() / ("staffcall-own-folder-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path program = folder / "store_trouble_tests";
    // The running test binary, copied through the Linux /proc link.
    fs::copy_file("/proc/self/exe", program);
    const auto [status, output] = runMarked(
        program, {program.string(), std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name()},
        folder);
    // The error_code overloads keep a cleanup failure from throwing and hiding the result.
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(folder.string() + "-moved", ec);
    // Both are needed: a filter matching nothing exits 0 but prints "[  PASSED  ] 0 tests", which
    // does not match.
    const bool ran = output.find("[  PASSED  ] 1 test") != std::string::npos;
    if (status == 0 && ran) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the test run from its own folder ended with " << status << ":\n" << output;
}

testing::AssertionResult TellsTrouble(const ui::MessageBoxCall& box, const Trouble& trouble, const fs::path& store,
                                      bool english) {
    // A copy, so placeholders are filled without changing the shared Trouble.
    std::vector<std::string> phrases = english ? trouble.english : trouble.chinese;
    for (std::string& phrase : phrases) {
        // For store /p/datarecord.mdb, "{folder}" becomes "/p" and "{store}-journal" becomes
        // "/p/datarecord.mdb-journal"; every occurrence is replaced.
        for (const auto& [mark, path] : {std::pair{"{folder}", store.parent_path()}, std::pair{"{store}", store}})
            for (size_t at; (at = phrase.find(mark)) != std::string::npos;)
                phrase.replace(at, std::string(mark).size(), path.string());
    }
    // Every box must also name the file and say that nothing was changed.
    phrases.push_back(store.string());
    phrases.push_back(english ? "Nothing" : "未作任何改动");
    for (const std::string& phrase : phrases)
        if (box.text.find(phrase) == std::string::npos)
            return testing::AssertionFailure() << "the box does not say \"" << phrase << "\": " << box.text;
    const std::string caption = english ? "Error" : "系统错误";
    if (box.caption != caption) return testing::AssertionFailure() << "caption \"" << box.caption << "\"";
    // A store failure's box has exactly one OK button and no icon.
    if (box.buttons != ui::Buttons::Ok || box.icon != ui::Icon::None)
        return testing::AssertionFailure() << "not a store failure's box";
    return testing::AssertionSuccess();
}

}  // namespace storetrouble
