#pragma once
// The data link over a pseudo-terminal with a simulated wristband on its
// device side, stepped tick by tick by the test: each tick that sends a frame
// has the wristband answer it before the next. Message boxes are recorded.

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "platform/ui/message_box.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace linktest {

using fixtures::Bytes;
using fixtures::dataFrame;

struct FakeDisplay : DataLinkDisplay {
    std::vector<int> progress;
    std::vector<std::pair<uint32_t, uint8_t>> codes;
    bool customKeys = true;
    void setProgress(int position) override { progress.push_back(position); }
    void showReportedCode(uint32_t code, uint8_t key) override { codes.emplace_back(code, key); }
    bool customKeysChecked() override { return customKeys; }
};

inline const Bytes kPoll = {0xA5, 0x01, 0x00, 0x00, 0xA6};

// 2025-03-09 08:05:30, a Sunday.
inline std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = 8;
    t.tm_min = 5;
    t.tm_sec = 30;
    t.tm_wday = 0;
    return t;
}

inline Bytes withIndex(uint8_t high, uint8_t low, const uint8_t* bytes, size_t n) {
    Bytes data;
    data.reserve(n + 2);
    data.push_back(high);
    data.push_back(low);
    data.insert(data.end(), bytes, bytes + n);
    return data;
}

class DataLinkTest : public ::testing::Test {
protected:
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal line{folder, "ttyUSB0"};
    fixtures::SimulatedWristband sim{line};
    FakeDisplay display;
    std::vector<ui::MessageBoxCall> boxes;
    std::function<void()> duringBox;
    int ticks = 0;
    std::vector<int> sendTicks;

    void SetUp() override {
        bandcfg::ResetProgramState();
        setDataLinkDisplay(&display);
        setDataLinkClock(fixedTime);
        ui::setMessageBoxResponder([this](const ui::MessageBoxCall& call) {
            boxes.push_back(call);
            if (duringBox) duringBox();
            return ui::Result::Ok;
        });
        DataPortName = "ttyUSB0";
        OpenDataPort(DataPortName);
        ASSERT_EQ(DataPortOpen, 1);
    }

    void TearDown() override {
        bandcfg::ResetProgramState();
        setDataLinkDisplay(nullptr);
        setDataLinkClock(nullptr);
        ui::setMessageBoxResponder(nullptr);
    }

    // One Timer7 tick; when the step sent a frame, the wristband answers it
    // before the next tick.
    void tick() {
        const int32_t before = DataLinkWait;
        StepDataLink();
        const bool sent = DataLinkWait > 0 && before <= 1;
        if (sent) {
            sendTicks.push_back(ticks);
            sim.serviceOnce();
        }
        ++ticks;
    }

    void tickUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) tick();
    }

    // Frames of the sequence: everything received, without the idle polls
    // that follow its end.
    std::vector<Bytes> sequenceFrames() const {
        std::vector<Bytes> frames = sim.received();
        while (!frames.empty() && frames.back() == kPoll) frames.pop_back();
        return frames;
    }

    void fillPattern() {
        QZ274_info_class& d = DeviceImage;
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = 0; j < 32; ++j) {
                d.GlyphPairingRecords[i][j] = static_cast<uint8_t>(0x10 + 16 * i + j);
                d.TextPairingRecords[i][j] = static_cast<uint8_t>(0x40 + 16 * i + j);
                d.KeypadRecords[i][j] = static_cast<uint8_t>(0x80 + 16 * i + j);
                d.CustomKeyRecords[i][j] = static_cast<uint8_t>(0xC0 + 16 * i + j);
            }
        for (size_t k = 0; k < 1024; ++k) {
            d.LabelGlyphArea[k] = static_cast<uint8_t>(k % 251);
            d.KeyGlyphArea[k] = static_cast<uint8_t>(k % 241);
            d.StaffGlyphArea[k] = static_cast<uint8_t>(k % 239);
        }
    }

    // 0x00, the key index, its value byte, then the first 12 bytes of its record.
    Bytes customKeyData(uint8_t key, uint8_t valueByte) {
        Bytes data = withIndex(0x00, key, &valueByte, 1);
        const Record32& record = DeviceImage.CustomKeyRecords[key];
        data.insert(data.end(), record.begin(), record.begin() + 12);
        return data;
    }

    Bytes glyphBlock(uint8_t command, const std::array<uint8_t, 20000>& area, uint8_t block) {
        return dataFrame(command, withIndex(block, 0x00, area.data() + 256 * block, 256));
    }
};

}  // namespace linktest
