// Frame spacing of the data link driven by a real precise timer at its tick
// (LinkTickMs), with the simulated wristband answering on a pseudo-terminal
// from a second thread. Idle frames should come 10 ticks apart, record frames
// 2 ticks apart, a full read of 555 slots should take 555 x 2 ticks, and
// a write with the check that reads back what it filled the sum of the waits
// of all its frames.

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Spacing {
    double meanMs = 0;
    double minMs = 0;
    double maxMs = 0;
    size_t intervals = 0;
};

Spacing spacingOf(const std::vector<Clock::time_point>& times) {
    Spacing s;
    if (times.size() < 2) return s;
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
    double sum = 0;
    for (double g : gaps) sum += g;
    s.meanMs = sum / static_cast<double>(gaps.size());
    s.minMs = *std::min_element(gaps.begin(), gaps.end());
    s.maxMs = *std::max_element(gaps.begin(), gaps.end());
    s.intervals = gaps.size();
    return s;
}

struct SentFrame {
    uint8_t command;
    Clock::time_point at;
};

std::vector<Clock::time_point> timesOf(const std::vector<SentFrame>& frames,
                                       const std::function<bool(uint8_t)>& counts) {
    std::vector<Clock::time_point> times;
    for (const SentFrame& frame : frames)
        if (counts(frame.command)) times.push_back(frame.at);
    return times;
}

// Runs the link on its precise tick timer until `done` (given the ticks so
// far), with the wristband answering from its own thread; returns the frames
// that reached it, with their arrival times.
std::vector<SentFrame> runLink(const std::function<void()>& start, const std::function<bool(int)>& done) {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal line(folder, "ttyUSB0");
    fixtures::SimulatedWristband sim(line);
    bandcfg::ResetProgramState();
    DataPortName = "ttyUSB0";
    OpenDataPort(DataPortName);
    start();

    std::atomic<bool> stop{false};
    std::thread wristband([&] {
        while (!stop) sim.serviceOnce(20);
    });

    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(LinkTickMs);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        StepDataLink();
        if (done(++ticks)) loop.quit();
    });
    timer.start();
    loop.exec();
    timer.stop();

    stop = true;
    wristband.join();
    CloseDataPort();

    std::vector<SentFrame> frames;
    for (size_t i = 0; i < sim.received().size(); ++i) frames.push_back({sim.received()[i][1], sim.receivedAt()[i]});
    return frames;
}

bool isReadRequest(uint8_t command) {
    return command == CmdReadPairing || command == CmdReadKeypadInfo || command == CmdReadCustomKeys;
}

void report(benchmark::State& state, const Spacing& s, double targetMs) {
    state.counters["mean_ms"] = s.meanMs;
    state.counters["min_ms"] = s.minMs;
    state.counters["max_ms"] = s.maxMs;
    state.counters["intervals"] = static_cast<double>(s.intervals);
    state.counters["error_pct"] = std::abs(s.meanMs - targetMs) / targetMs * 100.0;
    if (std::abs(s.meanMs - targetMs) > 0.05 * targetMs) state.SkipWithError("mean spacing off by more than 5 %");
}

}  // namespace

// Idle cycle: every frame, poll or clock, 10 ticks after the previous one.
static void BM_IdleFrames(benchmark::State& state) {
    Spacing s;
    for (auto _ : state) {
        auto frames = runLink([] {}, [](int ticks) { return ticks > 10 * 120; });
        s = spacingOf(timesOf(frames, [](uint8_t command) { return command == CmdPoll || command == CmdSetClock; }));
    }
    report(state, s, 10.0 * LinkTickMs);
}

// Text pairing records: one frame every 2 ticks.
static void BM_RecordFrames(benchmark::State& state) {
    Spacing s;
    for (auto _ : state) {
        auto frames = runLink(
            [] {
                DeviceImage.TextPairingCount = 150;
                DeviceImage.NextCommand = CmdWritePairing;
            },
            [](int) { return DeviceImage.PairingDone == 1; });
        s = spacingOf(timesOf(frames, [](uint8_t command) { return command == CmdWritePairing; }));
    }
    report(state, s, 2.0 * LinkTickMs);
}

