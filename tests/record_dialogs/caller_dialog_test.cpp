/*
 * Drives the caller dialog TForm6 in its add, edit and batch-edit modes from the main form,
 * checking how it captures a caller ID and what it writes to Call_Table. The ID comes only from
 * capture: each Timer1Timer call reads the data-link globals, which tests set directly before
 * ticking by hand. The key value timer, Timer6Timer, works on the same globals and cuts
 * LastReceivedCode down to its low hex digit, so several tests run the two timers in both orders.
 * SetUp seeds two areas and two staff members, and the dialog's lists offer them in that order.
 */
#include "bandcfg/forms/caller_dialog.h"

#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

class CallerDialogTest : public RecordDialogsTest {
protected:
    void SetUp() override {
        RecordDialogsTest::SetUp();
        prepare("insert into Area_Table values('HALL'),('WARD')");
        // The second staff column is the pager ID the dialog shows in Label5 when that person is
        // chosen: 3 for Ann and 5 for Bob.
        prepare("insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','','')");
    }
    TForm6* openAdd() {
        form->BitBtn5Click();
        return shown<TForm6>();
    }
    TForm6* openEdit(int row) {
        form->ListView2->setRowSelected(row, true);
        form->BitBtn6Click();
        return shown<TForm6>();
    }
    // Selections stay in ListView2 between calls, so deselectCallers is needed whenever a batch
    // must cover only the rows given here.
    TForm6* openBatch(std::initializer_list<int> selectedRows) {
        for (int r : selectedRows) form->ListView2->setRowSelected(r, true);
        form->BitBtn21Click();
        return shown<TForm6>();
    }
    // In Qt, setCurrentIndex alone does not emit activated, which is sent for user choices.
    // Emitting it by hand makes the dialog update Label5 as it would after a real pick.
    static void chooseStaff(TForm6& d, int index) {
        d.ComboBox2->setCurrentIndex(index);
        emit d.ComboBox2->activated(index);
    }
    void deselectCallers() {
        for (int r = 0; r < form->ListView2->rowCount(); ++r) form->ListView2->setRowSelected(r, false);
    }
    // A poll reply bringing a code, as the data link records it.
    static void report(uint32_t code) {
        // The whole code goes to both LastReceivedCode and LastReportedId, and its low hex digit
        // goes to LastKeyNumber. ReportedCodeCount rises with each report, and the tests below
        // show a reported code is taken only once.
        LastReceivedCode = code;
        LastReportedId = code;
        LastKeyNumber = code & 0xF;
        ++ReportedCodeCount;
    }
};

// A code is taken held whole in LastReceivedCode, or reported since the last
// tick and already cut down to its key number by the key value timer, which
// may tick first.
TEST_F(CallerDialogTest, CaptureTakesTheCallerIdFromTheLastReportedCode) {
    struct Case {
        uint32_t code;
        bool oneKey;
        const char* shown;  // after one tick, starting from "START"
    };
    // With one key mode off, the low hex digit becomes 0, so 0x12345678 shows 12345670; with it
    // on, the code is kept whole. The ID is shown as eight hex digits, so 0x10 shows 00000010.
    // Rows that stay START are codes the dialog does not take; 0xFFFFFFF5 is taken only with one
    // key mode on.
    const Case cases[] = {
        {0, false, "START"},
        {15, true, "START"},
        {0x12345678, false, "12345670"},
        {0x12345678, true, "12345678"},
        {0x00000010, false, "00000010"},
        {0xFFFFFFF5, false, "START"},
        {0xFFFFFFF5, true, "FFFFFFF5"},
        {0xFFFFFFFF, false, "START"},
        {0xFFFFFFFF, true, "START"},
        {0xFFFFFFF0, true, "START"},
    };
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    // Each case runs both held and reported-then-cut and expects the same text, so the path a code
    // arrives by does not change what is shown.
    for (bool cutFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.code << (cutFirst ? " reported and cut" : " held"));
            // Resetting Edit1 to START each round makes a code that is not taken show up as no
            // change.
            d->Edit1->setText("START");
            d->CheckBox1->setChecked(c.oneKey);
            if (cutFirst) {
                report(c.code);
                form->Timer6Timer();
                // The held code is now only its low digit, for example 8 for 0x12345678. The
                // dialog below still shows the full ID, which it takes from the report.
                ASSERT_EQ(LastReceivedCode, c.code & 0xF);
            } else {
                LastReceivedCode = c.code;
            }
            d->Timer1Timer();
            EXPECT_EQ(d->Edit1->text(), c.shown);
        }
    }
    // The same code held: ticking or clearing one key mode changes the ID at the next tick.
    LastReceivedCode = 0xABCDE128;
    d->CheckBox1->setChecked(false);
    d->Timer1Timer();
    // 0xABCDE128 gives ABCDE120 while one key mode is off, and ABCDE128 on the next tick after it
    // is turned on.
    EXPECT_EQ(d->Edit1->text(), "ABCDE120");
    d->CheckBox1->setChecked(true);
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "ABCDE128");
}

