/*
 * Drives the keypad dialog TForm8 from the main form's add and edit buttons, checking its texts,
 * its input rules and what it writes to KB_Table. Edit1 holds the keypad ID, limited to three
 * digits, and Edit2 the name, limited to nine bytes at two per Chinese character. A value breaking
 * a rule is corrected with a message box, both while typing and when an edit opens on stored
 * values. OK refuses an empty or already stored ID with one box; otherwise it stores the row and,
 * like Cancel or the close box, leaves the main window enabled.
 */
#include "bandcfg/forms/keypad_dialog.h"

#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

class KeypadDialogTest : public RecordDialogsTest {
protected:
    TForm8* openAdd() {
        form->BitBtn9Click();
        return shown<TForm8>();
    }
    TForm8* openEdit(int row) {
        form->ListView3->setRowSelected(row, true);
        form->BitBtn10Click();
        return shown<TForm8>();
    }
};

TEST_F(KeypadDialogTest, AddInBothLanguages) {
    struct Case {
        uint8_t language;
        const char* title;
        const char* idLabel;
        const char* nameLabel;
        const char* note;
        const char* id;
    };
    // Both rounds give Edit2 the same name, so only the ID tells the two stored rows apart.
    for (Case c : {Case{0, "添加键盘", "键盘ID (1-999)", "键盘名称", "输入限制：4个汉字 / 9个西文字符 ", "1"},
                   Case{1, "Add Keypad", "Keypad ID(1-999)", "Keypad Name",
                        "up to 4 Chinese characters,up to 9 numbers and letters", "001"}}) {
        LanguageFlag = c.language;
        TForm8* d = openAdd();
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(d->caption(), c.title);
        EXPECT_EQ(d->Label1->caption(), c.idLabel);
        EXPECT_EQ(d->Label2->caption(), c.nameLabel);
        EXPECT_EQ(d->Memo1->lines(), std::vector<std::string>{c.note});
        d->Edit1->setText(c.id);
        d->Edit2->setText("四个汉字X");  // nine bytes stay
        d->BitBtn5->click();
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(alive<TForm8>(), 0);
    }
    // "1" and "001" are different keypads.
    EXPECT_EQ(rows("select * from KB_Table"), (Rows{{"1", "四个汉字X"}, {"001", "四个汉字X"}}));
    EXPECT_EQ(form->ListView3->rowCount(), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeypadDialogTest, RefusalsShowTheirMessageCloseTheDialogAndStoreNothing) {
    prepare("insert into KB_Table values('12','Desk')");
    struct Case {
        uint8_t language;
        const char* id;
        const char* text;
    };
    // An empty ID and the stored ID 12 are each refused in both languages with one Information box
    // with no title.
    for (Case c : {Case{0, "", "键盘ID不能为空，操作失败"}, Case{1, "", "Keypad ID cannot be empty"},
                   Case{0, "12", "键盘已存在，添加失败"}, Case{1, "12", "Keypad ID exist"}}) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        LanguageFlag = c.language;
        TForm8* d = openAdd();
        ASSERT_NE(d, nullptr);
        d->Edit1->setText(c.id);
        d->BitBtn5->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        expectBox(0, c.text, "", Buttons::Ok, Icon::Information);
        EXPECT_EQ(alive<TForm8>(), 0);
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_EQ(rows("select * from KB_Table"), (Rows{{"12", "Desk"}}));
}

TEST_F(KeypadDialogTest, EnterOnOpeningPressesOk) {
    TForm8* d = openAdd();
    ASSERT_NE(d, nullptr);
    // Focus starts on OK, so Return presses it at once and meets the empty-ID refusal.
    EXPECT_EQ(d->focusWidget(), d->BitBtn5);
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Keypad ID cannot be empty"});
    EXPECT_EQ(alive<TForm8>(), 0);
}

TEST_F(KeypadDialogTest, IdAndNameRules) {
    for (uint8_t language : {0, 1}) {
        boxes.boxes.clear();
        LanguageFlag = language;
        TForm8* d = openAdd();
        ASSERT_NE(d, nullptr);
        // The key filter drops the letter. Return inside Edit1 does not press OK: no refusal box
        // appears and the dialog stays open.
        QTest::keyClicks(d->Edit1, "1x2");
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        EXPECT_EQ(d->Edit1->text(), "12");
        // Typing on makes 1234, four digits, so the field resets to 001 with one box.
        QTest::keyClicks(d->Edit1, "34");
        EXPECT_EQ(d->Edit1->text(), "001");
        QTest::keyClicks(d->Edit2, "a-b");  // the name has no key filter
        EXPECT_EQ(d->Edit2->text(), "a-b");
        // Five Chinese characters are 10 bytes, one over the name limit, so Edit2 is emptied and
        // the second box appears.
        d->Edit2->setText("五个汉字啊");
        EXPECT_EQ(d->Edit2->text(), "");
        ASSERT_EQ(boxes.boxes.size(), 2u);
        // The ID box carries the Chinese title in both languages; the name box has it only in
        // Chinese.
        expectBox(0, language == 0 ? "限制3个数字" : "1-999 only", "输入限制", Buttons::Ok, Icon::None);
        if (language == 0)
            expectBox(1, "限制4个汉字 / 9个字符", "输入限制", Buttons::Ok, Icon::None);
        else
            expectBox(1, "up to 4 Chinese characters,up to 9 numbers and letters", "", Buttons::Ok, Icon::None);
        d->BitBtn1->click();
    }
}

TEST_F(KeypadDialogTest, EditPrefillsTheSelectedRowAndRewritesItById) {
    prepare("insert into KB_Table values('1','Desk'),('2','Door')");
    TForm8* d = openEdit(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption(), "Edit Keypad");
    EXPECT_EQ(d->Edit1->text(), "2");
    EXPECT_EQ(d->Edit2->text(), "Door");
    // Changing the ID as well shows that the row is found by its old ID 2 and replaced, not joined
    // by a new row.
    d->Edit1->setText("3");
    d->Edit2->setText("Gate");
    d->BitBtn5->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(rows("select * from KB_Table"), (Rows{{"1", "Desk"}, {"3", "Gate"}}));
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(KeypadDialogTest, StoredValuesThatBreakARuleAreCorrectedAsTheDialogOpens) {
    // Four digits reset the ID to 001 and ten letters empty the name, each with its own box, the
    // ID box first.
    prepare("insert into KB_Table values('1234','ABCDEFGHIJ')");
    TForm8* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Edit1->text(), "001");
    EXPECT_EQ(d->Edit2->text(), "");
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"1-999 only", "up to 4 Chinese characters,up to 9 numbers and letters"}));
}

