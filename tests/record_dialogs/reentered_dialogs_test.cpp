// A record dialog's OK pressed again while its own refusal box is open (an
// accessibility action, as a screen reader or desktop automation presses a
// button), then the tab's Add pressed again once the main window is free,
// all through the real event loop with real boxes answered by a timer. The
// first OK goes on after its box on a dialog that the second one closed; the
// dialog that Add opened then stores its row. And an edit of a record that
// is gone, told under a real box.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/globals.h"
#include "forms_test_support.h"
#include "real_message_boxes.h"

using namespace bandcfg;

namespace {

using Rows = std::vector<std::vector<std::string>>;

void pressAsAccessibility(QWidget* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

ui::Dialog* shownDialog() {
    ui::Dialog* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::Dialog*>(w); d && d->isVisible() && !d->released()) found = d;
    return found;
}

struct Scenario {
    const char* name;
    const char* storeRows;                      // what the store holds before
    ui::Button* (*addButton)(TForm1&);          // the tab's Add
    void (*fill)(ui::Dialog&, bool duplicate);  // a duplicate entry, or a new one
    ui::Button* (*okButton)(ui::Dialog&);
    const char* refusal;
    const char* table;
};

std::ostream& operator<<(std::ostream& out, const Scenario& c) { return out << c.name; }

const Scenario Scenarios[] = {
    {"Area", "insert into Area_Table values('HALL')", [](TForm1& f) { return f.BitBtn13; },
     [](ui::Dialog& d, bool duplicate) { static_cast<TForm5&>(d).Edit1->setText(duplicate ? "HALL" : "WARD"); },
     [](ui::Dialog& d) { return static_cast<TForm5&>(d).BitBtn5; }, "Area name exist", "Area_Table"},
    {"Staff", "insert into STUFF_Table values('Ann','12','A07','Male','','')", [](TForm1& f) { return f.BitBtn1; },
     [](ui::Dialog& d, bool duplicate) {
         auto& staff = static_cast<TForm4&>(d);
         staff.Edit2->setText("7");
         staff.Edit3->setText(duplicate ? "A07" : "B01");
     },
     [](ui::Dialog& d) { return static_cast<TForm4&>(d).BitBtn5; }, "Staff Code Exist", "STUFF_Table"},
    {"Caller",
     "insert into STUFF_Table values('Ann','12','A07','Male','','');"
     "insert into Call_Table values('HALL','12345670','Ann','12')",
     [](TForm1& f) { return f.BitBtn5; },
     [](ui::Dialog& d, bool duplicate) { static_cast<TForm6&>(d).Edit1->setText(duplicate ? "12345670" : "22222220"); },
     [](ui::Dialog& d) { return static_cast<TForm6&>(d).BitBtn5; }, "Caller ID exist", "Call_Table"},
    {"Keypad", "insert into KB_Table values('5','DOOR')", [](TForm1& f) { return f.BitBtn9; },
     [](ui::Dialog& d, bool duplicate) { static_cast<TForm8&>(d).Edit1->setText(duplicate ? "5" : "6"); },
     [](ui::Dialog& d) { return static_cast<TForm8&>(d).BitBtn5; }, "Keypad ID exist", "KB_Table"},
};

// The main window shown on a store that holds the given rows, its timers running.
class RealBoxesWindow : public testing::Test {
protected:
    void start(const char* storeRows) {
        ResetProgramState();
        { TForm1 first; }  // makes the store
        testsupport::execSql(folder.store(), storeRows);
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form->FormClose();
        form.reset();
        testsupport::processEvents();
        ResetProgramState();
    }
    Rows rows(const std::string& sql) { return testsupport::queryRows(folder.store(), sql); }

    testsupport::ProgramFolder folder;
    std::unique_ptr<TForm1> form;
};

class ReenteredDialogs : public RealBoxesWindow, public testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override { start(GetParam().storeRows); }
};

