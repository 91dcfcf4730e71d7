#pragma once
// A program folder with a records store, serial lines in a temporary device
// folder (a data cable line and two pager transmitters), every message box
// recorded, and bandcall's process-wide state fresh for each test.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "bandcall/call_link.h"
#include "bandcall/forms/main_window.h"
#include "bandcall/forms/port_dialog.h"
#include "bandcall/globals.h"
#include "common/data_port.h"
#include "common/language.h"
#include "common/records_store.h"
#include "forms_test_support.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_transmitter.h"

using namespace bandcall;

class BandcallWindowFixture : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        for (TForm7* dialog : openPortDialogs()) dialog->release();
        form_.reset();
        testsupport::processEvents();
        resetProcessState();
    }

    static void resetProcessState() { bandcall::ResetProgramState(); }

    // The store as a first start leaves it, then the given statements.
    void createStore(const std::vector<std::string>& statements = {}) {
        struct NoWindow : RecordsStoreWindow {
            void applyStoredLanguage(bool) override {}
            void showStoredLanguageOnly(bool) override {}
            void repaint() override {}
        } window;
        store::Connection connection;
        store::Query query{connection};
        OpenRecordsStore(connection, query, window);
        connection.close();
        for (const std::string& sql : statements) testsupport::execSql(folder_.store(), sql);
    }

    void startProgram() { form_ = std::make_unique<TForm1>(); }

    // Port dialogs shown now.
    static std::vector<TForm7*> openPortDialogs() {
        std::vector<TForm7*> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TForm7*>(w); d && d->isVisible()) dialogs.push_back(d);
        return dialogs;
    }

    testsupport::ProgramFolder folder_;
    fixtures::DeviceFolder devices_;
    fixtures::PseudoTerminal dataLine_{devices_, "ttyDATA0"};
    SimulatedTransmitter transmitter_{devices_, "ttyCALL0"};
    SimulatedTransmitter secondTransmitter_{devices_, "ttyCALL1"};
    testsupport::MessageBoxRecorder boxes_;
    std::unique_ptr<TForm1> form_;
};
