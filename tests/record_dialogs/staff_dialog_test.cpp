/*
 * Tests the staff dialog (TForm4) as reached from the main window's staff tab: Add and Edit open
 * it and disable the main window, OK stores the row or refuses it, and Cancel and the close box
 * store nothing. Each path is checked to end with the dialog destroyed and the main window enabled
 * again. prepare sets the store's rows, rows reads them back, and boxes.boxes gathers the message
 * boxes the code shows so tests can compare their texts, titles, buttons and icons. LanguageFlag
 * picks the Chinese texts (0) or the English ones (1).
 */
#include "bandcfg/forms/staff_dialog.h"

#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

// The helpers call the main window's click handlers directly, and shown<TForm4>() gives the dialog
// those handlers opened, so a null result means no dialog appeared.
class StaffDialogTest : public RecordDialogsTest {
protected:
    TForm4* openAdd() {
        form->BitBtn1Click();
        return shown<TForm4>();
    }
    // Ticks the staff row `row` and opens Edit.
    TForm4* openEdit(int row) {
        // Ticks add to any ticks already set, so a test that opens Edit more than once clears them
        // itself.
        form->ListView1->setTicked(row, true);
        form->BitBtn2Click();
        return shown<TForm4>();
    }
    // Remark and other are fixed texts, so only name, pager ID and staff code vary between cases;
    // the gender stays as the dialog chose it.
    static void fill(TForm4& d, const std::string& name, const std::string& pager, const std::string& code) {
        d.Edit1->setText(name);
        d.Edit2->setText(pager);
        d.Edit3->setText(code);
        d.Edit4->setText("remark");
        d.Edit5->setText("other");
    }
};

TEST_F(StaffDialogTest, AddStoresTheRowWithTheGenderCaptionOfTheLanguageAndReloads) {
    struct Case {
        uint8_t language;
        bool second;
        const char* title;
        const char* gender;
    };
    // Both languages crossed with both radio buttons: the stored gender is the chosen button's
    // caption in the language at the time, so language 0 with RadioButton2 stores 女.
    for (Case c : {Case{1, false, "Add Staff", "Male"}, Case{1, true, "Add Staff", "Female"},
                   Case{0, false, "添加员工", "男"}, Case{0, true, "添加员工", "女"}}) {
        SCOPED_TRACE(c.gender);
        // The table is emptied each round so the single row compared is the one just added.
        prepare("delete from STUFF_Table");
        LanguageFlag = c.language;
        TForm4* d = openAdd();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->caption(), c.title);
        EXPECT_FALSE(form->isEnabled());
        EXPECT_TRUE(d->RadioButton1->isChecked());
        fill(*d, "张三", "7", "E01");
        if (c.second) d->RadioButton2->setChecked(true);
        d->BitBtn5->click();

        EXPECT_EQ(rows("select * from STUFF_Table"), (Rows{{"张三", "7", "E01", c.gender, "remark", "other"}}));
        EXPECT_EQ(form->ListView1->rowCount(), 1);
        EXPECT_TRUE(form->isEnabled());
        // A count of 0 shows the dialog was destroyed, not only hidden.
        EXPECT_EQ(alive<TForm4>(), 0);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StaffDialogTest, TextsOfBothLanguages) {
    LanguageFlag = 0;
    TForm4* zh = openAdd();
    ASSERT_NE(zh, nullptr);
    EXPECT_EQ(zh->Label2->caption(), "手环ID (1-999)");
    EXPECT_EQ(zh->BitBtn5->caption(), "确定");
    EXPECT_EQ(zh->Memo1->lines(), (std::vector<std::string>{"输入限制：5个汉字 / 10个西文字符 "}));
    // The Chinese dialog is cancelled first so the next openAdd finds only the English one.
    zh->BitBtn1->click();

    LanguageFlag = 1;
    TForm4* en = openAdd();
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->Label1->caption(), "Name");
    EXPECT_EQ(en->Label2->caption(), "PagerID(1-999)");
    EXPECT_EQ(en->Label3->caption(), "Staff Code");
    EXPECT_EQ(en->Label4->caption(), "Gender");
    EXPECT_EQ(en->Label5->caption(), "Remark");
    EXPECT_EQ(en->Label6->caption(), "Other");
    EXPECT_EQ(en->BitBtn1->caption(), "Cancel");
    EXPECT_EQ(ui::toUtf8(en->RadioButton2->text()), "Female");
    // The English note comes below the Chinese one.
    EXPECT_EQ(en->Memo1->lines(),
              (std::vector<std::string>{"输入限制：5个汉字 / 10个西文字符 ",
                                        "up to 5 Chinese characters,up to 10 numbers and letters"}));
}

