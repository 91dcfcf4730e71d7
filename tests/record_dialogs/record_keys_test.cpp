// No edit makes two records one. Each record dialog refuses, when editing as
// when adding, a key that another row holds (staff code, area name, caller ID
// with pager ID, keypad ID) and stores nothing then; an edit that keeps its
// row's key is stored, and the two rows stay two: a delete takes one alone.

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

void selectOnly(ui::ListView& list, int row) {
    for (int r = 0; r < list.rowCount(); ++r) list.setRowSelected(r, r == row);
}

void tickOnly(ui::ListView& list, int row) {
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, r == row);
}

// A record tab with two rows, A (list row 0) and B (list row 1).
struct KeyedTab {
    const char* name;
    const char* rows;
    // Opens the edit of A and gives it B's key, or changes something else.
    std::function<void(TForm1&, bool takeTheOtherKey)> editFirst;
    std::function<void(TForm1&)> deleteSecond;
    const char* chineseRefusal;
    const char* englishRefusal;
    const char* keys;       // a read of the rows' keys and of the field an edit changes
    Rows afterKeptKeyEdit;  // what the read gives after A's edit that keeps its key
    Rows afterDelete;       // ... and after the delete of B
};

std::ostream& operator<<(std::ostream& out, const KeyedTab& t) { return out << t.name; }

const KeyedTab Tabs[] = {
    {"Staff", "insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','','')",
     [](TForm1& f, bool takeTheOtherKey) {
         tickOnly(*f.ListView1, 0);
         f.BitBtn2->click();
         TForm4* d = shownDialog<TForm4>();
         ASSERT_NE(d, nullptr);
         if (takeTheOtherKey)
             d->Edit3->setText("C2");
         else
             d->Edit4->setText("night shift");
         d->BitBtn5->click();
     },
     [](TForm1& f) {
         tickOnly(*f.ListView1, 1);
         f.BitBtn3->click();
     },
     "员工编号已存在，修改失败", "Staff Code Exist", "select 员工编号, 备注 from STUFF_Table",
     Rows{{"C1", "night shift"}, {"C2", ""}}, Rows{{"C1", "night shift"}}},
    {"Area", "insert into Area_Table values('HALL'),('WARD')",
     [](TForm1& f, bool takeTheOtherKey) {
         selectOnly(*f.ListView4, 0);
         f.BitBtn14->click();
         TForm5* d = shownDialog<TForm5>();
         ASSERT_NE(d, nullptr);
         if (takeTheOtherKey) d->Edit1->setText("WARD");
         d->BitBtn5->click();
     },
     [](TForm1& f) {
         selectOnly(*f.ListView4, 1);
         f.BitBtn15->click();
     },
     "区域名已存在，修改失败", "Area name exist", "select 区域名称 from Area_Table", Rows{{"HALL"}, {"WARD"}},
     Rows{{"HALL"}}},
    {"Caller",
     "insert into Area_Table values('HALL'),('WARD');"
     "insert into STUFF_Table values('Ann','3','C1','男','','');"
     "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3')",
     [](TForm1& f, bool takeTheOtherKey) {
         selectOnly(*f.ListView2, 0);
         f.BitBtn6->click();
         TForm6* d = shownDialog<TForm6>();
         ASSERT_NE(d, nullptr);
         if (takeTheOtherKey) {
             // B's caller pressed while the dialog is open.
             LastReceivedCode = 0x22220000;
             d->Timer1Timer();
             LastReceivedCode = 0;
         } else {
             d->ComboBox1->setCurrentIndex(1);
         }
         d->BitBtn5->click();
     },
     [](TForm1& f) {
         selectOnly(*f.ListView2, 1);
         f.BitBtn7->click();
     },
     "呼叫器已存在，修改失败", "Caller ID exist", "select 呼叫器ID, 手环ID, 区域名称 from Call_Table",
     Rows{{"11110000", "3", "WARD"}, {"22220000", "3", "HALL"}}, Rows{{"11110000", "3", "WARD"}}},
    {"Keypad", "insert into KB_Table values('1','Desk'),('2','Door')",
     [](TForm1& f, bool takeTheOtherKey) {
         selectOnly(*f.ListView3, 0);
         f.BitBtn10->click();
         TForm8* d = shownDialog<TForm8>();
         ASSERT_NE(d, nullptr);
         if (takeTheOtherKey)
             d->Edit1->setText("2");
         else
             d->Edit2->setText("Gate");
         d->BitBtn5->click();
     },
     [](TForm1& f) {
         selectOnly(*f.ListView3, 1);
         f.BitBtn11->click();
     },
     "键盘已存在，修改失败", "Keypad ID exist", "select * from KB_Table", Rows{{"1", "Gate"}, {"2", "Door"}},
     Rows{{"1", "Gate"}}},
};

