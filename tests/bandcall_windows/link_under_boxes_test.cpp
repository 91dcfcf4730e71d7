// The call link steps on under a message box: the real main window with its
// real timers, a simulated pager transmitter serviced from the same event
// loop, and a real close confirmation answered by a timer.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

#include "bandcall/call_link.h"
#include "bandcall/forms/main_window.h"
#include "bandcall/globals.h"
#include "common/records_store.h"
#include "forms_test_support.h"
#include "real_message_boxes.h"
#include "tests/store_trouble/store_troubles.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_transmitter.h"
#include "tests/support/store_lock.h"

using namespace bandcall;

namespace {

// The store as a first start makes it, then the rows; the process state
// fresh again for the program under test.
void makeStore(const testsupport::ProgramFolder& folder, const std::string& rows) {
    ResetProgramState();
    { TForm1 first; }
    testsupport::execSql(folder.store(), rows);
    ResetProgramState();
}

class CallLinkUnderBoxes : public testing::Test {
protected:
    void SetUp() override {
        makeStore(folder,
                  "insert into CALL_COM_Table values('ttyCALL0');"
                  "insert into STUFF_Table values('Ann','7','A1','Male','','');"
                  "insert into STUFF_Table values('Bob','123','B2','Male','','')");
        form = std::make_unique<TForm1>();
        form->show();
        QObject::connect(&service, &QTimer::timeout, [this] { transmitter.service(); });
        service.start(20);
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->BitBtn24->isEnabled(); }, 5000)) << "transmitter on line";
    }
    void TearDown() override {
        service.stop();
        form->FormClose();
        form.reset();
        testsupport::processEvents();
        ResetProgramState();
    }

    bool received(const std::string& command) const {
        const auto& all = transmitter.received();
        return std::find(all.begin(), all.end(), command) != all.end();
    }

    testsupport::ProgramFolder folder;
    fixtures::DeviceFolder devices;
    SimulatedTransmitter transmitter{devices, "ttyCALL0"};
    QTimer service;
    std::unique_ptr<TForm1> form;
};

// Call, then Quit: while the close confirmation is open, the queued calls go
// out step by step, one a step of the link's timer; Cancel keeps the window.
// The box stays open for three steps (two calls, and the one that finds the
// queue empty), however late a loaded machine delivers them.
TEST_F(CallLinkUnderBoxes, QueuedCallsGoOutUnderTheCloseConfirmation) {
    testsupport::RealMessageBoxes boxes(30000);
    boxes.answerCancel = true;
    int stepsUnderTheBox = 0;
    const ui::Handler step = form->Timer3->onTimer;
    form->Timer3->onTimer = [&, step] {
        if (boxes.openNow() > 0) ++stepsUnderTheBox;
        step();
    };
    bool bothSentUnderTheBox = false;
    boxes.answerWhen = [&] {
        if (stepsUnderTheBox < 3) return false;
        bothSentUnderTheBox = received("AT+CALL=999+007") && received("AT+CALL=999+123");
        return true;
    };
    form->CheckBox4MouseDown();  // ticks every row
    form->BitBtn24->click();
    form->SpeedButton6->click();
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Press OK Exit "});
    ASSERT_GE(stepsUnderTheBox, 3) << "the link stopped under the box";
    EXPECT_TRUE(bothSentUnderTheBox);
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the window";
}

// A staff member added by another program shows at a step of the link; Call
// with them ticked names the one whose pager ID has no three digits in a box,
// and the others' calls go out while that box is open.
TEST_F(CallLinkUnderBoxes, CallsGoOutWhileTheBoxNamesTheStaffLeftOut) {
    testsupport::execSql(folder.store(), "insert into STUFF_Table values('Cai','1000','C3','Male','','')");
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->ListView1->rowCount() == 3; }, 10000))
        << "the list follows the store";
    testsupport::RealMessageBoxes boxes(30000);
    bool bothSentUnderTheBox = false;
    boxes.answerWhen = [&] {
        bothSentUnderTheBox = received("AT+CALL=999+007") && received("AT+CALL=999+123");
        return bothSentUnderTheBox;
    };
    form->CheckBox4MouseDown();  // ticks every row
    form->BitBtn24->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "These ticked staff were not paged:\nPager ID not between 0 and 999: Cai (1000)"});
    EXPECT_TRUE(bothSentUnderTheBox);
}

// The store moved out of the program folder while bandcall runs: the step
// that first cannot follow it tells it, and the steps that run under that
// box tell nothing more, though each of them meets the same trouble. Once
// the store is back the list follows it again without a word.
TEST_F(CallLinkUnderBoxes, StoreTroubleMetByAStepIsToldOnceWhileStepsGoOnUnderItsBox) {
    testsupport::RealMessageBoxes boxes(30000);
    int stepsUnderTheBox = 0;
    const ui::Handler step = form->Timer3->onTimer;
    form->Timer3->onTimer = [&, step] {
        if (boxes.openNow() > 0) ++stepsUnderTheBox;
        step();
    };
    boxes.answerWhen = [&] { return stepsUnderTheBox >= 3; };
    storetrouble::StartedTrouble moved(storetrouble::Kind::FileMoved, folder.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 1; }, 30000));
    EXPECT_GE(stepsUnderTheBox, 3);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("The records store " + folder.store().string() + " is not there", 0), 0u)
        << boxes.texts()[0];

    moved.end();
    testsupport::execSql(folder.store(), "insert into STUFF_Table values('Cai','5','C3','Male','','')");
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->ListView1->rowCount() == 3; }, 10000))
        << "the list follows the store again";
    EXPECT_EQ(boxes.texts().size(), 1u);
}

// bandcall started while another program holds the store locked goes on with
// its start-up at a step of the link's timer once the lock has gone. A box
// that start-up shows then (the data cable port is taken) runs a loop in
// which the timer steps on: those steps leave start-up to the one running,
// so the port is tried, and the box shown, once, and the call port opens.
TEST(StartUpUnderBoxes, StartUpGoingOnUnderItsOwnBoxRunsOnce) {
    testsupport::ProgramFolder folder;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal dataLine{devices, "ttyDATA0"};
    SimulatedTransmitter transmitter{devices, "ttyCALL0"};
    makeStore(folder,
              "insert into COM_Table values('ttyDATA0');"
              "insert into CALL_COM_Table values('ttyCALL0');"
              "insert into STUFF_Table values('Ann','7','A1','Male','','')");
    serial::Port elsewhere;
    ASSERT_TRUE(elsewhere.open("ttyDATA0"));
    testsupport::RealMessageBoxes boxes(30000);

    auto lock = std::make_unique<testsupport::StoreLock>(folder.store());
    TForm1 form;
    form.show();
    ASSERT_EQ(form.ListView1->rowCount(), 0);
    int stepsUnderTheBox = 0;
    const ui::Handler step = form.Timer3->onTimer;
    form.Timer3->onTimer = [&, step] {
        if (boxes.openNow() > 0) ++stepsUnderTheBox;
        step();
    };
    boxes.answerWhen = [&] { return stepsUnderTheBox >= 2; };
    lock.reset();

    EXPECT_TRUE(QTest::qWaitFor([] { return CallPortOpen == 1; }, 15000));
    EXPECT_GE(stepsUnderTheBox, 2);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Com port does not exist or occupied!"});
    EXPECT_EQ(form.ListView1->rowCount(), 1);
    form.FormClose();
    testsupport::processEvents();
    ResetProgramState();
}

}  // namespace
