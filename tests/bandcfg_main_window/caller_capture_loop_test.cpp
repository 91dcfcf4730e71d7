// The caller dialog takes the code a wristband reports, however its timer
// falls against the main window's key value timer, which cuts the same code
// down to its key number: the real main window with its real timers in the
// real event loop, the caller dialog over it, and a simulated wristband on a
// pseudo-terminal reporting a caller's code in every poll reply.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/caller_dialog.h"
#include "live_wristband_window.h"

using namespace bandcfg;

namespace {

constexpr uint32_t ReportedCode = 0x12345678;
constexpr const char* ShownCallerId = "12345670";

// Runs the application's event loop, as the program does, until `done` holds
// or `timeoutMs` has passed; returns whether it held. (QTest's waits sleep
// between rounds of events, which would fire timers due together in batches.)
bool runLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    check.start(2);
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void runLoopFor(int ms) {
    runLoopUntil([] { return false; }, ms);
}

class CallerCaptureLoop : public LiveWristbandWindow {
protected:
    void SetUp() override {
        LiveWristbandWindow::SetUp();
        if (HasFatalFailure()) return;
        band.reportCode(ReportedCode);
        ASSERT_TRUE(runLoopUntil([] { return LastReportedId == ReportedCode; }, 2000)) << "no code reported";
    }

    static TForm6* shownCallerDialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TForm6*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
};

// Each opening starts 15 ms later after a poll reply than the one before, so
// the twenty openings meet the poll cycle (300 ms) and the two 100 ms timers
// at twenty different phases. The dialog's first tick after a poll reply that
// came while it was open shows the code, whatever the key value timer did to
// it first: judged by the dialog's own ticks, so a loaded machine that runs
// the timers late judges the same. A poll reply comes at least every 600 ms
// (the clock frame takes every sixth turn); the longest wait is reported.
TEST_F(CallerCaptureLoop, EveryOpeningOfAddCallerShowsTheReportedCode) {
    std::vector<int> missedAtOffsetMs;
    qint64 longestWaitMs = 0;
    for (int opening = 0; opening < 20; ++opening) {
        const int offsetMs = 15 * opening;
        const uint32_t reportsBefore = ReportedCodeCount;
        ASSERT_TRUE(runLoopUntil([&] { return ReportedCodeCount != reportsBefore; }, 5000)) << "polls stopped";
        runLoopFor(offsetMs);

        form->BitBtn5->click();  // Add
        TForm6* dialog = shownCallerDialog();
        ASSERT_NE(dialog, nullptr) << "opening " << opening;
        ASSERT_EQ(dialog->Edit1->text(), "") << "no caller was edited: the box starts empty";
        const uint32_t reportsAtOpening = ReportedCodeCount;
        std::optional<bool> shownAtFirstTickAfterAReport;
        const ui::Handler tick = dialog->Timer1->onTimer;
        dialog->Timer1->onTimer = [&, tick, dialog] {
            tick();
            if (!shownAtFirstTickAfterAReport && ReportedCodeCount != reportsAtOpening)
                shownAtFirstTickAfterAReport = dialog->Edit1->text() == ShownCallerId;
        };
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(runLoopUntil([&] { return shownAtFirstTickAfterAReport.has_value(); }, 10000))
            << "no poll reply while the dialog was open";
        if (*shownAtFirstTickAfterAReport)
            longestWaitMs = std::max(longestWaitMs, waited.elapsed());
        else
            missedAtOffsetMs.push_back(offsetMs);
        dialog->BitBtn1->click();  // Cancel
        testsupport::processEvents();
        ASSERT_EQ(shownCallerDialog(), nullptr);
    }
    EXPECT_EQ(missedAtOffsetMs, std::vector<int>{})
        << "openings that missed the code, by their offset after a poll reply";
    RecordProperty("longest_wait_ms", static_cast<int>(longestWaitMs));
    std::printf("longest wait for the code: %lld ms\n", static_cast<long long>(longestWaitMs));
}

}  // namespace
