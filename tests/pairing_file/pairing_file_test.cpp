// The pairing configuration file without a window: its 1013 lines in GBK with
// CR LF, the line splitting of an import, the values taken by position, the
// refusal of a short file, the ".cfg" rule and the file errors.

#include "bandcfg/pairing_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/program_folder.h"
#include "platform/text/gbk.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The lines of a file: 1013 with five custom key slots, as the Windows
// programs write it; each further slot takes two more.
constexpr size_t FileLines = 1013 + 2 * (CustomKeySlots - 5);

// The error text of `run`, or "" when it throws nothing.
template <class Run>
std::string errorOf(Run run) {
    // Only std::runtime_error is turned into text. Any other exception leaves the test and fails
    // it.
    try {
        run();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// A config whose every value is distinct, Chinese included; each caller ID
// in hexadecimal digits and each number in decimal ones, as their boxes take them.
PairingConfig numberedConfig() {
    PairingConfig c;
    // Each row's number and text carry its 1-based index, and the texts are Chinese so that the
    // GBK conversion is exercised.
    for (size_t i = 0; i < c.pairingRows.size(); ++i)
        c.pairingRows[i] = {"ABC" + std::to_string(i + 1), "房" + std::to_string(i + 1)};
    for (size_t i = 0; i < c.keypadRows.size(); ++i)
        c.keypadRows[i] = {std::to_string(i + 1), "键盘" + std::to_string(i + 1)};
    // With custom keys on, the flag line reads "check_1". Key values run from "3" for slot 0 up to
    // CustomKeySlots + 2 for the last slot.
    c.customKeys = true;
    for (size_t k = 0; k < c.keyNames.size(); ++k) {
        c.keyNames[k] = "加水" + std::to_string(k);
        c.keyValues[k] = std::to_string(k + 3);
    }
    c.keypadNumber = "12";
    c.bandNumber = "345";
    return c;
}

Lines linesOfFile(const PairingConfig& c) { return SplitTextLines(PairingFileText(c)); }

// Compares field by field, and each row message names the 1-based row that differs.
void expectSameConfig(const PairingConfig& a, const PairingConfig& b) {
    for (size_t i = 0; i < a.pairingRows.size(); ++i) {
        EXPECT_EQ(a.pairingRows[i].number, b.pairingRows[i].number) << "pairing row " << i + 1;
        EXPECT_EQ(a.pairingRows[i].text, b.pairingRows[i].text) << "pairing row " << i + 1;
    }
    for (size_t i = 0; i < a.keypadRows.size(); ++i) {
        EXPECT_EQ(a.keypadRows[i].number, b.keypadRows[i].number) << "keypad row " << i + 1;
        EXPECT_EQ(a.keypadRows[i].text, b.keypadRows[i].text) << "keypad row " << i + 1;
    }
    EXPECT_EQ(a.customKeys, b.customKeys);
    EXPECT_EQ(a.keyNames, b.keyNames);
    EXPECT_EQ(a.keyValues, b.keyValues);
    EXPECT_EQ(a.keypadNumber, b.keypadNumber);
    EXPECT_EQ(a.bandNumber, b.bandNumber);
}

TEST(PairingFileText, WritesThe1013LinesInTheirOrderInGbkEachEndedByCrLf) {
    PairingConfig c = numberedConfig();
    c.pairingRows[1].text = "\U0001F600房";  // no GBK form: "?"
    const std::string text = PairingFileText(c);
    // The file ends with the keypad number and then the band number, each followed by CR LF.
    ASSERT_TRUE(text.ends_with("12\r\n345\r\n"));
    const Lines lines = SplitTextLines(text);
    ASSERT_EQ(lines.size(), FileLines);
    size_t crLf = 0;
    // Counting CR LF pairs and matching them to the line count shows that every line, the last one
    // included, ends in CR LF.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++crLf;
    EXPECT_EQ(crLf, FileLines);
    EXPECT_EQ(lines[0], "ABC1");
    EXPECT_EQ(lines[1], text::toGbk("房1"));
    EXPECT_EQ(lines[3], "?" + text::toGbk("房"));
    EXPECT_EQ(lines[898], "ABC450");
    EXPECT_EQ(lines[900], "1");
    EXPECT_EQ(lines[999], text::toGbk("键盘50"));
    EXPECT_EQ(lines[1000], "check_1");
    EXPECT_EQ(lines[1001], text::toGbk("加水0"));
    EXPECT_EQ(lines[1002], "3");
    EXPECT_EQ(lines[1000 + 2 * CustomKeySlots], std::to_string(CustomKeySlots + 2)) << "the last slot's value";

    c.customKeys = false;
    // With custom keys off, the flag line reads "check_0".
    EXPECT_EQ(linesOfFile(c)[1000], "check_0");
}

TEST(SplitTextLines, EndsLinesAtCrLfOrCrLfAndTheTextAtNul) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {std::string("ab\0cd\r\ne", 8), {"ab"}},
        {std::string("a\r\n\0b", 5), {"a"}},
    };
    // PrintToString shows the bytes, NUL included, when a case fails.
    for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
}

