#include "common/store_trouble.h"

#include <unistd.h>

#include <cctype>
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

bool fileIsThere(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

// A text in both languages.
struct Texts {
    std::string chinese;
    std::string english;
};

Texts operator+(const Texts& a, const Texts& b) { return {a.chinese + b.chinese, a.english + b.english}; }

const Texts Unchanged = {"文件内容未作任何改动。", "Nothing in the file has been changed."};

// How to make a file or a folder writable for this user; `what` names it.
Texts writableFix(const Texts& what, const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    return {"使当前用户可以写入该" + what.chinese + "（例如执行 chmod u+w " + quoted + "；" + what.chinese +
                "属于其他用户时执行 sudo chown $USER " + quoted + "）",
            "make the " + what.english + " writable for your user (for example with chmod u+w " + quoted +
                ", or with sudo chown $USER " + quoted + " when another user owns it)"};
}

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

Texts damaged(const std::string& name) {
    return Texts{"数据文件 " + name + " 已损坏，无法安全使用。",
                 "The records store " + name + " is damaged and cannot be used safely. "} +
           Unchanged +
           Texts{
               "\n\n请关闭软件，将该文件移出此文件夹并妥善保留。然后把备份的数据文件复制到原处，"
               "或者不放任何文件直接重新启动软件，软件将新建一个空的数据文件。损坏文件中的部分记录"
               "或可用 sqlite3 命令取回：sqlite3 移出的文件 .recover | sqlite3 \"" +
                   name + "\"",
               "\n\nClose the program and move the file out of its folder, keeping it. Then copy your backup of "
               "the store in its place, or start the program again without one: it then makes a new, empty "
               "records store. Some records of the damaged file may be saved with the sqlite3 command: sqlite3 "
               "<moved file> .recover | sqlite3 \"" +
                   name + "\""};
}

Texts fileReadOnly(const std::string& name, TroubleTime time) {
    return Texts{"数据文件 " + name + " 无法写入：当前用户对该文件只有读取权限。",
                 "The records store " + name + " cannot be written: the file is read-only for your user. "} +
           Unchanged + Texts{"\n\n", "\n\n"} + whatToDo(writableFix({"文件", "file"}, name), time);
}

Texts folderReadOnly(const std::string& name, const std::string& folder, TroubleTime time) {
    return Texts{"数据文件 " + name + " 无法写入：当前用户不能在其所在的文件夹 " + folder +
                     " 中创建文件，而每次修改数据都需要这样做。",
                 "The records store " + name + " cannot be written: your user may not create files in its folder " +
                     folder + ", which every change of the store needs. "} +
           Unchanged + Texts{"\n\n", "\n\n"} + whatToDo(writableFix({"文件夹", "folder"}, folder), time);
}

Texts folderCannotMakeFile(const std::string& name, const std::string& folder) {
    const Texts fix = writableFix({"文件夹", "folder"}, folder);
    return {"数据文件 " + name + " 不存在，也无法新建：当前用户不能在文件夹 " + folder +
                " 中创建文件。未作任何改动。\n\n请关闭软件，" + fix.chinese +
                "，然后重新启动软件，软件将新建一个空的数据文件。",
            "The records store " + name +
                " does not exist and cannot be made: your user may not create files in its folder " + folder +
                ". Nothing has been changed.\n\nClose the program, " + fix.english +
                " and start the program again: it then makes a new, empty records store."};
}

Texts locked(const std::string& name, TroubleTime time) {
    return Texts{"数据文件 " + name +
                     " 正被其他程序占用，3秒内未能读写（其他程序正在进行较长的修改，或正在复制该文件）。",
                 "The records store " + name +
                     " is held by another program, which kept it locked for more than 3 seconds (a program in the "
                     "middle of a long change, or one copying the file). "} +
           Unchanged + Texts{"\n\n", "\n\n"} +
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

Texts textsOf(StoreTrouble trouble, const fs::path& file, TroubleTime time) {
    const std::string name = file.string();
    const std::string folder = file.parent_path().string();
    switch (trouble) {
    case StoreTrouble::NotADatabase: return notADatabase(name);
    case StoreTrouble::Damaged: return damaged(name);
    case StoreTrouble::FileReadOnly: return fileReadOnly(name, time);
    case StoreTrouble::FolderReadOnly: return folderReadOnly(name, folder, time);
    case StoreTrouble::FolderCannotMakeFile: return folderCannotMakeFile(name, folder);
    case StoreTrouble::Locked: return locked(name, time);
    case StoreTrouble::Gone: return gone(name, folder, time);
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

// The trouble an error of a statement shows; nothing for another error.
std::optional<StoreTrouble> troubleOfError(const store::Error& error, const fs::path& file) {
    // Whatever the database said, a statement on a file that is not there
    // could not have done better.
    if (!fileIsThere(file)) return StoreTrouble::Gone;
    if (dynamic_cast<const store::Busy*>(&error)) return StoreTrouble::Locked;
    if (dynamic_cast<const store::Damaged*>(&error)) return StoreTrouble::Damaged;
    if (dynamic_cast<const store::NotADatabase*>(&error)) return StoreTrouble::NotADatabase;
    // A journal that cannot be made beside the file is reported as either.
    if (dynamic_cast<const store::ReadOnly*>(&error) || dynamic_cast<const store::CannotOpen*>(&error))
        return WriteTroubleOf(file);
    return std::nullopt;
}

}  // namespace

void ShowStoreTrouble(StoreTrouble trouble, const fs::path& file, TroubleTime time) {
    const Texts texts = textsOf(trouble, file, time);
    ShowMessage(MessageKind::StoreFailure, texts.chinese, texts.english);
}

bool ShowTroubleOfError(const std::exception& e, TroubleTime time) {
    const auto* error = dynamic_cast<const store::Error*>(&e);
    if (!error) return false;
    const fs::path file = RecordsStoreFile();
    const std::optional<StoreTrouble> trouble = troubleOfError(*error, file);
    if (!trouble) return false;
    ShowStoreTrouble(*trouble, file, time);
    return true;
}

void ExplainStoreTroubleInBoxes() {
    ui::setErrorExplainer([](const std::exception& e) { return ShowTroubleOfError(e, TroubleTime::WhileRunning); });
}
