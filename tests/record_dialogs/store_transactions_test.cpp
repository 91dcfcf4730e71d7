// Commands that write more than one statement write all of them or none: a
// second statement that fails (a trigger stands for a lock held past the busy
// wait or a full disk) leaves the store exactly as before, and the error is
// shown as any other store error.

#include <functional>

#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "record_dialogs_fixture.h"

namespace {

struct Command {
    const char* name;
    const char* rows;     // the store before
    const char* trigger;  // makes a later statement of the command fail
    std::function<void(RecordDialogsTest&, TForm1&)> run;
    bool dialogStaysOpen;  // the dialog that ran it stays, with the main window disabled
};

std::ostream& operator<<(std::ostream& out, const Command& c) { return out << c.name; }

const Command Commands[] = {
    {"StaffEdit",
     "insert into STUFF_Table values('Ann','12','A07','Male','','');"
     "insert into Call_Table values('HALL','12345670','Ann','12')",
     "create trigger fail before update on Call_Table begin select raise(abort, 'disk full'); end",
     [](RecordDialogsTest&, TForm1& f) {
         f.ListView1->setTicked(0, true);
         f.BitBtn2->click();
         TForm4* d = shownDialog<TForm4>();
         d->Edit1->setText("Bob");
         d->Edit2->setText("7");
         d->BitBtn5->click();
     },
     true},
    {"AreaRename",
     "insert into Area_Table values('HALL');"
     "insert into Call_Table values('HALL','12345670','Ann','12')",
     "create trigger fail before update on Area_Table begin select raise(abort, 'disk full'); end",
     [](RecordDialogsTest&, TForm1& f) {
         f.ListView4->setRowSelected(0, true);
         f.BitBtn14->click();
         TForm5* d = shownDialog<TForm5>();
         d->Edit1->setText("WARD");
         d->BitBtn5->click();
     },
     true},
    {"LanguageChoice", "",
     "create trigger fail before insert on Language_Table begin select raise(abort, 'disk full'); end",
     [](RecordDialogsTest&, TForm1& f) { f.RadioButton8->setChecked(true); }, false},
    {"StaffDeleteOfTwoRows",
     "insert into STUFF_Table values('Ann','12','A1','Male','','');"
     "insert into STUFF_Table values('Bob','13','B2','Male','','')",
     "create trigger fail before delete on STUFF_Table when old.员工编号 = 'B2' "
     "begin select raise(abort, 'disk full'); end",
     [](RecordDialogsTest&, TForm1& f) {
         f.ListView1->setTicked(0, true);
         f.ListView1->setTicked(1, true);
         f.BitBtn3->click();
     },
     false},
    {"CallerBatchEditOfTwoRows",
     "insert into STUFF_Table values('Ann','12','A1','Male','','');"
     "insert into Call_Table values('HALL','11111110','Ann','12');"
     "insert into Call_Table values('HALL','22222220','Ann','12')",
     "create trigger fail before update on Call_Table when old.呼叫器ID = '22222220' "
     "begin select raise(abort, 'disk full'); end",
     [](RecordDialogsTest&, TForm1& f) {
         f.ListView2->setRowSelected(0, true);
         f.ListView2->setRowSelected(1, true);
         f.BitBtn21->click();
         TForm6* d = shownDialog<TForm6>();
         d->Label5->setCaption("99");
         d->BitBtn5->click();
     },
     true},
};

class StoreTransactions : public RecordDialogsTest, public testing::WithParamInterface<Command> {};

TEST_P(StoreTransactions, AFailingLaterStatementLeavesTheStoreAsItWas) {
    const Command& c = GetParam();
    prepare(c.rows);
    testsupport::execSql(folder.store(), c.trigger);
    const Rows before = wholeStore();
    boxes.boxes.clear();

    c.run(*this, *form);

    EXPECT_EQ(wholeStore(), before);
    ASSERT_FALSE(boxes.boxes.empty());
    // An error of the store that names no trouble of its own still names the
    // file and says nothing was changed, with the database's own words last.
    const std::string& text = boxes.boxes.back().text;
    EXPECT_TRUE(text.starts_with("The records store " + folder.store().string())) << text;
    EXPECT_NE(text.find("Nothing in the file has been changed."), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("The database reported: disk full")) << text;
    EXPECT_EQ(boxes.boxes.back().icon, ui::Icon::None);
    EXPECT_EQ(form->isEnabled(), !c.dialogStaysOpen);
}

INSTANTIATE_TEST_SUITE_P(Commands, StoreTransactions, testing::ValuesIn(Commands),
                         [](const testing::TestParamInfo<Command>& command) { return command.param.name; });

// Without the trigger the same commands write every statement (the staff edit
// carries the new name over to the callers).
TEST_F(RecordDialogsTest, AStaffEditWritesBothTablesTogether) {
    prepare(
        "insert into STUFF_Table values('Ann','12','A07','Male','','');"
        "insert into Call_Table values('HALL','12345670','Ann','12')");
    Commands[0].run(*this, *form);
    EXPECT_EQ(rows("select 姓名, 手环ID from STUFF_Table"), (Rows{{"Bob", "7"}}));
    EXPECT_EQ(rows("select 员工, 手环ID from Call_Table"), (Rows{{"Bob", "7"}}));
}

}  // namespace