// A full read of a wristband holding nothing: 50 glyph and 450 text pairing
// slots, 50 keypad slots and 5 custom key slots, one request every 2 ticks,
// so 555 x 2 ticks from the first request to the read's end.
static void BM_FullRead(benchmark::State& state) {
    constexpr double TargetSeconds = 555 * 2 * LinkTickMs / 1000.0;
    double seconds = 0;
    size_t requests = 0;
    for (auto _ : state) {
        Clock::time_point end;
        auto sent = timesOf(runLink([] { StartWristbandRead(); },
                                    [&end](int) {
                                        if (DeviceImage.ReadDone != 1) return false;
                                        end = Clock::now();
                                        return true;
                                    }),
                            isReadRequest);
        requests = sent.size();
        if (!sent.empty()) seconds = std::chrono::duration<double>(end - sent.front()).count();
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["read_s"] = seconds;
    state.counters["target_s"] = TargetSeconds;
    state.counters["error_pct"] = std::abs(seconds - TargetSeconds) / TargetSeconds * 100.0;
    if (requests != 555) state.SkipWithError("not every slot was asked for once");
    if (std::abs(seconds - TargetSeconds) > 0.03 * TargetSeconds) state.SkipWithError("read off by more than 3 %");
}

// A write of the image the counts give, to its end: every frame's wait, and
// the slots read back before the write is done, one request every 2 ticks.
struct WriteShape {
    uint16_t glyphPairings, textPairings, keypads, customKeys, labelBlocks, keyBlocks, staffBlocks;
};

// The clear, every record, the label and key glyph blocks, the pager ID, the
// staff name and its blocks; the clock and polls of the idle link before it
// are not counted.
int writeTicks(const WriteShape& w) {
    const int records = w.glyphPairings + w.textPairings + w.keypads + w.customKeys;
    return 20 + 2 * records + 10 * (w.labelBlocks + w.keyBlocks) + 2 + 10 + 10 * std::max<int>(w.staffBlocks, 1);
}

// Every slot the write filled, and the slot past each pairing list it
// cleared that is not full.
int checkTicks(const WriteShape& w) {
    const int slotsPast = (w.glyphPairings < GlyphPairingSlots ? 1 : 0) + (w.textPairings < TextPairingSlots ? 1 : 0);
    return 2 * (w.glyphPairings + w.textPairings + w.keypads + w.customKeys + slotsPast);
}

static void BM_WriteWithItsCheck(benchmark::State& state, WriteShape shape) {
    const double targetSeconds = (writeTicks(shape) + checkTicks(shape)) * LinkTickMs / 1000.0;
    double seconds = 0;
    double checkSeconds = 0;
    for (auto _ : state) {
        Clock::time_point end;
        const auto frames = runLink(
            [shape] {
                QZ274_info_class& d = DeviceImage;
                d.GlyphPairingCount = shape.glyphPairings;
                d.TextPairingCount = shape.textPairings;
                d.KeypadRecordCount = shape.keypads;
                d.CustomKeyCount = shape.customKeys;
                d.LabelGlyphBlocks = shape.labelBlocks;
                d.KeyGlyphBlocks = shape.keyBlocks;
                d.StaffGlyphBlocks = shape.staffBlocks;
                WriteNameFlag = 1;
                StartImageWrite();
            },
            [&end](int) {
                if (DeviceImage.WriteDone != 1) return false;
                end = Clock::now();
                return true;
            });
        const auto written =
            timesOf(frames, [](uint8_t command) { return command != CmdPoll && command != CmdSetClock; });
        const auto reads = timesOf(frames, isReadRequest);
        if (!written.empty()) seconds = std::chrono::duration<double>(end - written.front()).count();
        if (!reads.empty()) checkSeconds = std::chrono::duration<double>(end - reads.front()).count();
    }
    state.counters["write_s"] = seconds;
    state.counters["target_s"] = targetSeconds;
    state.counters["ratio"] = seconds / targetSeconds;
    state.counters["check_s"] = checkSeconds;
    state.counters["check_target_s"] = checkTicks(shape) * LinkTickMs / 1000.0;
    if (seconds / targetSeconds > 1.01 || seconds / targetSeconds < 0.99)
        state.SkipWithError("write off the sum of its waits by more than 1 %");
}

// 450 callers (50 drawn, 400 as text), 50 keypads and 5 keys, every glyph area in use.
BENCHMARK_CAPTURE(BM_WriteWithItsCheck, FullWristband, WriteShape{50, 400, 50, 5, 78, 4, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// 20 callers (10 drawn), 5 keypads and 5 keys.
BENCHMARK_CAPTURE(BM_WriteWithItsCheck, TwentyCallersFiveKeypadsFiveKeys, WriteShape{10, 10, 5, 5, 4, 2, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_IdleFrames)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RecordFrames)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FullRead)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
