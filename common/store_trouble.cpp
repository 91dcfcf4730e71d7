#include "common/store_trouble.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "common/messages.h"
#include "common/records_store.h"
#include "platform/store/store.h"
#include "platform/ui/guard.h"

namespace {

namespace fs = std::filesystem;

// access() answers for this user (a superuser may write anything).
bool userMayWrite(const fs::path& path) { return access(path.c_str(), W_OK) == 0; }

bool userMayCreateFilesIn(const fs::path& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

// The first folder on the file's path, from the top, that this user may not
// enter: nothing beneath it can be reached, whether it is there or not.
std::optional<fs::path> firstFolderNotEnterable(const fs::path& file) {
    fs::path folder;
    for (const fs::path& part : file.parent_path()) {
        folder /= part;
        if (access(folder.c_str(), X_OK) != 0 && errno == EACCES) return folder;
    }
    return std::nullopt;
}

// Only a file that is known not to be there is gone; one that cannot be
// looked at for another reason is left to the error the database met.
bool fileIsThere(const fs::path& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// Every change makes its journal beside the file under this name, and every
// read looks there for one that a broken-off change left: anything else of
// that name (a folder, say) fails every read and write with an input/output
// error.
fs::path journalOf(const fs::path& file) { return file.string() + "-journal"; }

// A text in both languages.
struct Texts {
    std::string chinese;
    std::string english;
};

Texts operator+(const Texts& a, const Texts& b) { return {a.chinese + b.chinese, a.english + b.english}; }

const Texts Unchanged = {"文件内容未作任何改动。", "Nothing in the file has been changed."};
const Texts Paragraph = {"\n\n", "\n\n"};

// How to make a file or a folder writable for this user; `what` names it.
Texts writableFix(const Texts& what, const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    return {"使当前用户可以写入该" + what.chinese + "（例如执行 chmod u+w " + quoted + "；" + what.chinese +
                "属于其他用户时执行 sudo chown $USER " + quoted + "）",
            "make the " + what.english + " writable for your user (for example with chmod u+w " + quoted +
                ", or with sudo chown $USER " + quoted + " when another user owns it)"};
}

const Texts MakeRoom = {"在该磁盘上腾出空间（删除或移走不再需要的文件）",
                        "make room on that disk (delete or move away files you no longer need)"};

// What to do about it: at start the user quits first and starts the program
// again; while it runs the user does again what failed.
Texts whatToDo(const Texts& fix, TroubleTime time) {
    if (time == TroubleTime::AtStart)
        return {"请关闭软件，" + fix.chinese + "，然后重新启动软件。",
                "Close the program, " + fix.english + " and start the program again."};
    std::string english = fix.english;
    english[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(english[0])));
    return {"请" + fix.chinese + "，然后再试一次。", english + ", then try again."};
}

// The wait for another program's lock, as the store waits it, in seconds.
static_assert(store::BusyTimeoutMs % 1000 == 0, "the boxes tell the wait in whole seconds");
constexpr int BusyWaitSeconds = store::BusyTimeoutMs / 1000;

// Move the file out, keep it, and put a backup or a new store in its place:
// at start the user chooses before starting again; while the program runs a
// backup copied in serves at once, and a new store needs a new start.
Texts replaceTheFile(TroubleTime time) {
    if (time == TroubleTime::AtStart)
        return {
            "请关闭软件，将该文件移出此文件夹并妥善保留。然后把备份的数据文件复制到原处，"
            "或者不放任何文件直接重新启动软件，软件将新建一个空的数据文件。",
            "Close the program and move the file out of its folder, keeping it. Then copy your backup of the "
            "store in its place, or start the program again without one: it then makes a new, empty records "
            "store."};
    return {
        "请将该文件移出此文件夹并妥善保留，把备份的数据文件复制到原处，然后再试一次。没有备份时，"
        "请关闭软件并重新启动，软件将新建一个空的数据文件。",
        "Move the file out of its folder and keep it, and copy your backup of the store in its place, then try "
        "again. Without a backup, close the program and start it again: it then makes a new, empty records "
        "store."};
}

Texts notADatabase(const std::string& name) {
    return Texts{"数据文件 " + name + " 不是本软件能读取的数据库（Windows版软件的数据文件在此无法读取）。",
                 "The records store " + name +
                     " is not a database this program can read (a store of the Windows programs cannot be read "
                     "here). "} +
           Unchanged +
           Texts{"\n\n请关闭软件，将该文件移出此文件夹，然后重新启动，软件将新建一个空的数据文件。",
                 "\n\nClose the program, move the file out of its folder and start the program again: it then "
                 "makes a new, empty records store."};
}

Texts notAStoreOfThisProgram(const std::string& name, TroubleTime time) {
    return Texts{"数据文件 " + name +
                     " 已不是本软件的数据文件：其中缺少本软件存放记录的表或列（该文件已被清空，或已被其他程序的文件替换"
                     "）。",
                 "The records store " + name +
                     " is no longer a store of this program: it lacks tables or columns in which the program keeps "
                     "its records (the file has been emptied, or another program's file has been put in its "
                     "place). "} +
           Unchanged + Paragraph + replaceTheFile(time);
}

Texts damaged(const std::string& name) {
    return Texts{"数据文件 " + name + " 已损坏，无法安全使用。",
                 "The records store " + name + " is damaged and cannot be used safely. "} +
           Unchanged + Paragraph + replaceTheFile(TroubleTime::AtStart) +
           Texts{"损坏文件中的部分记录或可用 sqlite3 命令取回：sqlite3 移出的文件 .recover | sqlite3 \"" + name + "\"",
                 " Some records of the damaged file may be saved with the sqlite3 command: sqlite3 <moved file> "
                 ".recover | sqlite3 \"" +
                     name + "\""};
}

Texts fileReadOnly(const std::string& name, TroubleTime time) {
    return Texts{"数据文件 " + name + " 无法写入：当前用户对该文件只有读取权限。",
                 "The records store " + name + " cannot be written: the file is read-only for your user. "} +
           Unchanged + Paragraph + whatToDo(writableFix({"文件", "file"}, name), time);
}

Texts folderReadOnly(const std::string& name, const std::string& folder, TroubleTime time) {
    return Texts{"数据文件 " + name + " 无法写入：当前用户不能在其所在的文件夹 " + folder +
                     " 中创建文件，而每次修改数据都需要这样做。",
                 "The records store " + name + " cannot be written: your user may not create files in its folder " +
                     folder + ", which every change of the store needs. "} +
           Unchanged + Paragraph + whatToDo(writableFix({"文件夹", "folder"}, folder), time);
}

// A store that a first start could not make: why, and what lets the next start make it.
Texts cannotMakeFile(const std::string& name, const Texts& why, const Texts& fix) {
    return {"数据文件 " + name + " 不存在，也无法新建：" + why.chinese + "。未作任何改动。\n\n请关闭软件，" +
                fix.chinese + "，然后重新启动软件，软件将新建一个空的数据文件。",
            "The records store " + name + " does not exist and cannot be made: " + why.english +
                ". Nothing has been changed.\n\nClose the program, " + fix.english +
                " and start the program again: it then makes a new, empty records store."};
}

Texts folderCannotMakeFile(const std::string& name, const std::string& folder) {
    return cannotMakeFile(
        name,
        {"当前用户不能在文件夹 " + folder + " 中创建文件", "your user may not create files in its folder " + folder},
        writableFix({"文件夹", "folder"}, folder));
}

Texts diskFullCannotMakeFile(const std::string& name, const std::string& folder) {
    return cannotMakeFile(
        name, {"其所在文件夹 " + folder + " 所在的磁盘已满", "the disk that holds its folder " + folder + " is full"},
        MakeRoom);
}

Texts diskFull(const std::string& name, const std::string& folder, TroubleTime time) {
    return Texts{"数据文件 " + name + " 无法写入：其所在文件夹 " + folder + " 所在的磁盘已满。",
                 "The records store " + name + " cannot be written: the disk that holds its folder " + folder +
                     " is full. "} +
           Unchanged + Paragraph + whatToDo(MakeRoom, time);
}

Texts inputOutput(const std::string& name, TroubleTime time) {
    const std::string journal = "\"" + journalOf(name).string() + "\"";
    return Texts{"读写数据文件 " + name + " 时发生输入/输出错误。",
                 "The records store " + name + " could not be read or written: an input/output error occurred. "} +
           Unchanged + Paragraph +
           whatToDo({"检查磁盘，移走数据文件旁名为 " + journal + " 但不是文件的东西（例如同名的文件夹）",
                     "check the disk, move away anything named " + journal +
                         " beside the store that is not a file (a folder of that name, say)"},
                    time);
}

Texts folderNotEnterable(const std::string& name, const std::string& folder, TroubleTime time) {
    const std::string quoted = "\"" + folder + "\"";
    return Texts{"无法访问数据文件 " + name + "：当前用户不能进入其路径上的文件夹 " + folder + "。",
                 "The records store " + name + " cannot be reached: your user may not enter the folder " + folder +
                     " on its path. "} +
           Unchanged + Paragraph +
           whatToDo({"使当前用户可以进入该文件夹（例如执行 chmod u+x " + quoted + "）",
                     "make the folder enterable for your user (for example with chmod u+x " + quoted + ")"},
                    time);
}

Texts locked(const std::string& name, TroubleTime time) {
    const std::string seconds = std::to_string(BusyWaitSeconds);
    return Texts{"数据文件 " + name + " 正被其他程序占用，" + seconds +
                     "秒内未能读写（其他程序正在进行较长的修改，或正在复制该文件）。",
                 "The records store " + name + " is held by another program, which kept it locked for more than " +
                     seconds + (BusyWaitSeconds == 1 ? " second" : " seconds") +
                     " (a program in the middle of a long change, or one copying the file). "} +
           Unchanged + Paragraph +
           whatToDo({"等待其他程序完成（或将其关闭）", "wait until the other program has finished (or close it)"},
                    time);
}

Texts gone(const std::string& name, const std::string& folder, TroubleTime time) {
    return Texts{"找不到数据文件 " + name + "：该文件已被删除、移动或改名，或其所在的文件夹 " + folder +
                     " 已被移动或改名。未作任何改动。\n\n",
                 "The records store " + name +
                     " is not there: the file has been deleted, moved or renamed, or its "
                     "folder " +
                     folder + " has been moved or renamed. Nothing has been changed.\n\n"} +
           whatToDo({"将该文件放回原处（或将备份的数据文件复制到原处）",
                     "put the file back in its place (or copy your backup of the store there)"},
                    time);
}

Texts unexplained(const std::string& name, const std::string& databaseText) {
    return Texts{"数据文件 " + name + " 无法读写。", "The records store " + name + " could not be read or written. "} +
           Unchanged + Texts{"\n\n数据库报告：" + databaseText, "\n\nThe database reported: " + databaseText};
}

Texts textsOf(const FoundTrouble& trouble, const fs::path& file, TroubleTime time) {
    const std::string name = file.string();
    const std::string folder = file.parent_path().string();
    switch (trouble.kind) {
    case StoreTrouble::NotADatabase: return notADatabase(name);
    case StoreTrouble::NotAStoreOfThisProgram: return notAStoreOfThisProgram(name, time);
    case StoreTrouble::Damaged: return damaged(name);
    case StoreTrouble::FileReadOnly: return fileReadOnly(name, time);
    case StoreTrouble::FolderReadOnly: return folderReadOnly(name, folder, time);
    case StoreTrouble::FolderCannotMakeFile: return folderCannotMakeFile(name, folder);
    case StoreTrouble::DiskFullCannotMakeFile: return diskFullCannotMakeFile(name, folder);
    case StoreTrouble::DiskFull: return diskFull(name, folder, time);
    case StoreTrouble::InputOutput: return inputOutput(name, time);
    case StoreTrouble::FolderNotEnterable: return folderNotEnterable(name, trouble.folder.string(), time);
    case StoreTrouble::Locked: return locked(name, time);
    case StoreTrouble::Gone: return gone(name, folder, time);
    case StoreTrouble::Unexplained: return unexplained(name, trouble.databaseText);
    }
    return {};
}

}  // namespace

std::optional<StoreTrouble> WriteTroubleOf(const fs::path& file) {
    if (!userMayWrite(file)) return StoreTrouble::FileReadOnly;
    if (!userMayCreateFilesIn(file.parent_path())) return StoreTrouble::FolderReadOnly;
    return std::nullopt;
}

namespace {

template <class Kind>
bool is(const store::Error& error) {
    return dynamic_cast<const Kind*>(&error) != nullptr;
}

// Judged by the file, not by the database's words: a file that lacks a table
// or a column of the store is no longer one of this program's. A file that
// cannot be looked at now is not judged so.
bool isAStoreOfThisProgram() {
    store::Connection connection;
    connection.setConnectionString(RecordsStoreConnectionString());
    try {
        return HoldsTheWholeSchema(connection);
    } catch (const store::Error&) {
        return true;
    }
}

// The trouble an error of a statement shows, judged first from the file as
// it stands now: whatever the database said, a statement on a file that
// cannot be reached could not have done better.
FoundTrouble troubleOfError(const store::Error& error, const fs::path& file) {
    if (const std::optional<fs::path> folder = firstFolderNotEnterable(file))
        return {StoreTrouble::FolderNotEnterable, *folder};
    if (!fileIsThere(file)) return {StoreTrouble::Gone};
    if (is<store::Busy>(error)) return {StoreTrouble::Locked};
    if (is<store::Damaged>(error)) return {StoreTrouble::Damaged};
    if (is<store::NotADatabase>(error)) return {StoreTrouble::NotADatabase};
    if (is<store::Full>(error)) return {StoreTrouble::DiskFull};
    if (is<store::InputOutput>(error)) return {StoreTrouble::InputOutput};
    if (is<store::ReadOnly>(error) || is<store::CannotOpen>(error)) {
        // A journal that cannot be made beside the file is reported as either.
        if (const std::optional<StoreTrouble> trouble = WriteTroubleOf(file)) return {*trouble};
    } else if (!isAStoreOfThisProgram()) {
        return {StoreTrouble::NotAStoreOfThisProgram};
    }
    return {StoreTrouble::Unexplained, {}, error.what()};
}

}  // namespace

void ShowStoreTrouble(const FoundTrouble& trouble, const fs::path& file, TroubleTime time) {
    const Texts texts = textsOf(trouble, file, time);
    ShowMessage(MessageKind::StoreFailure, texts.chinese, texts.english);
}

bool ShowTroubleOfError(const std::exception& e, TroubleTime time) {
    const auto* error = dynamic_cast<const store::Error*>(&e);
    if (!error) return false;
    const fs::path file = RecordsStoreFile();
    ShowStoreTrouble(troubleOfError(*error, file), file, time);
    return true;
}

void ExplainStoreTroubleInBoxes() {
    ui::setErrorExplainer([](const std::exception& e) { return ShowTroubleOfError(e, TroubleTime::WhileRunning); });
}
