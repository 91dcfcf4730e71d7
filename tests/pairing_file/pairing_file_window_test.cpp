// The export and import of the pairing configuration file through the main
// window's hidden buttons: the file dialogs answered by a responder, the
// values stored back through the boxes' own rules, and the errors in the
// application's error box. An import that fails changes nothing.

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bandcfg/key_values.h"
#include "bandcfg/pairing_file.h"
#include "platform/text/gbk.h"
#include "platform/ui/file_dialog.h"
#include "tests/hidden_editor/hidden_editor_fixture.h"

namespace {

namespace fs = std::filesystem;

// The lines of a file: 1013 with five custom key slots, as the Windows
// programs write it; each further slot takes two more. The last two are the
// keypad number and the band number.
constexpr size_t FileLines = 1013 + 2 * (CustomKeySlots - 5);

// Everything the file covers, and pairing rows 451 to 500, which it does not.
struct EditorState {
    std::vector<std::string> pairingCells;
    std::vector<std::string> keypadCells;
    bool customKeys;
    std::vector<std::string> boxes;
    // Defaulted equality compares all four members, so one EXPECT_EQ catches a change anywhere the
    // file reaches or must not reach.
    bool operator==(const EditorState&) const = default;
};

class PairingFileWindow : public hiddeneditor::HiddenEditorFixture {
protected:
    // The responder records every dialog call and answers with whatever `chosen` holds at that
    // moment, so each test sets `chosen` before clicking a button.
    void SetUp() override {
        HiddenEditorFixture::SetUp();
        fs::create_directory(userData());
        ui::setFileDialogResponder([this](const ui::FileDialogCall& call) {
            dialogs.push_back(call);
            return chosen;
        });
    }
    // The responder captures this fixture, so it is removed before the base teardown ends the
    // fixture's life.
    void TearDown() override {
        ui::setFileDialogResponder(nullptr);
        HiddenEditorFixture::TearDown();
    }

    fs::path userData() const { return folder.path() / "user data"; }

    void exportTo(const std::optional<fs::path>& file) {
        // An empty optional makes the dialog answer as cancelled; SpeedButton3 is the hidden
        // export button.
        chosen = file ? std::optional<std::string>(file->string()) : std::nullopt;
        form->SpeedButton3->click();
    }
    void importFrom(const std::optional<fs::path>& file) {
        chosen = file ? std::optional<std::string>(file->string()) : std::nullopt;
        // SpeedButton2 is the hidden import button; the same responder answers its Open dialog.
        form->SpeedButton2->click();
    }

    static std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Raw bytes with no newline translation, so CR LF pairs and GBK bytes are compared
        // exactly.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeBytes(const fs::path& file, const std::string& bytes) {
        // The stream truncates an existing file before writing.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Distinct values in every place the file covers, Chinese included, and
    // the switch off (the layout has it on). With an empty tag, each caller
    // ID is hexadecimal and each number decimal, as their boxes take them.
    void fillEditors(const std::string& tag) {
        // With an empty tag, "ABC" plus the row number is all hexadecimal, e.g. "ABC17"; tag "x"
        // makes every value differ from the untagged one.
        for (int r = 1; r <= 450; ++r)
            setRow(*form->StringGrid2, r, tag + "ABC" + std::to_string(r), tag + "房" + std::to_string(r));
        for (int r = 1; r <= 50; ++r)
            setRow(*form->StringGrid4, r, tag + std::to_string(r), tag + "键" + std::to_string(r));
        // Off, the opposite of the design state, so an import must really set it.
        form->CheckBox1->setChecked(false);
        for (int k = 0; k < CustomKeySlots; ++k) {
            form->KeyPanelNameEdits[k]->setText(tag + "水" + std::to_string(k));
            // Values "3", "4", ... are plain digits, as the value boxes accept.
            form->KeyPanelValueEdits[k]->setText(std::to_string(k + 3));
        }
        form->Edit9->setText(tag + "9");
        form->Edit8->setText(tag + "8");
    }

    EditorState state() const {
        EditorState s;
        // All 500 pairing rows are read, not just the 450 the file covers, so rows 451..500 are
        // checked too.
        for (int r = 1; r <= 500; ++r)
            for (int c : {GridNumberColumn, GridTextColumn}) s.pairingCells.push_back(form->StringGrid2->cell(c, r));
        for (int r = 1; r <= 50; ++r)
            for (int c : {GridNumberColumn, GridTextColumn}) s.keypadCells.push_back(form->StringGrid4->cell(c, r));
        s.customKeys = form->CheckBox1->isChecked();
        for (int k = 0; k < CustomKeySlots; ++k) {
            s.boxes.push_back(form->KeyPanelNameEdits[k]->text());
            s.boxes.push_back(form->KeyPanelValueEdits[k]->text());
        }
        s.boxes.push_back(form->Edit9->text());
        s.boxes.push_back(form->Edit8->text());
        return s;
    }

