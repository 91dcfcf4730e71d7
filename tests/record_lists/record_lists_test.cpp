// The four record lists of the main window over a real store file: loading,
// running numbers, the staff ticks and the select-all box.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <memory>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/language.h"
#include "forms_test_support.h"

using namespace bandcfg;

namespace {

using Texts = std::vector<std::string>;

// Caption and sub-items of every row.
std::vector<Texts> rowsOf(const ui::ListView& list) {
    std::vector<Texts> rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        Texts row{list.caption(r)};
        // The caption fills column 0, so sub-item i is column i + 1; with the staff list's 7
        // columns, i runs 0 to 5 and each row comes back as 7 texts, the running number first.
        for (int i = 0; i + 1 < list.columnCount(); ++i) row.push_back(list.subItem(r, i));
        rows.push_back(row);
    }
    return rows;
}

// Ticks come back in row order, so a test compares them position by position with an expected
// vector of the same length.
std::vector<bool> ticksOf(const ui::ListView& list) {
    std::vector<bool> ticks;
    for (int r = 0; r < list.rowCount(); ++r) ticks.push_back(list.ticked(r));
    return ticks;
}

class RecordLists : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset runs before the form is built, so the new form is constructed over the reset state
        // rather than over what an earlier test left.
        bandcfg::ResetProgramState();
        form = std::make_unique<TForm1>();
    }
    void sql(const std::string& statement) { testsupport::execSql(folder.store(), statement); }
    // Each row's fields derive from its number, e.g. i = 2 inserts ('Staff2','2','S2','M','','');
    // a count of 0 inserts nothing but still reloads, so the lists always match the store
    // afterwards.
    void addStaff(int count) {
        for (int i = 1; i <= count; ++i) {
            std::string n = std::to_string(i);
            sql("insert into STUFF_Table values('Staff" + n + "','" + n + "','S" + n + "','M','','')");
        }
        form->ReloadAllLists();
    }

    // Members are destroyed in reverse order, so the form goes first, then the recorder, then the
    // folder holding the store file.
    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<TForm1> form;
};

// Tab and Shift+Tab move the focus out of each list to the controls of its
// tab (Add, Edit, Delete, "All"); the arrow keys move within the list.
TEST_F(RecordLists, TabLeavesEachListAndTheArrowKeysMoveWithinIt) {
    addStaff(2);
    sql("insert into Area_Table values('A1')");
    sql("insert into Area_Table values('A2')");
    sql("insert into Call_Table values('A1','00000010','1','')");
    sql("insert into Call_Table values('A1','00000020','1','')");
    sql("insert into KB_Table values('1','K1')");
    sql("insert into KB_Table values('2','K2')");
    form->ReloadAllLists();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Each pair is a tab sheet index and the list shown on it; sheet 3 has no list here, so
    // ListView3 sits on sheet 4.
    const std::vector<std::pair<int, ui::ListView*>> lists = {
        {0, form->ListView1}, {1, form->ListView4}, {2, form->ListView2}, {4, form->ListView3}};
    for (auto [sheet, list] : lists) {
        SCOPED_TRACE(sheet);
        form->PageControl1->setCurrentIndex(sheet);
        list->setFocus();
        // Two rows were inserted into every table, so Down from row 0 has a row 1 to reach and
        // must keep the focus in the list.
        list->setCurrentCell(0, 0);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(QApplication::focusWidget(), list);

        // Tab: on to the tab's own controls; Shift+Tab: back out of the list.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // The parent of the list holds the tab's own controls, so a focus target inside it, other
        // than the list, is one of them.
        EXPECT_TRUE(next && next != list && list->parentWidget()->isAncestorOf(next));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* previous = QApplication::focusWidget();
        EXPECT_TRUE(previous && previous != list && !list->isAncestorOf(previous));
    }
}

TEST_F(RecordLists, EachListShowsItsTableWithRunningNumbersAndTheColumnsInOrder) {
    for (ui::ListView* list : {form->ListView1, form->ListView4, form->ListView2, form->ListView3})
        EXPECT_EQ(list->rowCount(), 0);

    sql("insert into STUFF_Table values('张三','12','A01','男','night','')");
    // A row of blank fields is still listed and numbered 2, so empty values are shown, not
    // skipped.
    sql("insert into STUFF_Table values('','','','','','')");
    sql("insert into Area_Table values('病房一')");
    sql("insert into Call_Table values('病房一','0A1B2C30','张三','12')");
    sql("insert into KB_Table values('7','Desk')");
    form->ReloadAllLists();

    EXPECT_EQ(rowsOf(*form->ListView1),
              (std::vector<Texts>{{"1", "张三", "12", "A01", "男", "night", ""}, {"2", "", "", "", "", "", ""}}));
    EXPECT_EQ(rowsOf(*form->ListView4), (std::vector<Texts>{{"1", "病房一"}}));
    EXPECT_EQ(rowsOf(*form->ListView2), (std::vector<Texts>{{"1", "病房一", "0A1B2C30", "张三", "12"}}));
    EXPECT_EQ(rowsOf(*form->ListView3), (std::vector<Texts>{{"1", "7", "Desk"}}));
    // The count reads the table itself, so the blank row is counted too.
    EXPECT_EQ(form->CountTableRows("STUFF_Table"), 2);
    EXPECT_EQ(form->CountTableRows("KB_Table"), 1);
}