// A stored keypad ID that is too long and holds more than digits is cut to its
// digits first and then reset: one box, not one for each step.
TEST_F(KeypadDialogTest, AStoredIdTooLongWithANonDigitGivesOneBoxAsTheDialogOpens) {
    for (const char* stored : {"1234 ", "12a34"}) {
        SCOPED_TRACE(stored);
        // Deleting first keeps the stored keypad at row 0. Both 1234 with a trailing space and
        // 12a34 are cut to 1234, which is still too long.
        prepare(std::string("delete from KB_Table; insert into KB_Table values('") + stored + "','Desk')");
        boxes.boxes.clear();
        TForm8* d = openEdit(0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Edit1->text(), "001");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        expectBox(0, "1-999 only", "输入限制", Buttons::Ok, Icon::None);
        d->BitBtn1->click();
    }
}

TEST_F(KeypadDialogTest, CancelAndTheCloseBoxStoreNothingAndEnableTheMainWindow) {
    prepare("insert into KB_Table values('1','Desk')");
    TForm8* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    d->Edit2->setText("Gate");
    // Another program adds a keypad while the dialog is open; Cancel does not reload, so ListView3
    // still shows one row.
    testsupport::execSql(folder.store(), "insert into KB_Table values('2','New')");
    d->BitBtn1->click();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(alive<TForm8>(), 0);
    EXPECT_EQ(form->ListView3->rowCount(), 1);

    d = openAdd();
    ASSERT_NE(d, nullptr);
    d->Edit1->setText("3");
    // The close box leaves the typed ID 3 unstored.
    d->close();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(shown<TForm8>(), nullptr);
    EXPECT_EQ(rows("select * from KB_Table"), (Rows{{"1", "Desk"}, {"2", "New"}}));
}

TEST_F(KeypadDialogTest, NamesWithQuotesAreStoredUnchanged) {
    for (const char* name : {"O'Brien", "a\"b", "x');--"}) {
        TForm8* d = openAdd();
        ASSERT_NE(d, nullptr);
        // The IDs 1, 2 and 3 follow the list's row count, which grows as each OK reloads the list,
        // so no add meets the duplicate refusal.
        d->Edit1->setText(std::to_string(form->ListView3->rowCount() + 1));
        d->Edit2->setText(name);
        d->BitBtn5->click();
    }
    // Each name, quotes and SQL text included, is stored exactly as typed.
    EXPECT_EQ(rows("select 键盘名称 from KB_Table"), (Rows{{"O'Brien"}, {"a\"b"}, {"x');--"}}));
}

}  // namespace