    // A label cell selected with its in-place editor open.
    void openEditorAtRow3() {
        // Row 3 gets a valid caller ID first; the double click on its text cell opens Edit1, which
        // the asserts confirm before the test goes on.
        setRow(*form->StringGrid2, 3, "00000003", "L3");
        doubleClickCell(*form->StringGrid2, GridTextColumn, 3);
        ASSERT_TRUE(form->Edit1->isVisibleTo(form.get()));
        ASSERT_EQ(SelectedPairingRow, 3);
    }
    void expectCurrentCellAtOrigin() {
        EXPECT_EQ(form->StringGrid2->selectedCell(), std::make_pair(0, 0));
        EXPECT_EQ(SelectedPairingRow, 0);
        EXPECT_EQ(SelectedPairingCol, 0);
    }

    // The one error box since the last call.
    std::string takeError() {
        // On failure the message lists every box text, so an unexpected extra box shows what it
        // said.
        EXPECT_EQ(boxes.boxes.size(), 1u) << ::testing::PrintToString(boxes.texts());
        // Returning an empty string lets the caller's comparison fail instead of indexing an empty
        // list.
        if (boxes.boxes.empty()) return "";
        EXPECT_EQ(boxes.boxes[0].icon, ui::Icon::Error);
        const std::string text = boxes.boxes[0].text;
        // Cleared so the next call sees only boxes raised after this one.
        boxes.boxes.clear();
        return text;
    }

    // What the next dialog returns; empty means cancelled.
    std::optional<std::string> chosen;
    // Every dialog call in order, e.g. dialogs[1] is the import after one export.
    std::vector<ui::FileDialogCall> dialogs;
};

// The value in `state` that line `line` of a file sets (the switch's line aside).
std::string& placeOf(EditorState& state, size_t line) {
    if (line < 900) return state.pairingCells[line];
    if (line < 1000) return state.keypadCells[line - 900];
    return state.boxes.at(line - 1001);
}

std::string repeated(const std::string& s, int n) {
    // Trailing commas are not needed: each pass appends s once, so repeated("\r\n0\r\n", 5) gives
    // five name lines and five value lines.
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(PairingFileWindow, ExportOfEmptyGridsAndTheDesignTextsGives1013LinesInUserData) {
    exportTo(userData() / "pairs");

    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, ui::FileDialogKind::Save);
    EXPECT_EQ(dialogs[0].initialFolder, userData().string());
    EXPECT_EQ(dialogs[0].filter, "CFG|*.cfg");
    // 900 + 100 + 1 + 2*CustomKeySlots + 2 lines, which is 1013 with five slots: empty cells,
    // "check_1" for the switch that is on, an empty name and "0" per slot, then "001" twice.
    const std::string expected = repeated("\r\n", 900) + repeated("\r\n", 100) + "check_1\r\n" +
                                 repeated("\r\n0\r\n", CustomKeySlots) + "001\r\n001\r\n";
    EXPECT_EQ(bytesOf(userData() / "pairs.cfg"), expected);
    EXPECT_EQ(SplitTextLines(expected).size(), FileLines);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PairingFileWindow, ExportAppendsCfgReplacesWithoutAQuestionAndWritesNothingWhenCancelled) {
    // ".CFG" in capitals does not count as the extension, so ".cfg" is still appended.
    exportTo(userData() / "pairs.CFG");
    EXPECT_TRUE(fs::exists(userData() / "pairs.CFG.cfg"));

    // 30000 bytes, far longer than an export, so equal contents prove the old file was truncated,
    // not overwritten in place.
    writeBytes(userData() / "old.cfg", std::string(30000, 'x'));
    exportTo(userData() / "old.cfg");
    EXPECT_EQ(bytesOf(userData() / "old.cfg"), bytesOf(userData() / "pairs.CFG.cfg"));

    exportTo(std::nullopt);
    // Only pairs.CFG.cfg and old.cfg exist, so the cancelled export created nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(userData()), fs::directory_iterator()), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PairingFileWindow, ExportToAFolderThatDoesNotExistShowsCannotCreateFile) {
    const fs::path file = folder.path() / "missing" / "pairs.cfg";
    exportTo(file);
    EXPECT_EQ(takeError(), "Cannot create file " + file.string());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PairingFileWindow, ExportThenImportRestoresEverythingExactlyAndKeepsRows451To500) {
    fillEditors("");
    const EditorState exported = state();
    exportTo(userData() / "pairs.cfg");
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.texts().front();

    // Every covered value now differs from the exported one, and the switch goes back on at the
    // next line.
    fillEditors("x");
    form->CheckBox1->setChecked(true);
    for (int r = 451; r <= 500; ++r) setRow(*form->StringGrid2, r, "KEEP" + std::to_string(r), "留");
    EditorState expected = exported;
    for (int r = 451; r <= 500; ++r) {
        // Row 451 maps to indices 900 and 901, the first entries outside the file.
        expected.pairingCells[2 * (r - 1)] = "KEEP" + std::to_string(r);
        expected.pairingCells[2 * (r - 1) + 1] = "留";
    }
    // An open editor at row 3 lets the test check that a successful import closes it and moves the
    // current cell to the origin.
    openEditorAtRow3();

    importFrom(userData() / "pairs.cfg");
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.texts().front();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].kind, ui::FileDialogKind::Open);
    EXPECT_EQ(dialogs[1].initialFolder, userData().string());
    // The import filter differs from the export filter; both are asserted as they stand.
    EXPECT_EQ(dialogs[1].filter, "CFG|*cfg|All|*.*");
    EXPECT_EQ(state(), expected);
    EXPECT_EQ(form->StringGrid4->cell(GridTextColumn, 50), "键50") << "keypad rows beyond the shown ones";
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get()));
    expectCurrentCellAtOrigin();
}

