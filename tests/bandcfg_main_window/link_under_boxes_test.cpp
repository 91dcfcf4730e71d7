// The data link and its display go on under the boxes the link's own timers
// open: the real main window with its real timers, a simulated wristband on a
// pseudo-terminal answering from the same event loop, and real message boxes
// answered by a timer.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/write_dialog.h"
#include "common/data_port.h"
#include "live_wristband_window.h"
#include "real_message_boxes.h"

using namespace bandcfg;

namespace {

using Clock = std::chrono::steady_clock;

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

    // Frames of the command that reached the wristband in [from, to).
    int framesBetween(uint8_t command, Clock::time_point from, Clock::time_point to) const {
        int n = 0;
        for (size_t i = 0; i < band.received().size(); ++i)
            if (band.received()[i][1] == command && band.receivedAt()[i] >= from && band.receivedAt()[i] < to) ++n;
        return n;
    }
};

// A write to a wristband that has fallen silent aborts with the failure box;
// the link polls on while the box is open (a poll every 300 ms).
TEST_F(LinkUnderBoxes, PollsGoOnUnderTheFailureBox) {
    testsupport::RealMessageBoxes boxes(3500);
    Clock::time_point opened;
    boxes.whileOpen = [&](QMessageBox*) {
        opened = Clock::now();
        band.setSilent(false);
    };
    band.setSilent(true);
    startWrite();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 10000));
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Data  write failed"});
    EXPECT_GE(framesBetween(0x01, opened, opened + std::chrono::seconds(3)), 8);
}

// Under the success box the display follows the link: once the wristband has
// fallen silent, Write Watch goes off within a second of the last good frame
// the link read (a reply already on its way when the wristband fell silent is
// still read, up to one poll later).
TEST_F(LinkUnderBoxes, WriteWatchFollowsTheLinkUnderTheSuccessBox) {
    testsupport::RealMessageBoxes boxes(2500);
    bool silent = false;
    QElapsedTimer sinceLastGoodFrame;
    int32_t aliveBefore = 0;
    qint64 disabledAfterMs = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (DataLinkAliveCount == 3 && aliveBefore != 3) sinceLastGoodFrame.start();
        aliveBefore = DataLinkAliveCount;
        if (silent && disabledAfterMs < 0 && !form->SpeedButton5->isEnabled())
            disabledAfterMs = sinceLastGoodFrame.elapsed();
    });
    watch.start(5);
    boxes.whileOpen = [&](QMessageBox*) {
        band.setSilent(true);
        silent = true;
    };
    startWrite();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 10000));
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    ASSERT_GE(disabledAfterMs, 0) << "Write Watch stayed enabled under the box";
    EXPECT_LE(disabledAfterMs, 1000);
}

}  // namespace
