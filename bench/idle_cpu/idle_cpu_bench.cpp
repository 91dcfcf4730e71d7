// CPU use of the idle main windows, reported as percent of one core, for the
// window thread alone (the simulated devices run on threads of their own).
// bandcfg: the store loaded, the data link polling a simulated wristband on a
// pseudo-terminal every 300 ms, the status display and the key capture ticking.
// bandcall: 200 staff listed, the call link testing a simulated pager
// transmitter every 1.2 s and the link display ticking, no call waiting.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>

#include "bandcall/call_link.h"
#include "bandcall/forms/main_window.h"
#include "bandcall/globals.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_transmitter.h"
#include "tests/fixtures/simulated_wristband.h"
#include "tests/support/program_folder.h"

namespace {

double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop with the window shown for the benchmark's time and
// reports the window thread's CPU use over it.
template <typename Window>
void measureIdle(benchmark::State& state, Window& window) {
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
}

void BM_IdleMainWindow(benchmark::State& state) {
    using bandcfg::TForm1;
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
        measureIdle(state, window);
        state.counters["link_online"] = DataLinkAliveCount > 0 || window.SpeedButton5->isEnabled();
        window.FormClose();
    }
    running = false;
    wristband.join();
    bandcfg::ResetProgramState();
}

BENCHMARK(BM_IdleMainWindow)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

constexpr int BandcallStaff = 200;

void BM_IdleBandcallWindow(benchmark::State& state) {
    using bandcall::TForm1;
    testsupport::ProgramFolder folder;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal dataLine(devices, "ttyUSB0");
    bandcall::ResetProgramState();
    { TForm1 first; }  // makes the store
    std::string rows = "insert into COM_Table values('ttyUSB0');insert into CALL_COM_Table values('ttyUSB1');";
    for (int i = 1; i <= BandcallStaff; ++i) {
        const std::string n = std::to_string(i);
        rows += "insert into STUFF_Table values('护士" + n + "','" + n + "','N" + n + "','女','夜班','');";
    }
    testsupport::execSql(folder.store(), rows);

    std::atomic<bool> running{true};
    SimulatedTransmitter transmitter(devices, "ttyUSB1");
    std::thread transmitting([&] {
        while (running) transmitter.service();
    });

    for (auto _ : state) {
        bandcall::ResetProgramState();
        TForm1 window;
        measureIdle(state, window);
        state.counters["link_online"] = window.BitBtn24->isEnabled();
        state.counters["staff_rows"] = window.ListView1->rowCount();
        window.FormClose();
    }
    running = false;
    transmitting.join();
    bandcall::ResetProgramState();
}

BENCHMARK(BM_IdleBandcallWindow)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