// A code reported while the dialog is open is taken whole once; after that
// the code held counts again. The key value tab learns its key as before.
TEST_F(CallerDialogTest, AReportedCodeIsTakenOnceAndTheKeyValueTabStillLearnsItsKey) {
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    // Slot B is KeyValueEdits[1], where the key value timer writes the report's low hex digit.
    form->RadioButton2Click();  // slot B
    report(0xABCDE127);
    form->Timer6Timer();
    EXPECT_EQ(form->KeyValueEdits[1]->text(), "7");
    EXPECT_EQ(LastReceivedCode, 7u);
    // The dialog takes the whole reported 0xABCDE127 and clears its low digit, as it does with one
    // key mode off.
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "ABCDE120");
    d->Edit1->setText("START");
    // With no new report, the second tick leaves START: the report was taken once, and the held 7
    // left by the cut is not taken.
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "START");

    // The dialog ticking first leaves the code to the key value timer.
    form->RadioButton3Click();  // slot C
    report(0x12345673);
    // The dialog ticking first does not use up the report: the key value timer still writes 3 into
    // slot C.
    d->Timer1Timer();
    form->Timer6Timer();
    EXPECT_EQ(d->Edit1->text(), "12345670");
    EXPECT_EQ(form->KeyValueEdits[2]->text(), "3");
}

// A code reported and cut before the dialog opened is no news to it.
TEST_F(CallerDialogTest, ACodeCutBeforeTheDialogOpenedIsNotTaken) {
    report(0x12345670);
    // The report comes before the dialog opens and the held code is cut to 0, so the first tick
    // leaves the add dialog's field empty.
    form->Timer6Timer();
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "");
    // The same code reported again after opening counts as new and is taken.
    report(0x12345670);
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "12345670");
}

TEST_F(CallerDialogTest, TheTimerRunsTheCapture) {
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Timer1->enabled());
    LastReceivedCode = 0x00ABCDE1;
    // QTRY_COMPARE_WITH_TIMEOUT runs the event loop for up to 2000 ms, so Timer1 has to fire on
    // its own; 0x00ABCDE1 shows 00ABCDE0.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(d->Edit1->text()), QString("00ABCDE0"), 2000);
}

