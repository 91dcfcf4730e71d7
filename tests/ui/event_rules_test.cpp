// The event rules of the window layer, each through Qt's real event loop:
// real timers, real message boxes answered by a timer, real key events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "tests/support/forms_test_support.h"
#include "tests/support/real_message_boxes.h"

namespace {

using testsupport::RealMessageBoxes;

// Counts paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void typeKey(QWidget* widget, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

std::unique_ptr<ui::Form> shownForm() {
    auto form = std::make_unique<ui::Form>();
    form->setClientSize(200, 120);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

ui::MessageBoxCall box(const std::string& text) {
    return ui::MessageBoxCall{text, "", ui::Buttons::Ok, ui::Icon::None};
}

// --- the rules

// A 30 ms precise timer whose own handler opens a box keeps ticking under it,
// and its handler runs again inside the loop its first call opened.
void timerTicksUnderABoxFromItsOwnHandler() {
    RealMessageBoxes boxes(1000);
    auto form = shownForm();
    auto* timer = new ui::Timer(form.get(), 30, true, true);
    int ticks = 0;
    int ticksUnderBox = 0;
    bool boxOpen = false;
    timer->onTimer = [&] {
        ++ticks;
        if (boxOpen) {
            ++ticksUnderBox;
            return;
        }
        if (ticks == 1) {
            boxOpen = true;
            ui::MessageBox(box("under the box"));
            boxOpen = false;
            timer->setEnabled(false);
        }
    };
    (void)QTest::qWaitFor([&] { return boxes.answered() == 1 && !timer->enabled(); }, 5000);
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"under the box"});
    // 1 s at 30 ms is 33 ticks; a timer that Qt skips gets none.
    EXPECT_GE(ticksUnderBox, 25);
    EXPECT_LE(ticksUnderBox, 40);
}

// A box opened from a button's handler: the timers keep ticking under it.
void timerTicksUnderABoxFromAnotherHandler() {
    RealMessageBoxes boxes(600);
    auto form = shownForm();
    auto* timer = new ui::Timer(form.get(), 30, true, true);
    int ticks = 0;
    timer->onTimer = [&] { ++ticks; };
    auto* button = ui::newButton(form.get(), "OK", {10, 10, 80, 30});
    int ticksUnderBox = -1;
    button->onClick = [&] {
        const int before = ticks;
        ui::MessageBox(box("from a click"));
        ticksUnderBox = ticks - before;
    };
    QTimer::singleShot(0, button, [button] { button->click(); });
    (void)QTest::qWaitFor([&] { return ticksUnderBox >= 0; }, 5000);
    EXPECT_GE(ticksUnderBox, 12);
}

// Enabling a running timer does not restart it: a 100 ms timer enabled again
// every 20 ms still ticks every 100 ms.
void enablingARunningTimerDoesNotRestartIt() {
    auto form = shownForm();
    auto* timer = new ui::Timer(form.get(), 100, true);
    int ticks = 0;
    timer->onTimer = [&] { ++ticks; };
    auto* nagger = new ui::Timer(form.get(), 20, true);
    nagger->onTimer = [&] { timer->setEnabled(true); };
    QTest::qWait(550);
    EXPECT_GE(ticks, 3);
}

// Setting the text an edit already holds runs no change handler.
void sameEditTextGivesNoChangeEvent() {
    auto form = shownForm();
    auto* edit = ui::newEdit(form.get(), {10, 10, 100, 24});
    int changes = 0;
    edit->onChange = [&] { ++changes; };
    edit->show();
    edit->setText("abc");
    edit->setText("abc");
    EXPECT_EQ(changes, 1);
    PaintCounter painted(edit);
    edit->setText("abcd");
    QTest::qWait(50);
    ASSERT_GT(painted.paints, 0) << "a new text paints";
    painted.paints = 0;
    edit->setText("abcd");
    QTest::qWait(50);
    EXPECT_EQ(painted.paints, 0);
    EXPECT_EQ(changes, 2);
}

// Setting the caption a label already shows repaints nothing.
void sameLabelCaptionRepaintsNothing() {
    auto form = shownForm();
    auto* label = ui::newLabel(form.get(), "start", {10, 10, 100, 24});
    label->show();
    PaintCounter painted(label);
    QTest::qWait(50);
    label->setCaption("other");
    QTest::qWait(50);
    ASSERT_GT(painted.paints, 0) << "a new caption paints";
    painted.paints = 0;
    label->setCaption("other");
    QTest::qWait(50);
    EXPECT_EQ(painted.paints, 0);
}

