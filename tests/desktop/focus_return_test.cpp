// Where the keyboard focus goes when a dialog or a message box closes, under a
// real window manager: back to the control that had it before it opened, or,
// when that control can take it no more, to the window's first control in tab
// order, never to a toolbar button the user did not choose. The user's keys go
// through the X server; the boxes are real ones, answered on the keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTabBar>

#include <functional>
#include <string>

#include "bandcall/forms/port_dialog.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/key_value_dialog.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/forms/write_dialog.h"
#include "common/language.h"
#include "desktop_support.h"
#include "real_message_boxes.h"

using namespace desktop;

namespace {

// The dialog of class T, shown and active, once it opened.
template <class T>
T& activeDialog() {
    T* dialog = nullptr;
    if (!waitFor([&] { return (dialog = shownDialog<T>()) != nullptr && QApplication::activeWindow() == dialog; }))
        throw std::runtime_error(std::string(dialog ? "not active: " : "not shown: ") + typeid(T).name());
    return *dialog;
}

// Enter on `opener` opens the dialog of class T, which comes up framed and active.
template <class T>
T& openWithEnter(QWidget& opener) {
    focusOn(opener);
    pressKey("Return");
    T& dialog = activeDialog<T>();
    waitUntilFramed(dialog);
    return dialog;
}

class FocusReturn : public Desktop {
protected:
    // bandcfg with an area, a staff member and a keypad, on the tab, with its
    // status display stopped after its first tick (which focuses the hidden
    // pairing grid): the Write Watch button stays as the test sets it.
    bandcfg::TForm1& startOnTab(int tab) {
        bandcfg::TForm1& main = startBandcfg();
        testsupport::execSql(folder.store(), "insert into Area_Table values('Hall')");
        testsupport::execSql(folder.store(), "insert into STUFF_Table values('Ann','7','S7','F','','')");
        testsupport::execSql(folder.store(), "insert into KB_Table values('1','DESK')");
        main.ReloadAllLists();
        main.Timer1Timer();
        main.Timer1->setEnabled(false);
        main.SpeedButton5->setEnabled(true);
        main.PageControl1->setCurrentIndex(tab);
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &main; }));
        return main;
    }

    // The focus is back on `control`, in its window, which is active.
    void expectFocusBackOn(const QWidget& control) {
        EXPECT_TRUE(waitFor([&] { return focusedIn(*control.window(), &control); }))
            << "focus on " << nameOf(QApplication::focusWidget()) << ", expected " << nameOf(&control);
    }

    // Real message boxes, each answered by `key` on the keyboard once it has
    // the focus and `when` holds; answered by the test's own timer only when
    // that never came.
    void answerBoxesWith(
        const char* key, std::function<bool()> when = [] { return true; }) {
        ui::setMessageBoxResponder(nullptr);
        realBoxes.reset();  // before the next installs its boxes
        realBoxes = std::make_unique<testsupport::RealMessageBoxes>(20000);
        realBoxes->whileOpen = [key, when](QMessageBox* box) {
            waitUntilFramed(*box);
            EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == box && when(); }))
                << "box \"" << box->text().toStdString() << "\" not active";
            pressKey(key);
        };
    }
    int boxesAnsweredByKey() const { return static_cast<int>(realBoxes->texts().size()) - realBoxes->answered(); }

    std::unique_ptr<testsupport::RealMessageBoxes> realBoxes;
};

// A dialog of bandcfg, the tab it is opened on and the button that opens it.
struct OpenedDialog {
    const char* name;
    int tab;
    std::function<QWidget&(bandcfg::TForm1&)> opener;
    std::function<void(QWidget&)> openWithEnter;
};

template <class T>
OpenedDialog opened(const char* name, int tab, ui::Button* bandcfg::TForm1::*opener) {
    return {name, tab, [opener](bandcfg::TForm1& main) -> QWidget& { return *(main.*opener); },
            [](QWidget& button) { openWithEnter<T>(button); }};
}

void PrintTo(const OpenedDialog& dialog, std::ostream* out) { *out << dialog.name; }

class DialogFocusReturn : public FocusReturn, public ::testing::WithParamInterface<OpenedDialog> {};

