// CPU use of bandcfg's main window while idle: the store loaded, the data link
// polling a simulated wristband on a pseudo-terminal every 300 ms, the status
// display and the key capture ticking. Reported as percent of one core, for
// the window thread alone (the simulated wristband runs on its own thread).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"
#include "tests/support/program_folder.h"

using namespace bandcfg;

namespace {

double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_IdleMainWindow(benchmark::State& state) {
    testsupport::ProgramFolder folder;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line(devices, "ttyUSB0");
    bandcfg::ResetProgramState();
    { TForm1 first; }  // makes the store
    // The stored data cable port, as the port dialog would leave it.
    testsupport::execSql(folder.store(), "insert into COM_Table values('ttyUSB0')");

    std::atomic<bool> running{true};
    std::thread wristband([&] {
        fixtures::SimulatedWristband band(line);
        while (running) band.serviceOnce(100);
    });

    for (auto _ : state) {
        TForm1 window;
        window.show();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(state.range(0)), &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        double cpuBefore = threadCpuSeconds();
        loop.exec();
        double cpu = threadCpuSeconds() - cpuBefore;
        state.SetIterationTime(wall.elapsed() / 1000.0);
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / (wall.elapsed() / 1000.0);
        state.counters["link_online"] = DataLinkAliveCount > 0 || window.SpeedButton5->isEnabled();
        window.FormClose();
    }
    running = false;
    wristband.join();
    bandcfg::ResetProgramState();
}

BENCHMARK(BM_IdleMainWindow)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
