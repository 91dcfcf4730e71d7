#pragma once
// The real main window with its real timers, shown, on a store whose data
// cable port is a pseudo-terminal, and a simulated wristband at the far end
// answering from the window's own event loop (also inside nested loops). The
// link is on line when a test starts.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "forms_test_support.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

class LiveWristbandWindow : public testing::Test {
protected:
    void SetUp() override { openLiveWindow({"INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')"}); }

    // The window over a store holding what the statements put in it.
    void openLiveWindow(const std::vector<std::string>& statements) {
        bandcfg::ResetProgramState();
        { bandcfg::TForm1 first; }  // makes the store
        testsupport::execSql(folder.store(), "INSERT INTO COM_Table VALUES('ttyUSB0')");
        for (const std::string& statement : statements) testsupport::execSql(folder.store(), statement);
        form = std::make_unique<bandcfg::TForm1>();
        form->show();
        QObject::connect(&service, &QTimer::timeout, [this] { band.serviceOnce(0); });
        service.start(5);
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->SpeedButton5->isEnabled(); }, 3000)) << "link on line";
    }
    void TearDown() override {
        service.stop();
        form->FormClose();
        form.reset();
        testsupport::processEvents();
        bandcfg::ResetProgramState();
    }

    testsupport::ProgramFolder folder;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line{devices, "ttyUSB0"};
    fixtures::SimulatedWristband band{line};
    QTimer service;
    std::unique_ptr<bandcfg::TForm1> form;
};