// Checking an unchecked radio button from code runs its click handler;
// checking the checked one again runs nothing.
void programmaticRadioCheckRunsItsClick() {
    auto form = shownForm();
    auto* first = ui::newRadioButton(form.get(), "A", {10, 10, 60, 20});
    auto* second = ui::newRadioButton(form.get(), "B", {10, 40, 60, 20});
    first->setChecked(true);
    int firstClicks = 0;
    int secondClicks = 0;
    first->onClick = [&] { ++firstClicks; };
    second->onClick = [&] { ++secondClicks; };
    second->setChecked(true);
    second->setChecked(true);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(firstClicks, 0) << "turning off runs nothing";
    EXPECT_FALSE(first->isChecked());
}

// A combo box's change handler runs on the user's choice only.
void comboChangeOnlyOnTheUsersChoice() {
    auto form = shownForm();
    auto* combo = ui::newComboBox(form.get(), {10, 10, 100, 24});
    combo->setItems({"one", "two", "three"});
    int changes = 0;
    combo->onChange = [&] { ++changes; };
    combo->setCurrentIndex(1);
    EXPECT_EQ(changes, 0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->text(), "three");
    EXPECT_EQ(changes, 1);
}

// The key-press handler sees each typed character first: it may replace it
// or drop it.
void keyPressReplacesAndDrops() {
    auto form = shownForm();
    auto* edit = ui::newEdit(form.get(), {10, 10, 100, 24});
    edit->onKeyPress = [](char32_t& key) {
        if (key == U'a') key = U'A';
        if (key == U'!') key = 0;
    };
    edit->setFocus();
    typeKey(edit, "a");
    typeKey(edit, "!");
    typeKey(edit, "b");
    EXPECT_EQ(edit->text(), "Ab");
}

// Text the user brings in without typing it passes the key-press handler
// character by character, as if typed, before the change event sees it; the
// control characters among it, which no key types into a box, are dropped
// before the handler sees them, and in a box without a handler too. What was
// there before stays as it was, and text set by code passes unchanged.
void textBroughtInPassesTheKeyPressHandler() {
    auto form = shownForm();
    auto* edit = ui::newEdit(form.get(), {10, 10, 100, 24});
    std::u32string seen;
    edit->onKeyPress = [&](char32_t& key) {
        seen += key;
        if (key == U'a') key = U'A';
        if (key == U'!') key = 0;
    };
    std::vector<std::string> changes;
    edit->onChange = [&] { changes.push_back(edit->text()); };
    auto* plain = ui::newEdit(form.get(), {10, 40, 100, 24});
    for (const testsupport::Arrival& arrival : testsupport::Arrivals) {
        SCOPED_TRACE(arrival.name);
        edit->setText("x!a");
        EXPECT_EQ(edit->text(), "x!a");
        edit->setCursorPosition(0);  // where a drop at the left edge lands too
        seen.clear();
        changes.clear();
        arrival.bring(edit, "b!a	中");
        EXPECT_EQ(edit->text(), "bA中x!a");
        EXPECT_EQ(seen, U"b!a中");
        EXPECT_EQ(changes, std::vector<std::string>{"bA中x!a"});

        plain->setText("\t1\n");
        EXPECT_EQ(plain->text(), "\t1\n") << "text set by code stays as it is";
        plain->setCursorPosition(0);
        arrival.bring(plain, "b!a\r\n\x7f\u0085中\t");
        EXPECT_EQ(plain->text(), "b!a中\t1\n") << "a box without a key filter takes the text as it comes, "
                                                  "all but its control characters";

        // What the box held after an arrival, brought in again whole, meets the same rule.
        plain->setText("\t1\n");
        plain->setCursorPosition(0);
        arrival.bring(plain, "b");
        EXPECT_EQ(plain->text(), "b\t1\n");
        plain->setText("");
        arrival.bring(plain, "b\t1\n");
        EXPECT_EQ(plain->text(), "b1");
    }
}

