// A store made by a build with one custom key slot fewer has no Key_Table row
// for the last slot. On the real main window over such a store, with a
// simulated wristband on the data cable, the user selects that slot on the key
// value tab and presses a caller's key: the slot takes the key number the
// wristband reports, and still shows it after the program is started again on
// the same store.

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

#include "bandcfg/key_values.h"
#include "tests/bandcfg_main_window/live_wristband_window.h"

namespace {

using Rows = testsupport::StoreFileRows;

int lastSlot() { return CustomKeySlots - 1; }
std::string lastLetter() { return testsupport::keyLetterOfSlot(lastSlot()); }

class KeySlotOfAStoreShortOfItsRow : public LiveWristbandWindow {
protected:
    void SetUp() override { openLiveWindow({"DELETE FROM Key_Table WHERE 键号 = '" + lastLetter() + "'"}); }

    Rows lastSlotsRow() const {
        return testsupport::queryRows(folder.store(), "SELECT * FROM Key_Table WHERE 键号 = '" + lastLetter() + "'");
    }

    testsupport::MessageBoxRecorder boxes;
};

TEST_F(KeySlotOfAStoreShortOfItsRow, KeepsTheKeyNumberItLearntWhenTheProgramStartsAgain) {
    form->PageControl1->setCurrentIndex(3);
    QTest::mouseClick(form->KeySlotRadios[lastSlot()], Qt::LeftButton);
    ASSERT_EQ(SelectedKeySlot, CustomKeySlots);
    QTest::keyClicks(form->KeyNameEdits[lastSlot()], "exit");
    band.reportCode(0x00ABCDEB);  // key number 11
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->KeyValueEdits[lastSlot()]->text() == "B"; }, 10000))
        << "the reported key number was not taken";
    EXPECT_EQ(SelectedKeySlot, 0);
    EXPECT_EQ(lastSlotsRow(), (Rows{{lastLetter(), "EXIT", "B"}}));

    service.stop();
    form->FormClose();
    form.reset();
    testsupport::processEvents();
    bandcfg::ResetProgramState();
    form = std::make_unique<bandcfg::TForm1>();

    EXPECT_EQ(form->KeyNameEdits[lastSlot()]->text(), "EXIT");
    EXPECT_EQ(form->KeyValueEdits[lastSlot()]->text(), "B");
    EXPECT_EQ(lastSlotsRow(), (Rows{{lastLetter(), "EXIT", "B"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
