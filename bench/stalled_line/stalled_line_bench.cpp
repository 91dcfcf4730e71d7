// How long bandcfg's main window keeps its events waiting while the data
// cable line takes nothing: the simulated wristband has stopped reading and
// the line towards it is full. A second thread clicks on the staff list every
// 20 ms (posted mouse events, stamped when posted) and a 10 ms timer on the
// window thread notes how late it fires. Reported: the largest delay of a
// click and of a timer tick, in milliseconds; both should stay under 50 ms.
// Run once with the link idle (polling) and once with a write being sent
// (restarted whenever it aborts, as each abort shows its one box).

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "platform/ui/message_box.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"
#include "tests/support/program_folder.h"

using namespace bandcfg;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Delivery delay of mouse presses posted from another thread, in the order posted.
class ClickProbe : public QObject {
public:
    void posted(Clock::time_point at) {
        std::lock_guard lock(mutex_);
        postedAt_.push_back(at);
    }
    double largestMs() const { return largestMs_; }
    int answered() const { return answered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            std::lock_guard lock(mutex_);
            if (!postedAt_.empty()) {
                largestMs_ = std::max(largestMs_, msSince(postedAt_.front()));
                postedAt_.pop_front();
                ++answered_;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::mutex mutex_;
    std::deque<Clock::time_point> postedAt_;
    double largestMs_ = 0;
    int answered_ = 0;
};

// A write of two label glyph blocks (263-byte frames), as the write dialog starts it.
void startWrite() {
    QZ274_info_class& d = DeviceImage;
    d.LabelGlyphBlocks = 2;
    d.LabelGlyphIndex = 0;
    d.TargetPagerId = 12;
    d.NextCommand = CmdWriteLabelGlyphs;
}

void BM_MainWindowOnAStalledLine(benchmark::State& state) {
    const bool writing = state.range(1) == 1;
    testsupport::ProgramFolder folder;

    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line(devices, "ttyUSB0");
    bandcfg::ResetProgramState();
    { TForm1 first; }  // makes the store
    testsupport::execSql(folder.store(),
                         "insert into COM_Table values('ttyUSB0');"
                         "insert into STUFF_Table values('王芳','12','A07','女','','');"
                         "insert into STUFF_Table values('李四','7','B02','男','','')");
    fixtures::SimulatedWristband band(line);

    int boxes = 0;
    ui::setMessageBoxResponder([&](const ui::MessageBoxCall&) {
        ++boxes;
        return ui::Result::Ok;
    });

    for (auto _ : state) {
        TForm1 window;
        window.show();
        // Filled once the window has opened and set up the port: a line
        // filled before was seen to take part of a frame again.
        band.setReading(false);
        QWidget* list = window.ListView1->viewport();
        ClickProbe clicks;
        list->installEventFilter(&clicks);
        const QPoint row0(20, 8);

        double largestTimerLateMs = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(10);
        Clock::time_point lastTick = Clock::now();
        QObject::connect(&probe, &QTimer::timeout, [&] {
            largestTimerLateMs = std::max(largestTimerLateMs, msSince(lastTick) - 10);
            lastTick = Clock::now();
        });

        int writesStarted = 0;
        QTimer restart;
        restart.setInterval(100);
        QObject::connect(&restart, &QTimer::timeout, [&] {
            if (!writing || DataLinkBusy || DeviceImage.NextCommand != 0) return;
            startWrite();
            ++writesStarted;
        });

        // The mouse device belongs to the window thread; the clicker only uses it.
        const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
        const QPointF at = row0, atGlobal = list->mapToGlobal(row0);
        std::atomic<bool> clicking{true};
        std::thread clicker([&] {
            while (clicking) {
                clicks.posted(Clock::now());
                QCoreApplication::postEvent(
                    list, new QMouseEvent(QEvent::MouseButtonPress, at, at, atGlobal, Qt::LeftButton, Qt::LeftButton,
                                          Qt::NoModifier, mouse));
                QCoreApplication::postEvent(list, new QMouseEvent(QEvent::MouseButtonRelease, at, at, atGlobal,
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier, mouse));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(state.range(0)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        probe.start();
        restart.start();
        QElapsedTimer wall;
        wall.start();
        loop.exec();
        clicking = false;
        clicker.join();
        QCoreApplication::processEvents();
        state.SetIterationTime(wall.elapsed() / 1000.0);

        state.counters["largest_click_delay_ms"] = clicks.largestMs();
        state.counters["largest_timer_late_ms"] = largestTimerLateMs;
        state.counters["clicks_answered"] = clicks.answered();
        state.counters["bytes_held_back"] = static_cast<double>(DataPortHandle.pendingBytes());
        state.counters["writes_started"] = writesStarted;
        state.counters["abort_boxes"] = boxes;
        list->removeEventFilter(&clicks);
        window.FormClose();
    }
    ui::setMessageBoxResponder(nullptr);
    bandcfg::ResetProgramState();
}

BENCHMARK(BM_MainWindowOnAStalledLine)
    ->ArgNames({"ms", "writing"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
