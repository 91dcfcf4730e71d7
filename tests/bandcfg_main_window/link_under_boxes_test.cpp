// The data link and its display go on under the boxes the link's own timers
// open: the real main window with its real timers, a simulated wristband on a
// pseudo-terminal answering from the same event loop, and real message boxes
// answered by a timer.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/key_values.h"
#include "common/data_port.h"
#include "live_wristband_window.h"
#include "real_message_boxes.h"
#include "tests/store_trouble/store_troubles.h"

using namespace bandcfg;

namespace {

class LinkUnderBoxes : public LiveWristbandWindow {
protected:
    // Opens the write dialog and presses Write for the one staff member.
    void startWrite() {
        form->SpeedButton5->click();
        TForm11* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TForm11*>(w); d && d->isVisible()) dialog = d;
        ASSERT_NE(dialog, nullptr);
        dialog->BitBtn5->click();
    }
};

// A write to a wristband that has fallen silent aborts with the failure box;
// the link polls on while the box is open: an idle frame every ten ticks of
// its timer (300 ms), a poll, or every sixth time the clock. The frames are
// counted against the ticks the timer made under the box, so a loaded machine
// that delivers the ticks late does not change the count.
TEST_F(LinkUnderBoxes, PollsGoOnUnderTheFailureBox) {
    testsupport::RealMessageBoxes boxes(3500);
    boxes.whileOpen = [&](QMessageBox*) { band.setSilent(false); };
    int ticksUnderBox = 0;
    size_t firstFrame = 0;  // of those the wristband received under the box
    size_t endFrame = 0;
    const ui::Handler step = form->Timer7->onTimer;
    form->Timer7->onTimer = [&, step] {
        if (boxes.openNow() > 0) {
            if (ticksUnderBox++ == 0) firstFrame = band.received().size();
            endFrame = band.received().size();
        }
        step();
    };
    band.setSilent(true);
    startWrite();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 10000));
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Data  write failed"});

    const std::vector<fixtures::Bytes> frames(band.received().begin() + static_cast<long>(firstFrame),
                                              band.received().begin() + static_cast<long>(endFrame));
    const auto polls = std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f[1] == CmdPoll; });
    const auto clocks = std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f[1] == CmdSetClock; });
    EXPECT_GE(polls, 3) << "the link stopped under the box";
    EXPECT_EQ(polls + clocks, static_cast<long>(frames.size())) << "idle frames only";
    EXPECT_NEAR(static_cast<double>(frames.size()), ticksUnderBox / 10.0, 1.0)
        << ticksUnderBox << " ticks under the box";
}

// Under the success box the display follows the link: once the wristband has
// fallen silent, Write Watch goes off at the fourth tick of the status timer
// after the last good frame the link read (three ticks on line, then off), the
// 200 ms ticks counted as the timer delivers them, however late.
TEST_F(LinkUnderBoxes, WriteWatchFollowsTheLinkUnderTheSuccessBox) {
    testsupport::RealMessageBoxes boxes(30000);
    bool silent = false;
    int statusTicksSinceGoodFrame = 0;
    int offAfterStatusTicks = -1;
    const ui::Handler step = form->Timer7->onTimer;
    form->Timer7->onTimer = [&, step] {
        const int32_t aliveBefore = DataLinkAliveCount;
        step();
        if (DataLinkAliveCount > aliveBefore) statusTicksSinceGoodFrame = 0;  // a good frame in this step
    };
    const ui::Handler status = form->Timer1->onTimer;
    form->Timer1->onTimer = [&, status] {
        status();
        ++statusTicksSinceGoodFrame;
        if (silent && offAfterStatusTicks < 0 && !form->SpeedButton5->isEnabled())
            offAfterStatusTicks = statusTicksSinceGoodFrame;
    };
    boxes.whileOpen = [&](QMessageBox*) {
        band.setSilent(true);
        silent = true;
    };
    boxes.answerWhen = [&] { return offAfterStatusTicks >= 0 && statusTicksSinceGoodFrame >= 8; };
    startWrite();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 60000));
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    ASSERT_GE(offAfterStatusTicks, 0) << "Write Watch stayed enabled under the box";
    EXPECT_EQ(offAfterStatusTicks, 4);
}

// A key value learnt while the store is not in its place: the tick that
// meets it tells it and lets the slot go, so the ticks that run under its
// box (every 100 ms) try nothing more. Chosen again once the store is back,
// the slot takes the waiting key number.
TEST_F(LinkUnderBoxes, AKeyValueTheStoreCannotKeepIsToldOnceWhileTicksGoOnUnderItsBox) {
    testsupport::RealMessageBoxes boxes(30000);
    int ticksUnderTheBox = 0;
    const ui::Handler tick = form->Timer6->onTimer;
    form->Timer6->onTimer = [&, tick] {
        if (boxes.openNow() > 0) ++ticksUnderTheBox;
        tick();
    };
    boxes.answerWhen = [&] { return ticksUnderTheBox >= 5; };
    storetrouble::StartedTrouble moved(storetrouble::Kind::FileMoved, folder.path());
    form->KeySlotRadios[1]->click();
    LastReceivedCode = 0x12345677;
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 30000));
    EXPECT_GE(ticksUnderTheBox, 5);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("is not there"), std::string::npos) << boxes.texts()[0];
    EXPECT_EQ(form->KeyValueEdits[1]->text(), "");

    moved.end();
    form->KeySlotRadios[1]->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->KeyValueEdits[1]->text() == "7"; }, 5000));
    EXPECT_EQ(testsupport::queryRows(folder.store(), "select 键值 from Key_Table where 键号='B'"),
              (std::vector<std::vector<std::string>>{{"7"}}));
    EXPECT_EQ(boxes.texts().size(), 1u);
}

}  // namespace