// Each dialog opened with Enter on the button that opens it and closed with
// Escape: the keyboard is back on that button, also where the dialog disabled
// the main window meanwhile.
TEST_P(DialogFocusReturn, EscapeGivesTheFocusBackToTheButtonThatOpenedTheDialog) {
    bandcfg::TForm1& main = startOnTab(GetParam().tab);
    QWidget& opener = GetParam().opener(main);
    GetParam().openWithEnter(opener);
    pressKey("Escape");
    expectFocusBackOn(opener);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFocusReturn,
                         ::testing::Values(opened<bandcfg::TForm4>("staff", 0, &bandcfg::TForm1::BitBtn1),
                                           opened<bandcfg::TForm5>("area", 1, &bandcfg::TForm1::BitBtn13),
                                           opened<bandcfg::TForm6>("caller", 2, &bandcfg::TForm1::BitBtn5),
                                           opened<bandcfg::TForm8>("keypad", 4, &bandcfg::TForm1::BitBtn9),
                                           opened<bandcfg::TForm11>("write", 0, &bandcfg::TForm1::SpeedButton5),
                                           opened<bandcfg::TForm7>("port", 3, &bandcfg::TForm1::SpeedButton1)),
                         [](const auto& dialog) { return std::string(dialog.param.name); });

// The other ways out of a dialog: OK that stores, the window manager's close
// key, a refusal whose box closes the dialog, and a dialog opened by a control
// that is not a button (the key value dialog, whose button the layout hides).
TEST_F(FocusReturn, EveryWayOutOfARecordDialogGivesTheFocusBack) {
    bandcfg::TForm1& main = startOnTab(1);
    auto& area = openWithEnter<bandcfg::TForm5>(*main.BitBtn13);
    area.Edit1->setFocus();
    runX("xdotool", {"type", "--delay", "30", "Lobby"});
    ASSERT_TRUE(waitFor([&] { return area.Edit1->text() == "LOBBY"; }));
    focusOn(*area.BitBtn5);
    pressKey("Return");
    expectFocusBackOn(*main.BitBtn13);
    EXPECT_EQ(main.ListView4->rowCount(), 2) << "stored";

    main.ListView4->setRowSelected(0, true);
    openWithEnter<bandcfg::TForm5>(*main.BitBtn14);
    pressKey("alt+F4");
    expectFocusBackOn(*main.BitBtn14);

    // OK in the keypad dialog, which opens with the focus on OK, refuses the
    // empty ID with a box; the dialog closes behind the box.
    answerBoxesWith("Return");
    main.PageControl1->setCurrentIndex(4);
    openWithEnter<bandcfg::TForm8>(*main.BitBtn9);
    pressKey("Return");
    expectFocusBackOn(*main.BitBtn9);
    EXPECT_EQ(realBoxes->texts(), std::vector<std::string>{"Keypad ID cannot be empty"});
    EXPECT_EQ(boxesAnsweredByKey(), 1);

    main.PageControl1->setCurrentIndex(3);
    focusOn(*main.KeyNameEdits[2]);
    main.ListView5->setRowSelected(0, true);
    main.BitBtn18Click();
    waitUntilFramed(activeDialog<bandcfg::TForm10>());
    pressKey("Escape");
    expectFocusBackOn(*main.KeyNameEdits[2]);
}

// The keypad choice is opened from the write dialog and gives the focus back
// there; the write dialog gives it back to the main window.
TEST_F(FocusReturn, ADialogOpenedFromADialogGivesTheFocusBackToThatDialog) {
    bandcfg::TForm1& main = startOnTab(0);
    auto& write = openWithEnter<bandcfg::TForm11>(*main.SpeedButton5);
    openWithEnter<bandcfg::TForm12>(*write.BitBtn2);
    pressKey("Escape");
    expectFocusBackOn(*write.BitBtn2);
    pressKey("Escape");
    expectFocusBackOn(*main.SpeedButton5);
}

