/*
 * Tests of the main window's record commands (add, edit, delete, clear) for staff, areas, callers
 * and keypads. Each test seeds the store with SQL through prepare, which also reloads the lists,
 * then calls a TForm1 click handler, often through a member pointer. It then checks the recorded
 * message boxes, the dialogs left open, the DeviceImage fields and the stored rows. The recorder
 * answers each confirmation with boxes.answer, so a test sets it before a command whose outcome
 * depends on OK or Cancel.
 */
#include <filesystem>
#include <functional>

#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

// Adds helpers for seeding many rows and for counting and closing the record dialogs that the
// commands open.
class RecordCommandsTest : public RecordDialogsTest {
protected:
    // Inserts `count` rows built by `row` (an SQL expression of n).
    void prepareRows(const std::string& table, int count, const std::string& row) {
        // The recursive CTE counts n from 1 to count and inserts one row per n. For example, count
        // 3 with row "'A'||n" inserts A1, A2 and A3. The seed SELECT 1 always yields a row, so a
        // count of zero or less still inserts one.
        prepare("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + std::to_string(count) +
                ") INSERT INTO " + table + " SELECT " + row + " FROM c");
    }
    // Sums the four record dialog classes; alive runs pending events first, so dialogs already
    // queued for deletion are not counted.
    int openDialogs() { return alive<TForm4>() + alive<TForm5>() + alive<TForm6>() + alive<TForm8>(); }
    // Closes only the visible dialogs, then runs events so their close handling finishes before
    // the next command.
    void closeDialogs() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<ui::Dialog*>(w); d && d->isVisible()) d->close();
        testsupport::processEvents();
    }
};

