// A flat button, as on the toolbars, shows the keyboard focus as the style
// shows it on any other button; without the focus it stays flat.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "forms_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace {

class FocusMarks : public testing::Test {
protected:
    FocusMarks() {
        window.setClientSize(400, 100);
        first = ui::newButton(&window, "first", {0, 0, 100, 40});
        flat = ui::newFlatButton(&window, "Write Watch", {100, 0, 110, 40}, {15, true});
        plain = ui::newButton(&window, "Write Watch", {220, 0, 110, 40}, {15, true});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
    }

    // Tab from the control that has the focus.
    static void pressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    ui::Form window;
    ui::Button* first;
    ui::Button* flat;
    ui::Button* plain;
};

TEST_F(FocusMarks, AFlatButtonWithTheKeyboardFocusLooksAsAnyButtonWithIt) {
    const QImage flatAlone = flat->grab().toImage();
    EXPECT_NE(flatAlone, plain->grab().toImage()) << "flat without the focus";

    pressTab();
    ASSERT_EQ(QApplication::focusWidget(), flat);
    const QImage flatFocused = flat->grab().toImage();
    EXPECT_NE(flatFocused, flatAlone) << "a mark of the focus";

    pressTab();
    ASSERT_EQ(QApplication::focusWidget(), plain);
    EXPECT_EQ(flatFocused, plain->grab().toImage()) << "the mark other buttons show";
    EXPECT_EQ(flat->grab().toImage(), flatAlone) << "flat again once the focus moved on";
}

}  // namespace
