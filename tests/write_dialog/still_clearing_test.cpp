// A wristband still erasing its lists when the pairing clear comes answers it
// "not cleared": the clear goes again every 20 ticks until it answers
// "cleared", with the link shown on line and the progress bar in sight
// meanwhile, and the write then goes on to its end. One that never finishes
// is given up a minute after its first "not cleared", whether it answers
// every clear so or falls silent between the answers, with the failure box
// shown once the link has gone idle; five silent clears in a row end it
// sooner. Driven tick by tick on the program's
// own timings, and through the real event loop with the real timers and
// real boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bandcfg/link/receipt.h"
#include "real_message_boxes.h"
#include "tests/bandcfg_main_window/live_wristband_window.h"
#include "write_fixture.h"

using namespace bandcfg;

namespace {

using fixtures::Bytes;

const std::string kSucceeded = "Write Watch succeeded";
const std::string kFailed = "Data  write failed";
constexpr int kForEver = 1 << 30;

struct StillClearing {
    const char* name;
    int notCleared;  // "not cleared" answers before "cleared"
    int silences;    // clears left unanswered after each "not cleared"
    std::string outcome;
};

void PrintTo(const StillClearing& c, std::ostream* os) { *os << c.name; }

const auto kCases = testing::Values(
    StillClearing{"OnceThenCleared", 1, 0, kSucceeded}, StillClearing{"FiveTimesThenCleared", 5, 0, kSucceeded},
    StillClearing{"ThirtyTimesThenCleared", 30, 0, kSucceeded},
    StillClearing{"EightyTimesThenCleared", 80, 0, kSucceeded}, StillClearing{"ForEver", kForEver, 0, kFailed},
    StillClearing{"ForEverWithFourSilencesBetween", kForEver, 4, kFailed});

// The clear goes again every 20 link ticks, answered or not.
constexpr int kTicksBetweenClears = 20;

// The clears a write sends: one for each "not cleared", each silence after
// it and the one answered "cleared"; or, for a wristband that never
// finishes, the one first answered "not cleared" and those of the minute
// after that answer.
int clearsSent(const StillClearing& c) {
    if (c.outcome == kFailed) return 1 + datalink::MostStillBusyTicks / kTicksBetweenClears;
    return c.notCleared * (c.silences + 1) + 1;
}

// The wristband answers "not cleared" as many times as the case says, and
// after each such answer leaves as many clears unanswered; `atClear` runs as
// each clear arrives.
void answerClearsAsIn(fixtures::SimulatedWristband& band, const StillClearing& c, std::function<void()> atClear) {
    band.setClearBusyReplies(c.notCleared);
    band.onFrame = [&band, silences = c.silences, atClear = std::move(atClear),
                    clears = 0](const Bytes& frame) mutable {
        const bool clear = frame[1] == 0x10;
        band.setSilent(clear && clears % (silences + 1) != 0);
        if (!clear) return;
        ++clears;
        atClear();
    };
}

long clearsIn(const std::vector<Bytes>& frames) {
    return std::count(frames.begin(), frames.end(), Bytes{0xA5, 0x10, 0x00, 0x00, 0xB5});
}

const std::vector<std::string> kWangFangWithTwoCallers = {
    "INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')",
    "INSERT INTO Call_Table VALUES('ROOM1','00001230','x','12')",
    "INSERT INTO Call_Table VALUES('3楼','1234ABC0','x','12')"};

// What the window shows while the clear is waited for.
struct Display {
    bool online;
    bool writeEnabled;
    bool progressShown;
    bool operator==(const Display&) const = default;
};
const Display kLive = {true, true, true};

// How many looks fell short of a live link, and how the first did; empty when none did.
std::string shortOfLive(const std::vector<Display>& looks) {
    const auto notLive = [](const Display& d) { return !(d == kLive); };
    const auto first = std::find_if(looks.begin(), looks.end(), notLive);
    if (first == looks.end()) return "";
    const long many = std::count_if(looks.begin(), looks.end(), notLive);
    std::string how = std::to_string(many) + " of " + std::to_string(looks.size()) + " looks, the first at look " +
                      std::to_string(first - looks.begin()) + ":";
    if (!first->online) how += " off line";
    if (!first->writeEnabled) how += " Write disabled";
    if (!first->progressShown) how += " bar hidden";
    return how;
}

Display displayOf(const TForm1& form) {
    return {form.Image4->isVisibleTo(&form) && !form.Image3->isVisibleTo(&form), form.SpeedButton5->isEnabled(),
            form.PB1->isVisibleTo(&form)};
}

bool waitingForTheClear() { return DataLinkBusy && DeviceImage.CurrentCommand == CmdClearPairing; }

// ------------------------------------------------------------ tick by tick

// The program's two timers on a clock of the test's, in milliseconds: the
// link's Timer7 every tick (LinkTickMs), each dispatched up to 9 ms late (a precise
// timer keeps its schedule; a busy loop only delays it), the wristband
// answering each frame before the next tick; the status display's Timer1
// every 200 ms from a phase of the test's choice.
class TimedWrite : public writetest::WriteFixture {
protected:
    void runUntil(const std::function<bool()>& done, const std::function<void()>& atStatusTick) {
        for (int limit = 0; limit < 2000000 && !done(); ++limit) {
            ++nowMs;
            if (nowMs >= nextStepMs) {
                const int32_t waitBefore = DataLinkWait;
                form->Timer7Timer();
                if (DataLinkWait > 0 && waitBefore <= 1) band->serviceOnce();
                ++steps;
                nextStepMs = steps * LinkTickMs + std::uniform_int_distribution<int>(0, 9)(lateness);
            }
            if ((nowMs - statusPhaseMs) % 200 == 0) {
                form->Timer1Timer();
                atStatusTick();
            }
        }
    }

