// Opening the call port from start-up or the call-port dialog.

#include <gtest/gtest.h>

#include "bandcall/call_link.h"
#include "bandcall/call_port.h"
#include "call_port_test_base.h"
#include "common/language.h"
#include "tests/fixtures/simulated_transmitter.h"

namespace {

class CallPortTest : public CallPortTestBase {
protected:
    void SetUp() override {
        CallPortTestBase::SetUp();
        // Two devices, so a test can hold one port or switch between them.
        first_ = std::make_unique<SimulatedTransmitter>(folder_, "ttyCALL0");
        second_ = std::make_unique<SimulatedTransmitter>(folder_, "ttyCALL1");
    }
    void TearDown() override {
        // One case switches the program to Chinese; the flag goes back to English before the
        // shared state is reset.
        LanguageFlag = 1;
        CallPortTestBase::TearDown();
    }

    std::unique_ptr<SimulatedTransmitter> first_, second_;
    FakeCallLinkView view_;
};

TEST_F(CallPortTest, PortHeldElsewhereOrMissingShowsItsBoxInTheCurrentLanguage) {
    // The holder keeps ttyCALL1 open, so the program cannot open it; "ttyNONE" does not exist in
    // the device folder.
    serial::Port holder;
    ASSERT_TRUE(holder.open("ttyCALL1"));
    struct Case {
        uint8_t language;
        const char* port;
        const char* text;
        const char* caption;
    };
    for (const Case& c : {Case{1, "ttyCALL1", "Com port does not exist or occupied!", "Error"},
                          Case{0, "ttyCALL1", "呼叫串口不存在或串口被占用!请检查...", "系统错误"},
                          Case{1, "ttyNONE", "Com port does not exist or occupied!", "Error"}}) {
        SCOPED_TRACE(c.port);
        // Each case starts from an open working port, so the failure must close it.
        OpenCallPort("ttyCALL0");
        ASSERT_EQ(CallPortOpen, 1);
        LanguageFlag = c.language;
        bool closedWhenShown = false;
        ui::setMessageBoxResponder([&](const ui::MessageBoxCall& box) {
            // Timers keep firing under the box: the port must already count as closed.
            closedWhenShown = CallPortOpen == 0 && !CallPortHandle.isOpen();
            boxes_.push_back(box);
            return ui::Result::Ok;
        });
        boxes_.clear();
        OpenCallPort(c.port);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.text);
        EXPECT_EQ(boxes_[0].caption, c.caption);
        EXPECT_EQ(boxes_[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(boxes_[0].icon, ui::Icon::None);
        EXPECT_TRUE(closedWhenShown);
        EXPECT_EQ(CallPortOpen, 0);
    }
}

// Opening the port already open again leaves it open and shows no box.
TEST_F(CallPortTest, ChoosingTheCurrentPortAgainReopensIt) {
    OpenCallPort("ttyCALL0");
    OpenCallPort("ttyCALL0");
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CallPortTest, ChoosingAnotherPortReleasesTheFormerOne) {
    OpenCallPort("ttyCALL0");
    OpenCallPort("ttyCALL1");
    ASSERT_EQ(CallPortOpen, 1);
    serial::Port former;
    // Only when the program has let ttyCALL0 go can another port open it.
    EXPECT_TRUE(former.open("ttyCALL0"));
    SendNextCallFrame();
    second_->service();
    EXPECT_EQ(second_->received(), std::vector<std::string>{"AT+TEST"});
}

TEST_F(CallPortTest, PendingReopenActsOnTheNewlyChosenPortAtTheNextStep) {
    StartMultimediaTimer();
    OpenCallPort("ttyCALL0");
    CallPortOpen = 0;  // as a comm error leaves it
    CallPortReopenRequest = 1;

    // Choosing a port in the dialog leaves the pending reopen request and the multimedia timer as
    // they were.
    OpenCallPort("ttyCALL1");
    CallPortName = "ttyCALL1";
    EXPECT_EQ(CallPortReopenRequest, 1);
    EXPECT_EQ(MultimediaTimerRunning, 1u);

    // The step acts on the request: it clears it, leaves the port open and stops the multimedia
    // timer, and its test command reaches ttyCALL1.
    CallLinkStep(view_);
    EXPECT_EQ(CallPortReopenRequest, 0);
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_EQ(MultimediaTimerRunning, 0u);
    second_->service();
    EXPECT_EQ(second_->received(), std::vector<std::string>{"AT+TEST"});
}

}  // namespace
