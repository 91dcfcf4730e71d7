// Writing and reading a wristband over a cable that repeats or loses frames,
// and to a wristband that ignores frames while it stores a record: the real
// main window with its real timers, the real write dialog, real message boxes
// answered by a timer, and the simulated wristband answering from the same
// event loop. Each fault is scheduled on fixed frames, and the wristband's
// times (a late reply, the time it takes to store a record) on the link's
// ticks, so each case has one outcome, however late a loaded machine runs
// the timers: the success box over a wristband that holds exactly the image,
// or the failure box it names. Never success over a difference, never a
// failure where the wristband holds what was written, and never a write
// without end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/globals.h"
#include "bandcfg/pairing_grids.h"
#include "common/data_port.h"
#include "forms_test_support.h"
#include "real_message_boxes.h"
#include "tests/bandcfg_main_window/live_wristband_window.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

using namespace bandcfg;

namespace {

using fixtures::Bytes;

const std::string kWriteSucceeded = "Write Watch succeeded";
const std::string kReadSucceeded = "对码读取成功";
const std::string kLinkFailed = "Data  write failed";
const std::string kNotHeld = "The wristband does not hold what was written. Please write it again.";

Bytes recordBytes(const Record32& record, size_t n) { return Bytes(record.begin(), record.begin() + n); }

template <size_t N>
Bytes blockBytes(const std::array<uint8_t, N>& area, int block) {
    return Bytes(area.begin() + 256 * block, area.begin() + 256 * (block + 1));
}

// What the wristband should hold after writing `image`; empty when it does.
std::string differenceFrom(const fixtures::HeldImage& held, const QZ274_info_class& image) {
    std::map<int, Bytes> glyphs, texts, keypads, keys, labelBlocks, keyBlocks;
    for (int i = 0; i < image.GlyphPairingCount; ++i) glyphs[i] = recordBytes(image.GlyphPairingRecords[i], 32);
    for (int i = 0; i < image.TextPairingCount; ++i) texts[i] = recordBytes(image.TextPairingRecords[i], 14);
    for (int i = 0; i < image.KeypadRecordCount; ++i) keypads[i] = recordBytes(image.KeypadRecords[i], 32);
    for (int i = 0; i < image.CustomKeyCount; ++i) {
        Bytes key = {static_cast<uint8_t>(image.KeyValues[i] == 0 ? 0xFE : image.KeyValues[i])};
        const Bytes record = recordBytes(image.CustomKeyRecords[i], 12);
        key.insert(key.end(), record.begin(), record.end());
        keys[i] = key;
    }
    for (int b = 0; b < image.LabelGlyphBlocks; ++b) labelBlocks[b] = blockBytes(image.LabelGlyphArea, b);
    for (int b = 0; b < image.KeyGlyphBlocks; ++b) keyBlocks[b] = blockBytes(image.KeyGlyphArea, b);
    if (held.glyphPairings != glyphs) return "glyph pairing records";
    if (held.textPairings != texts) return "text pairing records";
    if (held.keypads != keypads) return "keypad records";
    if (held.customKeys != keys) return "custom keys";
    if (held.labelBlocks != labelBlocks) return "label glyph blocks";
    if (held.keyBlocks != keyBlocks) return "key glyph blocks";
    if (held.pagerId != image.TargetPagerId) return "pager ID";
    return "";
}

struct CableCase {
    const char* name;
    std::vector<std::string> store;                             // statements run before the window opens
    std::vector<int> writes;                                    // staff entries written in turn
    std::function<void(fixtures::SimulatedWristband&)> faults;  // what the cable and wristband do
    std::vector<std::string> outcomes;                          // the box of each write
    // What else the case holds of the frames the wristband received.
    std::function<void(const fixtures::SimulatedWristband&)> frames = nullptr;
};

void PrintTo(const CableCase& row, std::ostream* os) { *os << row.name; }

// Callers of one wristband: IDs numbered from `first`, labels `prefix` and a number.
std::vector<std::string> callers(const std::string& pagerId, const std::string& prefix, int count, int first = 0) {
    std::vector<std::string> rows;
    for (int i = first; i < first + count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%04X%04X", 0x1000 + std::stoi(pagerId), i * 16);
        rows.push_back("INSERT INTO Call_Table VALUES('" + prefix + std::to_string(i) + "','" + id + "','x','" +
                       pagerId + "')");
    }
    return rows;
}

// Labels with Chinese characters, written as glyphs.
std::vector<std::string> glyphCallers(const std::string& pagerId, int count) {
    return callers(pagerId, "楼", count, 100);
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<std::string> kStaff = {"INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')",
                                         "INSERT INTO STUFF_Table VALUES('李安','7','B02','男','','')"};
const std::vector<std::string> kThreeKeys = {"UPDATE Key_Table SET 键名='呼叫', 键值='5' WHERE 键号='A'",
                                             "UPDATE Key_Table SET 键名='加水', 键值='6' WHERE 键号='B'",
                                             "UPDATE Key_Table SET 键名='Help', 键值='A' WHERE 键号='C'"};
const std::vector<std::string> kKeypads = {"INSERT INTO KB_Table VALUES('1','前台')",
                                           "INSERT INTO KB_Table VALUES('2','Desk')"};

// The line answers every frame with `reply` in place of the wristband.
std::function<void(fixtures::SimulatedWristband&)> answersEveryFrameWith(Bytes reply) {
    return [reply](fixtures::SimulatedWristband& band) {
        band.setSilent(true);
        band.onFrame = [&band, reply](const Bytes&) { band.sendRaw(reply); };
    };
}

// A write that nothing acknowledges ends after five tries of its first frame.
void onlyFiveClears(const fixtures::SimulatedWristband& band) {
    std::vector<uint8_t> commands;
    for (const Bytes& frame : band.received())
        if (frame[1] != 0x01 && frame[1] != 0x28) commands.push_back(frame[1]);
    EXPECT_EQ(commands, std::vector<uint8_t>(5, 0x10));
}

// The wristband ignored one frame, the last key, which came while it was
// still storing the key before, and lacks it.
void lacksTheKeyItIgnored(const fixtures::SimulatedWristband& band) {
    EXPECT_EQ(band.ignoredFrames(), 1);
    std::vector<int> keys;
    for (const auto& [index, key] : band.held().customKeys) keys.push_back(index);
    EXPECT_EQ(keys, (std::vector<int>{0, 1}));
}

// The live window with the wristband on the link's ticks: its clock is the
// count of Timer7 ticks, and right after each step of the link it sends the
// replies due by then and takes the frame the step sent. A reply due at the
// tick of its read comes just after the link has looked. What the wristband
// does then follows from the order of frames and ticks alone; on a timer of
// its own, a loaded machine's late ticks would move its replies and store
// times across the link's steps and turn one fault into another.
class CableWindow : public LiveWristbandWindow {
protected:
    void SetUp() override {
        LiveWristbandWindow::SetUp();
        putTheWristbandOnTheLinksTicks();
    }

    void putTheWristbandOnTheLinksTicks() {
        service.stop();
        band.setClock([this] { return std::chrono::steady_clock::time_point{} + linkTicks * kLinkTick; });
        form->Timer7->onTimer = [this, step = form->Timer7->onTimer] {
            const int32_t waitBefore = DataLinkWait;
            step();
            ++linkTicks;
            const bool sentAFrame = DataLinkWait > 0 && waitBefore <= 1;
            band.serviceOnce(sentAFrame ? 1000 : 0);
        };
    }

    static constexpr std::chrono::milliseconds kLinkTick{LinkTickMs};
    long linkTicks = 0;
};

class FaultyCable : public CableWindow, public testing::WithParamInterface<CableCase> {
protected:
    void SetUp() override {
        ResetStaffComboNames();
        GetParam().faults(band);
        openLiveWindow(GetParam().store);
        putTheWristbandOnTheLinksTicks();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TForm11*>(w)) delete w;
        LiveWristbandWindow::TearDown();
    }

    // Writes the staff member's wristband; the image as Write built it.
    std::unique_ptr<QZ274_info_class> write(int staffEntry) {
        form->SpeedButton5->click();
        TForm11* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TForm11*>(w); d && d->isVisible()) dialog = d;
        if (!dialog) return nullptr;
        dialog->ComboBox1->setCurrentIndex(staffEntry);
        dialog->BitBtn5->click();
        return std::make_unique<QZ274_info_class>(DeviceImage);
    }