TEST_P(ReenteredDialogs, OkAgainUnderItsBoxThenAddAgainStoresExactlyOneRow) {
    const Scenario& s = GetParam();
    const Rows before = rows(std::string("select * from ") + s.table);
    // The first box stays open until the dialog of the second Add has shown
    // under it, however slowly a loaded machine gets there.
    QPointer<ui::Dialog> second;
    testsupport::RealMessageBoxes boxes(300);
    boxes.openFor = [](int box) { return box == 0 ? 8000 : 300; };
    boxes.answerWhen = [&] { return !second.isNull(); };

    // The first dialog, with an entry the store already holds.
    s.addButton(*form)->click();
    QPointer<ui::Dialog> first = shownDialog();
    ASSERT_TRUE(first);
    s.fill(*first, true);

    bool pressedAgain = false;
    boxes.whileOpen = [&](QMessageBox*) {
        if (pressedAgain) return;
        pressedAgain = true;
        // OK again, under the first box: its own box, then the dialog closes.
        pressAsAccessibility(s.okButton(*first));
        // Add again, once the main window is free, still under the first box.
        QTimer::singleShot(1300, form.get(), [&] {
            ASSERT_TRUE(form->isEnabled());
            pressAsAccessibility(s.addButton(*form));
            QTimer::singleShot(300, form.get(), [&] { second = shownDialog(); });
        });
    };
    pressAsAccessibility(s.okButton(*first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 2 && boxes.openNow() == 0; }, 10000));
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{s.refusal, s.refusal}));
    EXPECT_EQ(boxes.hiddenWhileOpen(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 1000)) << "the first dialog is destroyed";
    EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"", ""}));

    // The dialog Add opened holds the main window, late OK or not, and stores one row.
    ASSERT_TRUE(second);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(rows(std::string("select * from ") + s.table), before);
    s.fill(*second, false);
    s.okButton(*second)->click();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(rows(std::string("select * from ") + s.table).size(), before.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ReenteredDialogs, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& scenario) { return scenario.param.name; });

// An edit of a staff member whom another program deleted while the dialog was
// open: the box that tells it is a real one, under which the data link goes
// on stepping, and OK pressed again under it tells it again. Once both boxes
// are answered the dialog is gone, the main window is free, nothing is stored
// and the list shows the store as the other program left it.
class GoneRecordUnderItsBox : public RealBoxesWindow {
protected:
    void SetUp() override { start("insert into STUFF_Table values('Ann','12','A07','Male','','')"); }
};

TEST_F(GoneRecordUnderItsBox, TheLinkStepsUnderTheBoxAndOkAgainTellsItAgain) {
    int linkSteps = 0;
    form->Timer7->onTimer = [&linkSteps, step = form->Timer7->onTimer] {
        ++linkSteps;
        step();
    };
    int stepsAtFirstBox = -1;
    testsupport::RealMessageBoxes boxes(300);
    boxes.openFor = [](int) { return 8000; };
    // Answered once the link has stepped a while under the first box.
    boxes.answerWhen = [&] { return stepsAtFirstBox >= 0 && linkSteps >= stepsAtFirstBox + 10; };

    form->ListView1->setTicked(0, true);
    form->BitBtn2->click();
    QPointer<TForm4> dialog = dynamic_cast<TForm4*>(shownDialog());
    ASSERT_TRUE(dialog);
    dialog->Edit1->setText("Bob");
    testsupport::execSql(folder.store(), "delete from STUFF_Table");

    boxes.whileOpen = [&](QMessageBox*) {
        if (stepsAtFirstBox >= 0) return;
        stepsAtFirstBox = linkSteps;
        pressAsAccessibility(dialog->BitBtn5);
    };
    pressAsAccessibility(dialog->BitBtn5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.answered() == 2 && boxes.openNow() == 0; }, 20000));

    const std::string gone =
        "This record is no longer in the records store: another program has deleted or changed it meanwhile. "
        "Nothing has been stored; the lists now show the store as it is.";
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{gone, gone}));
    EXPECT_EQ(boxes.icons(), (std::vector<QMessageBox::Icon>{QMessageBox::Information, QMessageBox::Information}));
    EXPECT_GE(linkSteps, stepsAtFirstBox + 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 1000)) << "the dialog is destroyed";
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(rows("select * from STUFF_Table"), Rows{});
    EXPECT_EQ(form->ListView1->rowCount(), 0);
}

}  // namespace