    // Opens the window on the store, with the link on line.
    void openOnLine() {
        for (const std::string& statement : kWangFangWithTwoCallers) sql(statement);
        openWindow();
        band = std::make_unique<fixtures::SimulatedWristband>(line);
        runUntil([this] { return form->Image4->isVisibleTo(form.get()); }, [] {});
    }

    // Writes 王芳's wristband to its end, and what the window showed at each
    // status tick while the clear was waited for.
    std::vector<Display> writeToTheEnd() {
        const size_t boxesBefore = boxes.boxes.size();
        TForm11* dialog = openWriteDialog();
        if (!dialog) return {};
        dialog->BitBtn5->click();
        startMs = nowMs;
        clearedMs = -1;
        mostFailed = 0;
        std::vector<Display> whileClearing;
        runUntil([&] { return boxes.boxes.size() > boxesBefore; },
                 [&] {
                     mostFailed = std::max<int>(mostFailed, DeviceImage.FailCount);
                     if (waitingForTheClear())
                         whileClearing.push_back(displayOf(*form));
                     else if (!whileClearing.empty() && clearedMs < 0)
                         clearedMs = nowMs;
                 });
        return whileClearing;
    }

    long nowMs = 0;
    long statusPhaseMs = 0;
    long steps = 0;
    long nextStepMs = LinkTickMs;
    std::minstd_rand lateness{1};
    long startMs = 0;
    long clearedMs = -1;
    int mostFailed = 0;
    std::unique_ptr<fixtures::SimulatedWristband> band;
};

class StillClearingTicks : public TimedWrite, public testing::WithParamInterface<StillClearing> {};

TEST_P(StillClearingTicks, TheClearIsWaitedForWithTheLinkShownLive) {
    const StillClearing& c = GetParam();
    openOnLine();
    long firstAnswerMs = -1;
    answerClearsAsIn(*band, c, [&] {
        if (firstAnswerMs < 0) firstAnswerMs = nowMs;
    });
    bool busyUnderTheBox = true;
    long boxMs = -1;
    boxes.whileOpen = [&](const ui::MessageBoxCall&) {
        busyUnderTheBox = DataLinkBusy;
        boxMs = nowMs;
    };
    const std::vector<Display> whileClearing = writeToTheEnd();

    ASSERT_EQ(boxes.texts(), std::vector<std::string>{c.outcome});
    EXPECT_EQ(clearsIn(band->received()), clearsSent(c));
    EXPECT_EQ(mostFailed, c.silences) << "the only failed steps are the silences between the answers";
    EXPECT_FALSE(whileClearing.empty());
    if (c.silences == 0) {
        EXPECT_EQ(shortOfLive(whileClearing), "") << "the link is shown live while the clear is waited for";
    }
    if (c.outcome == kFailed) {
        EXPECT_EQ(boxes.boxes[0].caption, "Communication error");
        EXPECT_FALSE(busyUnderTheBox) << "the box comes once the link has gone idle";
        EXPECT_EQ(DeviceImage.WriteDone, 0);
        EXPECT_TRUE(band->held().textPairings.empty()) << "nothing written after a clear never done";
        // The first answer is read with the next step, a clear's wait after
        // the wristband gave it, and the minute runs from there.
        EXPECT_GE(boxMs - firstAnswerMs, 60000) << "the wait runs a minute from the first \"not cleared\"";
        EXPECT_LE(boxMs - firstAnswerMs, 61000) << "the wait ends a minute after the first \"not cleared\"";
    } else {
        EXPECT_EQ(band->held().textPairings.size(), 1u);
        EXPECT_EQ(band->held().glyphPairings.size(), 1u);
        EXPECT_EQ(band->held().pagerId, 12);
    }
    std::printf(
        "[ time     ] %s: %d clears, %.1f s on the program's clock to the end of the clear, %.1f s from the "
        "first \"not cleared\" to the box\n",
        c.name, clearsSent(c), ((clearedMs < 0 ? nowMs : clearedMs) - startMs) / 1000.0,
        (boxMs - firstAnswerMs) / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Write, StillClearingTicks, kCases,
                         [](const auto& row) { return std::string(row.param.name); });

// Wherever the status ticks fall between the replies to the clears, the
// link shows on line: the one that falls just after a reply comes back a
// fourth time just after the next reply was due, which a late link tick may
// not have read yet.
TEST_F(TimedWrite, TheLinkShowsLiveWhereverTheStatusTicksFall) {
    openOnLine();
    for (statusPhaseMs = 0; statusPhaseMs < 200; statusPhaseMs += 5) {
        band->setClearBusyReplies(5);
        EXPECT_EQ(shortOfLive(writeToTheEnd()), "") << "status ticks " << statusPhaseMs << " ms into each 200";
        ASSERT_EQ(boxes.texts().back(), kSucceeded);
        runUntil([this] { return !DataLinkBusy; }, [] {});
    }
}

// A wristband that falls silent once the clear has gone out is shown off
// line after the clear's reply was due: the clears sent again after steps
// without a reply hold nothing.
TEST_F(TimedWrite, AWristbandFallenSilentAtTheClearShowsOffLine) {
    openOnLine();
    band->onFrame = [this](const Bytes& frame) {
        if (frame[1] == 0x10) band->setSilent(true);
    };
    const std::vector<Display> whileClearing = writeToTheEnd();
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{kFailed});
    const auto offLine = std::find_if(whileClearing.begin(), whileClearing.end(),
                                      [](const Display& d) { return !d.online && !d.writeEnabled; });
    ASSERT_NE(offLine, whileClearing.end());
    EXPECT_LE(offLine - whileClearing.begin(), 4) << "status ticks on line after the last good frame";
}

// Five failed steps in a row end the wait sooner than its minute: a
// wristband that answers "not cleared" once and then stays silent fails
// after five more clears, 3.6 s after the first.
TEST_F(TimedWrite, AWristbandSilentAfterItsFirstNotClearedFailsAfterFiveSilentSteps) {
    openOnLine();
    band->setClearBusyReplies(1);
    long firstClearMs = -1;
    band->onFrame = [&](const Bytes& frame) {
        if (frame[1] != 0x10) return;
        if (firstClearMs < 0) firstClearMs = nowMs;
        band->setSilent(nowMs > firstClearMs);
    };
    long boxMs = -1;
    boxes.whileOpen = [&](const ui::MessageBoxCall&) { boxMs = nowMs; };
    writeToTheEnd();
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{kFailed});
    EXPECT_EQ(clearsIn(band->received()), 6);
    EXPECT_GE(boxMs - firstClearMs, 3600 - 9) << "each tick up to 9 ms late";
    EXPECT_LE(boxMs - firstClearMs, 3600 + 9);
}

