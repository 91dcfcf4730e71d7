// The windows of both programs under a real window manager (openbox on an X
// server), at the scale and screen size the desktop session gives: windows
// that fit the screen with every control within reach, the progress bar of a
// write in sight, dialogs transient for the window that opened them, typing
// into a record dialog while its main window is disabled, Escape in every
// dialog, message boxes in the program's language with the title the caption
// asks for and room for all of it, no text cut off by its control, and each
// program's own window class. What the window manager sees is read back
// from the X server with xprop; what the user does goes through the X server
// with xdotool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "bandcall/forms/main_window.h"
#include "bandcall/forms/port_dialog.h"
#include "bandcall/globals.h"
#include "bandcfg/data_link.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/key_value_dialog.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/globals.h"
#include "common/data_port.h"
#include "common/language.h"
#include "common/messages.h"
#include "cut_texts.h"
#include "desktop_support.h"
#include "forms_test_support.h"
#include "platform/ui/application.h"
#include "real_message_boxes.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

using namespace desktop;

namespace {

// Each shown, enabled button under `parent` is scrolled into sight and pressed
// with the mouse; its click handler, replaced here, counts the presses.
void expectEveryButtonPressable(QWidget& parent, const std::string& where) {
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        auto* control = dynamic_cast<ui::Button*>(button);
        if (!control || !control->isVisibleTo(&parent) || !control->isEnabled()) continue;
        SCOPED_TRACE(where + ": " + control->caption());
        int presses = 0;
        control->onClick = [&] { ++presses; };
        ASSERT_TRUE(scrollIntoSight(*control));
        clickThroughX(*control);
        EXPECT_TRUE(waitFor([&] { return presses == 1; }));
        control->onClick = nullptr;
    }
}

TEST_F(Desktop, MainWindowsLieInsideTheScreen) {
    expectInsideScreen(startBandcfg());
    bandcfgWindow.reset();

    expectInsideScreen(startBandcall());
}

// Tabs are chosen, and buttons pressed, with the mouse through the X server;
// what lies below the screen's edge is scrolled up with the mouse wheel.
TEST_F(Desktop, EveryButtonOfEveryTabCanBeScrolledIntoSightAndPressed) {
    bandcfg::TForm1& main = startBandcfg();
    QTabBar& tabs = *main.PageControl1->tabBar();
    for (int tab = 0; tab < tabs.count(); ++tab) {
        ASSERT_TRUE(wheelUntil(main, Wheel::Up, [&] { return inSight(tabs); }));
        const QPoint middle = tabs.tabRect(tab).center();
        runX("xdotool", QStringList{"mousemove", "--window", QString::number(main.winId())} +
                            devicePoint(main, tabs.mapTo(&main, middle)) + QStringList{"click", "1"});
        ASSERT_TRUE(waitFor([&] { return main.PageControl1->currentIndex() == tab; })) << "tab " << tab;
        expectEveryButtonPressable(*main.PageControl1->widget(tab), "tab " + std::to_string(tab));
    }
    // The progress bar of a write, at the window's bottom edge.
    main.PB1->show();
    EXPECT_TRUE(scrollIntoSight(*main.PB1));
    expectEveryButtonPressable(*main.GroupBox7, "toolbar");
    EXPECT_TRUE(boxes.boxes.empty());
}