TEST_F(CallerDialogTest, AddStoresTheCapturedIdWithTheChosenAreaStaffAndPagerId) {
    for (uint8_t language : {0, 1}) {
        LanguageFlag = language;
        TForm6* d = openAdd();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->caption(), language ? "Add Caller" : "添加呼叫器");
        EXPECT_FALSE(form->isEnabled());
        // The lists open on their first entries, and Label5 shows Ann's pager ID.
        EXPECT_EQ(d->ComboBox1->text(), "HALL");
        EXPECT_EQ(d->ComboBox2->text(), "Ann");
        EXPECT_EQ(d->Label5->caption(), "3");
        d->ComboBox1->setCurrentIndex(1);
        chooseStaff(*d, 1);
        EXPECT_EQ(d->Label5->caption(), "5");
        // Capture drops the low digit 2, so both stored IDs end in 0000. The rows follow the loop
        // order, with the Chinese round first.
        LastReceivedCode = language ? 0x11110002 : 0x22220002;
        d->Timer1Timer();
        d->BitBtn5->click();
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(alive<TForm6>(), 0);
    }
    EXPECT_EQ(rows("select * from Call_Table"),
              (Rows{{"WARD", "22220000", "Bob", "5"}, {"WARD", "11110000", "Bob", "5"}}));
    EXPECT_EQ(form->ListView2->rowCount(), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

// LanguageFlag is left as the fixture sets it, which gives the English labels.
TEST_F(CallerDialogTest, TextsInEnglish) {
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Label1->caption(), "Area Name");
    EXPECT_EQ(d->Label2->caption(), "Caller ID");
    EXPECT_EQ(d->Label3->caption(), "Staff");
    EXPECT_EQ(d->Label4->caption(), "Pager ID");
    EXPECT_EQ(ui::toUtf8(d->CheckBox1->text()), "One Key Mode");
    EXPECT_EQ(d->BitBtn5->caption(), "OK");
    EXPECT_EQ(d->BitBtn1->caption(), "Cancel");
    EXPECT_TRUE(d->Edit1->isReadOnly());
}

TEST_F(CallerDialogTest, RefusalsShowTheirMessageCloseTheDialogAndStoreNothing) {
    prepare("insert into Call_Table values('HALL','11110000','Ann','3')");
    struct Case {
        uint8_t language;
        uint32_t code;
        const char* text;
    };
    // Code 0 leaves the ID empty. 0x11110000 with the default staff Ann repeats the seeded caller
    // ID together with its pager ID 3, so each refusal is reached once per language.
    for (Case c : {Case{0, 0, "呼叫器ID不能为空，操作失败"}, Case{1, 0, "Caller ID cannot be empty"},
                   Case{0, 0x11110000, "呼叫器已存在，添加失败"}, Case{1, 0x11110000, "Caller ID exist"}}) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        LanguageFlag = c.language;
        DeviceImage.EditedCaller = {};
        TForm6* d = openAdd();
        ASSERT_NE(d, nullptr);
        LastReceivedCode = c.code;
        d->Timer1Timer();
        d->BitBtn5->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        expectBox(0, c.text, "", Buttons::Ok, Icon::Information);
        EXPECT_EQ(alive<TForm6>(), 0);
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_EQ(rows("select count(*) from Call_Table"), (Rows{{"1"}}));
}

TEST_F(CallerDialogTest, TheSameCallerIdWithAnotherPagerIdIsASecondRow) {
    prepare("insert into Call_Table values('HALL','11110000','Ann','3')");
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    // Bob carries pager ID 5, so the seeded caller ID 11110000 is accepted as a second row: the
    // duplicate check looks at the caller ID and pager ID together.
    chooseStaff(*d, 1);
    LastReceivedCode = 0x11110000;
    d->Timer1Timer();
    d->BitBtn5->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(rows("select 手环ID from Call_Table where 呼叫器ID='11110000'"), (Rows{{"3"}, {"5"}}));
}

TEST_F(CallerDialogTest, WithoutAreasAndStaffTheRowHoldsEmptyNamesAndPagerId001) {
    prepare("delete from Area_Table");
    prepare("delete from STUFF_Table");
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ComboBox1->count(), 0);
    // With no staff, the pager ID falls back to 001, and the row stores that text beside an empty
    // area and staff name.
    EXPECT_EQ(d->Label5->caption(), "001");
    LastReceivedCode = 0x12340000;
    d->Timer1Timer();
    d->BitBtn5->click();
    EXPECT_EQ(rows("select * from Call_Table"), (Rows{{"", "12340000", "", "001"}}));
}

