/*
 * Drives the area dialog TForm5 from the main form's add and edit buttons and checks its texts,
 * the names it accepts, and what it writes to Area_Table and Call_Table. Each test opens the
 * dialog through a fixture helper, fills Edit1, then leaves by BitBtn5 (OK), BitBtn1 (Cancel) or
 * the close box. LanguageFlag is set before opening: 0 picks the Chinese texts and 1 the English
 * ones. Message boxes collect in boxes. After every way out, the main window must be enabled
 * again.
 */
#include "bandcfg/forms/area_dialog.h"

#include "record_dialogs_fixture.h"

namespace {

using ui::Buttons;
using ui::Icon;

class AreaDialogTest : public RecordDialogsTest {
protected:
    // Presses the main form's add button; shown<TForm5>() yields the dialog then on screen, or
    // nullptr, which every test asserts against before using it.
    TForm5* openAdd() {
        form->BitBtn13Click();
        return shown<TForm5>();
    }
    // The row is selected before the edit button is pressed, because the dialog prefills Edit1
    // from the selected ListView4 row.
    TForm5* openEdit(int row) {
        form->ListView4->setRowSelected(row, true);
        form->BitBtn14Click();
        return shown<TForm5>();
    }
};

TEST_F(AreaDialogTest, AddInBothLanguages) {
    struct Case {
        uint8_t language;
        const char* title;
        const char* label;
        const char* note;
        const char* ok;
        const char* name;
    };
    // Both rounds add to the same table, so the check after the loop sees both names in the order
    // they were added.
    for (Case c :
         {Case{0, "添加区域", "区域名", "输入限制：5个汉字 / 9个西文字符 ", "确定", "大厅"},
          Case{1, "Add Area", "Area Name", "up to 5 Chinese characters,up to 9 numbers and letters", "OK", "WARD 2"}}) {
        LanguageFlag = c.language;
        TForm5* d = openAdd();
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(d->caption(), c.title);
        EXPECT_EQ(d->Label1->caption(), c.label);
        EXPECT_EQ(d->Memo1->lines(), std::vector<std::string>{c.note});
        EXPECT_EQ(d->BitBtn5->caption(), c.ok);
        d->Edit1->setText(c.name);
        d->BitBtn5->click();
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(alive<TForm5>(), 0);
    }
    EXPECT_EQ(rows("select * from Area_Table"), (Rows{{"大厅"}, {"WARD 2"}}));
    EXPECT_EQ(form->ListView4->rowCount(), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AreaDialogTest, RefusalsShowTheirMessageCloseTheDialogAndStoreNothing) {
    prepare("insert into Area_Table values('HALL')");
    struct Case {
        uint8_t language;
        const char* name;
        const char* text;
    };
    // Each refusal, an empty name or the stored HALL, is tried in both languages. A refusal gives
    // exactly one box, so the box list is cleared at the start of each round.
    for (Case c : {Case{0, "", "区域名不能为空，操作失败"}, Case{1, "", "Area name cannot be empty"},
                   Case{0, "HALL", "区域名已存在，添加失败"}, Case{1, "HALL", "Area name exist"}}) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        LanguageFlag = c.language;
        TForm5* d = openAdd();
        ASSERT_NE(d, nullptr);
        d->Edit1->setText(c.name);
        d->BitBtn5->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        expectBox(0, c.text, "", Buttons::Ok, Icon::Information);
        EXPECT_EQ(alive<TForm5>(), 0);
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_EQ(rows("select * from Area_Table"), (Rows{{"HALL"}}));
}

TEST_F(AreaDialogTest, TypedNamesAreUpperCaseWithoutPunctuationAndAtMostNineBytes) {
    for (uint8_t language : {0, 1}) {
        boxes.boxes.clear();
        LanguageFlag = language;
        TForm5* d = openAdd();
        ASSERT_NE(d, nullptr);
        // The key filter makes letters upper case, drops the hyphen and the quote, and keeps the
        // space, so a-b c'1 reads AB C1.
        QTest::keyClicks(d->Edit1, "a-b c'1");
        EXPECT_EQ(d->Edit1->text(), "AB C1");
        // The counts here take two bytes for each Chinese character: four of them plus X make
        // 4×2+1 = 9 bytes and are kept, while five make 10.
        d->Edit1->setText("四个汉字X");  // nine bytes
        EXPECT_EQ(d->Edit1->text(), "四个汉字X");
        d->Edit1->setText("ab-cd");  // set by code: no key filter
        EXPECT_EQ(d->Edit1->text(), "ab-cd");
        EXPECT_TRUE(boxes.boxes.empty());
        // The length rule also runs on text set by code. It empties the field and gives one box
        // with no icon; the box has a title only in Chinese.
        d->Edit1->setText("五个汉字啊");  // ten bytes
        EXPECT_EQ(d->Edit1->text(), "");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        if (language == 0)
            expectBox(0, "限制5个汉字 / 9个字符", "输入限制", Buttons::Ok, Icon::None);
        else
            expectBox(0, "up to 5 Chinese characters,up to 9 numbers and letters", "", Buttons::Ok, Icon::None);
        d->BitBtn1->click();
    }
}

TEST_F(AreaDialogTest, RenameChangesTheAreaAndItsCallers) {
    prepare("insert into Area_Table values('HALL'),('WARD')");
    prepare("insert into Call_Table values('HALL','11110000','Ann','3'),('WARD','22220000','Ann','3')");
    TForm5* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    // LanguageFlag is not set here, and the caption comes out in English.
    EXPECT_EQ(d->caption(), "Edit Area");
    EXPECT_EQ(d->Edit1->text(), "HALL");
    d->Edit1->setText("LOBBY");
    d->BitBtn5->click();
    EXPECT_EQ(rows("select * from Area_Table"), (Rows{{"LOBBY"}, {"WARD"}}));
    EXPECT_EQ(rows("select 区域名称 from Call_Table"), (Rows{{"LOBBY"}, {"WARD"}}));
    // The callers list is reloaded too: its first row now shows the new area name.
    EXPECT_EQ(form->ListView2->subItem(0, 0), "LOBBY");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AreaDialogTest, AStoredNameTooLongIsEmptiedAsTheDialogOpens) {
    // Ten Latin letters are ten bytes, one over the limit, so opening the edit empties Edit1 and
    // shows the limit box once.
    prepare("insert into Area_Table values('ABCDEFGHIJ')");
    TForm5* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Edit1->text(), "");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"up to 5 Chinese characters,up to 9 numbers and letters"});
}

