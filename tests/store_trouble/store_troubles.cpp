#include "store_troubles.h"

#include <optional>
#include <ostream>

#include "program_folder.h"
#include "store_lock.h"

namespace storetrouble {

namespace fs = std::filesystem;

namespace {

// What the boxes of a running program say to do once the trouble is set right.
const char* const TryAgain = ", then try again.";
const char* const TryAgainZh = "，然后再试一次。";

// The first page holds the file's header and the list of its tables; every
// table lies on the pages after it.
constexpr size_t FirstPageBytes = 4096;

}  // namespace

const std::vector<Trouble>& Troubles() {
    static const std::vector<Trouble> troubles = {
        {"Locked",
         Kind::Locked,
         {"is held by another program", "Wait until the other program has finished (or close it)", TryAgain},
         {"正被其他程序占用", "请等待其他程序完成（或将其关闭）", TryAgainZh}},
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
    };
    return troubles;
}

const Trouble& troubleOf(Kind kind) {
    for (const Trouble& trouble : Troubles())
        if (trouble.kind == kind) return trouble;
    throw std::logic_error("no such trouble");
}

std::ostream& operator<<(std::ostream& out, const Trouble& trouble) { return out << trouble.name; }

std::ostream& operator<<(std::ostream& out, const TroubleInLanguage& c) {
    return out << c.trouble << (c.english ? "InEnglish" : "InChinese");
}

std::vector<TroubleInLanguage> everyTroubleInBothLanguages() {
    std::vector<TroubleInLanguage> cases;
    for (const Trouble& trouble : Troubles())
        for (bool english : {true, false}) cases.push_back({trouble, english});
    return cases;
}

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
        if (ended) return store;
        if (kind == Kind::FileMoved) return folder.parent_path() / (folder.filename().string() + "-moved.mdb");
        if (kind == Kind::FolderMoved) return movedFolder() / store.filename();
        return store;
    }
    fs::path movedFolder() const { return folder.parent_path() / (folder.filename().string() + "-moved"); }
};

StartedTrouble::StartedTrouble(Kind kind, const fs::path& programFolder) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.kind = kind;
    s.folder = programFolder;
    s.store = programFolder / "datarecord.mdb";
    switch (kind) {
    case Kind::Locked: s.lock.emplace(s.store); return;
    case Kind::FileReadOnly:
        s.modeBefore = fs::status(s.store).permissions();
        fs::permissions(s.store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return;
    case Kind::FolderReadOnly:
        s.modeBefore = fs::status(s.folder).permissions();
        fs::permissions(s.folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        return;
    case Kind::FileMoved: fs::rename(s.store, s.storeNow()); return;
    case Kind::FolderMoved: fs::rename(s.folder, s.movedFolder()); return;
    case Kind::Damaged: {
        s.bytesBefore = testsupport::fileBytes(s.store);
        std::string damaged = s.bytesBefore;
        for (size_t i = FirstPageBytes; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5 ^ (i * 7));
        testsupport::writeFileBytes(s.store, damaged);
        return;
    }
    }
}

StartedTrouble::~StartedTrouble() {
    try {
        end();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the trouble could not be ended: " << e.what();
    }
}

void StartedTrouble::end() {
    State& s = *state_;
    if (s.ended) return;
    switch (s.kind) {
    case Kind::Locked: s.lock.reset(); break;
    case Kind::FileReadOnly: fs::permissions(s.store, s.modeBefore); break;
    case Kind::FolderReadOnly: fs::permissions(s.folder, s.modeBefore); break;
    case Kind::FileMoved: fs::rename(s.storeNow(), s.store); break;
    case Kind::FolderMoved: fs::rename(s.movedFolder(), s.folder); break;
    case Kind::Damaged: testsupport::writeFileBytes(s.store, s.bytesBefore); break;
    }
    s.ended = true;
}

std::string StartedTrouble::storeBytes() const { return testsupport::fileBytes(state_->storeNow()); }

testing::AssertionResult TellsTrouble(const ui::MessageBoxCall& box, const Trouble& trouble, const fs::path& store,
                                      bool english) {
    std::vector<std::string> phrases = english ? trouble.english : trouble.chinese;
    phrases.push_back(store.string());
    phrases.push_back(english ? "Nothing" : "未作任何改动");
    for (const std::string& phrase : phrases)
        if (box.text.find(phrase) == std::string::npos)
            return testing::AssertionFailure() << "the box does not say \"" << phrase << "\": " << box.text;
    const std::string caption = english ? "Error" : "系统错误";
    if (box.caption != caption) return testing::AssertionFailure() << "caption \"" << box.caption << "\"";
    if (box.buttons != ui::Buttons::Ok || box.icon != ui::Icon::None)
        return testing::AssertionFailure() << "not a store failure's box";
    return testing::AssertionSuccess();
}

}  // namespace storetrouble