TEST_F(PairingFileWindow, ImportTakesLfOrCrEndsAndRunsTheBoxesRules) {
    fillEditors("");
    exportTo(userData() / "pairs.cfg");
    const std::string crLf = bytesOf(userData() / "pairs.cfg");
    std::vector<std::string> lines = SplitTextLines(crLf);
    // A trailing space makes the line differ from "check_1", so the switch, turned on above, must
    // go off.
    lines[1000] = "check_1 ";
    lines[1001] = text::toGbk("一二三四五");  // 10 bytes: too long for a key name
    // Four digits in the keypad number box draw the three-digit limit box, and the box ends as
    // "001".
    lines[FileLines - 2] = "1234";
    lines[FileLines - 1] = "A1B";
    // A line beyond the last one the file needs is ignored without an error.
    lines.push_back("extra");
    fillEditors("x");
    form->CheckBox1->setChecked(true);

    // Two passes, one with only LF ends and one with only CR ends; both must give the same values
    // and boxes.
    for (const char* end : {"\n", "\r"}) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + end;
        writeBytes(userData() / "changed.cfg", bytes);
        importFrom(userData() / "changed.cfg");

        EXPECT_EQ(form->StringGrid2->cell(GridTextColumn, 450), "房450") << ::testing::PrintToString(end);
        EXPECT_EQ(form->StringGrid4->cell(GridNumberColumn, 1), "1");
        EXPECT_FALSE(form->CheckBox1->isChecked()) << "only check_1 exactly ticks the switch";
        EXPECT_EQ(form->KeyPanelNameEdits[0]->text(), "") << "emptied by its rule";
        EXPECT_EQ(form->KeyPanelValueEdits[0]->text(), "3");
        EXPECT_EQ(form->Edit9->text(), "001");
        EXPECT_EQ(form->Edit8->text(), "1") << "digits only, as typed";
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{KeyNameLimitText, "限制3个数字"}));
        EXPECT_EQ(boxes.boxes.at(1).caption, "输入限制");
        // Cleared so the second pass expects the same two boxes again.
        boxes.boxes.clear();
    }
}