// A write started from the write dialog with the keyboard, on a simulated
// wristband at the end of the data cable: from its start to its end the
// progress bar at the window's bottom edge is in sight, in a window whose
// controls scroll. The clear's first frame is lost, so the link goes off line
// for a while and disables Write Watch, which has the focus back meanwhile:
// the focus goes on, the view stays.
TEST_F(Desktop, TheProgressBarIsInSightWhileAWriteRuns) {
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line{devices, "ttyUSB0"};
    fixtures::SimulatedWristband band{line};
    band.loseFrame({.command = CmdClearPairing});
    QTimer service;
    QObject::connect(&service, &QTimer::timeout, [&] { band.serviceOnce(0); });
    service.start(5);
    { bandcfg::TForm1 first; }  // makes the store
    testsupport::execSql(folder.store(), "insert into COM_Table values('ttyUSB0')");
    testsupport::execSql(folder.store(), "insert into STUFF_Table values('Ann','12','S12','F','','')");
    for (int caller = 0; caller < 20; ++caller)
        testsupport::execSql(folder.store(), "insert into Call_Table values('HALL','0A1B2C" +
                                                 std::to_string(10 + caller) + "','Ann','12')");

    bandcfg::TForm1& main = startBandcfg();
    ASSERT_LT(main.height(), 602) << "the window's controls scroll";
    // Write Watch is enabled from the start until the first status tick, which
    // also takes the focus to the pairing grid: the link is on line once its
    // picture shows it.
    ASSERT_TRUE(waitFor([&] { return main.Image4->isVisible(); })) << "link on line";
    ASSERT_TRUE(wheelUntil(main, Wheel::Up, [&] { return inSight(*main.SpeedButton5); }));
    focusOn(*main.SpeedButton5);
    pressKey("Return");
    bandcfg::TForm11* write = nullptr;
    const auto writeDialogActive = [&] {
        return (write = shownDialog<bandcfg::TForm11>()) && QApplication::activeWindow() == write;
    };
    ASSERT_TRUE(waitFor(writeDialogActive)) << "Write Watch " << (main.SpeedButton5->isEnabled() ? "on" : "off")
                                            << ", focus on " << nameOf(QApplication::focusWidget());
    focusOn(*write->BitBtn5);
    pressKey("Return");

    ASSERT_TRUE(waitFor([&] { return main.PB1->isVisible(); }));
    int checks = 0;
    bool offLine = false;
    while (main.PB1->isVisible()) {
        EXPECT_TRUE(inSight(*main.PB1)) << "at " << main.PB1->value() << " of " << main.PB1->maximum() << ": "
                                        << sightOf(*main.PB1);
        offLine = offLine || !main.SpeedButton5->isEnabled();
        ++checks;
        QTest::qWait(50);
    }
    EXPECT_GT(checks, 5) << "checked while the write ran";
    EXPECT_TRUE(offLine) << "Write Watch disabled while the clear went unanswered";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    service.stop();
    main.FormClose();
    bandcfgWindow.reset();
}

TEST_F(Desktop, BandcallsCallButtonCanBeScrolledIntoSightAndPressed) {
    bandcall::TForm1& main = startBandcall();
    main.BitBtn24->setEnabled(true);  // as while the transmitter answers
    expectEveryButtonPressable(main, "bandcall");
}

TEST_F(Desktop, EveryDialogIsTransientForItsOpenerAndLiesInsideTheScreen) {
    bandcfg::TForm1& main = startBandcfg();
    testsupport::execSql(folder.store(), "insert into Area_Table values('Hall')");
    testsupport::execSql(folder.store(), "insert into STUFF_Table values('Ann','7','S7','F','','')");
    testsupport::execSql(folder.store(), "insert into KB_Table values('1','Desk')");
    main.ReloadAllLists();

    expectDialogOpens<bandcfg::TForm4>([&] { main.BitBtn1Click(); }, main);
    deleteDialogs();
    expectDialogOpens<bandcfg::TForm5>([&] { main.BitBtn13Click(); }, main);
    deleteDialogs();
    expectDialogOpens<bandcfg::TForm6>([&] { main.BitBtn5Click(); }, main);
    deleteDialogs();
    expectDialogOpens<bandcfg::TForm8>([&] { main.BitBtn9Click(); }, main);
    deleteDialogs();
    expectDialogOpens<bandcfg::TForm7>([&] { main.SpeedButton1Click(); }, main);
    deleteDialogs();
    auto& write = expectDialogOpens<bandcfg::TForm11>([&] { main.Button3Click(); }, main);
    expectDialogOpens<bandcfg::TForm12>([&] { write.BitBtn2Click(); }, write);
    deleteDialogs();
    bandcfgWindow.reset();

    startBandcall();
    expectDialogOpens<bandcall::TForm7>([&] { bandcallWindow->SpeedButton1Click(); }, *bandcallWindow);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The main window is disabled under a record dialog; the dialog still takes
// what is typed on the keyboard, through the X server.
TEST_F(Desktop, ARecordDialogTakesTypingWhileItsMainWindowIsDisabled) {
    bandcfg::TForm1& main = startBandcfg();
    bandcfg::TForm5* dialog = openAreaDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(main.isEnabled());
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == dialog; }));
    dialog->Edit1->setFocus();

    runX("xdotool", {"type", "--delay", "30", "Hall"});
    // The name rule turns letters to capitals as they are typed.
    EXPECT_TRUE(waitFor([&] { return dialog->Edit1->text() == "HALL"; })) << dialog->Edit1->text();
}