TEST_F(StaffDialogTest, EditPrefillsTheTopmostTickedRowAndChoosesTheGenderByItsText) {
    prepare(
        "insert into STUFF_Table values('A','1','C1','男','r','o'),('B','2','C2','Male','',''),"
        "('C','3','C3','女','',''),('D','4','C4','Female','',''),('E','5','C5','','','')");
    // RadioButton1 is checked only for the stored texts 男 and Male; 女, Female and an empty gender
    // leave it unchecked.
    const bool firstChosen[] = {true, true, false, false, false};
    for (int row = 0; row < 5; ++row) {
        // Row 4 is ticked in every round, yet the prefilled code C(row+1) shows the topmost tick
        // wins, e.g. rows 1 and 4 ticked give C2.
        form->ListView1->setTicked(4, true);  // a lower tick does not matter
        TForm4* d = openEdit(row);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->caption(), "Edit Staff");
        EXPECT_EQ(d->Edit3->text(), "C" + std::to_string(row + 1));
        EXPECT_EQ(d->RadioButton1->isChecked(), firstChosen[row]) << row;
        if (row == 0) {
            EXPECT_EQ(d->Edit1->text(), "A");
            EXPECT_EQ(d->Edit2->text(), "1");
            EXPECT_EQ(d->Edit4->text(), "r");
            EXPECT_EQ(d->Edit5->text(), "o");
        }
        d->BitBtn1->click();
        // Clearing every tick makes the next round's ticks exactly its row and row 4.
        for (int r = 0; r < 5; ++r) form->ListView1->setTicked(r, false);
    }
}

