// The windows of both programs under a real window manager (openbox on an X
// server), at the scale and screen size the desktop session gives: placement
// inside the screen, dialogs transient for the window that opened them,
// typing into a record dialog while its main window is disabled, and message
// boxes in the program's language with the title the caption asks for. What
// the window manager sees is read back from the X server with xprop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "bandcall/forms/main_window.h"
#include "bandcall/forms/port_dialog.h"
#include "bandcall/globals.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/globals.h"
#include "common/language.h"
#include "common/messages.h"
#include "forms_test_support.h"
#include "real_message_boxes.h"

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

// Runs an X client to its end while the program goes on taking events.
std::string runX(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    waitFor([&] { return process.state() == QProcess::NotRunning; }, 5000);
    return process.readAllStandardOutput().toStdString();
}

std::string xprop(const QWidget& window, const char* property) {
    return runX("xprop", {"-id", QString::number(window.winId()), property});
}

// Shown, and framed by the window manager (a framed window has moved since).
void waitUntilFramed(QWidget& window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    waitFor([&] {
        return window.frameGeometry() != window.geometry() || window.windowFlags().testFlag(Qt::FramelessWindowHint);
    });
    QTest::qWait(100);
}

// The frame lies inside the screen's available area; one larger than the
// area starts at its top-left corner.
void expectInsideScreen(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    SCOPED_TRACE(typeid(window).name());
    if (frame.width() > area.width() || frame.height() > area.height())
        EXPECT_EQ(frame.topLeft(), area.topLeft());
    else
        EXPECT_TRUE(area.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// Transient for its opener, in Qt and on the X server; a dialog with no
// minimise or maximise button.
void expectDialogOf(const QWidget& dialog, const QWidget& opener) {
    SCOPED_TRACE(typeid(dialog).name());
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
    const std::string transientFor = xprop(dialog, "WM_TRANSIENT_FOR");
    EXPECT_NE(transientFor.find(QString::asprintf("0x%llx", opener.winId()).toStdString()), std::string::npos)
        << transientFor;
    EXPECT_NE(xprop(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    // Fixed size: the window manager offers neither resizing nor maximising.
    const std::string actions = xprop(dialog, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;
}

// The dialog of class T on screen, or nullptr.
template <class T>
T* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

void deleteDialogs() {
    testsupport::processEvents();
    std::vector<ui::Dialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::Dialog*>(w)) dialogs.push_back(d);
    for (ui::Dialog* d : dialogs) delete d;
    testsupport::processEvents();
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        bandcfg::ResetProgramState();
        bandcall::ResetProgramState();
    }
    void TearDown() override {
        deleteDialogs();
        bandcfgWindow.reset();
        bandcallWindow.reset();
        testsupport::processEvents();
    }

    bandcfg::TForm1& startBandcfg() {
        bandcfgWindow = std::make_unique<bandcfg::TForm1>();
        bandcfgWindow->show();
        waitUntilFramed(*bandcfgWindow);
        return *bandcfgWindow;
    }

    // The area tab's Add dialog over the running bandcfg, framed.
    bandcfg::TForm5* openAreaDialog() {
        bandcfgWindow->BitBtn13Click();
        auto* dialog = shownDialog<bandcfg::TForm5>();
        if (dialog) waitUntilFramed(*dialog);
        return dialog;
    }

    // Opens a dialog and checks where and how the window manager shows it.
    template <class T>
    T& expectDialogOpens(const std::function<void()>& open, const QWidget& opener) {
        open();
        T* dialog = shownDialog<T>();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) throw std::runtime_error("no dialog");
        waitUntilFramed(*dialog);
        expectDialogOf(*dialog, opener);
        expectInsideScreen(*dialog);
        return *dialog;
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<bandcfg::TForm1> bandcfgWindow;
    std::unique_ptr<bandcall::TForm1> bandcallWindow;
};

TEST_F(Desktop, MainWindowsLieInsideTheScreenWithTheirToolbarReachable) {
    expectInsideScreen(startBandcfg());
    bandcfgWindow.reset();

    bandcallWindow = std::make_unique<bandcall::TForm1>();
    bandcallWindow->show();
    waitUntilFramed(*bandcallWindow);
    expectInsideScreen(*bandcallWindow);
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

    bandcallWindow = std::make_unique<bandcall::TForm1>();
    bandcallWindow->show();
    waitUntilFramed(*bandcallWindow);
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

}  // namespace