// The link goes off line while the write dialog is open and disables the
// Write Watch button that opened it: once the dialog closes, the window's
// first control in tab order gets the focus, which is no button of the
// toolbar.
TEST_F(FocusReturn, WhenTheControlIsGoneTheWindowsFirstControlInTabOrderGetsTheFocus) {
    bandcfg::TForm1& main = startOnTab(0);
    openWithEnter<bandcfg::TForm11>(*main.SpeedButton5);
    main.SpeedButton5->setEnabled(false);
    pressKey("Escape");
    QWidget* first = ui::FirstInTabOrder(&main);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(main.GroupBox7->isAncestorOf(first)) << nameOf(first);
    EXPECT_TRUE(main.PageControl1->isAncestorOf(first) || first == main.PageControl1) << nameOf(first);
    expectFocusBackOn(first->focusProxy() ? *first->focusProxy() : *first);
}

// Message boxes: a confirmation answered Cancel, the English close question
// (a custom dialog), a box of a timer, and an input limit inside a dialog
// that stays open.
TEST_F(FocusReturn, AMessageBoxGivesTheFocusBackWhereItWas) {
    bandcfg::TForm1& main = startOnTab(1);
    answerBoxesWith("Escape");
    main.ListView4->setRowSelected(0, true);
    focusOn(*main.BitBtn15);
    pressKey("Return");
    EXPECT_TRUE(waitFor([&] { return realBoxes->texts().size() == 1 && realBoxes->openNow() == 0; }));
    expectFocusBackOn(*main.BitBtn15);
    EXPECT_EQ(main.ListView4->rowCount(), 1) << "Cancel keeps the row";

    LanguageFlag = 1;
    focusOn(*main.SpeedButton6);
    pressKey("Return");
    EXPECT_TRUE(waitFor([&] { return realBoxes->texts().size() == 2 && realBoxes->openNow() == 0; }));
    EXPECT_EQ(realBoxes->texts()[1], "Press OK Exit ");
    expectFocusBackOn(*main.SpeedButton6);

    answerBoxesWith("Return");
    focusOn(*main.ListView4);
    DeviceImage.WriteDone = 1;
    main.Timer1->setEnabled(true);
    EXPECT_TRUE(waitFor([&] { return realBoxes->texts().size() == 1 && realBoxes->openNow() == 0; }));
    EXPECT_EQ(realBoxes->texts()[0], "Write Watch succeeded");
    main.Timer1->setEnabled(false);
    expectFocusBackOn(*main.ListView4);

    main.PageControl1->setCurrentIndex(0);
    auto& staff = openWithEnter<bandcfg::TForm4>(*main.BitBtn1);
    focusOn(*staff.Edit2);
    runX("xdotool", {"type", "--delay", "30", "1234"});
    EXPECT_TRUE(waitFor([&] { return realBoxes->texts().size() == 2 && realBoxes->openNow() == 0; }));
    EXPECT_EQ(realBoxes->texts()[1], "1-999 only");
    expectFocusBackOn(*staff.Edit2);
    EXPECT_EQ(boxesAnsweredByKey(), 2);
}

// The link goes off line under a box of the status display, which disables
// the Write Watch button that had the focus: Qt hands the focus on to the
// next control, the Quit button; once the box closes, the focus goes to the
// window's first control in tab order instead.
TEST_F(FocusReturn, AControlDisabledUnderABoxLeavesTheFocusToTheFirstControlInTabOrder) {
    bandcfg::TForm1& main = startOnTab(0);
    answerBoxesWith("Return", [&] { return !main.SpeedButton5->isEnabled(); });
    focusOn(*main.SpeedButton5);
    DeviceImage.WriteDone = 1;
    main.Timer1->setEnabled(true);
    EXPECT_TRUE(waitFor([&] { return realBoxes->texts().size() == 1 && realBoxes->openNow() == 0; }));
    EXPECT_EQ(boxesAnsweredByKey(), 1);
    main.Timer1->setEnabled(false);
    QWidget* first = ui::FirstInTabOrder(&main);
    ASSERT_NE(first, nullptr);
    expectFocusBackOn(first->focusProxy() ? *first->focusProxy() : *first);
}

TEST_F(FocusReturn, BandcallsPortDialogGivesTheFocusBack) {
    bandcall::TForm1& main = startBandcall();
    openWithEnter<bandcall::TForm7>(*main.SpeedButton1);
    pressKey("Escape");
    expectFocusBackOn(*main.SpeedButton1);
}

}  // namespace