// Two staff members of one name keep their own callers: an edit carries over
// only those of the same name and of the pager ID the row had.
TEST_F(StaffDialogTest, EditRewritesTheRowAndGivesItsOwnCallersTheNewNameAndPagerId) {
    // Both staff rows are named Ann but hold pager IDs 3 and 4, so only the pager ID tells whose
    // callers are whose.
    prepare("insert into STUFF_Table values('Ann','3','C1','Female','',''),('Ann','4','C2','Female','','')");
    prepare(
        "insert into Call_Table values('Hall','11110000','Ann','3'),('Ward','22220000','Ann','4'),"
        "('Hall','33330000','Bob','3'),('Ward','44440000','Ann','3')");
    // Editing Ann at pager 3 moves the callers named Ann with pager 3 (11110000 and 44440000);
    // Bob's caller at pager 3 and Ann's at pager 4 keep their values.
    TForm4* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    d->Edit1->setText("Anna");
    d->Edit2->setText("7");
    d->Edit3->setText("C9");
    d->BitBtn5->click();

    // Sorted by staff code because the edited row's new code C9 sorts after C2.
    EXPECT_EQ(rows("select * from STUFF_Table order by 员工编号"),
              (Rows{{"Ann", "4", "C2", "Female", "", ""}, {"Anna", "7", "C9", "Female", "", ""}}));
    EXPECT_EQ(rows("select * from Call_Table order by 呼叫器ID"), (Rows{{"Hall", "11110000", "Anna", "7"},
                                                                        {"Ward", "22220000", "Ann", "4"},
                                                                        {"Hall", "33330000", "Bob", "3"},
                                                                        {"Ward", "44440000", "Anna", "7"}}));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->ListView1->subItem(0, 0), "Anna");

    // The namesake's edit takes hers alone.
    d = openEdit(1);
    ASSERT_NE(d, nullptr);
    // Checking the prefilled code confirms this dialog is for the namesake at pager 4, whose edit
    // to 8 moves 22220000 alone.
    EXPECT_EQ(d->Edit3->text(), "C2");
    d->Edit2->setText("8");
    d->BitBtn5->click();
    EXPECT_EQ(rows("select 员工, 手环ID from Call_Table order by 呼叫器ID"),
              (Rows{{"Anna", "7"}, {"Ann", "8"}, {"Bob", "3"}, {"Anna", "7"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StaffDialogTest, RefusalsShowTheirMessageCloseTheDialogAndStoreNothing) {
    prepare("insert into STUFF_Table values('Ann','3','C1','男','','')");
    struct Case {
        uint8_t language;
        const char* pager;
        const char* text;
    };
    // Each case also reuses the stored code C1, yet an empty pager ID gives its own message, so
    // that check comes before the duplicate lookup.
    for (Case c : {Case{0, "", "手环ID不能为空，操作失败"}, Case{1, "", "Pager ID cannot be empty"},
                   Case{0, "5", "员工编号已存在，添加失败"}, Case{1, "5", "Staff Code Exist"}}) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        LanguageFlag = c.language;
        TForm4* d = openAdd();
        ASSERT_NE(d, nullptr);
        fill(*d, "Bob", c.pager, "C1");
        d->BitBtn5->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        expectBox(0, c.text, "", Buttons::Ok, Icon::Information);
        EXPECT_EQ(alive<TForm4>(), 0);
        EXPECT_TRUE(form->isEnabled());
        // Refused adds leave the one prepared row.
        EXPECT_EQ(rows("select count(*) from STUFF_Table"), (Rows{{"1"}}));
    }
}

TEST_F(StaffDialogTest, NameAndPagerIdRulesWhileTyping) {
    for (uint8_t language : {0, 1}) {
        boxes.boxes.clear();
        LanguageFlag = language;
        TForm4* d = openAdd();
        ASSERT_NE(d, nullptr);
        // Ten Latin letters fit; the eleventh clears the whole field rather than being dropped.
        QTest::keyClicks(d->Edit1, "ABCDEFGHIJ");
        EXPECT_EQ(d->Edit1->text(), "ABCDEFGHIJ");
        QTest::keyClicks(d->Edit1, "K");
        EXPECT_EQ(d->Edit1->text(), "");
        d->Edit1->setText("五个汉字啊");  // ten bytes
        EXPECT_EQ(d->Edit1->text(), "五个汉字啊");

        // Non-digits are dropped as they are typed, so "1a2-" leaves 12, and Return does not
        // change it.
        QTest::keyClicks(d->Edit2, "1a2-");
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        EXPECT_EQ(d->Edit2->text(), "12");
        // Typing 34 after 12 would give four digits, more than three, so the field is reset to
        // 001.
        QTest::keyClicks(d->Edit2, "34");
        EXPECT_EQ(d->Edit2->text(), "001");

        ASSERT_EQ(boxes.boxes.size(), 2u);
        // The name's box has the title 输入限制 only in Chinese, while the pager ID's box has it in
        // both languages.
        if (language == 0)
            expectBox(0, "限制5个汉字 / 10个字符", "输入限制", Buttons::Ok, Icon::None);
        else
            expectBox(0, "up to 5 Chinese characters,up to 10 numbers and letters", "", Buttons::Ok, Icon::None);
        expectBox(1, language == 0 ? "限制3个数字" : "1-999 only", "输入限制", Buttons::Ok, Icon::None);
        d->BitBtn1->click();
    }
}

TEST_F(StaffDialogTest, AStoredValueThatBreaksARuleIsCorrectedAsTheDialogOpens) {
    prepare("insert into STUFF_Table values('ABCDEFGHIJK','1234','C1','男','','')");
    TForm4* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    // The eleven-letter stored name is cleared and 1234 is reset to 001, each with its own box,
    // before the user types anything.
    EXPECT_EQ(d->Edit1->text(), "");
    EXPECT_EQ(d->Edit2->text(), "001");
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"up to 5 Chinese characters,up to 10 numbers and letters", "1-999 only"}));
}