TEST_F(CallerDialogTest, EditPrefillsTheRowAndRewritesItByItsOldPair) {
    // Rows 1 and 2 share caller ID 22220000 and differ in staff and pager ID, so only a match on
    // both picks out row 1.
    prepare(
        "insert into Call_Table values('HALL','11110000','Ann','3'),('WARD','22220000','Bob','5'),"
        "('WARD','22220000','Cy','9')");
    LanguageFlag = 0;
    TForm6* d = openEdit(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption(), "修改呼叫器");
    EXPECT_EQ(d->Edit1->text(), "22220000");
    EXPECT_EQ(d->ComboBox1->text(), "WARD");
    EXPECT_EQ(d->ComboBox2->text(), "Bob");
    EXPECT_EQ(d->Label5->caption(), "5");
    d->ComboBox1->setCurrentIndex(0);
    chooseStaff(*d, 0);
    // Bob's row becomes HALL, Ann and 3, while Cy's row with the same caller ID keeps WARD and 9.
    d->BitBtn5->click();
    EXPECT_EQ(
        rows("select * from Call_Table"),
        (Rows{{"HALL", "11110000", "Ann", "3"}, {"HALL", "22220000", "Ann", "3"}, {"WARD", "22220000", "Cy", "9"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CallerDialogTest, ACodeHeldWhenAnEditDialogOpensReplacesThePrefillAtTheFirstTick) {
    prepare("insert into Call_Table values('HALL','11110000','Ann','3')");
    LastReceivedCode = 0x99990003;
    TForm6* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Edit1->text(), "11110000");
    // The first tick replaces the prefilled 11110000 with the held code, low digit cleared, and OK
    // stores that ID in place of the old one.
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "99990000");
    d->BitBtn5->click();
    EXPECT_EQ(rows("select * from Call_Table"), (Rows{{"HALL", "99990000", "Ann", "3"}}));
}

TEST_F(CallerDialogTest, BatchEditChangesEverySelectedRowAndKeepsEachCallerId) {
    prepare(
        "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3'),"
        "('HALL','33330000','Ann','3')");
    // Rows 0 and 2 are selected, so row 1, 22220000, must stay as seeded.
    TForm6* d = openBatch({0, 2});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption(), "Batch Edit Caller");
    EXPECT_EQ(d->Edit1->text(), "");  // no caller opened with Edit yet
    report(0x77770000);
    d->Timer1Timer();
    EXPECT_EQ(d->Edit1->text(), "");  // no capture in batch mode
    d->ComboBox1->setCurrentIndex(1);
    chooseStaff(*d, 1);
    d->BitBtn5->click();  // an empty caller ID is no refusal here
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(
        rows("select * from Call_Table"),
        (Rows{{"WARD", "11110000", "Bob", "5"}, {"HALL", "22220000", "Ann", "3"}, {"WARD", "33330000", "Bob", "5"}}));
    // BatchEdit is back at 0 once OK has closed the dialog.
    EXPECT_EQ(DeviceImage.BatchEdit, 0);
    EXPECT_TRUE(form->isEnabled());
}

// Every selected row takes the pager ID shown, so it is the one of the staff
// member shown chosen, whatever row was last opened with Edit, if any.
TEST_F(CallerDialogTest, BatchEditShowsAndStoresThePagerIdOfTheStaffMemberShown) {
    prepare(
        "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3'),"
        "('HALL','33330000','Ann','3'),('WARD','44440000','Bob','9'),('WARD','55550000','Cy','7')");
    struct Case {
        const char* lastEdited;  // the row last opened with Edit
        int editedRow;           // -1: none since the program started
        const char* staffShown;
        const char* pagerIdShown;
    };
    // Cy is not in STUFF_Table, so after Cy's row is edited the batch falls back to the first
    // staff member, Ann with 3.
    const Case cases[] = {
        {"none", -1, "Ann", "3"},
        {"Bob with a pager ID he no longer has", 3, "Bob", "5"},
        {"a staff member no longer listed", 4, "Ann", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastEdited);
        // The rows the batch will change are blanked before each case, so their values afterwards
        // can only come from this batch.
        prepare("update Call_Table set 员工='', 手环ID='' where 呼叫器ID in ('11110000','33330000')");
        if (c.editedRow >= 0) {
            TForm6* edit = openEdit(c.editedRow);
            ASSERT_NE(edit, nullptr);
            // Row 3 holds Bob with pager ID 9 while the staff table gives Bob 5. The edit dialog
            // shows the row's own 9, and the batch afterwards shows 5.
            EXPECT_EQ(edit->Label5->caption(), form->ListView2->subItem(c.editedRow, 3))
                << "an edited row keeps its own pager ID";
            edit->BitBtn1->click();
            // Edit leaves its row selected; clearing the selection keeps the batch to rows 0 and
            // 2.
            deselectCallers();
        }
        TForm6* d = openBatch({0, 2});
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ComboBox2->text(), c.staffShown);
        EXPECT_EQ(d->Label5->caption(), c.pagerIdShown);
        d->BitBtn5->click();
        // The text comparison with '4' keeps the three rows whose IDs start with 1, 2 and 3.
        EXPECT_EQ(rows("select 呼叫器ID, 员工, 手环ID from Call_Table where 呼叫器ID < '4'"),
                  (Rows{{"11110000", c.staffShown, c.pagerIdShown},
                        {"22220000", "Ann", "3"},
                        {"33330000", c.staffShown, c.pagerIdShown}}));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CallerDialogTest, EveryWayOutClearsBatchModeAndEnablesTheMainWindow) {
    prepare("insert into Call_Table values('HALL','11110000','Ann','3')");
    // This row is written past the main form, so the row counts below show whether the list was
    // reloaded.
    testsupport::execSql(folder.store(), "insert into Call_Table values('NEW','1','N','1')");
    TForm6* d = openBatch({0});
    ASSERT_NE(d, nullptr);
    d->BitBtn1->click();
    EXPECT_EQ(DeviceImage.BatchEdit, 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(alive<TForm6>(), 0);
    EXPECT_EQ(form->ListView2->rowCount(), 1);  // Cancel does not reload

    d = openBatch({0});
    ASSERT_NE(d, nullptr);
    // The close box also clears BatchEdit, enables the main window and stops Timer1.
    d->close();
    EXPECT_EQ(DeviceImage.BatchEdit, 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(shown<TForm6>(), nullptr);
    EXPECT_FALSE(d->Timer1->enabled());

    // The next dialog opens in the mode its opener chose.
    d = openAdd();
    ASSERT_NE(d, nullptr);
    // The English add caption shows that batch mode did not carry over into this dialog.
    EXPECT_EQ(d->caption(), "Add Caller");
    // Only the seeded row and NEW are stored: Cancel and the close box wrote nothing.
    EXPECT_EQ(rows("select count(*) from Call_Table"), (Rows{{"2"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CallerDialogTest, ChosenNamesWithQuotesTravelAsParameters) {
    // Index 2 in each list is the new entry after the two seeded ones. The staff name holds SQL
    // text and has pager ID 9.
    prepare("insert into Area_Table values('A''B\"C')");
    prepare("insert into STUFF_Table values('x''); DELETE FROM STUFF_Table; --','9','C9','男','','')");
    TForm6* d = openAdd();
    ASSERT_NE(d, nullptr);
    d->ComboBox1->setCurrentIndex(2);
    chooseStaff(*d, 2);
    LastReceivedCode = 0x12340000;
    d->Timer1Timer();
    d->BitBtn5->click();
    EXPECT_EQ(rows("select * from Call_Table"),
              (Rows{{"A'B\"C", "12340000", "x'); DELETE FROM STUFF_Table; --", "9"}}));
    // Three staff rows remain, so the staff name was stored as data and never run as a statement.
    EXPECT_EQ(rows("select count(*) from STUFF_Table"), (Rows{{"3"}}));

    // Found again: batch edit of that row by its pair.
    d = openBatch({0});
    ASSERT_NE(d, nullptr);
    // The batch finds the row by its caller ID and pager ID, then rewrites it with the default
    // area HALL and with Ann and 3.
    chooseStaff(*d, 0);
    d->BitBtn5->click();
    EXPECT_EQ(rows("select * from Call_Table"), (Rows{{"HALL", "12340000", "Ann", "3"}}));
}

}  // namespace
