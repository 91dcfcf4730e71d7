// The data port as the main window handles it: the stored port at start-up,
// the port dialog, the link display and the close.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QTest>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "common/language.h"
#include "forms_test_support.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

using namespace bandcfg;

using testsupport::execSql;
using testsupport::queryRows;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every test gets a pseudo-terminal named ttyUSB0 in the device folder. The window is created only
// by openWithStoredPort, after the store has been set up.
class DataPortWindowTest : public ::testing::Test {
protected:
    // The program's globals are reset on both sides of each test so that port names and open flags
    // do not leak between tests.
    void SetUp() override { bandcfg::ResetProgramState(); }
    void TearDown() override {
        form.reset();
        // Processing events after destroying the window lets its deferred work finish before the
        // globals are reset.
        testsupport::processEvents();
        bandcfg::ResetProgramState();
    }
    // A store whose COM_Table names `port` (none when empty), then the window.
    void openWithStoredPort(const std::string& port) {
        {
            // A throwaway window creates the store, so a row can be added before the tested window
            // reads COM_Table at start-up.
            TForm1 first;  // makes the store
        }
        // The name is spliced into the SQL as given; an empty name adds no row.
        if (!port.empty()) execSql(folder.store(), "INSERT INTO COM_Table VALUES('" + port + "')");
        // Boxes raised by the throwaway window are dropped, so only the tested window's boxes
        // count.
        boxes.boxes.clear();
        form = std::make_unique<TForm1>();
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line{devices, "ttyUSB0"};
    std::unique_ptr<TForm1> form;
};

TEST_F(DataPortWindowTest, StartUpOpensTheStoredPortWhenTheMachineHasIt) {
    openWithStoredPort("ttyUSB0");
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(DataPortName, "ttyUSB0");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DataPortWindowTest, StartUpIgnoresAPortTheMachineDoesNotList) {
    // Three cases are covered: an empty name (no row), a port that does not exist, and a name that
    // differs only in case, which shows the match against the device list is case-sensitive.
    // DataPortName is cleared first so a value left from the last round cannot pass.
    for (const std::string port : {"", "ttyUSB7", "TTYUSB0"}) {
        DataPortName.clear();
        openWithStoredPort(port);
        EXPECT_EQ(DataPortOpen, 0) << port;
        EXPECT_EQ(DataPortName, "") << port;
        EXPECT_TRUE(boxes.boxes.empty()) << port;
        form.reset();
    }
}

TEST_F(DataPortWindowTest, StartUpWithABusyPortTellsAndRemembersTheName) {
    serial::Port holder;
    ASSERT_TRUE(holder.open("ttyUSB0"));
    openWithStoredPort("ttyUSB0");
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(DataPortName, "ttyUSB0") << "the link goes on trying this name";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Com port does not exist or occupied!");
    EXPECT_EQ(boxes.boxes[0].caption, "Error");

    // Once the holder lets go, the link takes the port silently.
    holder.close();
    boxes.boxes.clear();
    // A Timer7 tick retries the remembered name and now opens the port without a box.
    form->Timer7Timer();
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DataPortWindowTest, PortDialogListsPortsAndStoresTheChoice) {
    fixtures::PseudoTerminal second{devices, "ttyUSB1"};
    openWithStoredPort("");
    DataPortName = "ttyUSB1";
    auto* dialog = new TForm7;
    // The two entries are ttyUSB0 (index 0) and ttyUSB1 (index 1).
    ASSERT_EQ(dialog->ComboBox1->count(), 2);
    EXPECT_EQ(dialog->ComboBox1->text(), "ttyUSB1") << "the current port is preselected";
    EXPECT_EQ(dialog->Label1->caption(), "Data Cable Port");
    EXPECT_EQ(dialog->SpeedButton1->caption(), "OK");
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);

    dialog->ComboBox1->setCurrentIndex(0);
    dialog->SpeedButton1->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(DataPortName, "ttyUSB0");
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM COM_Table"), (Rows{{"ttyUSB0"}}));

