// The call-port dialog: choosing, opening and keeping the call port.

#include <algorithm>

#include "bandcall_window_fixture.h"

namespace {

using testsupport::queryRows;
using Rows = std::vector<std::vector<std::string>>;

class CallPortDialog : public BandcallWindowFixture {
protected:
    void SetUp() override {
        BandcallWindowFixture::SetUp();
        // The stored COM_Table row makes start-up take ttyDATA0 as the data port; the test that
        // picks ttyDATA0 as the call port relies on that port already being held.
        createStore({"insert into COM_Table values('ttyDATA0')"});
        startProgram();
    }

    // COM PORT: the dialog it makes.
    TForm7* pressComPort() {
        // The open dialogs are recorded before the click so the new one can be found by
        // difference. A press always makes another dialog, so the earlier ones are still listed.
        // The result is nullptr if the click made none.
        const std::vector<TForm7*> before = openPortDialogs();
        form_->SpeedButton1->click();
        for (TForm7* dialog : openPortDialogs())
            if (std::find(before.begin(), before.end(), dialog) == before.end()) return dialog;
        return nullptr;
    }

    static void choose(TForm7& dialog, const std::string& port) {
        // findText gives -1 for a name the box does not list. The assertion then fails the test
        // and leaves choose without changing the selection.
        const int index = dialog.ComboBox2->findText(ui::toQString(port));
        ASSERT_GE(index, 0) << port << " is not offered";
        dialog.ComboBox2->setCurrentIndex(index);
    }

    // Every row is read, so the comparisons against a single row also prove that OK keeps exactly
    // one row.
    Rows storedCallPort() const { return queryRows(folder_.store(), "select * from CALL_COM_Table"); }
};

TEST_F(CallPortDialog, OkOpensTheChosenPortAndKeepsItInOneRow) {
    TForm7* first = pressComPort();
    ASSERT_NE(first, nullptr);
    choose(*first, "ttyCALL0");
    first->SpeedButton1->click();
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_EQ(CallPortName, "ttyCALL0");
    EXPECT_EQ(storedCallPort(), (Rows{{"ttyCALL0"}}));
    EXPECT_FALSE(first->isVisible());
    testsupport::processEvents();

    TForm7* second = pressComPort();
    ASSERT_NE(second, nullptr);
    // The second dialog must start on the port the first one opened.
    EXPECT_EQ(second->ComboBox2->text(), "ttyCALL0") << "the current call port is preselected";
    choose(*second, "ttyCALL1");
    second->SpeedButton1->click();
    EXPECT_EQ(CallPortName, "ttyCALL1");
    EXPECT_EQ(storedCallPort(), (Rows{{"ttyCALL1"}}));
    // Switching from one working port to another shows no box.
    EXPECT_TRUE(boxes_.boxes.empty());

    // One Timer3 tick after the switch sends its frame on the new port: the second transmitter
    // receives exactly AT+TEST.
    form_->Timer3Timer();
    secondTransmitter_.service();
    EXPECT_EQ(secondTransmitter_.received(), std::vector<std::string>{"AT+TEST"});
    // This open only succeeds if the program closed ttyCALL0 when it switched away from it.
    serial::Port former;
    EXPECT_TRUE(former.open("ttyCALL0")) << "the former call port is released";
}

// A quote inside a port name must reach CALL_COM_Table unchanged, and the port must still open.
TEST_F(CallPortDialog, NameWithAQuoteIsStoredAsItIs) {
    // A port name comes from the device folder, not from the program.
    fixtures::PseudoTerminal oddName(devices_, "tty'USB0");
    TForm7* dialog = pressComPort();
    ASSERT_NE(dialog, nullptr);
    choose(*dialog, "tty'USB0");
    dialog->SpeedButton1->click();
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_EQ(storedCallPort(), (Rows{{"tty'USB0"}}));
    // Closes the call port the dialog opened before the oddName terminal is torn down at the end
    // of the scope.
    CallPortHandle.close();
}

// Start-up holds ttyDATA0 as the data port, so opening it as the call port fails with a box. The
// name is still kept in memory and in the table, and the data port stays open.
TEST_F(CallPortDialog, TheDataCablePortThatBandcallHoldsFailsButIsKept) {
    TForm7* dialog = pressComPort();
    ASSERT_NE(dialog, nullptr);
    choose(*dialog, "ttyDATA0");
    dialog->SpeedButton1->click();
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Com port does not exist or occupied!"});
    EXPECT_EQ(CallPortOpen, 0);
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(CallPortName, "ttyDATA0");
    EXPECT_EQ(storedCallPort(), (Rows{{"ttyDATA0"}}));
}

TEST_F(CallPortDialog, CancelChangesNothing) {
    TForm7* dialog = pressComPort();
    ASSERT_NE(dialog, nullptr);
    choose(*dialog, "ttyCALL1");
    // SpeedButton2 is Cancel: it hides the dialog without opening a port, changing the name or
    // writing a row.
    dialog->SpeedButton2->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(CallPortOpen, 0);
    EXPECT_EQ(CallPortName, "");
    EXPECT_TRUE(storedCallPort().empty());
}

TEST_F(CallPortDialog, EachPressMakesAnotherDialog) {
    ASSERT_NE(pressComPort(), nullptr);
    ASSERT_NE(pressComPort(), nullptr);
    // Both dialogs stay open; the second press does not reuse the first.
    EXPECT_EQ(openPortDialogs().size(), 2u);
}

TEST_F(CallPortDialog, TextsInBothLanguages) {
    TForm7* english = pressComPort();
    ASSERT_NE(english, nullptr);
    // FormPaint applies the texts for the current LanguageFlag: 1 gives English, 0 gives Chinese.
    english->FormPaint();
    EXPECT_EQ(english->caption(), "Port Config");
    EXPECT_EQ(english->Label2->caption(), "Watch Pager Port");
    EXPECT_EQ(english->SpeedButton1->caption(), "OK");
    EXPECT_EQ(english->SpeedButton2->caption(), "Cancel");

    LanguageFlag = 0;
    TForm7* chinese = pressComPort();
    ASSERT_NE(chinese, nullptr);
    chinese->FormPaint();
    EXPECT_EQ(chinese->caption(), "串口设置");
    EXPECT_EQ(chinese->Label2->caption(), "呼叫器端口");
    EXPECT_EQ(chinese->SpeedButton1->caption(), "确认");
    EXPECT_EQ(chinese->SpeedButton2->caption(), "取消");
}

// With no serial port at all there is nothing to choose: OK closes the
// dialog and changes nothing.
TEST(CallPortDialogWithoutPorts, OkWithAnEmptyListOpensAndStoresNothing) {
    testsupport::ProgramFolder folder;
    fixtures::DeviceFolder noPorts;
    testsupport::MessageBoxRecorder boxes;
    // The call-link globals are reset at both ends because this test has no fixture to do it.
    ResetCallLinkState();
    LanguageFlag = 1;
    TForm1 form;
    // A current name is set even though no port exists, to show that OK with an empty list keeps
    // it.
    CallPortName = "ttyUSB3";
    auto* dialog = new TForm7;
    ASSERT_EQ(dialog->ComboBox2->count(), 0);
    dialog->SpeedButton1->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(CallPortName, "ttyUSB3");
    EXPECT_TRUE(queryRows(folder.store(), "select * from CALL_COM_Table").empty());
    testsupport::processEvents();
    ResetCallLinkState();
}

}  // namespace