// ------------------------------------------------------------ the real loop

// How much later than their time the link's ticks of a minute may come all
// told on a loaded machine, where a tick the loop could not run in time is
// not made up.
constexpr qint64 kLateTicksMs = 4000;

class StillClearingLive : public LiveWristbandWindow, public testing::WithParamInterface<StillClearing> {
protected:
    void SetUp() override {
        ResetStaffComboNames();
        openLiveWindow(kWangFangWithTwoCallers);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TForm11*>(w)) delete w;
        LiveWristbandWindow::TearDown();
    }
};

TEST_P(StillClearingLive, TheClearIsWaitedForWithTheLinkShownLive) {
    const StillClearing& c = GetParam();
    QElapsedTimer clock;
    qint64 firstAnswerMs = -1;
    answerClearsAsIn(band, c, [&] {
        if (firstAnswerMs < 0) firstAnswerMs = clock.elapsed();
    });
    testsupport::RealMessageBoxes boxes{200};
    bool busyUnderTheBox = true;
    qint64 boxMs = -1;
    boxes.whileOpen = [&](QMessageBox*) {
        busyUnderTheBox = DataLinkBusy;
        boxMs = clock.elapsed();
    };

    // What the window shows, looked at every 10 ms while the clear is waited for.
    std::vector<Display> whileClearing;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (waitingForTheClear()) whileClearing.push_back(displayOf(*form));
    });
    look.start(10);

    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Image4->isVisibleTo(form.get()); }, 5000)) << "on line";
    form->SpeedButton5->click();
    TForm11* dialog = writetest::shownDialog<TForm11>();
    ASSERT_NE(dialog, nullptr);
    clock.start();
    dialog->BitBtn5->click();
    qint64 clearedMs = -1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (clearedMs < 0 && !waitingForTheClear() && !whileClearing.empty()) clearedMs = clock.elapsed();
            return boxes.answered() == 1 && boxes.openNow() == 0;
        },
        110000))
        << "the write ended";
    look.stop();

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.outcome});
    EXPECT_EQ(clearsIn(band.received()), clearsSent(c));
    if (c.silences == 0) {
        EXPECT_EQ(shortOfLive(whileClearing), "") << "the link is shown live while the clear is waited for";
    }
    if (c.outcome == kFailed) {
        EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Communication error"});
        EXPECT_FALSE(busyUnderTheBox) << "the box comes once the link has gone idle";
        // The wait counts the link's ticks; each comes no sooner than its
        // time, so the box never comes early, and on a loaded machine late
        // by what the ticks lagged.
        EXPECT_GE(boxMs - firstAnswerMs, 60000) << "the wait runs a minute from the first \"not cleared\"";
        EXPECT_LE(boxMs - firstAnswerMs, 61000 + kLateTicksMs)
            << "the wait ends a minute after the first \"not cleared\"";
    }
    std::printf(
        "[ time     ] %s: %d clears, %.1f s to the end of the clear, %.1f s from the first \"not cleared\" to the "
        "box\n",
        c.name, clearsSent(c), clearedMs / 1000.0, (boxMs - firstAnswerMs) / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Write, StillClearingLive, kCases, [](const auto& row) { return std::string(row.param.name); });

}  // namespace