TEST(PairingConfigOfLines, TakesEveryValueBackByPositionAndIgnoresFurtherLines) {
    const PairingConfig written = numberedConfig();
    Lines lines = linesOfFile(written);
    // Lines after the last expected one are ignored, even one that looks like a flag.
    lines.push_back("extra");
    lines.push_back("check_0");
    expectSameConfig(PairingConfigOfLines(lines), written);
}

TEST(PairingConfigOfLines, OnlyCheck1ExactlyTurnsTheCustomKeysOn) {
    Lines lines = linesOfFile(numberedConfig());
    // Only the exact text "check_1" turns custom keys on. A trailing or leading space, or upper
    // case, leaves them off.
    for (const char* off : {"check_0", "", "check_1 ", "CHECK_1", " check_1"}) {
        lines[1000] = off;
        EXPECT_FALSE(PairingConfigOfLines(lines).customKeys) << off;
    }
    lines[1000] = "check_1";
    EXPECT_TRUE(PairingConfigOfLines(lines).customKeys);
}

TEST(PairingConfigOfLines, AShortFileGivesTheIndexOfItsFirstMissingLineAndNoValues) {
    const Lines full = linesOfFile(numberedConfig());
    for (size_t count : {size_t{0}, size_t{1}, size_t{5}, size_t{1000}, FileLines - 1}) {
        const Lines shortFile(full.begin(), full.begin() + static_cast<long>(count));
        EXPECT_EQ(errorOf([&] { PairingConfigOfLines(shortFile); }),
                  "List index out of bounds (" + std::to_string(count) + ")");
    }
}

