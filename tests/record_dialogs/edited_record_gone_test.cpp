// An edit whose record another program deleted, or gave another key, while
// the dialog was open stores nothing: not the edit, nor any write that goes
// with it (a staff member's or an area's callers). The user is told, the
// dialog closes as after a refusal, and the lists show the store as it is.

#include <functional>

#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "platform/store/store.h"
#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

const char* const ChineseText =
    "该记录已不在数据文件中：其他程序已将其删除或修改。未保存任何内容，列表现已按数据文件的内容显示。";
const char* const EnglishText =
    "This record is no longer in the records store: another program has deleted or changed it meanwhile. Nothing "
    "has been stored; the lists now show the store as it is.";

struct GoneCase {
    const char* name;
    uint8_t language;
    const char* rows;  // the store before
    // Opens the edit and changes it, runs `meanwhile` while the dialog is
    // open, then presses OK.
    std::function<void(TForm1&, const std::function<void()>& meanwhile)> edit;
    const char* otherProgram;  // what another program commits meanwhile
    ui::ListView* TForm1::*list;
    const char* table;  // the table that list shows
};

std::ostream& operator<<(std::ostream& out, const GoneCase& c) { return out << c.name; }

const GoneCase Cases[] = {
    {"StaffWithItsCallersStillBound", 0,
     "insert into STUFF_Table values('Ann','12','A07','男','',''),('Bob','13','B08','男','','');"
     "insert into Call_Table values('HALL','12345670','Ann','12'),('HALL','22222220','Ann','12')",
     [](TForm1& f, const std::function<void()>& meanwhile) {
         f.ListView1->setTicked(0, true);
         f.BitBtn2->click();
         TForm4* d = shownDialog<TForm4>();
         ASSERT_NE(d, nullptr);
         d->Edit1->setText("Cy");
         d->Edit2->setText("7");
         meanwhile();
         d->BitBtn5->click();
     },
     "delete from STUFF_Table where 员工编号='A07'", &TForm1::ListView1, "STUFF_Table"},
    {"AreaWithItsCallers", 1,
     "insert into Area_Table values('HALL'),('WARD');"
     "insert into Call_Table values('HALL','12345670','Ann','12')",
     [](TForm1& f, const std::function<void()>& meanwhile) {
         f.ListView4->setRowSelected(0, true);
         f.BitBtn14->click();
         TForm5* d = shownDialog<TForm5>();
         ASSERT_NE(d, nullptr);
         d->Edit1->setText("LOBBY");
         meanwhile();
         d->BitBtn5->click();
     },
     "delete from Area_Table where 区域名称='HALL'", &TForm1::ListView4, "Area_Table"},
    {"Caller", 1,
     "insert into Area_Table values('HALL'),('WARD');"
     "insert into STUFF_Table values('Ann','3','C1','男','','');"
     "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3')",
     [](TForm1& f, const std::function<void()>& meanwhile) {
         f.ListView2->setRowSelected(0, true);
         f.BitBtn6->click();
         TForm6* d = shownDialog<TForm6>();
         ASSERT_NE(d, nullptr);
         d->ComboBox1->setCurrentIndex(1);
         meanwhile();
         d->BitBtn5->click();
     },
     "delete from Call_Table where 呼叫器ID='11110000'", &TForm1::ListView2, "Call_Table"},
    {"CallerBatchWithOneOfTwoSelectedGone", 0,
     "insert into Area_Table values('HALL'),('WARD');"
     "insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','','');"
     "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3')",
     [](TForm1& f, const std::function<void()>& meanwhile) {
         f.ListView2->setRowSelected(0, true);
         f.ListView2->setRowSelected(1, true);
         f.BitBtn21->click();
         TForm6* d = shownDialog<TForm6>();
         ASSERT_NE(d, nullptr);
         d->ComboBox1->setCurrentIndex(1);
         d->ComboBox2->setCurrentIndex(1);
         emit d->ComboBox2->activated(1);
         meanwhile();
         d->BitBtn5->click();
     },
     "delete from Call_Table where 呼叫器ID='22220000'", &TForm1::ListView2, "Call_Table"},
    // A backup copied back may hold the keypad under another ID: the row the
    // dialog edits is gone all the same.
    {"KeypadGivenAnotherId", 0, "insert into KB_Table values('1','Desk'),('2','Door')",
     [](TForm1& f, const std::function<void()>& meanwhile) {
         f.ListView3->setRowSelected(0, true);
         f.BitBtn10->click();
         TForm8* d = shownDialog<TForm8>();
         ASSERT_NE(d, nullptr);
         d->Edit2->setText("Gate");
         meanwhile();
         d->BitBtn5->click();
     },
     "update KB_Table set 键盘ID='9' where 键盘ID='1'", &TForm1::ListView3, "KB_Table"},
};

// The sub-items of every row of a list.
Rows shownRows(const ui::ListView& list) {
    Rows shown;
    for (int r = 0; r < list.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int i = 0; i + 1 < list.columnCount(); ++i) row.push_back(list.subItem(r, i));
        shown.push_back(row);
    }
    return shown;
}

class EditedRecordGone : public RecordDialogsTest, public testing::WithParamInterface<GoneCase> {};

TEST_P(EditedRecordGone, StoresNothingSaysSoAndShowsTheStoreAsItIs) {
    const GoneCase& c = GetParam();
    LanguageFlag = c.language;
    prepare(c.rows);
    Rows afterOtherProgram;
    c.edit(*form, [&] {
        testsupport::execSql(folder.store(), c.otherProgram);
        afterOtherProgram = wholeStore();
        boxes.boxes.clear();
    });

    EXPECT_EQ(wholeStore(), afterOtherProgram);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    expectBox(0, c.language == 0 ? ChineseText : EnglishText, "", Buttons::Ok, Icon::Information);
    EXPECT_EQ(alive<ui::Dialog>(), 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(shownRows(*(*form.*c.list)), rows(std::string("select * from ") + c.table));
    EXPECT_EQ(DeviceImage.BatchEdit, 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EditedRecordGone, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<GoneCase>& c) { return std::string(c.param.name); });

// The count a write that must change a row is judged by: the rows of the
// last statement alone, never those of an earlier one.
TEST_F(RecordDialogsTest, RowsAffectedCountsTheLastStatementsOwnRows) {
    prepare("insert into KB_Table values('1','Desk'),('2','Door')");
    store::Connection connection;
    connection.setConnectionString(form->ADOConnection1.connectionString());
    store::Query query(connection);
    const auto run = [&](const char* sql) {
        query.clearSql();
        query.addSql(sql);
        query.execSql();
        return query.rowsAffected();
    };
    EXPECT_EQ(run("update KB_Table set 键盘名称='Gate'"), 2);
    EXPECT_EQ(run("update KB_Table set 键盘名称='Gate' where 键盘ID='7'"), 0);
    EXPECT_EQ(run("delete from KB_Table where 键盘ID='1'"), 1);
    EXPECT_EQ(run("create table Spare_Table(x)"), 0);
}

}  // namespace
