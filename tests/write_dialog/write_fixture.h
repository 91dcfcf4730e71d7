#pragma once
// A main window on a temporary store and a pseudo-terminal data port, with its
// timers stopped so the test drives the link and the status display itself;
// helpers to find the dialogs it opens and to run a write to its end.

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "common/language.h"
#include "forms_test_support.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

using namespace bandcfg;

namespace writetest {

// The visible dialog of the class opened last, or nullptr.
template <class Dialog>
Dialog* shownDialog() {
    Dialog* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<Dialog*>(w); d && d->isVisible()) found = d;
    return found;
}

class WriteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bandcfg::ResetProgramState();
        bandcfg::ResetStaffComboNames();
        {
            TForm1 first;  // makes the store
        }
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TForm11*>(w) || dynamic_cast<TForm12*>(w)) delete w;
        form.reset();
        testsupport::processEvents();
        bandcfg::ResetProgramState();
    }

    void sql(const std::string& statement) { testsupport::execSql(folder.store(), statement); }

    // The main window over the store as the test left it, with the data port
    // open unless told otherwise. Its timers are stopped: the test ticks them.
    void openWindow(bool withPort = true) {
        if (withPort) sql("INSERT INTO COM_Table VALUES('ttyUSB0')");
        form = std::make_unique<TForm1>();
        for (ui::Timer* t : {form->Timer1, form->Timer2, form->Timer6, form->Timer7}) t->setEnabled(false);
        boxes.boxes.clear();
    }

    TForm11* openWriteDialog() {
        form->SpeedButton5->click();
        return shownDialog<TForm11>();
    }

    // Timer7 ticks with the wristband answering every frame before the next
    // tick, and a Timer1 tick every 200 ms, until the success message is shown
    // (and a second longer, to see that it shows once).
    void runWriteToTheEnd(fixtures::SimulatedWristband& band) {
        int ticksAfterSuccess = -1;
        for (int tick = 0; tick < 3000 && ticksAfterSuccess < 40; ++tick) {
            const int32_t waitBefore = DataLinkWait;
            form->Timer7Timer();
            if (DataLinkWait > 0 && waitBefore <= 1) band.serviceOnce();
            if (tick % 7 == 6) form->Timer1Timer();
            if (ticksAfterSuccess >= 0)
                ++ticksAfterSuccess;
            else if (!boxes.boxes.empty())
                ticksAfterSuccess = 0;
        }
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line{devices, "ttyUSB0"};
    std::unique_ptr<TForm1> form;
};

}  // namespace writetest