TEST(WithCfgExtension, AppendsCfgUnlessTheNameEndsInCfgExactly) {
    // Only a name ending in lower-case ".cfg" is left as it is. ".CFG" and ".txt" get ".cfg"
    // appended, a ".cfg" in the folder name does not count, and "paircfg" lacks the dot.
    const std::pair<std::string, std::string> cases[] = {
        {"/u/pairs", "/u/pairs.cfg"},         {"/u/pairs.cfg", "/u/pairs.cfg"},
        {"/u/pairs.CFG", "/u/pairs.CFG.cfg"}, {"/u/pairs.txt", "/u/pairs.txt.cfg"},
        {"/u.cfg/pairs", "/u.cfg/pairs.cfg"}, {"/u/pairs.", "/u/pairs..cfg"},
        {"/u/paircfg", "/u/paircfg.cfg"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(WithCfgExtension(name), expected) << name;
}

class PairingFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart. remove_all first clears anything an
        // earlier run left behind.
        folder = fs::temp_directory_path() / ("pairing-file-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string bytesOf(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        // Binary mode keeps the CR LF bytes exactly as written.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
};

TEST_F(PairingFileOnDisk, AWrittenFileReadsBackTheSameAndReplacesWhatWasThere) {
    const fs::path file = folder / "pairs.cfg";
    // Old content is present, so the exact byte comparison after the write shows the file was
    // replaced, not partly overwritten.
    std::ofstream(file) << std::string(20000, 'x');
    const PairingConfig written = numberedConfig();
    WritePairingFile(file.string(), written);
    EXPECT_EQ(bytesOf(file), PairingFileText(written));
    expectSameConfig(ReadPairingFile(file.string()), written);
}

// Writes past a size stop with EFBIG while it lives, as a full disk stops
// them with ENOSPC.
class FileSizeLimit {
public:
    // Saves the current limit and ignores SIGXFSZ, so a write past the limit fails with EFBIG
    // instead of ending the process. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the saved limit and the previous SIGXFSZ handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit previous_{};
    void (*signal_)(int) = nullptr;
};

TEST_F(PairingFileOnDisk, AnExportThatDoesNotFitLeavesTheFileThatWasThere) {
    const fs::path file = folder / "pairs.cfg";
    // An empty config gives the earlier file that must survive the failed export.
    WritePairingFile(file.string(), PairingConfig{});
    const std::string before = bytesOf(file);
    const PairingConfig larger = numberedConfig();
    // The new text must exceed the 4096-byte limit, or the export would not fail at all.
    ASSERT_GT(PairingFileText(larger).size(), 4096u);
    {
        // The limit lasts only for this block, so the checks after it read the file normally.
        FileSizeLimit fullDisk(4096);
        EXPECT_EQ(errorOf([&] { WritePairingFile(file.string(), larger); }), "Cannot create file " + file.string());
    }
    EXPECT_EQ(bytesOf(file), before);
    // Exactly one entry left in the folder means no partial copy remains beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "nothing left beside it";
}

TEST_F(PairingFileOnDisk, AFileThatCannotBeCreatedOrOpenedNamesItself) {
    // A path in a folder that does not exist cannot be created, and the folder's own path cannot
    // be written as a file. Reading either path gives the open error instead.
    const std::string inMissingFolder = (folder / "missing" / "pairs.cfg").string();
    EXPECT_EQ(errorOf([&] { WritePairingFile(inMissingFolder, numberedConfig()); }),
              "Cannot create file " + inMissingFolder);
    EXPECT_FALSE(fs::exists(inMissingFolder));
    EXPECT_EQ(errorOf([&] { WritePairingFile(folder.string(), numberedConfig()); }),
              "Cannot create file " + folder.string());

    EXPECT_EQ(errorOf([&] { ReadPairingFile(inMissingFolder); }), "Cannot open file " + inMissingFolder);
    EXPECT_EQ(errorOf([&] { ReadPairingFile(folder.string()); }), "Cannot open file " + folder.string())
        << "a folder is no file";
}

// What a replaced file was keeps: its rights, its place behind a symbolic
// link, and a read-only file is not replaced at all.
TEST_F(PairingFileOnDisk, AReplacedFileKeepsItsRights) {
    const fs::path file = folder / "pairs.cfg";
    std::ofstream(file) << "old";
    // Owner read and write only. The rights must be the same after the replacement.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    WritePairingFile(file.string(), numberedConfig());
    EXPECT_EQ(bytesOf(file), PairingFileText(numberedConfig()));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PairingFileOnDisk, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directories(folder / "kept");
    const fs::path target = folder / "kept" / "pairs.cfg";
    std::ofstream(target) << "old";
    const fs::path link = folder / "link.cfg";
    // A relative link. After the export the link still points to the same target text, the target
    // holds the new content, and its folder has no extra file.
    fs::create_symlink("kept/pairs.cfg", link);
    WritePairingFile(link.string(), numberedConfig());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "kept/pairs.cfg");
    EXPECT_EQ(bytesOf(target), PairingFileText(numberedConfig()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "kept"), fs::directory_iterator()), 1);
}

TEST_F(PairingFileOnDisk, AReadOnlyFileIsNotReplaced) {
    const fs::path file = folder / "pairs.cfg";
    std::ofstream(file) << "old";
    // The owner has no write right, so the export is refused with the create error. The old
    // content stays and no copy is left.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(errorOf([&] { WritePairingFile(file.string(), numberedConfig()); }), "Cannot create file " + file.string());
    EXPECT_EQ(bytesOf(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A process that has ended, as a killed export's has.
pid_t endedProcess() {
    // The child exits at once and is reaped, so its pid names no running child of this process.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(PairingFileOnDisk, ACopyLeftByAKilledExportIsRemovedAtTheNextExport) {
    const fs::path file = folder / "pairs.cfg";
    const fs::path left = folder / ("pairs.cfg.saving-" + std::to_string(endedProcess()) + "-0");
    std::ofstream(left) << std::string(100000, 'x');
    // Another export of this file that still runs, and another file's copy.
    const fs::path running = folder / ("pairs.cfg.saving-" + std::to_string(getppid()) + "-0");
    std::ofstream(running) << "half";
    const fs::path otherFile = folder / ("other.cfg.saving-" + std::to_string(endedProcess()) + "-0");
    std::ofstream(otherFile) << "half";

    WritePairingFile(file.string(), numberedConfig());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(otherFile));
    EXPECT_EQ(bytesOf(file), PairingFileText(numberedConfig()));
}

TEST(PairingFileFolder, IsUserDataInTheProgramFolder) {
    // Points the program folder at a fixed path, and the next call clears the override again so
    // later tests do not see it.
    store::setProgramFolderForTests("/opt/staffcall");
    EXPECT_EQ(PairingFileFolder(), "/opt/staffcall/user data");
    store::setProgramFolderForTests("");
}

}  // namespace
