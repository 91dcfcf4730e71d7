// Escape in a dialog does what its Cancel button does, wherever the focus
// is; a dialog without one closes as its title bar's close button closes it.
// A message box opened over a dialog keeps Escape for itself.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "forms_test_support.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "tests/support/real_message_boxes.h"

namespace {

// Opens itself, counts OK, Cancel and title-bar closes, and gives Cancel a closeDialog call, so
// where Escape went shows in the counters and in released().
class TestDialog : public ui::Dialog {
public:
    enum class Frame { CloseBox, NoCloseBox };
    TestDialog(ui::Form* owner, bool withCancel, Frame frame) : ui::Dialog(owner, 300, 150) {
        // The frame loses its close box before open, so Escape has neither target when no Cancel
        // button is set.
        if (frame == Frame::NoCloseBox) setNoCloseBox();
        edit = ui::newEdit(this, {10, 10, 100, 25});
        combo = ui::newComboBox(this, {10, 40, 100, 25});
        combo->setItems({"one", "two"});
        ok = ui::newButton(this, "OK", {10, 100, 80, 30});
        cancel = ui::newButton(this, "Cancel", {100, 100, 80, 30});
        ok->onClick = [this] { ++okPressed; };
        cancel->onClick = [this] {
            ++cancelPressed;
            closeDialog();
        };
        // Without this, Escape falls through to the title bar's close.
        if (withCancel) setCancelButton(cancel);
        onClose = [this] { ++titleBarCloses; };
        open([] {});
        // Focus starts in the edit, so Escape there is the default case.
        edit->setFocus();
    }
    ui::Edit* edit;
    ui::ComboBox* combo;
    ui::Button* ok;
    ui::Button* cancel;
    int okPressed = 0;
    int cancelPressed = 0;
    int titleBarCloses = 0;
};

class DialogEscape : public testing::Test {
protected:
    DialogEscape() { owner.setClientSize(400, 300); }
    // Events still queued after TearDown run here, while owner still exists.
    ~DialogEscape() override { testsupport::processEvents(); }
    // A dialog that lives until the test ends, whatever Escape does to it.
    TestDialog& openDialog(bool withCancel, TestDialog::Frame frame = TestDialog::Frame::CloseBox) {
        // alive turns null if the dialog is destroyed, so TearDown's delete of alive.data()
        // deletes only a living dialog and is a no-op otherwise.
        dialog = new TestDialog(&owner, withCancel, frame);
        alive = dialog;
        // Key clicks reach the dialog only once it is shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return *dialog;
    }
    void TearDown() override { delete alive.data(); }

    ui::Form owner;
    TestDialog* dialog = nullptr;
    QPointer<TestDialog> alive;
};

TEST_F(DialogEscape, EscapePressesTheCancelButtonWhereverTheFocusIs) {
    const std::vector<std::pair<std::string, std::function<QWidget*(TestDialog&)>>> focuses = {
        {"edit", [](TestDialog& d) { return d.edit; }},
        {"combo box", [](TestDialog& d) { return d.combo; }},
        {"OK button", [](TestDialog& d) { return d.ok; }},
    };
    for (const auto& [name, focusOf] : focuses) {
        // A fresh dialog for each focus, so every counter starts at zero.
        TestDialog& d = openDialog(true);
        QWidget* focus = focusOf(d);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(d.cancelPressed, 1) << name;
        EXPECT_EQ(d.okPressed, 0) << name;
        EXPECT_EQ(d.titleBarCloses, 0) << name;
        EXPECT_TRUE(d.released()) << name;
        // The dialog may already be gone after Cancel; deleting through alive skips it then.
        delete alive.data();
    }
}

TEST_F(DialogEscape, WithoutACancelButtonEscapeClosesAsTheTitleBarDoes) {
    TestDialog& d = openDialog(false);
    QTest::keyClick(d.edit, Qt::Key_Escape);
    EXPECT_EQ(d.titleBarCloses, 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.cancelPressed, 0);
    // The title bar's close hides the dialog without releasing it, unlike Cancel.
    EXPECT_FALSE(d.released()) << "the title bar's close only hides a dialog";
}

TEST_F(DialogEscape, WithoutACancelButtonOrACloseBoxEscapeDoesNothing) {
    TestDialog& d = openDialog(false, TestDialog::Frame::NoCloseBox);
    QTest::keyClick(d.edit, Qt::Key_Escape);
    EXPECT_EQ(d.titleBarCloses, 0);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(DialogEscape, EscapeInAMessageBoxOverADialogAnswersOnlyTheBox) {
    // The test's timer answers only after 20000 ms, so a prompt answer must come from Escape.
    testsupport::RealMessageBoxes boxes(20000);
    boxes.whileOpen = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
    TestDialog& d = openDialog(true);
    ui::Result answer = ui::Result::Ok;
    // Replaced after the dialog opens, so OK now opens a message box over the dialog.
    d.ok->onClick = [&] {
        answer = ui::MessageBox({"Delete?", "", ui::Buttons::OkCancel, ui::Icon::Information});
    };
    d.ok->click();
    EXPECT_EQ(answer, ui::Result::Cancel);
    EXPECT_EQ(boxes.answered(), 0) << "answered by Escape, not by the test's timer";
    EXPECT_EQ(d.cancelPressed, 0);
    // Escape answered the box with Cancel, and the dialog neither ran its Cancel button nor
    // closed.
    EXPECT_TRUE(d.isVisible());
}

}  // namespace