class RecordKeysTest : public RecordDialogsTest {
protected:
    // Record dialogs still alive, shown or hidden (after pending deletes).
    int dialogsAlive() {
        testsupport::processEvents();
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ui::Dialog*>(w)) ++n;
        return n;
    }

    // Presses OK on a refused entry: one box, the dialog gone, the main window
    // back, and the store file not changed by a single byte.
    void expectRefused(const std::function<void()>& pressOk, const std::string& text) {
        boxes.boxes.clear();
        const std::string before = testsupport::fileBytes(folder.store());
        pressOk();
        EXPECT_EQ(testsupport::fileBytes(folder.store()), before);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        expectBox(0, text, "", Buttons::Ok, Icon::Information);
        EXPECT_EQ(dialogsAlive(), 0);
        EXPECT_TRUE(form->isEnabled());
    }
};

class RecordKeys : public RecordKeysTest, public testing::WithParamInterface<KeyedTab> {};

TEST_P(RecordKeys, AnEditToAnotherRowsKeyIsRefusedAndTheRowsStayTwo) {
    const KeyedTab& tab = GetParam();
    prepare(tab.rows);
    for (uint8_t language : {0, 1}) {
        SCOPED_TRACE(language);
        LanguageFlag = language;
        expectRefused([&] { tab.editFirst(*form, true); }, language == 0 ? tab.chineseRefusal : tab.englishRefusal);
    }

    boxes.boxes.clear();
    tab.editFirst(*form, false);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(rows(tab.keys), tab.afterKeptKeyEdit);

    tab.deleteSecond(*form);
    EXPECT_EQ(rows(tab.keys), tab.afterDelete);
}

INSTANTIATE_TEST_SUITE_P(Tabs, RecordKeys, testing::ValuesIn(Tabs),
                         [](const testing::TestParamInfo<KeyedTab>& tab) { return std::string(tab.param.name); });

// Batch edit: each selected caller keeps its caller ID and takes the pager ID
// of the staff member chosen.
struct BatchCase {
    const char* name;
    std::vector<int> selected;  // caller list rows
    int staff;                  // entry of the staff box
    bool refused;
    Rows after;  // the callers' pairs and areas, when stored
};

std::ostream& operator<<(std::ostream& out, const BatchCase& c) { return out << c.name; }

const BatchCase BatchCases[] = {
    {"APairHeldByARowNotSelected", {0, 1}, 1, true, {}},
    {"TwoSelectedRowsWithOneCallerIdEndingOnAFreePair", {0, 2}, 2, true, {}},
    {"TwoSelectedRowsWithOneCallerIdEndingOnTheOnesOwnPair", {0, 2}, 0, true, {}},
    {"RowsKeepingTheirOwnPairs",
     {0, 1},
     0,
     false,
     {{"11110000", "3", "WARD"}, {"22220000", "3", "WARD"}, {"11110000", "5", "HALL"}, {"33330000", "5", "HALL"}}},
    {"RowsTakingFreePairs",
     {1, 3},
     2,
     false,
     {{"11110000", "3", "HALL"}, {"22220000", "9", "WARD"}, {"11110000", "5", "HALL"}, {"33330000", "9", "WARD"}}},
};

class BatchKeys : public RecordKeysTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(BatchKeys, NoSelectedCallerEndsOnAnotherCallersPair) {
    const BatchCase& c = GetParam();
    prepare(
        "insert into Area_Table values('HALL'),('WARD');"
        "insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','',''),"
        "('Cy','9','C3','男','','');"
        "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3'),"
        "('HALL','11110000','Bob','5'),('HALL','33330000','Bob','5')");
    LanguageFlag = 0;
    const auto pressOk = [&] {
        for (int r : c.selected) form->ListView2->setRowSelected(r, true);
        form->BitBtn21->click();
        TForm6* d = shownDialog<TForm6>();
        ASSERT_NE(d, nullptr);
        d->ComboBox1->setCurrentIndex(1);
        d->ComboBox2->setCurrentIndex(c.staff);
        emit d->ComboBox2->activated(c.staff);
        d->BitBtn5->click();
    };
    if (c.refused) {
        expectRefused(pressOk, "呼叫器已存在，修改失败");
    } else {
        pressOk();
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(rows("select 呼叫器ID, 手环ID, 区域名称 from Call_Table"), c.after);
    }
    EXPECT_EQ(DeviceImage.BatchEdit, 0);
}