// A stored pager ID that is too long and holds more than digits is cut to its
// digits first and then reset: one box, not one for each step.
TEST_F(StaffDialogTest, AStoredPagerIdTooLongWithANonDigitGivesOneBoxAsTheDialogOpens) {
    // "12a34" is cut to 1234, which is still over three digits, then reset to 001; "1234 " follows
    // the same path.
    for (const char* stored : {"1234 ", "12a34"}) {
        SCOPED_TRACE(stored);
        prepare(std::string("delete from STUFF_Table; insert into STUFF_Table values('Ann','") + stored +
                "','C1','男','','')");
        boxes.boxes.clear();
        TForm4* d = openEdit(0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Edit2->text(), "001");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // The English text comes with the Chinese title, as in the typing case.
        expectBox(0, "1-999 only", "输入限制", Buttons::Ok, Icon::None);
        d->BitBtn1->click();
    }
}

TEST_F(StaffDialogTest, CancelAndTheCloseBoxStoreNothingAndEnableTheMainWindow) {
    prepare("insert into STUFF_Table values('Ann','3','C1','男','','')");
    TForm4* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    fill(*d, "Zed", "9", "C9");
    // A row added behind the list's back shows whether Cancel reloads.
    testsupport::execSql(folder.store(), "insert into STUFF_Table values('New','8','C8','男','','')");
    d->BitBtn1->click();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(alive<TForm4>(), 0);
    // Cancel does not reload, so the row added directly stays out of the list.
    EXPECT_EQ(form->ListView1->rowCount(), 1);

    d = openAdd();
    ASSERT_NE(d, nullptr);
    fill(*d, "Zed", "9", "C9");
    d->close();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(shown<TForm4>(), nullptr);
    // Neither Zed was stored: Cancel on Edit and the close box on Add both leave the store as it
    // was, apart from the directly inserted row.
    EXPECT_EQ(rows("select 姓名 from STUFF_Table order by 姓名"), (Rows{{"Ann"}, {"New"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StaffDialogTest, HostileTextsAreStoredAndFoundAgainUnchanged) {
    // Each text is used as both staff code and remark; the second add with the same code must be
    // refused, which shows the lookup matches the stored text exactly.
    for (const std::string& text : HostileTexts) {
        SCOPED_TRACE(text);
        TForm4* d = openAdd();
        ASSERT_NE(d, nullptr);
        fill(*d, "N", "1", text);
        d->Edit4->setText(text);
        d->BitBtn5->click();
        // Found again by the duplicate lookup.
        d = openAdd();
        ASSERT_NE(d, nullptr);
        fill(*d, "N", "1", text);
        d->BitBtn5->click();
        EXPECT_EQ(boxes.texts().back(), "Staff Code Exist");
    }
    EXPECT_EQ(rows("select 员工编号, 备注 from STUFF_Table"), (Rows{{HostileTexts[0], HostileTexts[0]},
                                                                    {HostileTexts[1], HostileTexts[1]},
                                                                    {HostileTexts[2], HostileTexts[2]}}));
}

}  // namespace

namespace {

// Remark and other have no limit of their own: a long pasted text is stored
// whole, not cut at the edit box's default length.
TEST_F(StaffDialogTest, AHundredThousandCharacterRemarkIsStoredWhole) {
    TForm4* d = openAdd();
    ASSERT_NE(d, nullptr);
    fill(*d, "Ann", "7", "E01");
    // fill set a remark, so it is cleared before the long text goes in.
    d->Edit4->clear();
    d->Edit4->insert(QString(100000, QChar(u'备')));  // as a paste inserts it
    d->BitBtn5->click();
    const Rows stored = rows("select length(备注) from STUFF_Table");
    // SQLite's length counts characters for text, so 100000 means the remark was not cut.
    EXPECT_EQ(stored, (Rows{{"100000"}}));
}

}  // namespace
