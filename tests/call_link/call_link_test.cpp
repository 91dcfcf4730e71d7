// The call link against a simulated pager transmitter on a pseudo-terminal,
// one Timer3 step at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bandcall/call_link.h"
#include "bandcall/call_port.h"
#include "call_port_test_base.h"
#include "tests/fixtures/simulated_transmitter.h"

namespace {

// The test frame as the transmitter records it, one entry per frame.
const std::string kTest = "AT+TEST";

class CallLinkTest : public CallPortTestBase {
protected:
    // The transmitter is made before the port opens, as its pseudo-terminal is what the name
    // "ttyCALL0" opens.
    void SetUp() override {
        CallPortTestBase::SetUp();
        transmitter_ = std::make_unique<SimulatedTransmitter>(folder_, "ttyCALL0");
        CallPortName = "ttyCALL0";
        OpenCallPort(CallPortName);
        ASSERT_EQ(CallPortOpen, 1);
    }

    SimulatedTransmitter& transmitter() { return *transmitter_; }
    // One Timer3 step; then the transmitter takes and answers what was written.
    void StepAndService() {
        CallLinkStep(view_);
        transmitter().service();
    }
    // Each call is one Timer5 tick of the alive countdown, with no Timer3 step between them.
    void TickTimer5(int times) {
        for (int i = 0; i < times; ++i) CountDownCallLinkAlive(view_);
    }

