/*
 * Tests StepLinkStatus, the per-tick status update, through a fake view that records each call as
 * a string and a message box responder that records boxes and can run code while one is open. Each
 * test sets flags on DeviceImage or the link globals, steps the status once or more, and compares
 * the recorded call sequence. In every case tested, a step ends by setting the progress and then
 * the online or offline state, after any one-time action such as the done picture, a success box
 * or the read-back grids.
 */
#include "bandcfg/link_status.h"
#include "bandcfg/globals.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "common/language.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each override appends a fixed label, and setProgress adds its value, so a test checks both which
// view calls happen and their order.
struct FakeView : LinkStatusView {
    std::vector<std::string> calls;
    void focusPairingGrid() override { calls.push_back("focus"); }
    void showDonePicture() override { calls.push_back("picture"); }
    void hideDonePicture() override { calls.push_back("hide picture"); }
    void enableTimer2() override { calls.push_back("timer2 on"); }
    void disableTimer2() override { calls.push_back("timer2 off"); }
    void setProgress(int p) override { calls.push_back("progress " + std::to_string(p)); }
    void hideProgress() override { calls.push_back("hide progress"); }
    void setLinkOnline(bool online) override { calls.push_back(online ? "online" : "offline"); }
    void showReadBack() override { calls.push_back("read back"); }
};

class LinkStatusTest : public ::testing::Test {
protected:
    FakeView view;
    std::vector<ui::MessageBoxCall> boxes;
    std::function<void()> duringBox;

    void SetUp() override {
        bandcfg::ResetProgramState();
        // Zeroed so that steps in the other tests skip the first-tick focus.
        LinkStatusFirstTick = 0;
        // The box is also logged into the view's call list, so its place among the view calls is
        // checked; duringBox runs while the box is up, standing in for timers that keep firing
        // under a modal box.
        ui::setMessageBoxResponder([this](const ui::MessageBoxCall& call) {
            boxes.push_back(call);
            view.calls.push_back("box");
            if (duringBox) duringBox();
            return ui::Result::Ok;
        });
    }
    void TearDown() override { ui::setMessageBoxResponder(nullptr); }
};

TEST_F(LinkStatusTest, FirstTickFocusesTheGridAndShowsTheLinkOffline) {
    LinkStatusFirstTick = 1;
    // Only the first step focuses the grid, so the flag is consumed by it.
    StepLinkStatus(view);
    StepLinkStatus(view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"focus", "progress 0", "offline", "progress 0", "offline"}));
}

TEST_F(LinkStatusTest, FinishedStagesShowTheDonePictureForASecond) {
    for (uint8_t QZ274_info_class::*flag :
         {&QZ274_info_class::PairingDone, &QZ274_info_class::ClearDone, &QZ274_info_class::LabelGlyphsDone}) {
        view.calls.clear();
        // Each of the three flags is cleared by the step that shows the picture.
        DeviceImage.*flag = 1;
        StepLinkStatus(view);
        EXPECT_EQ(DeviceImage.*flag, 0);
        EXPECT_EQ(view.calls, (std::vector<std::string>{"picture", "timer2 on", "progress 0", "offline"}));
    }
    view.calls.clear();
    HideDonePicture(view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hide picture", "timer2 off"}));
}

TEST_F(LinkStatusTest, WriteDoneShowsOneSuccessBoxThenHidesTheProgress) {
    for (uint8_t language : {uint8_t{0}, uint8_t{1}}) {
        LanguageFlag = language;
        boxes.clear();
        view.calls.clear();
        DeviceImage.WriteDone = 1;
        // WriteDone must already be cleared when the box shows, so the nested step adds only
        // progress and offline and no second box; the progress is hidden only after the box
        // returns.
        duringBox = [&] {
            EXPECT_EQ(DeviceImage.WriteDone, 0);
            StepLinkStatus(view);  // Timer1 keeps firing under the box
        };
        StepLinkStatus(view);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, language == 1 ? "Write Watch succeeded" : "对码写入成功");
        // The English success box has an empty caption.
        EXPECT_EQ(boxes[0].caption, language == 1 ? "" : "系统提示");
        EXPECT_EQ(view.calls,
                  (std::vector<std::string>{"box", "progress 0", "offline", "hide progress", "progress 0", "offline"}));
    }
}

TEST_F(LinkStatusTest, ReadDoneFillsTheGridsThenShowsTheChineseBoxInEveryLanguage) {
    DeviceImage.ReadDone = 1;
    StepLinkStatus(view);
    EXPECT_EQ(DeviceImage.ReadDone, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "对码读取成功");
    EXPECT_EQ(boxes[0].caption, "系统提示");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"read back", "box", "hide progress", "progress 0", "offline"}));
}

TEST_F(LinkStatusTest, ProgressFollowsTheReadSlotsOnlyWhilePairingIsRead) {
    QZ274_info_class& d = DeviceImage;
    d.ReadGlyphSlot = 50;
    d.ReadTextSlot = 120;
    d.ReadKeypadSlot = 3;
    d.GlyphPairingIndex = 1;
    d.TextPairingIndex = 2;
    d.KeypadIndex = 3;
    d.LabelGlyphIndex = 4;
    d.KeyGlyphIndex = 5;
    d.StaffGlyphIndex = 6;
    d.CustomKeyIndex = 7;
    d.CurrentCommand = CmdReadPairing;
    // While pairing is read, progress is the sum of the read slots, 50 + 120 + 3 = 173; otherwise
    // it is the sum of the seven indices, 1 + 2 + ... + 7 = 28.
    StepLinkStatus(view);
    d.CurrentCommand = CmdReadKeypadInfo;
    StepLinkStatus(view);
    d.CurrentCommand = 0;
    StepLinkStatus(view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"progress 173", "offline", "progress 28", "offline", "progress 28",
                                                    "offline"}));
}

TEST_F(LinkStatusTest, LinkShowsOnlineForThreeTicksAfterAGoodFrame) {
    DataLinkAliveCount = 3;
    // Online shows while the count is 3, 2 and 1, each step lowering it; on the fourth step it is
    // 0, shows offline and stays at 0.
    for (int i = 0; i < 4; ++i) StepLinkStatus(view);
    EXPECT_EQ(DataLinkAliveCount, 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"progress 0", "online", "progress 0", "online", "progress 0",
                                                    "online", "progress 0", "offline"}));
}

}  // namespace