    bool waitForBoxes(int n) {
        return QTest::qWaitFor([&] { return boxes.answered() >= n && boxes.openNow() == 0; }, 90000);
    }

    testsupport::RealMessageBoxes boxes{200};
};

TEST_P(FaultyCable, EndsAsTheWristbandStands) {
    std::unique_ptr<QZ274_info_class> image;
    int boxesSeen = 0;
    for (int entry : GetParam().writes) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->SpeedButton5->isEnabled() && !DataLinkBusy; }, 5000));
        image = write(entry);
        ASSERT_NE(image, nullptr) << "the write dialog opened";
        ASSERT_TRUE(waitForBoxes(++boxesSeen)) << "the write ended";
    }
    EXPECT_EQ(boxes.texts(), GetParam().outcomes);
    if (boxes.texts().back() == kWriteSucceeded) {
        EXPECT_EQ(differenceFrom(band.held(), *image), "") << "success over a wristband that differs";
    }
    if (GetParam().frames) GetParam().frames(band);
}

INSTANTIATE_TEST_SUITE_P(
    Write, FaultyCable,
    testing::Values(
        // Text record 12's acknowledgement comes again, late, in place of the
        // reply to record 13's frame, lost once: record 13 is never stored.
        // (The repeat goes with the lost frame, not after a time, so that a
        // loaded machine's late timers cannot turn the fault into another.)
        CableCase{"LateTextAckWhileTheNextRecordIsLost", joined({kStaff, callers("12", "RM", 20)}), {0},
                  [](auto& band) {
                      band.loseFrameForALateRepeat({0x03, 13, 0x10}, fixtures::FrameMatch{0x03, 12, 0x10});
                  },
                  {kNotHeld}},
        // Two writes: the second one's clear is acknowledged once more, late,
        // in place of the reply to its staff name, lost once; the first
        // wristband had more callers.
        CableCase{"LateClearAckOfASecondWrite",
                  joined({kStaff, callers("12", "RM", 5), callers("7", "BED", 3)}), {0, 1},
                  [](auto& band) {
                      band.loseFrameForALateRepeat({0x36, -1, -1, 2}, fixtures::FrameMatch{0x10, -1, -1, 2});
                  },
                  {kWriteSucceeded, kWriteSucceeded}},
        // The pager ID acknowledged again, late, in place of the reply to a
        // key glyph block, lost once.
        CableCase{"LatePagerIdAckWhileAKeyGlyphBlockIsLost", joined({kStaff, callers("12", "RM", 2), kThreeKeys}),
                  {0}, [](auto& band) { band.loseFrameForALateRepeat({0x24, 0}, fixtures::FrameMatch{0x26}); },
                  {kWriteSucceeded}},
        // A write with custom keys and no callers or keypads, to a wristband
        // that holds another wearer's pager ID: the key clear's acknowledgement
        // comes again, late, in place of the pager ID's reply, lost once; then
        // the pager ID's own comes again in place of the first key's.
        CableCase{"KeysOnlyLateKeyClearAckWhileThePagerIdIsLost", joined({kStaff, kThreeKeys}), {0},
                  [](auto& band) {
                      band.setPagerId(7);
                      band.loseFrameForALateRepeat({0x26}, fixtures::FrameMatch{0x20});
                  },
                  {kWriteSucceeded}},
        CableCase{"KeysOnlyLatePagerIdAckWhileAKeyIsLost", joined({kStaff, kThreeKeys}), {0},
                  [](auto& band) {
                      band.setPagerId(7);
                      band.loseFrameForALateRepeat({0x23, 0}, fixtures::FrameMatch{0x26});
                  },
                  {kWriteSucceeded}},
        // A wristband that needs 58 to 68 ms, about the two ticks the link
        // waits, to store a record or block and ignores frames meanwhile: a
        // record whose reply comes just after the link has looked is sent and
        // stored again, and the replies then come a record late, until a
        // record comes while the one before is still being stored. It is
        // ignored, the late reply to the one before acknowledges it, and the
        // check finds it missing.
        CableCase{"KeysOnlyWristbandBusyStoringEachRecord", joined({kStaff, kThreeKeys}), {0},
                  [](auto& band) {
                      band.setPagerId(7);
                      band.setStoreTime(58, 68);
                  },
                  {kNotHeld}, lacksTheKeyItIgnored},
        CableCase{"WristbandBusyStoringEachRecord",
                  joined({kStaff, callers("12", "RM", 20), kKeypads, kThreeKeys}), {0},
                  [](auto& band) { band.setStoreTime(58, 68); }, {kNotHeld},
                  [](const auto& band) { EXPECT_GT(band.ignoredFrames(), 0); }},
        // A read-back reply of the check comes again late while the next
        // request is lost.
        CableCase{"LateCheckReplyWhileTheNextRequestIsLost", joined({kStaff, callers("12", "RM", 6)}), {0},
                  [](auto& band) {
                      band.repeatReplyLater({0x02, 2}, 70);
                      band.loseFrame({0x02, 3});
                  },
                  {kWriteSucceeded}},
        // The check's last glyph pairing entry comes again late while the
        // request for the empty slot past the list is lost.
        CableCase{"LateLastGlyphEntryWhereTheListEnds", joined({kStaff, glyphCallers("12", 3), callers("12", "RM", 4)}),
                  {0},
                  [](auto& band) {
                      band.repeatReplyLater({0x02, 2}, 70);
                      band.loseFrame({0x02, 3});
                  },
                  {kWriteSucceeded}},
        // The empty reply of the slot past the glyph pairings comes again late
        // while the request for text pairing slot 0 is lost.
        CableCase{"LateGlyphListEndAcrossToTheTextCheck",
                  joined({kStaff, glyphCallers("12", 3), callers("12", "RM", 4)}), {0},
                  [](auto& band) {
                      band.repeatReplyLater({0x02, 3}, 70);
                      band.loseFrame({0x02, 0, -1, 2});
                  },
                  {kWriteSucceeded}},
        // Staff 李安's wristband held 王芳's callers, and takes the clear
        // without emptying its lists: 王芳's callers past 李安's stay.
        CableCase{"WristbandThatDoesNotClear",
                  joined({kStaff, glyphCallers("12", 5), callers("12", "RM", 15), glyphCallers("7", 2),
                          callers("7", "BED", 8)}),
                  {0, 1}, [](auto& band) { band.setClearKeepsLists(true); }, {kWriteSucceeded, kNotHeld}},
        // A line that answers every frame with one zero byte, which passes
        // the checksum, or with good replies of another command.
        CableCase{"LineAnswersOnlyAZeroByte", joined({kStaff, callers("12", "RM", 3)}), {0},
                  answersEveryFrameWith({0x00}), {kLinkFailed}, onlyFiveClears},
        CableCase{"LineAnswersOnlyPollReplies", joined({kStaff, callers("12", "RM", 3)}), {0},
                  answersEveryFrameWith(fixtures::dataFrame(0x01, {0xFF, 0xFF, 0xFF, 0xFF})), {kLinkFailed},
                  onlyFiveClears}),
    [](const auto& row) { return std::string(row.param.name); });