TEST_F(RecordLists, AReloadAfterADeleteNumbersTheRowsAfresh) {
    sql("insert into KB_Table values('1','One')");
    sql("insert into KB_Table values('2','Two')");
    sql("insert into KB_Table values('3','Three')");
    form->ReloadAllLists();
    sql("delete from KB_Table where 键盘ID='2'");
    form->ReloadAllLists();
    // The running numbers are 1 and 2 again after the delete, while the key ids 1 and 3 keep the
    // gap.
    EXPECT_EQ(rowsOf(*form->ListView3), (std::vector<Texts>{{"1", "1", "One"}, {"2", "3", "Three"}}));
}

TEST_F(RecordLists, AFailingReadKeepsTheListsAndStopsTheLoadsAfterIt) {
    sql("insert into Call_Table values('Hall','1','New','9')");
    sql("insert into KB_Table values('1','One')");
    sql("update Key_Table set 键名='OLD' where 键号='A'");
    // addStaff reloads, so before the later changes the lists hold 2 staff, 0 areas, 1 caller, 1
    // keypad and the key name OLD.
    addStaff(2);

    // The lists load staff, areas, callers, keys, keypads: with the caller
    // table gone, staff and areas are read again and the rest stay as they were.
    sql("insert into STUFF_Table values('New','9','','','','')");
    sql("insert into Area_Table values('Hall')");
    sql("insert into KB_Table values('2','Two')");
    sql("update Key_Table set 键名='NEW' where 键号='A'");
    sql("drop table Call_Table");

    // The reload throws at the caller table; staff (2 + New = 3) and areas (Hall = 1) were read
    // before it, while callers, key names and keypads keep their earlier contents.
    EXPECT_THROW(form->ReloadAllLists(), store::Error);
    EXPECT_EQ(form->ListView1->rowCount(), 3);
    EXPECT_EQ(form->ListView4->rowCount(), 1);
    EXPECT_EQ(form->ListView2->rowCount(), 1) << "the failing list keeps its rows";
    EXPECT_EQ(form->KeyNameEdits[0]->text(), "OLD");
    EXPECT_EQ(form->ListView3->rowCount(), 1);
}

TEST_F(RecordLists, TheStaffListsAutoSizedColumnsShareTheWidthTheFixedOnesLeave) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ui::ListView& list = *form->ListView1;
    // Columns 0, 3 and 5 have fixed widths; the other four share what the viewport has left, each
    // getting at least 80.
    EXPECT_EQ(list.columnWidth(0), 100);
    EXPECT_EQ(list.columnWidth(3), 100);
    EXPECT_EQ(list.columnWidth(5), 98);
    int total = 0;
    for (int c = 0; c < list.columnCount(); ++c) total += list.columnWidth(c);
    // The widths add up to the viewport exactly, so no gap or horizontal overflow is left after
    // sharing.
    EXPECT_EQ(total, list.viewport()->width());
    for (int c : {1, 2, 4, 6}) EXPECT_GE(list.columnWidth(c), 80) << c;
}

class StaffTicks : public RecordLists {
protected:
    void SetUp() override {
        RecordLists::SetUp();
        // Three rows and a shown window give real cell rectangles for the mouse clicks below.
        addStaff(3);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void clickRow(int row) {
        // Column 1 is clicked so the click lands on a data cell of the row.
        QRect cell = form->ListView1->visualRect(form->ListView1->model()->index(row, 1));
        QTest::mouseClick(form->ListView1->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void clickSelectAll(Qt::MouseButton button) { QTest::mouseClick(form->CheckBox4, button, {}, QPoint(5, 8)); }
};

TEST_F(StaffTicks, ClickingARowFlipsItsTickAndLeavesItUnselected) {
    clickRow(1);
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{false, true, false}));
    // A click flips the tick without making the row selected, so firstSelected stays -1.
    EXPECT_EQ(form->ListView1->firstSelected(), -1);
    clickRow(0);
    clickRow(2);
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(form->CheckBox4->isChecked()) << "ticking rows one by one never sets the box";

    form->CheckBox4->setChecked(true);
    clickRow(1);
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(form->ListView1->firstSelected(), -1);
    // Unticking a row while the box is set clears the box, although ticking every row by hand
    // never sets it.
    EXPECT_FALSE(form->CheckBox4->isChecked());
}

TEST_F(StaffTicks, TheSelectAllBoxTicksOrUnticksEveryRow) {
    clickRow(1);
    clickSelectAll(Qt::LeftButton);
    // With row 1 already ticked, the box ticks every row rather than flipping each, so row 1 stays
    // ticked.
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(form->CheckBox4->isChecked());
    clickSelectAll(Qt::LeftButton);
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(form->CheckBox4->isChecked());
}

TEST_F(StaffTicks, ARightButtonPressTicksEveryRowAndLeavesTheBoxClear) {
    // The right button ticks every row like a left click but does not change the box's own state.
    clickSelectAll(Qt::RightButton);
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(form->CheckBox4->isChecked());
}

TEST_F(StaffTicks, TheBoxKeepsItsStateAcrossAReload) {
    clickSelectAll(Qt::LeftButton);
    form->ReloadAllLists();
    // A reload leaves every row unticked yet keeps the box set, so the next left click clears the
    // box and unticks rows that already are unticked.
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(form->CheckBox4->isChecked());
    clickSelectAll(Qt::LeftButton);
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(form->CheckBox4->isChecked());
}

TEST_F(StaffTicks, TogglingTheBoxFromTheKeyboardChangesNoRow) {
    form->CheckBox4->setFocus();
    // Space toggles the box alone; only a mouse click on the box changes the rows' ticks.
    QTest::keyClick(form->CheckBox4, Qt::Key_Space);
    EXPECT_TRUE(form->CheckBox4->isChecked());
    EXPECT_EQ(ticksOf(*form->ListView1), (std::vector<bool>{false, false, false}));
}

}  // namespace