// Minimising a dialog takes its main window along: no disabled main window
// is left on screen without its dialog.
TEST_F(Desktop, MinimisingARecordDialogMinimisesItsMainWindowWithIt) {
    bandcfg::TForm1& main = startBandcfg();
    bandcfg::TForm5* dialog = openAreaDialog();
    ASSERT_NE(dialog, nullptr);

    dialog->windowHandle()->showMinimized();
    EXPECT_TRUE(waitFor([&] { return xprop(main, "WM_STATE").find("Iconic") != std::string::npos; }))
        << xprop(main, "WM_STATE");
    EXPECT_NE(xprop(*dialog, "WM_STATE").find("Iconic"), std::string::npos);
}

// --- Escape

// What the records store holds, every table a dialog could write.
testsupport::StoreFileRows storeContents(const std::filesystem::path& store) {
    testsupport::StoreFileRows all;
    for (const char* table :
         {"STUFF_Table", "Area_Table", "Call_Table", "KB_Table", "Key_Table", "COM_Table", "CALL_COM_Table"})
        for (auto& row : testsupport::queryRows(store, std::string("select * from ") + table)) all.push_back(row);
    return all;
}

// Presses Escape on the keyboard, through the X server, once `dialog` has the focus.
void pressEscapeIn(QWidget& dialog) {
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &dialog; }));
    runX("xdotool", {"key", "Escape"});
}

// Escape does what the dialog's Cancel does: the dialog goes, its main window
// is usable again and nothing is stored, also after something was typed.
TEST_F(Desktop, EscapeEndsEveryDialogAsItsCancelDoes) {
    bandcfg::TForm1& main = startBandcfg();
    const auto stored = storeContents(folder.store());
    auto expectCancelled = [&](ui::Dialog& dialog, const char* name) {
        SCOPED_TRACE(name);
        QPointer<ui::Dialog> alive(&dialog);
        QPointer<ui::Form> owner(dialog.owner());
        pressEscapeIn(dialog);
        EXPECT_TRUE(waitFor([&] { return !alive || alive->released(); }));
        EXPECT_TRUE(owner && owner->isEnabled());
        EXPECT_EQ(storeContents(folder.store()), stored);
        deleteDialogs();
    };

    auto& area = expectDialogOpens<bandcfg::TForm5>([&] { main.BitBtn13Click(); }, main);
    area.Edit1->setFocus();
    runX("xdotool", {"type", "--delay", "30", "Hall"});
    ASSERT_TRUE(waitFor([&] { return area.Edit1->text() == "HALL"; }));
    expectCancelled(area, "area dialog");
    expectCancelled(expectDialogOpens<bandcfg::TForm4>([&] { main.BitBtn1Click(); }, main), "staff dialog");
    expectCancelled(expectDialogOpens<bandcfg::TForm6>([&] { main.BitBtn5Click(); }, main), "caller dialog");
    expectCancelled(expectDialogOpens<bandcfg::TForm8>([&] { main.BitBtn9Click(); }, main), "keypad dialog");
    main.ListView5->setRowSelected(0, true);
    expectCancelled(expectDialogOpens<bandcfg::TForm10>([&] { main.BitBtn18Click(); }, main), "key value dialog");
    expectCancelled(expectDialogOpens<bandcfg::TForm7>([&] { main.SpeedButton1Click(); }, main), "port dialog");
    EXPECT_EQ(DataPortName, "");

    // The keypad choice has no Cancel: Escape closes it as its title bar
    // does, which hides it and leaves the write dialog as it was.
    auto& write = expectDialogOpens<bandcfg::TForm11>([&] { main.Button3Click(); }, main);
    auto& keypads = expectDialogOpens<bandcfg::TForm12>([&] { write.BitBtn2Click(); }, write);
    pressEscapeIn(keypads);
    EXPECT_TRUE(waitFor([&] { return !keypads.isVisible(); }));
    EXPECT_FALSE(keypads.released());
    EXPECT_TRUE(write.isVisible());
    expectCancelled(write, "write dialog");
    bandcfgWindow.reset();

    bandcall::TForm1& calling = startBandcall();
    expectCancelled(expectDialogOpens<bandcall::TForm7>([&] { calling.SpeedButton1Click(); }, calling),
                    "bandcall's port dialog");
    EXPECT_EQ(CallPortName, "");
    EXPECT_TRUE(boxes.boxes.empty());
}

