// Writing and reading a wristband over a cable that repeats or loses frames,
// and to a wristband that ignores frames while it stores a record: the real
// main window with its real timers, the real write dialog, real message boxes
// answered by a timer, and the simulated wristband answering from the same
// event loop. Each case ends either with the success box and a wristband that
// holds exactly the image, or with a failure box and no success: never
// success over a difference.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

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
const std::vector<std::string> kFailures = {
    "Data  write failed", "The wristband does not hold what was written. Please write it again."};

bool isFailure(const std::string& text) {
    return std::find(kFailures.begin(), kFailures.end(), text) != kFailures.end();
}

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
    std::vector<std::string> store;                           // statements run before the window opens
    std::vector<int> writes;                                  // staff entries written in turn; none: a read
    std::function<void(fixtures::SimulatedWristband&)> faults;  // what the cable and wristband do
};

std::vector<std::string> callers(const std::string& pagerId, const std::string& prefix, int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%06X%02X", 0x100000 + std::stoi(pagerId), (i * 16) & 0xFF);
        rows.push_back("INSERT INTO Call_Table VALUES('" + prefix + std::to_string(i) + "','" + id + "','x','" +
                       pagerId + "')");
    }
    return rows;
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

class FaultyCable : public LiveWristbandWindow, public testing::WithParamInterface<CableCase> {
protected:
    void SetUp() override {
        ResetStaffComboNames();
        GetParam().faults(band);
        openLiveWindow(GetParam().store);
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

TEST_P(FaultyCable, EndsInSuccessOverAWholeImageOrInFailure) {
    std::unique_ptr<QZ274_info_class> image;
    int boxesSeen = 0;
    for (int entry : GetParam().writes) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->SpeedButton5->isEnabled() && !DataLinkBusy; }, 5000));
        image = write(entry);
        ASSERT_NE(image, nullptr) << "the write dialog opened";
        ASSERT_TRUE(waitForBoxes(++boxesSeen)) << "the write ended";
    }
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), GetParam().writes.size()) << "one box a write";
    const std::string& last = texts.back();
    if (last == kWriteSucceeded)
        EXPECT_EQ(differenceFrom(band.held(), *image), "") << "success over a wristband that differs";
    else
        EXPECT_TRUE(isFailure(last)) << last;
    std::fprintf(stderr, "outcome: %s (%d frames ignored while storing)\n", last.c_str(), band.ignoredFrames());
}

INSTANTIATE_TEST_SUITE_P(
    Write, FaultyCable,
    testing::Values(
        // Text record 12's acknowledgement comes again 70 ms late, while
        // record 13's frame is lost once.
        CableCase{"LateTextAckWhileTheNextRecordIsLost", joined({kStaff, callers("12", "RM", 20)}), {0},
                  [](auto& band) {
                      band.repeatReplyLater({0x03, 12, 0x10}, 70);
                      band.loseFrame({0x03, 13, 0x10});
                  }},
        // Two writes: the second one's clear is acknowledged once more, late,
        // in place of the reply to its staff name, lost once; the first
        // wristband had more callers.
        CableCase{"LateClearAckOfASecondWrite",
                  joined({kStaff, callers("12", "RM", 5), callers("7", "BED", 3)}), {0, 1},
                  [](auto& band) {
                      band.loseFrameForALateRepeat({0x36, -1, -1, 2}, fixtures::FrameMatch{0x10, -1, -1, 2});
                  }},
        // The pager ID acknowledged again, late, in place of the reply to a
        // key glyph block, lost once.
        CableCase{"LatePagerIdAckWhileAKeyGlyphBlockIsLost", joined({kStaff, callers("12", "RM", 2), kThreeKeys}),
                  {0}, [](auto& band) { band.loseFrameForALateRepeat({0x24, 0}, fixtures::FrameMatch{0x26}); }},
        // A wristband that needs 58 to 68 ms to store a record or block and
        // ignores frames meanwhile.
        CableCase{"WristbandBusyStoringEachRecord",
                  joined({kStaff, callers("12", "RM", 20), kKeypads, kThreeKeys}), {0},
                  [](auto& band) { band.setStoreTime(58, 68); }},
        // A read-back reply of the check comes again late while the next
        // request is lost.
        CableCase{"LateCheckReplyWhileTheNextRequestIsLost", joined({kStaff, callers("12", "RM", 6)}), {0},
                  [](auto& band) {
                      band.repeatReplyLater({0x02, 2}, 70);
                      band.loseFrame({0x02, 3});
                  }}),
    [](const auto& row) { return std::string(row.param.name); });

// A read of a wristband over the same cable: one reply comes again 70 ms
// late while the next request is lost. The read ends with its success box
// and the grid holding each entry once, or with the failure box.
class FaultyCableRead : public LiveWristbandWindow {};

TEST_F(FaultyCableRead, EndsInSuccessOverEveryEntryOnceOrInFailure) {
    for (uint16_t slot = 0; slot < 6; ++slot)
        band.setGlyphPairing(slot, 0x01000000u + slot, "ROOM" + std::to_string(slot));
    band.repeatReplyLater({0x02, 1}, 70);
    band.loseFrame({0x02, 2});
    testsupport::RealMessageBoxes boxes{200};
    form->SpeedButton4->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 90000));
    const std::string outcome = boxes.texts().front();
    std::fprintf(stderr, "outcome: %s\n", outcome.c_str());
    if (outcome == kReadSucceeded) {
        for (int row = 1; row <= 6; ++row) {
            EXPECT_EQ(form->StringGrid2->cell(GridNumberColumn, row), "0100000" + std::to_string(row - 1)) << row;
            EXPECT_EQ(form->StringGrid2->cell(GridTextColumn, row), "ROOM" + std::to_string(row - 1)) << row;
        }
        EXPECT_EQ(form->StringGrid2->cell(GridNumberColumn, 7), "");
    } else {
        EXPECT_TRUE(isFailure(outcome)) << outcome;
    }
}

}  // namespace
