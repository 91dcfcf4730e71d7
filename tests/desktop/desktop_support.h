// Support for the tests that run under a real window manager (openbox on an
// X server): waiting on the program's own events, X clients that read back
// what the window manager sees (xprop) or act as the user (xdotool), and a
// fixture that starts either program's main window.

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bandcall/forms/main_window.h"
#include "bandcfg/forms/main_window.h"
#include "forms_test_support.h"

namespace bandcfg {
class TForm5;
}

namespace desktop {

// Waits, taking events, until `done` holds; false when it did not in time.
// The window manager, the X server and the program share the machine with
// whatever else runs there: on two busy cores a window takes seconds to come
// up or to be given the focus. A wait returns as soon as its condition holds,
// so the deadline is generous; it only bounds a test that fails.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs an X client to its end while the program goes on taking events; its
// output. A client that does not end in time fails the test.
std::string runX(const QString& program, const QStringList& arguments);

std::string xprop(const QWidget& window, const char* property);

// Shown, and framed by the window manager.
void waitUntilFramed(QWidget& window);

// The frame lies inside the screen's available area.
void expectInsideScreen(const QWidget& window);

// A point of a window in the X server's pixels, from the window's top-left corner.
QStringList devicePoint(const QWidget& window, QPoint point);

// A control's class, and a button's text, for messages.
std::string nameOf(const QWidget* control);

// The window is the active one and `control` has the keyboard focus in it.
bool focusedIn(const QWidget& window, const QWidget* control);

// The user's focus, as Tab or a click would have put it there: once it holds
// in the active window, a key pressed through the X server reaches `control`.
void focusOn(QWidget& control);

// Clicks a control's middle with the mouse, through the X server.
void clickThroughX(const QWidget& control);

// Presses a key (xdotool's name for it) on the keyboard, through the X server.
void pressKey(const char* key);

// A control wholly in sight: nothing of it is scrolled away or cut off by the
// window, and the window lies inside the screen.
bool inSight(const QWidget& control);
// What of the control is in sight and where its window lies, for messages.
std::string sightOf(const QWidget& control);

enum class Wheel { Up = 4, Down = 5 };

// Turns the mouse wheel, notch by notch through the X server, over a spot of
// the window's lower left corner where no control lies, until `done`. Each
// notch is turned once the one before has reached the window, so that none
// is still on its way, to scroll on, once `done` holds.
bool wheelUntil(QWidget& window, Wheel wheel, const std::function<bool()>& done);

// Brings a control into sight with the mouse wheel, scrolling down first.
bool scrollIntoSight(QWidget& control);

// Transient for its opener, in Qt and on the X server; a dialog with no
// minimise or maximise button.
void expectDialogOf(const QWidget& dialog, const QWidget& opener);

// The dialog of class T on screen, or nullptr.
template <class T>
T* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

void deleteDialogs();

// Each test starts from the programs' first state, in a program folder of its
// own whose message boxes a recorder answers.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, shown and framed.
    bandcfg::TForm1& startBandcfg();
    bandcall::TForm1& startBandcall();

    // The area tab's Add dialog over the running bandcfg, framed.
    bandcfg::TForm5* openAreaDialog();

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

}  // namespace desktop