INSTANTIATE_TEST_SUITE_P(Selections, BatchKeys, testing::ValuesIn(BatchCases),
                         [](const testing::TestParamInfo<BatchCase>& c) { return std::string(c.param.name); });

// A staff member's new pager ID goes to its callers too: one whose caller ID
// another row already holds with that pager ID would make two callers one.
TEST_F(RecordKeysTest, AStaffEditWhoseCallersWouldTakeAnotherCallersPairIsRefused) {
    prepare(
        "insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','','');"
        "insert into Call_Table values('HALL','11110000','Ann','3'),('HALL','22220000','Ann','3'),"
        "('HALL','11110000','Bob','5')");
    const auto editAnnsPagerId = [&](const char* pagerId) {
        tickOnly(*form->ListView1, 0);
        form->BitBtn2->click();
        TForm4* d = shownDialog<TForm4>();
        ASSERT_NE(d, nullptr);
        d->Edit2->setText(pagerId);
        d->BitBtn5->click();
    };
    for (uint8_t language : {0, 1}) {
        LanguageFlag = language;
        expectRefused([&] { editAnnsPagerId("5"); }, language == 0 ? "呼叫器已存在，修改失败" : "Caller ID exist");
    }

    boxes.boxes.clear();
    editAnnsPagerId("7");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(rows("select 呼叫器ID, 员工, 手环ID from Call_Table"),
              (Rows{{"11110000", "Ann", "7"}, {"22220000", "Ann", "7"}, {"11110000", "Bob", "5"}}));
    EXPECT_EQ(rows("select 手环ID from STUFF_Table"), (Rows{{"7"}, {"5"}}));
}

// Only the callers that move with the edited staff member can clash: a
// namesake's caller, which stays where it is, is none of them, even where the
// same caller ID is bound at the new pager ID to someone else.
TEST_F(RecordKeysTest, AStaffEditIsNotRefusedForANamesakesCallers) {
    prepare(
        "insert into STUFF_Table values('Ann','3','C1','男','',''),('Ann','4','C2','男','',''),"
        "('Bob','7','C3','男','','');"
        "insert into Call_Table values('HALL','11110000','Ann','4'),('HALL','11110000','Bob','7')");
    tickOnly(*form->ListView1, 0);
    form->BitBtn2->click();
    TForm4* d = shownDialog<TForm4>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Edit3->text(), "C1");
    d->Edit2->setText("7");
    d->BitBtn5->click();

    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(rows("select 姓名, 手环ID, 员工编号 from STUFF_Table order by 员工编号"),
              (Rows{{"Ann", "7", "C1"}, {"Ann", "4", "C2"}, {"Bob", "7", "C3"}}));
    EXPECT_EQ(rows("select 呼叫器ID, 员工, 手环ID from Call_Table order by 员工"),
              (Rows{{"11110000", "Ann", "4"}, {"11110000", "Bob", "7"}}));
}

// The look for a clash and the writes are one transaction: a clashing row
// that another program commits while the dialog waits for the store is seen.
TEST_F(RecordKeysTest, AClashCommittedWhileTheDialogWaitsForTheStoreIsRefused) {
    prepare("insert into KB_Table values('1','Desk')");
    selectOnly(*form->ListView3, 0);
    form->BitBtn10->click();
    TForm8* d = shownDialog<TForm8>();
    ASSERT_NE(d, nullptr);
    d->Edit1->setText("2");

    std::promise<void> locked;
    std::thread otherProgram([&, file = folder.store().string()] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(db, "insert into KB_Table values('2','Door'); COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    d->BitBtn5->click();
    otherProgram.join();

    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Keypad ID exist"});
    EXPECT_EQ(rows("select * from KB_Table"), (Rows{{"1", "Desk"}, {"2", "Door"}}));
}

}  // namespace