// A file edited by hand, or written by another program: each box and cell
// takes what typing could have put there. Control characters and half
// characters go everywhere; the number boxes and the keypad number column
// keep their digits, the caller ID column its hexadecimal digits. A lone lead
// byte at the end of a line takes nothing of the next line. (GBK holds no
// invisible character: those a file cannot bring.)
TEST_F(PairingFileWindow, ImportTakesNoControlCharacterNorHalfACharacter) {
    fillEditors("");
    exportTo(userData() / "pairs.cfg");
    std::vector<std::string> lines = SplitTextLines(bytesOf(userData() / "pairs.cfg"));
    EditorState expected = state();
    // Each case names a zero-based file line, the raw bytes written there, and the text its cell
    // or box must show.
    const struct {
        const char* where;
        size_t line;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"caller ID of row 1", 0, "\t1234abcd\x7f", "1234ABCD"},
        {"caller ID of row 2", 2, "0000\b0002\x1b", "00000002"},
        {"caller ID of row 3", 4, " 0000 0003 ", "00000003"},
        {"label of row 1", 1, "A\tB\bC", "ABC"},
        {"label of row 2", 3, "\x1b[1mRED\x1b[0m", "[1mRED[0m"},
        {"label of row 3, ending in a lead byte", 5, text::toGbk("房") + "\xB7", "房"},
        {"label of row 4, a lead byte before a digit", 7, std::string("\xB7") + "1" + text::toGbk("中"), "1中"},
        {"keypad number of row 1", 900, "1\x7f", "1"},
        {"keypad name of row 1", 901, "\t" + text::toGbk("窗口") + "\x1b", "窗口"},
        {"keypad number of row 2", 902, std::string("\xB7") + "7 ", "7"},
        {"name of key slot 1", 1001, "\t" + text::toGbk("水") + "\b", "水"},
        {"value of key slot 1", 1002, std::string("\x1b") + "5", "5"},
        {"name of key slot 2", 1003, text::toGbk("茶") + "\xB7", "茶"},
        {"keypad number box", FileLines - 2, "1\x7f", "1"},
        {"band number box", FileLines - 1, "\t7", "7"},
    };
    // Each case overwrites its line and sets the same place in `expected`, so every other value
    // must come back as exported.
    for (const auto& c : cases) {
        lines.at(c.line) = c.bytes;
        placeOf(expected, c.line) = c.shown;
    }
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeBytes(userData() / "edited.cfg", bytes);
    // The "x" values would remain anywhere the import took nothing.
    fillEditors("x");

    importFrom(userData() / "edited.cfg");
    EditorState imported = state();
    for (const auto& c : cases) EXPECT_EQ(placeOf(imported, c.line), c.shown) << c.where;
    EXPECT_EQ(imported, expected) << "every other value as exported";
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.texts().front();
}

TEST_F(PairingFileWindow, AFailedImportShowsItsErrorAndChangesNothing) {
    fillEditors("");
    exportTo(userData() / "full.cfg");
    const std::vector<std::string> full = SplitTextLines(bytesOf(userData() / "full.cfg"));
    std::string shortByOne;
    // Only the last line, the band number, is dropped, so the error names index FileLines - 1,
    // which is 1012 with five slots.
    for (size_t i = 0; i < FileLines - 1; ++i) shortByOne += full[i] + "\r\n";
    std::string nulInLine5;
    for (size_t i = 0; i < FileLines; ++i)
        nulInLine5 += (i == 4 ? full[i].substr(0, 2) + '\0' + "rest" : full[i]) + "\r\n";
    writeBytes(userData() / "empty.cfg", "");
    writeBytes(userData() / "short.cfg", shortByOne);
    writeBytes(userData() / "nul.cfg", nulInLine5);
    const fs::path locked = userData() / "locked";
    fs::create_directory(locked);
    writeBytes(locked / "full.cfg", bytesOf(userData() / "full.cfg"));
    // A folder with no rights blocks opening the file inside it, once root's bypass is removed
    // below.
    chmod(locked.c_str(), 0);

    const struct {
        fs::path file;
        std::string error;
    } cases[] = {
        {userData() / "empty.cfg", "List index out of bounds (0)"},
        {userData() / "short.cfg", "List index out of bounds (" + std::to_string(FileLines - 1) + ")"},
        {userData() / "nul.cfg", "List index out of bounds (5)"},
        {userData() / "missing.cfg", "Cannot open file " + (userData() / "missing.cfg").string()},
        {locked / "full.cfg", "Cannot open file " + (locked / "full.cfg").string()},
    };
    for (const auto& c : cases) {
        fillEditors("x");
        openEditorAtRow3();
        // Taken after the editor opens, so the state matches what the window shows at the moment
        // of import.
        const EditorState before = state();
        // Root reads any folder; with the file system rights of nobody it may not.
        if (geteuid() == 0) setfsuid(65534);
        importFrom(c.file);
        if (geteuid() == 0) setfsuid(0);
        EXPECT_EQ(takeError(), c.error);
        EXPECT_EQ(state(), before) << c.file;
        // Unlike a successful import, a failure leaves the current cell at row 3 even though the
        // editor is closed.
        EXPECT_FALSE(form->Edit1->isVisibleTo(form.get())) << "the editors close before the file is read";
        EXPECT_EQ(SelectedPairingRow, 3) << "the current cell stays";
    }
    // Rights restored so the fixture can delete the folder afterwards.
    chmod(locked.c_str(), 0755);
}

TEST_F(PairingFileWindow, ACancelledImportOnlyMovesTheCurrentCell) {
    fillEditors("");
    openEditorAtRow3();
    const EditorState before = state();
    // A cancelled dialog reads no file, yet the current cell still goes to the origin.
    importFrom(std::nullopt);
    EXPECT_EQ(state(), before);
    expectCurrentCellAtOrigin();
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get())) << "closed by the move of the current cell";
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