TEST_F(AreaDialogTest, CancelAndTheCloseBoxStoreNothingAndEnableTheMainWindow) {
    prepare("insert into Area_Table values('HALL')");
    TForm5* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    d->Edit1->setText("LOBBY");
    // Another program adds NEW while the dialog is open. Cancel does not reload, so ListView4
    // still shows one row.
    testsupport::execSql(folder.store(), "insert into Area_Table values('NEW')");
    d->BitBtn1->click();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(alive<TForm5>(), 0);
    EXPECT_EQ(form->ListView4->rowCount(), 1);

    d = openAdd();
    ASSERT_NE(d, nullptr);
    d->Edit1->setText("LOBBY");
    d->close();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(shown<TForm5>(), nullptr);
    EXPECT_EQ(rows("select * from Area_Table"), (Rows{{"HALL"}, {"NEW"}}));
}

TEST_F(AreaDialogTest, NamesWithQuotesAreStoredRenamedAndFoundAgainUnchanged) {
    const std::string quoted = "A'B\"C";
    // The doubled quote in the SQL literal leaves the caller row holding exactly A'B"C, the name
    // the dialog then adds and renames.
    prepare("insert into Call_Table values('" + std::string("A''B\"C") + "','11110000','Ann','3')");
    TForm5* d = openAdd();
    ASSERT_NE(d, nullptr);
    d->Edit1->setText(quoted);
    d->BitBtn5->click();
    d = openAdd();
    ASSERT_NE(d, nullptr);
    d->Edit1->setText(quoted);
    // The repeat is refused, so the quoted name was stored and matched as typed. The first add
    // gave no box.
    d->BitBtn5->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Area name exist"});

    d = openEdit(0);
    ASSERT_NE(d, nullptr);
    // Both tables end up with this quote-and-comment text verbatim, so the rename also found the
    // caller row under the old quoted name.
    d->Edit1->setText("X');--");
    d->BitBtn5->click();
    EXPECT_EQ(rows("select * from Area_Table"), (Rows{{"X');--"}}));
    EXPECT_EQ(rows("select 区域名称 from Call_Table"), (Rows{{"X');--"}}));
}

}  // namespace
