// A wristband written end to end: the real windows, the store, the data link
// on a pseudo-terminal and a simulated wristband answering every frame;
// driven tick by tick, and through the real event loop with the real timers
// and real boxes.

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "real_message_boxes.h"
#include "tests/bandcfg_main_window/live_wristband_window.h"
#include "write_fixture.h"

namespace {

using fixtures::Bytes;

const Bytes kPoll = {0xA5, 0x01, 0x00, 0x00, 0xA6};

// Command byte and length field of each frame; -1 when the length field does
// not match the frame's size.
std::vector<std::pair<int, int>> shapeOf(const std::vector<Bytes>& frames) {
    std::vector<std::pair<int, int>> shape;
    for (const Bytes& f : frames) {
        const int length = f[2] << 8 | f[3];
        shape.emplace_back(f[1], f.size() == static_cast<size_t>(5 + length) ? length : -1);
    }
    return shape;
}

void repeat(std::vector<std::pair<int, int>>& shape, int command, int length, int times) {
    for (int i = 0; i < times; ++i) shape.emplace_back(command, length);
}

Bytes first(const Bytes& frame, size_t from, size_t n) { return Bytes(frame.begin() + from, frame.begin() + from + n); }

class WriteEndToEndTest : public writetest::WriteFixture {};

TEST_F(WriteEndToEndTest, WritesCallersKeypadsPagerIdKeysAndNameOfTheChosenStaff) {
    sql("INSERT INTO STUFF_Table VALUES('李四','7','B02','男','','')");
    sql("INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')");
    sql("INSERT INTO Call_Table VALUES('3楼','1234ABC0','王芳','12')");
    sql("INSERT INTO Call_Table VALUES('二楼','0000ABCD','李四','7')");
    sql("INSERT INTO Call_Table VALUES('ROOM1','00001230','王芳','12')");
    sql("INSERT INTO Call_Table VALUES('病房','00A1B2C3','王芳','12')");
    sql("INSERT INTO Call_Table VALUES('BED2','00000002','李四','7')");
    sql("INSERT INTO KB_Table VALUES('1','前台')");
    sql("INSERT INTO KB_Table VALUES('2','Desk')");
    sql("INSERT INTO KB_Table VALUES('3','护士站')");
    sql("UPDATE Key_Table SET 键名='呼叫', 键值='5' WHERE 键号='A'");
    sql("UPDATE Key_Table SET 键名='Help', 键值='A' WHERE 键号='C'");
    openWindow();
    ASSERT_EQ(DataPortOpen, 1);
    ASSERT_EQ(form->KeyNameEdits[0]->text(), "呼叫");
    ASSERT_EQ(form->KeyValueEdits[2]->text(), "A");

    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(form->isEnabled());
    dialog->ComboBox1->setCurrentIndex(1);

    dialog->BitBtn2->click();
    TForm12* choice = writetest::shownDialog<TForm12>();
    ASSERT_NE(choice, nullptr);
    choice->CheckBoxes[1]->setChecked(false);  // Desk stays out
    choice->BitBtn5->click();
    EXPECT_FALSE(choice->isVisible());

    dialog->BitBtn5->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->PB1->isVisibleTo(form.get()));
    const int records = 2 + 1 + 2 + 2;  // written, then read back
    const int slotsPastThePairings = 2;
    EXPECT_EQ(form->PB1->maximum(), records + 4 + 2 + records + slotsPastThePairings);
    EXPECT_EQ(form->PB1->value(), 0);
    const auto image = std::make_unique<QZ274_info_class>(DeviceImage);

    // The staff list is reloaded with another name while the link sends; the
    // name written stays the one chosen.
    sql("UPDATE STUFF_Table SET 姓名='张伟' WHERE 员工编号='A07'");
    form->LoadStaffList();
    StaffComboNames.fill("");