// A character made of two UTF-16 units replaced by another that shares its
// first unit leaves no half character behind, wherever it stands; nor does a
// replacement of half a character (as an accessibility client or an input
// method that counts units may ask for): the half left over goes with it.
void aReplacedCharacterLeavesNoHalfBehind() {
    auto form = shownForm();
    auto* plain = ui::newEdit(form.get(), {10, 10, 100, 24});
    auto* filtered = ui::newEdit(form.get(), {10, 40, 100, 24});
    filtered->onKeyPress = [](char32_t& key) {
        if (key == U'!') key = 0;
    };
    struct Case {
        const char* before;
        int start;  // the selection, in UTF-16 units
        int length;
        const char* after;
    };
    const Case cases[] = {
        {"😀", 0, 2, "😁"},   {"😀b", 0, 2, "😁b"},    {"a😀😀b", 1, 2, "a😁😀b"}, {"a😀😀b", 3, 2, "a😀😁b"},
        {"a😀", 1, 2, "a😁"}, {"a😀b😀", 0, 3, "😁b😀"}, {"😀😀", 0, 4, "😁"},      {"😀", 0, 1, "😁"},
        {"😀", 1, 1, "😁"},   {"a😀b", 1, 1, "a😁b"},  {"a😀b", 2, 1, "a😁b"},   {"😀😀", 1, 2, "😁"},
    };
    for (ui::Edit* edit : {plain, filtered}) {
        for (const testsupport::Arrival& arrival : testsupport::Arrivals) {
            if (arrival.bring == testsupport::dropText) continue;  // a drop replaces no selection
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << (edit == plain ? "plain " : "filtered ") << arrival.name << " '"
                                                << c.before << "' " << c.start << "+" << c.length);
                edit->setText(c.before);
                edit->setFocus();
                edit->setSelection(c.start, c.length);
                arrival.bring(edit, "😁");
                EXPECT_EQ(edit->text(), c.after);
                EXPECT_EQ(edit->QLineEdit::text(), QString::fromUtf8(c.after)) << "no half character in the box";
            }
        }
    }
}

// An exception thrown by a form's create handler is shown in the error box,
// and the form is created and shown all the same.
void throwingCreateHandlerShowsItsBoxAndTheForm() {
    RealMessageBoxes boxes(100);
    ui::Form form;
    form.runCreateHandler([] { throw std::runtime_error("table Language_Table already exists"); });
    form.show();
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"table Language_Table already exists"});
    EXPECT_EQ(boxes.icons().at(0), QMessageBox::Critical);
    EXPECT_TRUE(form.isVisible());
}

// --- released forms and re-entered handlers

// A dialog of the test: OK asks first (a box), then closes the dialog.
class AskingDialog : public ui::Dialog {
public:
    explicit AskingDialog(ui::Form* owner) : ui::Dialog(owner, 200, 100) {
        ok = ui::newButton(this, "OK", {10, 10, 80, 30});
        ok->onClick = [this] {
            ui::MessageBox(box("sure?"));
            ++okRuns;
            closeDialog();
        };
        onClosing = [this] { ++closings; };
        open([this] { disableOwner(); });
    }
    ~AskingDialog() override { ++destroyed; }
    ui::Button* ok;
    int okRuns = 0;
    int closings = 0;
    static inline int destroyed = 0;
};

// OK pressed again while its own box is open (as an accessibility action
// does): the inner call closes the dialog; the outer call goes on after its
// box on a dialog that is released but not yet destroyed, and the owner is
// let go once. The dialog is destroyed after both calls have returned.
void reenteredHandlerMeetsAReleasedButLivingDialog() {
    RealMessageBoxes boxes(150);
    auto owner = shownForm();
    AskingDialog::destroyed = 0;
    auto* dialog = new AskingDialog(owner.get());
    ASSERT_FALSE(owner->isEnabled());
    bool pressedAgain = false;
    boxes.whileOpen = [&](QMessageBox*) {
        if (pressedAgain) return;
        pressedAgain = true;
        dialog->ok->click();
    };
    int okRuns = 0;
    int closings = 0;
    QTimer::singleShot(0, dialog, [&] {
        dialog->ok->click();
        // Both calls have returned, and the dialog still lives until this handler returns.
        okRuns = dialog->okRuns;
        closings = dialog->closings;
    });
    (void)QTest::qWaitFor([&] { return AskingDialog::destroyed == 1; }, 5000);
    EXPECT_EQ(boxes.answered(), 2);
    EXPECT_EQ(boxes.hiddenWhileOpen(), 0);
    EXPECT_EQ(okRuns, 2);
    EXPECT_EQ(closings, 1) << "the dialog's own closing steps run once";
    EXPECT_EQ(AskingDialog::destroyed, 1);
    EXPECT_TRUE(owner->isEnabled());
}