// --- Message boxes

struct SeenBox {
    std::string title;       // the box's own caption
    std::string shownTitle;  // what the window manager shows in the title bar
    std::vector<std::string> buttons;
};

// The close confirmation, answered Cancel, as the window manager shows it.
SeenBox closeConfirmationAsShown() {
    // The box is answered here once its title has been read; the boxes' own
    // answer only ends a test that hangs.
    testsupport::RealMessageBoxes boxes(20000);
    SeenBox seen;
    boxes.whileOpen = [&](QMessageBox* box) {
        waitUntilFramed(*box);
        seen.shownTitle = xprop(*box, "_NET_WM_VISIBLE_NAME");
        box->button(QMessageBox::Cancel)->click();
    };
    EXPECT_FALSE(ConfirmClose());
    EXPECT_EQ(boxes.answered(), 0);
    if (!boxes.titles().empty()) seen.title = boxes.titles()[0];
    if (!boxes.buttonTexts().empty()) seen.buttons = boxes.buttonTexts()[0];
    return seen;
}

TEST_F(Desktop, MessageBoxesSpeakTheProgramsLanguageAndKeepAnEmptyTitleEmpty) {
    ui::setMessageBoxResponder(nullptr);
    LanguageFlag = 0;
    SeenBox chinese = closeConfirmationAsShown();
    EXPECT_EQ(chinese.buttons, (std::vector<std::string>{"确定", "取消"}));
    EXPECT_EQ(chinese.title, "");
    // The title bar shows nothing: no application name in its place.
    EXPECT_EQ(chinese.shownTitle, "_NET_WM_VISIBLE_NAME(UTF8_STRING) = \" \"\n");

    LanguageFlag = 1;
    SeenBox english = closeConfirmationAsShown();
    EXPECT_EQ(english.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(english.shownTitle, "_NET_WM_VISIBLE_NAME(UTF8_STRING) = \" \"\n");
}

// The window manager's title font, as openbox's default configuration gives it
// (sans, bold, 8 points), in the X server's pixels.
QFont openboxTitleFont() {
    const QString resolution = QString::fromStdString(runX("xdpyinfo", {}));
    const QRegularExpressionMatch dpi = QRegularExpression("resolution:\\s+(\\d+)x").match(resolution);
    QFont font("sans");
    font.setBold(true);
    font.setPixelSize(qRound(8 * (dpi.hasMatch() ? dpi.captured(1).toInt() : 96) / 72.0));
    return font;
}

// The frame's sizes on each side of a window (left, right, top, bottom), as
// the window manager reports them, in the X server's pixels.
std::vector<int> frameExtents(const QWidget& window) {
    const QString reply = QString::fromStdString(xprop(window, "_NET_FRAME_EXTENTS"));
    std::vector<int> extents;
    for (const QString& part : reply.section('=', 1).split(',')) extents.push_back(part.trimmed().toInt());
    return extents;
}

// A message box shows its whole caption: its title bar holds the caption's
// text beside the window's icon and three buttons, each about as wide as the
// bar is high, and the space openbox keeps around the caption (about two more;
// measured: "Communication error" shows whole in a frame 250 pixels wide, not
// in one of 240, with a bar 20 high).
TEST_F(Desktop, AMessageBoxIsWideEnoughForItsWholeCaption) {
    ui::setMessageBoxResponder(nullptr);
    const QFontMetrics title(openboxTitleFont());
    struct Seen {
        std::string caption;
        int frameWidth = 0;
        int titleHeight = 0;
    };
    auto show = [&](MessageKind kind, uint8_t language) {
        testsupport::RealMessageBoxes real(20000);
        Seen seen;
        real.whileOpen = [&](QMessageBox* box) {
            waitUntilFramed(*box);
            const std::vector<int> extents = frameExtents(*box);
            if (extents.size() == 4) {
                seen.frameWidth = qRound(box->width() * box->devicePixelRatioF()) + extents[0] + extents[1];
                seen.titleHeight = extents[2];
            }
            seen.caption = box->windowTitle().toStdString();
            box->button(QMessageBox::Ok)->click();
        };
        LanguageFlag = language;
        ShowMessage(kind, "数据写入失败", "Data  write failed");
        return seen;
    };
    for (uint8_t language : {1, 0}) {
        for (MessageKind kind : {MessageKind::LinkFailure, MessageKind::PortFailure}) {
            const Seen seen = show(kind, language);
            SCOPED_TRACE(seen.caption);
            ASSERT_GT(seen.titleHeight, 0);
            EXPECT_GE(seen.frameWidth,
                      title.horizontalAdvance(QString::fromStdString(seen.caption)) + 6 * seen.titleHeight);
        }
    }
}

// --- Texts

class DesktopTexts : public Desktop, public ::testing::WithParamInterface<int> {};

// Every text of every window fits its control at the session's scale, where
// the fonts are drawn at the screen's resolution.
TEST_P(DesktopTexts, NoTextOfAnyWindowIsCutOff) {
    LanguageFlag = static_cast<uint8_t>(GetParam());
    EXPECT_EQ(windowtexts::CutTextsOfEveryWindow(folder.store()), std::vector<windowtexts::CutText>{});
    ResetLanguageFlag();
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopTexts, ::testing::Values(1, 0),
                         [](const auto& language) { return language.param == 1 ? "English" : "Chinese"; });

// --- The programs on the desktop

// Each program, started from its program folder, carries its own name as the
// window class, the class its desktop entry names (StartupWMClass).
TEST_F(Desktop, EachProgramsWindowsCarryItsOwnWindowClass) {
    for (const QString& program : {QStringLiteral(BANDCFG_PROGRAM), QStringLiteral(BANDCALL_PROGRAM)}) {
        const QString name = program.section('/', -1);
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir programFolder;
        ASSERT_TRUE(QFile::copy(program, programFolder.filePath(name)));
        QProcess running;
        running.setWorkingDirectory(programFolder.path());
        running.start(programFolder.filePath(name), {});
        ASSERT_TRUE(running.waitForStarted());
        std::string window;
        waitFor([&] {
            window = runX("xdotool", {"search", "--onlyvisible", "--pid", QString::number(running.processId())});
            return !window.empty();
        });
        ASSERT_FALSE(window.empty());
        const QString id = QString::fromStdString(window).section('\n', 0, 0);
        EXPECT_EQ(runX("xprop", {"-id", id, "WM_CLASS"}),
                  "WM_CLASS(STRING) = \"" + name.toStdString() + "\", \"" + name.toStdString() + "\"\n");
        running.terminate();
        running.waitForFinished(5000);
    }
}

}  // namespace