    std::unique_ptr<SimulatedTransmitter> transmitter_;
    FakeCallLinkView view_;
};

using Commands = std::vector<std::string>;

TEST_F(CallLinkTest, EmptyQueueWritesOneTestCommandEveryStep) {
    for (int i = 0; i < 3; ++i) StepAndService();
    EXPECT_EQ(transmitter().received(), (Commands{kTest, kTest, kTest}));
}

// IDs go out in queue order, one per step; once the queue is spent each step writes a test command
// again.
TEST_F(CallLinkTest, QueueGoesOutOneIdPerStepThenTestsResume) {
    StartCallQueue({7, 123, 0});
    for (int i = 0; i < 5; ++i) StepAndService();
    EXPECT_EQ(transmitter().received(),
              (Commands{"AT+CALL=999+007", "AT+CALL=999+123", "AT+CALL=999+000", kTest, kTest}));
}

// After ID 1 has gone out, the new queue {9} replaces the rest, so 2 and 3 are never written.
TEST_F(CallLinkTest, NewCallSendsItsFirstIdNextAndDropsTheOldRest) {
    StartCallQueue({1, 2, 3});
    StepAndService();
    StartCallQueue({9});
    StepAndService();
    StepAndService();
    EXPECT_EQ(transmitter().received(), (Commands{"AT+CALL=999+001", "AT+CALL=999+009", kTest}));
}

TEST_F(CallLinkTest, SendOkShowsNoteAndASecondOneDoesNotRestartItsTimer) {
    StartCallQueue({5, 6});
    StepAndService();  // the first call, answered "SEND OK"
    StepAndService();  // reads it; the second call
    EXPECT_TRUE(view_.noteVisible);
    EXPECT_TRUE(view_.noteTimerRunning);
    EXPECT_TRUE(view_.callButtonEnabled);
    // Only "ON LINE" sets the alive count, so a "SEND OK" leaves it at 0.
    EXPECT_EQ(CallLinkAliveCount, 0);

    // The second "SEND OK" was already answered by the service before; this step reads it and
    // shows the note again without a second timer start.
    CallLinkStep(view_);  // reads the second "SEND OK" while the timer runs
    EXPECT_EQ(view_.noteTimerStarts, 1);

    HideCallSentNote(view_);
    EXPECT_FALSE(view_.noteVisible);
    EXPECT_FALSE(view_.noteTimerRunning);
}

TEST_F(CallLinkTest, OnLineKeepsLinkOnLineFor19TicksAndDropsItAtThe20th) {
    StepAndService();
    CallLinkStep(view_);  // reads "ON LINE"
    // Reading "ON LINE" sets the count to 20; each tick takes one off, and the link shows off line
    // only when it reaches 0 at the 20th tick.
    ASSERT_EQ(CallLinkAliveCount, 20);
    EXPECT_FALSE(view_.noteVisible);
    for (int tick = 1; tick <= 19; ++tick) {
        CountDownCallLinkAlive(view_);
        ASSERT_TRUE(view_.onLineShown) << tick;
        ASSERT_TRUE(view_.callButtonEnabled) << tick;
    }
    CountDownCallLinkAlive(view_);
    EXPECT_FALSE(view_.onLineShown);
    EXPECT_FALSE(view_.callButtonEnabled);
}

TEST_F(CallLinkTest, TransmitterAnsweringEveryTestStaysOnLine) {
    for (int step = 0; step < 5; ++step) {
        StepAndService();
        TickTimer5(12);  // 1200 ms between steps
        // The first step's answer is read only by the next step, so the count is 20 from step 1
        // on; 12 ticks leave it at 8 before the next "ON LINE" sets it back to 20.
        if (step > 0) {
            ASSERT_TRUE(view_.onLineShown) << step;
        }
    }
}

TEST_F(CallLinkTest, SilentTransmitterGoesOffLineWhileQueueGoesOn) {
    StepAndService();
    CallLinkStep(view_);  // reads "ON LINE"
    transmitter().setAnswering(SimulatedTransmitter::Answering::Silently);
    // This service takes the test command the previous step wrote and answers nothing, which is
    // why two test commands come before the calls.
    transmitter().service();
    StartCallQueue({4, 8});
    StepAndService();
    TickTimer5(12);
    StepAndService();
    TickTimer5(12);
    // 20 from "ON LINE" minus 24 ticks reaches 0, yet both queued calls were still written.
    EXPECT_FALSE(view_.onLineShown);
    EXPECT_FALSE(view_.callButtonEnabled);
    EXPECT_EQ(transmitter().received(), (Commands{kTest, kTest, "AT+CALL=999+004", "AT+CALL=999+008"}));
}

TEST_F(CallLinkTest, OtherTextEnablesCallButtonOnly) {
    transmitter().send("ERROR\r\n");
    CallLinkStep(view_);
    EXPECT_TRUE(view_.callButtonEnabled);
    EXPECT_FALSE(view_.noteVisible);
    EXPECT_EQ(CallLinkAliveCount, 0);
    // With the count already at 0, 25 ticks do not disable the call button that the other text
    // enabled.
    TickTimer5(25);
    EXPECT_TRUE(view_.callButtonEnabled);
    EXPECT_FALSE(view_.onLineShown);
}

TEST_F(CallLinkTest, BothPhrasesInOneReadActTogether) {
    transmitter().send("SEND OK\r\nON LINE\r\n");
    CallLinkStep(view_);
    EXPECT_TRUE(view_.noteVisible);
    EXPECT_EQ(CallLinkAliveCount, 20);
}

TEST_F(CallLinkTest, PhraseSplitOverTwoReadsIsFoundInNeither) {
    // Each reply is cut at half its length: 9 bytes of "ON LINE\r\n" give "ON L" now and "INE\r\n"
    // at the next service.
    transmitter().setAnswering(SimulatedTransmitter::Answering::SplitOverTwoReads);
    StepAndService();  // "ON L" arrives
    CallLinkStep(view_);
    transmitter().service();  // "INE\r\n", and half of the next answer
    // This read holds "INE\r\nON L", the rest of one answer and half of the next, so neither holds
    // the whole phrase.
    CallLinkStep(view_);
    EXPECT_EQ(CallLinkAliveCount, 0);
    EXPECT_TRUE(view_.callButtonEnabled);
}

TEST_F(CallLinkTest, ReplyTextEndsAtItsFirstNulByte) {
    // The NUL is at byte 7, so only "SEND OK" is seen and the "ON LINE" after it never sets the
    // count.
    transmitter().send(std::string("SEND OK\0ON LINE", 15));
    CallLinkStep(view_);
    EXPECT_TRUE(view_.noteVisible);
    EXPECT_EQ(CallLinkAliveCount, 0);
}

TEST_F(CallLinkTest, FiveHundredQueuedBytesAreReadAndMoreAreDiscarded) {
    struct Case {
        size_t queued;
        bool read;
    };
    for (const Case& c : {Case{500, true}, Case{501, false}}) {
        SCOPED_TRACE(c.queued);
        CallLinkAliveCount = 0;
        // The filler plus the 7 bytes of "ON LINE" make exactly the queued count: 493 + 7 = 500 is
        // read, 501 is discarded whole, so the phrase at its end is not seen.
        transmitter().send(std::string(c.queued - 7, '.') + "ON LINE");
        CallLinkStep(view_);
        EXPECT_EQ(CallLinkAliveCount, c.read ? 20 : 0);
        // What was discarded is gone: the next read holds only the next answer.
        CallLinkAliveCount = 0;
        // The step also wrote a test command; its answer is what the next read must hold on its
        // own.
        transmitter().service();
        CallLinkStep(view_);
        EXPECT_EQ(CallLinkAliveCount, 20);
    }
}

TEST_F(CallLinkTest, ClosedPortSendsNothingAndQueueWaits) {
    CallPortHandle.close();
    CallPortOpen = 0;
    StartCallQueue({5});
    StepAndService();
    EXPECT_TRUE(transmitter().received().empty());
    // CallQueueNext stays at 0, so ID 5 is still first to go out once the port is open again.
    EXPECT_EQ(CallQueueNext, 0);
}

TEST_F(CallLinkTest, VanishedTransmitterIsReopenedSilentlyOnceBack) {
    StartMultimediaTimer();
    StepAndService();
    transmitter().vanish();
    StartCallQueue({5});
    // Once the device is gone the steps close the port, request a reopen and stop the multimedia
    // timer, and the queued ID is not taken.
    CallLinkStep(view_);
    CallLinkStep(view_);
    EXPECT_EQ(CallPortOpen, 0);
    EXPECT_EQ(CallPortReopenRequest, 1);
    EXPECT_EQ(CallQueueNext, 0);
    EXPECT_EQ(MultimediaTimerRunning, 0u);

    transmitter().comeBack();
    CallLinkStep(view_);
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_EQ(CallPortReopenRequest, 0);
    transmitter().service();
    // The test command is the one written before the device vanished; the step that reopened the
    // port wrote the queued call, and no box was shown.
    EXPECT_EQ(transmitter().received(), (Commands{kTest, "AT+CALL=999+005"}));
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