// A second dialog opened while the first one's box is open holds the owner:
// the first dialog's late close does not enable it.
void lateCloseLeavesTheOwnerHeldByAnotherDialog() {
    RealMessageBoxes boxes(150);
    auto owner = shownForm();
    auto* first = new AskingDialog(owner.get());
    AskingDialog* second = nullptr;
    bool pressedAgain = false;
    boxes.whileOpen = [&](QMessageBox*) {
        if (pressedAgain) return;
        pressedAgain = true;
        first->ok->click();  // closes the first dialog inside its own box
        second = new AskingDialog(owner.get());
    };
    QTimer::singleShot(0, first, [first] { first->ok->click(); });
    (void)QTest::qWaitFor([&] { return boxes.answered() + boxes.hiddenWhileOpen() == 2; }, 5000);
    QTest::qWait(50);
    EXPECT_EQ(boxes.hiddenWhileOpen(), 0) << "the box stays in sight when its dialog goes";
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(owner->isEnabled()) << "the second dialog still holds the main window";
    delete second;
    EXPECT_TRUE(owner->isEnabled());
}

// A click that reaches a released dialog (queued, or an accessibility action)
// runs nothing.
void handlersOfAReleasedFormDoNotRun() {
    auto owner = shownForm();
    auto* dialog = new AskingDialog(owner.get());
    int clicks = 0;
    dialog->ok->onClick = [&] { ++clicks; };
    QPointer<AskingDialog> alive(dialog);
    ui::dispatch(dialog, [&] {
        dialog->release();
        dialog->ok->click();
    });
    EXPECT_EQ(clicks, 0);
    (void)QTest::qWaitFor([&] { return alive.isNull(); }, 1000);
    EXPECT_TRUE(alive.isNull());
}

struct Rule {
    const char* name;
    void (*check)();
};

std::ostream& operator<<(std::ostream& out, const Rule& c) { return out << c.name; }

const Rule Rules[] = {
    {"TimerTicksUnderABoxFromItsOwnHandler", timerTicksUnderABoxFromItsOwnHandler},
    {"TimerTicksUnderABoxFromAnotherHandler", timerTicksUnderABoxFromAnotherHandler},
    {"EnablingARunningTimerDoesNotRestartIt", enablingARunningTimerDoesNotRestartIt},
    {"SameEditTextGivesNoChangeEvent", sameEditTextGivesNoChangeEvent},
    {"SameLabelCaptionRepaintsNothing", sameLabelCaptionRepaintsNothing},
    {"ProgrammaticRadioCheckRunsItsClick", programmaticRadioCheckRunsItsClick},
    {"ComboChangeOnlyOnTheUsersChoice", comboChangeOnlyOnTheUsersChoice},
    {"KeyPressReplacesAndDrops", keyPressReplacesAndDrops},
    {"TextBroughtInPassesTheKeyPressHandler", textBroughtInPassesTheKeyPressHandler},
    {"AReplacedCharacterLeavesNoHalfBehind", aReplacedCharacterLeavesNoHalfBehind},
    {"ThrowingCreateHandlerShowsItsBoxAndTheForm", throwingCreateHandlerShowsItsBoxAndTheForm},
    {"ReenteredHandlerMeetsAReleasedButLivingDialog", reenteredHandlerMeetsAReleasedButLivingDialog},
    {"LateCloseLeavesTheOwnerHeldByAnotherDialog", lateCloseLeavesTheOwnerHeldByAnotherDialog},
    {"HandlersOfAReleasedFormDoNotRun", handlersOfAReleasedFormDoNotRun},
};

class EventRules : public testing::TestWithParam<Rule> {};

TEST_P(EventRules, HoldThroughTheRealLoop) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(Window, EventRules, testing::ValuesIn(Rules),
                         [](const testing::TestParamInfo<Rule>& rule) { return std::string(rule.param.name); });

}  // namespace