TEST_F(RecordCommandsTest, AddOpensItsDialogBelowTheLimitAndRefusesAtIt) {
    struct Case {
        const char* table;
        const char* row;
        int limit;
        // A pointer to the TForm1 add handler, called with ->* on the form.
        void (TForm1::*add)();
        const char* chinese;
        const char* english;
    };
    // The caller row uses printf('%08X', n * 16), so every ID is distinct and ends in 0: n = 1
    // gives "00000010".
    const Case cases[] = {
        {"STUFF_Table", "'S'||n, n, 'C'||n, '男', '', ''", 200, &TForm1::BitBtn1Click, "员工数量到达上限",
         "Staff count limit"},
        {"Call_Table", "'HALL', printf('%08X', n * 16), 'Ann', '3'", 450, &TForm1::BitBtn5Click, "呼叫器数量最大450",
         "Caller count limit 450"},
        {"KB_Table", "n, 'K'||n", 50, &TForm1::BitBtn9Click, "发射键盘数量最大50", "Kypad count limit 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // One row below the limit: add must open exactly one dialog, in dialog mode 0.
        prepareRows(c.table, c.limit - 1, c.row);
        (form.get()->*c.add)();
        EXPECT_EQ(openDialogs(), 1);
        EXPECT_EQ(DeviceImage.DialogMode, 0);
        // Removes that dialog so the refusal checks below start from zero open dialogs.
        deleteDialogs();

        // Copies one existing row, which brings the count to exactly the limit.
        prepare(std::string("INSERT INTO ") + c.table + " SELECT * FROM " + c.table + " LIMIT 1");
        // Language 0 expects the Chinese text and language 1 the English text; either way there is
        // no caption and the Information icon is shown.
        for (uint8_t language : {0, 1}) {
            boxes.boxes.clear();
            LanguageFlag = language;
            (form.get()->*c.add)();
            ASSERT_EQ(boxes.boxes.size(), 1u);
            expectBox(0, language ? c.english : c.chinese, "", Buttons::Ok, Icon::Information);
            EXPECT_EQ(openDialogs(), 0);
        }
        // Puts English back for the next table's first step.
        LanguageFlag = 1;
    }
}

// 600 areas is more than any limit in the previous test, yet the dialog still opens with no box.
TEST_F(RecordCommandsTest, AreasHaveNoLimit) {
    prepareRows("Area_Table", 600, "'A'||n");
    form->BitBtn13Click();
    EXPECT_NE(shown<TForm5>(), nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The rows exist, but after prepare's reload nothing is ticked or selected. So each edit, delete
// and batch command finds no row: it shows no box, opens no dialog and leaves BatchEdit at 0.
TEST_F(RecordCommandsTest, CommandsWithoutTheirRowDoNothing) {
    prepare("insert into STUFF_Table values('Ann','3','C1','男','','')");
    prepare("insert into Area_Table values('HALL')");
    prepare("insert into Call_Table values('HALL','11110000','Ann','3')");
    prepare("insert into KB_Table values('1','Desk')");
    for (auto command : {&TForm1::BitBtn2Click, &TForm1::BitBtn3Click, &TForm1::BitBtn14Click, &TForm1::BitBtn15Click,
                         &TForm1::BitBtn6Click, &TForm1::BitBtn21Click, &TForm1::BitBtn7Click, &TForm1::BitBtn10Click,
                         &TForm1::BitBtn11Click})
        (form.get()->*command)();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(openDialogs(), 0);
    EXPECT_EQ(DeviceImage.BatchEdit, 0);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(RecordCommandsTest, EditHandsTheRowOver) {
    prepare(
        "insert into STUFF_Table values('Ann','3','C1','男','r1','o1'),('Bob','5','C2','女','r2','o2'),"
        "('Cy','6','C3','男','','')");
    // Row 2 is ticked before row 1, yet edit hands over Bob (row 1), the upper ticked row, not the
    // last one ticked.
    form->ListView1->setTicked(2, true);
    form->ListView1->setTicked(1, true);
    form->BitBtn2Click();
    // The six staff columns in store order.
    EXPECT_EQ(DeviceImage.EditedStaffRow, (std::array<std::string, 6>{"Bob", "5", "C2", "女", "r2", "o2"}));
    EXPECT_EQ(DeviceImage.DialogMode, 1);
    closeDialogs();

    prepare("insert into Area_Table values('HALL'),('WARD')");
    form->ListView4->setRowSelected(1, true);
    form->BitBtn14Click();
    EXPECT_EQ(DeviceImage.EditedAreaName, "WARD");
    closeDialogs();

    prepare("insert into Call_Table values('HALL','11110000','Ann','3'),('WARD','22220000','Bob','5')");
    form->ListView2->setRowSelected(1, true);
    form->BitBtn6Click();
    // Read in place from DeviceImage after the caller edit has opened.
    const call_class& c = DeviceImage.EditedCaller;
    EXPECT_EQ((std::vector<std::string>{c.AreaName, c.CallerId, c.StaffName, c.PagerId}),
              (std::vector<std::string>{"WARD", "22220000", "Bob", "5"}));
    TForm6* d = shown<TForm6>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption(), "Edit Caller");
    closeDialogs();

    // Batch edit opens in batch mode whatever was opened before.
    form->BitBtn21Click();
    // Batch edit follows a single edit of the same dialog class, and its caption must still switch
    // to batch mode.
    d = shown<TForm6>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption(), "Batch Edit Caller");
}

TEST_F(RecordCommandsTest, EditDialogTitlesFollowTheLanguage) {
    prepare(
        "insert into STUFF_Table values('Ann','3','C1','男','','');"
        "insert into Area_Table values('HALL');"
        "insert into Call_Table values('HALL','11110000','Ann','3');"
        "insert into KB_Table values('1','Desk')");
    form->ListView1->setTicked(0, true);
    // The staff list is chosen by ticks; the area, caller and keypad lists by row selection.
    for (ui::ListView* list : {form->ListView4, form->ListView2, form->ListView3}) list->setRowSelected(0, true);
    struct Case {
        void (TForm1::*edit)();
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {&TForm1::BitBtn2Click, "修改员工", "Edit Staff"},
        {&TForm1::BitBtn14Click, "修改区域", "Edit Area"},
        {&TForm1::BitBtn6Click, "修改呼叫器", "Edit Caller"},
        {&TForm1::BitBtn21Click, "批量修改呼叫器", "Batch Edit Caller"},
        {&TForm1::BitBtn10Click, "修改键盘", "Edit Keypad"},
    };
    for (const Case& c : cases) {
        for (uint8_t language : {0, 1}) {
            LanguageFlag = language;
            (form.get()->*c.edit)();
            // Takes the last visible dialog among top-level widgets; closeDialogs after each case
            // keeps only one dialog visible.
            QWidget* active = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (dynamic_cast<ui::Dialog*>(w) && w->isVisible()) active = w;
            ASSERT_NE(active, nullptr) << c.english;
            EXPECT_EQ(ui::toUtf8(active->windowTitle()), language ? c.english : c.chinese);
            closeDialogs();
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RecordCommandsTest, StaffDeleteRemovesEveryTickedRowAfterOneConfirmation) {
    prepare(
        "insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','',''),"
        "('Cy','6','C3','男','',''),('Dee','7','C1','男','',''),('Eve','8','C4','男','','')");
    prepare("insert into Call_Table values('HALL','11110000','Ann','3')");
    // Ticks Ann, Bob and Eve; one OK-Cancel box confirms all three.
    for (int row : {0, 1, 4}) form->ListView1->setTicked(row, true);
    form->BitBtn3Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    expectBox(0, "Click OK to delete the selected staff information", "", Buttons::OkCancel, Icon::Information);
    // Dee shares Ann's staff code and goes with her; the callers stay.
    EXPECT_EQ(rows("select 姓名 from STUFF_Table"), (Rows{{"Cy"}}));
    EXPECT_EQ(form->ListView1->rowCount(), 1);
    EXPECT_EQ(rows("select count(*) from Call_Table"), (Rows{{"1"}}));
}

// Both rows of each list are selected, but only the upper one (row 0) is deleted.
TEST_F(RecordCommandsTest, DeleteTakesTheUpperSelectedRowOfItsOwnTableOnly) {
    prepare("insert into Area_Table values('HALL'),('WARD')");
    prepare(
        "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','11110000','Bob','5'),"
        "('WARD','22220000','Ann','3')");
    prepare("insert into KB_Table values('1','Desk'),('2','Door')");
    struct Case {
        ui::ListView* list;
        void (TForm1::*remove)();
        const char* chinese;
        const char* english;
        const char* check;
        Rows left;
    };
    // The callers are HALL/Ann, HALL/Bob and WARD/Ann. Deleting row 0 leaves Bob and Ann, so the
    // rows are told apart by staff name, because the first two share a caller ID.
    const Case cases[] = {
        {form->ListView2, &TForm1::BitBtn7Click, "点击确认删除选中呼叫器信息",
         "Click OK to delete the selected caller information", "select 员工 from Call_Table", Rows{{"Bob"}, {"Ann"}}},
        {form->ListView4, &TForm1::BitBtn15Click, "点击确认删除选中区域信息",
         "Click OK to delete the selected area information", "select * from Area_Table", Rows{{"WARD"}}},
        {form->ListView3, &TForm1::BitBtn11Click, "点击确认删除选中键盘信息",
         "Click OK to delete the selected keypad information", "select 键盘ID from KB_Table", Rows{{"2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        LanguageFlag = 0;
        boxes.boxes.clear();
        c.list->setRowSelected(0, true);
        c.list->setRowSelected(1, true);
        // The first call is cancelled, so nothing is deleted and the selection survives; the
        // second call, answered OK, records its box at index 1.
        boxes.answer = ui::Result::Cancel;
        (form.get()->*c.remove)();
        expectBox(0, c.chinese, "", Buttons::OkCancel, Icon::Information);
        EXPECT_TRUE(c.list->selected(0)) << "a cancelled delete does not reload";

        LanguageFlag = 1;
        boxes.answer = ui::Result::Ok;
        (form.get()->*c.remove)();
        expectBox(1, c.english, "", Buttons::OkCancel, Icon::Information);
        EXPECT_EQ(rows(c.check), c.left);
    }
    // Deleting an area leaves the callers that name it.
    EXPECT_EQ(rows("select 区域名称 from Call_Table"), (Rows{{"HALL"}, {"WARD"}}));
}

TEST_F(RecordCommandsTest, ClearEmptiesItsOwnTableOnly) {
    struct Case {
        void (TForm1::*clear)();
        int column;  // of the counts below
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {&TForm1::BitBtn16Click, 1, "点击确认删除所有区域信息", "Click OK to delete all area information"},
        {&TForm1::BitBtn8Click, 2, "点击确认删除所有呼叫器信息", "Click OK to delete all caller information"},
        {&TForm1::BitBtn12Click, 3, "点击确认删除所有键盘信息", "Click OK to delete all keypad information"},
    };
    // One row of four counts in the order staff, area, caller, keypad, so Case::column indexes
    // into it.
    auto counts = [this] {
        return rows(
            "select (select count(*) from STUFF_Table), (select count(*) from Area_Table),"
            "(select count(*) from Call_Table), (select count(*) from KB_Table)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        // The store is reseeded for every case because the previous case emptied one of its
        // tables.
        prepare(
            "delete from STUFF_Table; delete from Area_Table; delete from Call_Table; delete from KB_Table;"
            "insert into STUFF_Table values('Ann','3','C1','男','','');"
            "insert into Area_Table values('HALL'),('WARD');"
            "insert into Call_Table values('HALL','11110000','Ann','3'),('WARD','22220000','Ann','3');"
            "insert into KB_Table values('1','Desk'),('2','Door')");
        const Rows before = counts();
        boxes.boxes.clear();
        LanguageFlag = 0;
        boxes.answer = ui::Result::Cancel;
        (form.get()->*c.clear)();
        expectBox(0, c.chinese, "", Buttons::OkCancel, Icon::Information);
        EXPECT_EQ(counts(), before);

        LanguageFlag = 1;
        boxes.answer = ui::Result::Ok;
        (form.get()->*c.clear)();
        expectBox(1, c.english, "", Buttons::OkCancel, Icon::Information);
        Rows expected = before;
        // Only the cleared table's count drops: the keypad clear turns {1, 2, 2, 2} into {1, 2, 2,
        // 0}.
        expected[0][c.column] = "0";
        EXPECT_EQ(counts(), expected);
    }
    // After the last case (the keypad clear), the caller list still shows its two rows and the
    // keypad list none.
    EXPECT_EQ(form->ListView2->rowCount(), 2);  // reloaded after the keypad Clear
    EXPECT_EQ(form->ListView3->rowCount(), 0);
}

// A delete that cannot reach the store is not done quietly: its error ends
// the command, which the window shows (see the store trouble tests).
TEST_F(RecordCommandsTest, AMissingStoreFileEndsADeleteWithItsError) {
    prepare("insert into Area_Table values('HALL')");
    // Moving the store file aside makes every later open of the store fail.
    std::filesystem::rename(folder.store(), folder.path() / "moved.mdb");
    form->ListView4->setRowSelected(0, true);
    // Each command still shows its confirmation box before the failed open throws CannotOpen, and
    // the area list keeps the row it showed.
    EXPECT_THROW(form->BitBtn15Click(), store::CannotOpen);
    EXPECT_THROW(form->BitBtn16Click(), store::CannotOpen);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Click OK to delete the selected area information",
                                                       "Click OK to delete all area information"}));
    EXPECT_EQ(form->ListView4->rowCount(), 1);
}

// Each hostile text becomes a staff code. If it were pasted into a statement unquoted, the DELETE
// text would also remove Keep.
TEST_F(RecordCommandsTest, HostileKeysDeleteTheirOwnRowsOnly) {
    for (size_t i = 0; i < HostileTexts.size(); ++i) {
        std::string code = HostileTexts[i];
        std::string quoted;
        // Doubles single quotes only for the seeding statement, so the stored code keeps the text
        // exactly.
        for (char ch : code) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        testsupport::execSql(folder.store(), "insert into STUFF_Table values('N','1','" + quoted + "','男','','')");
    }
    // prepare reloads the lists, so the three hostile rows inserted first are rows 0 to 2 ticked
    // below.
    prepare("insert into STUFF_Table values('Keep','2','K','男','','')");
    for (int row = 0; row < 3; ++row) form->ListView1->setTicked(row, true);
    form->BitBtn3Click();
    // Only Keep remains, so each hostile code deleted just its own row.
    EXPECT_EQ(rows("select 姓名 from STUFF_Table"), (Rows{{"Keep"}}));
}

}  // namespace