    fixtures::SimulatedWristband band(line);
    runWriteToTheEnd(band);

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));

    std::vector<Bytes> frames = band.received();
    while (!frames.empty() && frames.back() == kPoll) frames.pop_back();

    // Order, command bytes and lengths, from what the store holds.
    std::vector<std::pair<int, int>> shape = {{0x10, 0}};
    repeat(shape, 0x03, 0x22, 2);   // 3楼, 病房
    repeat(shape, 0x03, 0x10, 1);   // ROOM1
    repeat(shape, 0x14, 0x102, 4);  // 楼 病房 前台 护士站: 576 bytes, rounded to 1024
    repeat(shape, 0x16, 0x22, 2);   // keypads 1 and 3
    repeat(shape, 0x26, 2, 1);
    repeat(shape, 0x23, 0x0F, 2);   // keys A and C
    repeat(shape, 0x24, 0x102, 2);  // 呼叫
    repeat(shape, 0x36, 0x0A, 1);
    repeat(shape, 0x34, 0x102, 2);  // 王芳
    repeat(shape, 0x02, 4, 5);      // the pairing slots read back, and the slot past each list
    repeat(shape, 0x12, 4, 2);      // the keypad slots
    repeat(shape, 0x22, 4, 2);      // the key slots
    ASSERT_EQ(shapeOf(frames), shape);

    // Fields known from the store.
    EXPECT_EQ(first(frames[1], 6, 4), (Bytes{0x12, 0x34, 0xAB, 0xC0}));
    EXPECT_EQ(first(frames[2], 6, 4), (Bytes{0x00, 0xA1, 0xB2, 0xC3}));
    EXPECT_EQ(first(frames[3], 6, 10), (Bytes{0x00, 0x00, 0x12, 0x30, 'R', 'O', 'O', 'M', '1', 0}));
    EXPECT_EQ(first(frames[8], 6, 5), (Bytes{0x00, 0x00, 0x00, 0x01, 0x80}));
    EXPECT_EQ(first(frames[9], 6, 5), (Bytes{0x00, 0x00, 0x00, 0x03, 0x80}));
    EXPECT_EQ(frames[10], (Bytes{0xA5, 0x26, 0x00, 0x02, 0x00, 0x0C, 0xD9}));
    EXPECT_EQ(frames[11][6], 0x05);
    EXPECT_EQ(frames[12][6], 0x0A);
    const Bytes nameFrame = {0xA5, 0x36, 0x00, 0x0A, 0xCD, 0xF5, 0xB7, 0xBC, 0, 0, 0, 0, 0, 0, 0x1A};
    EXPECT_EQ(frames[15], nameFrame);
    EXPECT_NE(first(frames[4], 6, 72), Bytes(72, 0)) << "the first label's glyphs are drawn";

    // Every byte, against the image built at Write.
    EXPECT_EQ(frames, writetest::framesOfImage(*image, first(nameFrame, 4, 10)));
}

// A wristband whose label area is just full: 50 callers labelled 三楼病房,
// 19 keypads named 护士键盘 and one named 站 make 19,944 bytes of glyphs,
// 78 blocks of the 78 the area holds. Everything is written.
TEST_F(WriteEndToEndTest, AnImageThatJustFitsIsWrittenWhole) {
    sql("INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO Call_Table SELECT '三楼病房', printf('%08X', i), '王芳', '12' FROM n");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 19) "
        "INSERT INTO KB_Table SELECT i, '护士键盘' FROM n");
    sql("INSERT INTO KB_Table VALUES('20','站')");
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->BitBtn5->click();
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.texts().front();
    const auto image = std::make_unique<QZ274_info_class>(DeviceImage);
    ASSERT_EQ(image->LabelGlyphBlocks, 78);

    fixtures::SimulatedWristband band(line);
    runWriteToTheEnd(band);

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    std::vector<Bytes> frames = band.received();
    while (!frames.empty() && frames.back() == kPoll) frames.pop_back();
    std::vector<std::pair<int, int>> shape = {{0x10, 0}};
    repeat(shape, 0x03, 0x22, 50);
    repeat(shape, 0x14, 0x102, 78);
    repeat(shape, 0x16, 0x22, 20);
    repeat(shape, 0x26, 2, 1);
    repeat(shape, 0x36, 0x0A, 1);
    repeat(shape, 0x34, 0x102, 2);
    repeat(shape, 0x02, 4, 50 + 1);  // the full glyph list, and the empty text list's slot 0
    repeat(shape, 0x12, 4, 20);
    ASSERT_EQ(shapeOf(frames), shape);
    EXPECT_EQ(frames, writetest::framesOfImage(*image, Bytes{0xCD, 0xF5, 0xB7, 0xBC, 0, 0, 0, 0, 0, 0}));
}