// A read of a wristband over the same cable: the read ends with its success
// box and the grids holding each entry once, or with the failure box the case
// names.
struct ReadCase {
    const char* name;
    std::function<void(fixtures::SimulatedWristband&)> wristband;  // what it holds and what goes wrong
    std::string outcome;
    std::vector<GridRow> pairings;  // the pairing grid from row 1
    std::vector<GridRow> keypads;   // the keypad grid from row 1
};

void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }

// Six glyph pairing entries, ROOM0 to ROOM5.
void sixRooms(fixtures::SimulatedWristband& band) {
    for (uint16_t slot = 0; slot < 6; ++slot)
        band.setGlyphPairing(slot, 0x01000000u + slot, "ROOM" + std::to_string(slot));
}
const std::vector<GridRow> kSixRooms = {{"01000000", "ROOM0"}, {"01000001", "ROOM1"}, {"01000002", "ROOM2"},
                                        {"01000003", "ROOM3"}, {"01000004", "ROOM4"}, {"01000005", "ROOM5"}};

class FaultyCableRead : public CableWindow, public testing::WithParamInterface<ReadCase> {
protected:
    void expectRows(const ui::StringGrid& grid, const std::vector<GridRow>& rows) {
        for (size_t i = 0; i <= rows.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            const GridRow expected = i < rows.size() ? rows[i] : GridRow{};
            EXPECT_EQ(grid.cell(GridNumberColumn, row), expected.number) << row;
            EXPECT_EQ(grid.cell(GridTextColumn, row), expected.text) << row;
        }
    }
};

TEST_P(FaultyCableRead, EndsAsTheWristbandStands) {
    GetParam().wristband(band);
    testsupport::RealMessageBoxes boxes{200};
    form->SpeedButton4->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 90000));
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{GetParam().outcome});
    if (GetParam().outcome != kReadSucceeded) return;
    expectRows(*form->StringGrid2, GetParam().pairings);
    expectRows(*form->StringGrid4, GetParam().keypads);
}

INSTANTIATE_TEST_SUITE_P(
    Read, FaultyCableRead,
    testing::Values(
        // One reply comes again 70 ms late while the next request is lost.
        ReadCase{"PairingReplyRepeatedWhileTheNextRequestIsLost",
                 [](auto& band) {
                     sixRooms(band);
                     band.repeatReplyLater({0x02, 1}, 70);
                     band.loseFrame({0x02, 2});
                 },
                 kReadSucceeded, kSixRooms, {}},
        // A line that answers every request with one zero byte.
        ReadCase{"LineAnswersOnlyAZeroByte", answersEveryFrameWith({0x00}), kLinkFailed, {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