    // A second choice updates every row.
    execSql(folder.store(), "INSERT INTO COM_Table VALUES('old')");
    // The second choice writes ttyUSB1 into both rows, the earlier one and 'old', so OK updates
    // every row rather than one.
    auto* again = new TForm7;
    EXPECT_EQ(again->ComboBox1->text(), "ttyUSB0");
    again->ComboBox1->setCurrentIndex(1);
    again->SpeedButton1->click();
    EXPECT_EQ(DataPortName, "ttyUSB1");
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM COM_Table"), (Rows{{"ttyUSB1"}, {"ttyUSB1"}}));

    // Cancel changes nothing.
    auto* cancelled = new TForm7;
    cancelled->ComboBox1->setCurrentIndex(0);
    cancelled->SpeedButton2->click();
    EXPECT_EQ(DataPortName, "ttyUSB1");
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM COM_Table"), (Rows{{"ttyUSB1"}, {"ttyUSB1"}}));
    // The dialogs were made with new and are never deleted by the dialog code here, so they are
    // freed at the end.
    delete dialog;
    delete again;
    delete cancelled;
}

// With LanguageFlag 0, painting shows the Chinese texts; setting it back to 1 and painting again
// switches the caption to English.
TEST_F(DataPortWindowTest, PortDialogKeepsChineseDesignTextsInChinese) {
    openWithStoredPort("");
    LanguageFlag = 0;
    TForm7 dialog;
    dialog.FormPaint();
    EXPECT_EQ(dialog.caption(), "串口设置");
    EXPECT_EQ(dialog.Label1->caption(), "数据线端口");
    EXPECT_EQ(dialog.SpeedButton2->caption(), "取消");
    LanguageFlag = 1;
    dialog.FormPaint();
    EXPECT_EQ(dialog.caption(), "Port Config");
}

TEST_F(DataPortWindowTest, LinkDisplayFollowsTheWristband) {
    openWithStoredPort("ttyUSB0");
    fixtures::SimulatedWristband band(line);
    // For the code 0x1234ABC5, Edit4 shows all eight hex digits ("1234ABC5") and Edit31 only the
    // last one ("5").
    band.reportCode(0x1234ABC5);
    form->Timer1Timer();
    EXPECT_FALSE(form->SpeedButton5->isEnabled()) << "no good frame yet";
    EXPECT_FALSE(form->Image4->isVisibleTo(form.get()));

    // The first Timer7 tick sends a poll, serviceOnce makes the wristband answer it, and the next
    // ten ticks give the link time to read the reply.
    form->Timer7Timer();  // sends the first poll
    band.serviceOnce();
    for (int i = 0; i < 10; ++i) form->Timer7Timer();  // reads the reply
    EXPECT_EQ(LastReceivedCode, 0x1234ABC5u);
    EXPECT_EQ(form->Edit4->text(), "1234ABC5");
    EXPECT_EQ(form->Edit31->text(), "5");

    // This is the first status tick after the good frame: the button turns on and Image4 shows.
    // After three more ticks with no new frame, the button goes off and Image3 shows.
    form->Timer1Timer();
    EXPECT_TRUE(form->SpeedButton5->isEnabled());
    EXPECT_TRUE(form->Image4->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Image3->isVisibleTo(form.get()));
    form->Timer1Timer();
    form->Timer1Timer();
    form->Timer1Timer();
    EXPECT_FALSE(form->SpeedButton5->isEnabled()) << "three ticks after the last good frame";
    EXPECT_TRUE(form->Image3->isVisibleTo(form.get()));
}

TEST_F(DataPortWindowTest, ClosingTheWindowClosesThePort) {
    openWithStoredPort("ttyUSB0");
    ASSERT_EQ(DataPortOpen, 1);
    form->FormClose();
    EXPECT_FALSE(DataPortHandle.isOpen());
    // A fresh Port can open ttyUSB0 only because FormClose released it.
    serial::Port other;
    EXPECT_TRUE(other.open("ttyUSB0")) << "the port is free for another program";
}

}  // namespace