// The two ways of a write without pairing or keypad records: custom keys
// alone clear the keys, then write the pager ID, the keys and their glyphs;
// with nothing at all only the pager ID goes. Either ends with the staff name
// and the check, and either leaves the wearer's pager ID on a wristband that
// held an earlier wearer's.
struct WayCase {
    const char* name;
    std::vector<std::string> store;
    std::vector<std::pair<int, int>> shape;  // command byte and length of each frame
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class WriteWays : public writetest::WriteFixture, public testing::WithParamInterface<WayCase> {};

TEST_P(WriteWays, SendWhatTheirPathSays) {
    sql("INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')");
    for (const std::string& statement : GetParam().store) sql(statement);
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->BitBtn5->click();
    const auto image = std::make_unique<QZ274_info_class>(DeviceImage);

    fixtures::SimulatedWristband band(line);
    band.setPagerId(7);
    runWriteToTheEnd(band);

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    EXPECT_EQ(band.held().pagerId, 12);
    std::vector<Bytes> frames = band.received();
    while (!frames.empty() && frames.back() == kPoll) frames.pop_back();
    ASSERT_EQ(shapeOf(frames), GetParam().shape);
    EXPECT_EQ(frames, writetest::framesOfImage(*image, Bytes{0xCD, 0xF5, 0xB7, 0xBC, 0, 0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Write, WriteWays,
    testing::Values(WayCase{"CustomKeysOnly",
                            {"UPDATE Key_Table SET 键名='呼叫', 键值='5' WHERE 键号='A'",
                             "UPDATE Key_Table SET 键名='Help', 键值='A' WHERE 键号='C'"},
                            {{0x20, 0},
                             {0x26, 2},
                             {0x23, 0x0F},
                             {0x23, 0x0F},
                             {0x24, 0x102},  // 呼叫
                             {0x24, 0x102},
                             {0x36, 0x0A},
                             {0x34, 0x102},  // 王芳
                             {0x34, 0x102},
                             {0x22, 4},  // the key slots read back
                             {0x22, 4}}},
                    WayCase{"PagerIdOnly", {}, {{0x26, 2}, {0x36, 0x0A}, {0x34, 0x102}, {0x34, 0x102}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A keys-only write from a Key_Table edited by hand or by another tool: its
// rows in reverse order, or without row B (which a start adds, empty, at the
// end) and the others in reverse order. The keys go out in slot order, an
// empty slot left out, each with its own letter's name and value.
struct KeyTableCase {
    const char* name;
    bool withoutB;
};

void PrintTo(const KeyTableCase& c, std::ostream* os) { *os << c.name; }

class KeysFromAKeyTableOutOfOrder : public writetest::WriteFixture, public testing::WithParamInterface<KeyTableCase> {};

TEST_P(KeysFromAKeyTableOutOfOrder, GoOutInSlotOrderEachWithItsOwnRow) {
    sql("INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')");
    sql("DELETE FROM Key_Table");
    const auto hasRow = [](int slot) { return !(GetParam().withoutB && slot == 1); };
    for (int slot = CustomKeySlots - 1; slot >= 0; --slot)
        if (hasRow(slot))
            sql("INSERT INTO Key_Table VALUES('" + KeyLetter(slot) + "','K" + KeyLetter(slot) + "','" +
                std::to_string(slot + 1) + "')");
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->BitBtn5->click();

    fixtures::SimulatedWristband band(line);
    runWriteToTheEnd(band);

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    // Each key frame's key number, value and name.
    using Key = std::tuple<int, int, std::string>;
    std::vector<Key> sent, expected;
    for (const Bytes& f : band.received()) {
        if (f[1] != 0x23) continue;
        const std::string name(f.begin() + 9, f.begin() + 19);
        sent.emplace_back(f[5], f[6], name.substr(0, name.find('\0')));
    }
    for (int slot = 0; slot < CustomKeySlots; ++slot)
        if (hasRow(slot)) expected.emplace_back(static_cast<int>(expected.size()), slot + 1, "K" + KeyLetter(slot));
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(band.received().front(), (Bytes{0xA5, 0x20, 0x00, 0x00, 0xC5})) << "the keys-only way";
}

INSTANTIATE_TEST_SUITE_P(Write, KeysFromAKeyTableOutOfOrder,
                         testing::Values(KeyTableCase{"InReverseOrder", false},
                                         KeyTableCase{"WithoutRowBInReverseOrder", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// ------------------------------------------------------------ the real loop

// A frame as a line of the test's output: its command byte and what it
// carries, a glyph block by its number alone.
std::string described(const Bytes& frame) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X:", frame[1]);
    std::string line = text;
    const size_t length = frame.size() - 5;
    for (size_t i = 4; i < frame.size() - 1 && i < 4 + (length > 0x100 ? 1 : length); ++i) {
        std::snprintf(text, sizeof text, " %02X", frame[i]);
        line += text;
    }
    if (length > 0x100) line += " (a glyph block of 256 bytes)";
    return line;
}

// A wristband that holds an earlier wearer's pager ID, written with custom
// key values and no callers or keypads, answers to its new wearer's pager ID.
class KeysOnlyWriteLive : public LiveWristbandWindow {
protected:
    void SetUp() override {
        ResetStaffComboNames();
        openLiveWindow({"INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')",
                        "UPDATE Key_Table SET 键名='呼叫', 键值='5' WHERE 键号='A'",
                        "UPDATE Key_Table SET 键名='Help', 键值='A' WHERE 键号='C'"});
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TForm11*>(w)) delete w;
        LiveWristbandWindow::TearDown();
    }
};

TEST_F(KeysOnlyWriteLive, GivesTheWristbandItsWearersPagerId) {
    band.setPagerId(7);
    testsupport::RealMessageBoxes boxes{200};
    form->SpeedButton5->click();
    TForm11* dialog = writetest::shownDialog<TForm11>();
    ASSERT_NE(dialog, nullptr);
    const size_t framesBefore = band.received().size();
    dialog->BitBtn5->click();
    const auto image = std::make_unique<QZ274_info_class>(DeviceImage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1 && boxes.openNow() == 0; }, 30000))
        << "the write ended";

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    EXPECT_EQ(band.held().pagerId, 12);
    // What the write sent: from its first frame to the idle frames after it.
    std::vector<Bytes> frames(band.received().begin() + static_cast<long>(framesBefore), band.received().end());
    const auto first =
        std::find_if(frames.begin(), frames.end(), [](const Bytes& f) { return f[1] != 0x01 && f[1] != 0x28; });
    frames.erase(frames.begin(), first);
    while (!frames.empty() && (frames.back()[1] == 0x01 || frames.back()[1] == 0x28)) frames.pop_back();
    EXPECT_EQ(frames, writetest::framesOfImage(*image, Bytes{0xCD, 0xF5, 0xB7, 0xBC, 0, 0, 0, 0, 0, 0}));
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[1], (Bytes{0xA5, 0x26, 0x00, 0x02, 0x00, 0x0C, 0xD9})) << "the pager ID after the key clear";
    for (const Bytes& frame : frames) std::printf("[ frame    ] %s\n", described(frame).c_str());
}

}  // namespace
