// The key value dialog of the old key list, on the real main window and store:
// what it shows, its 100 ms received-key timer (through the real loop), Save,
// Cancel and the frame's close, and the main window held disabled meanwhile.

#include "bandcfg/forms/key_value_dialog.h"
#include "tests/record_dialogs/record_dialogs_fixture.h"

namespace {

class KeyValueDialog : public RecordDialogsTest {
protected:
    // Selects the old key list's first row and clicks BitBtn18, then returns the shown TForm10, or
    // null if none opened.
    TForm10* openDialog() {
        form->ListView5->setRowSelected(0, true);
        form->BitBtn18->click();
        return shown<TForm10>();
    }
    Rows keys() { return rows("select * from Key_Table order by 键号"); }
    // The rows of the first slots as given, then the others' as a first start made them.
    static Rows keysWithFirst(Rows first) {
        const Rows made = testsupport::keyRowsOfANewStore();
        first.insert(first.end(), made.begin() + static_cast<long>(first.size()), made.end());
        return first;
    }
};

TEST_F(KeyValueDialog, OpensOnlyForASelectedRowAndShowsItWithChineseTextsInBothLanguages) {
    // With no row selected, BitBtn18 opens nothing.
    form->BitBtn18->click();
    EXPECT_EQ(shown<TForm10>(), nullptr);

    // The fixture starts with LanguageFlag 1, yet the captions below are Chinese.
    ASSERT_EQ(LanguageFlag, 1);
    TForm10* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // While the dialog is open, DialogMode is 1 and the main window is disabled.
    EXPECT_EQ(DeviceImage.DialogMode, 1);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(dialog->caption(), "修改自定义键值");
    EXPECT_EQ(dialog->Edit1->text(), "点单");
    EXPECT_EQ(dialog->Edit2->text(), "2");
    EXPECT_EQ(dialog->Label2->caption(), "键          值");
    EXPECT_EQ(dialog->BitBtn5->caption(), "保存");
    EXPECT_EQ(dialog->Memo1->lines().at(0), "输入限制：5个汉字 / 9个西文字符 ");

    // Its messages follow the language.
    dialog->Edit1->setText("护士站台BC");
    EXPECT_EQ(dialog->Edit1->text(), "");
    expectBox(0, "up to 5 Chinese characters,up to 9 numbers and letters", "Input limit", ui::Buttons::Ok,
              ui::Icon::None);
    LanguageFlag = 0;
    dialog->Edit1->setText("护士站台BC");
    expectBox(1, "限制5个汉字 / 9个西文字符", "输入限制", ui::Buttons::Ok, ui::Icon::None);
}

TEST_F(KeyValueDialog, TheReceivedKeyFollowsTheLastReportedCodeAndSetsTheValue) {
    TForm10* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // qWaitFor keeps the event loop running, so the dialog's timer refreshes Edit3 from
    // LastReceivedCode: 0 before anything is received, then B for 0x1234567B.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Edit3->text() == "0"; }, 1000)) << "nothing received yet";
    LastReceivedCode = 0x1234567B;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Edit3->text() == "B"; }, 1000));
    // The received key changes Edit2 only when BitBtn2 is clicked.
    EXPECT_EQ(dialog->Edit2->text(), "2");
    dialog->BitBtn2->click();
    EXPECT_EQ(dialog->Edit2->text(), "B");
}

TEST_F(KeyValueDialog, SaveGivesEveryKeyOfTheRowsValueTheNewNameAndValue) {
    // Keys A and C share value 2, and key B holds 3.
    prepare(
        "update Key_Table set 键名='OLD', 键值='2' where 键号 in ('A', 'C');"
        "update Key_Table set 键名='KEEP', 键值='3' where 键号='B'");
    TForm10* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // A name with an apostrophe, stored as given.
    dialog->Edit1->setText(HostileTexts[0]);
    dialog->Edit2->setText("5");
    dialog->BitBtn5->click();

    // Every key that held 2 takes the new name and 5, while B keeps its own.
    EXPECT_EQ(keys(), keysWithFirst({{"A", "O'Brien", "5"}, {"B", "KEEP", "3"}, {"C", "O'Brien", "5"}}));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(shown<TForm10>(), nullptr);
    EXPECT_EQ(alive<TForm10>(), 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->KeyNameEdits[2]->text(), "O'Brien") << "the lists are reloaded";

    // No key holds the row's value any more: a second Save changes nothing and says nothing.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Edit2->setText("7");
    dialog->BitBtn5->click();
    EXPECT_EQ(keys(), keysWithFirst({{"A", "O'Brien", "5"}, {"B", "KEEP", "3"}, {"C", "O'Brien", "5"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeyValueDialog, AnEmptyValueIsRefusedInTheCurrentLanguageAndStoresNothing) {
    prepare("update Key_Table set 键名='OLD', 键值='2' where 键号='A'");
    const Rows before = keys();
    for (uint8_t language : {1, 0}) {
        SCOPED_TRACE(int(language));
        LanguageFlag = language;
        boxes.boxes.clear();
        TForm10* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Edit2->setText("");
        dialog->BitBtn5->click();
        // The refusal box has an empty caption and the information icon; the dialog closes anyway
        // and the store is unchanged.
        expectBox(0, language == 1 ? "Key value cannot be empty" : "按键值不能为空，操作失败", "", ui::Buttons::Ok,
                  ui::Icon::Information);
        EXPECT_EQ(keys(), before);
        EXPECT_EQ(shown<TForm10>(), nullptr);
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(KeyValueDialog, CancelAndTheFramesCloseEnableTheMainWindow) {
    TForm10* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Cancel closes and destroys the dialog.
    dialog->BitBtn1->click();
    EXPECT_EQ(shown<TForm10>(), nullptr);
    EXPECT_EQ(alive<TForm10>(), 0);
    EXPECT_TRUE(form->isEnabled());

    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(form->isEnabled());
    // Closing through the frame re-enables the main window too.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(alive<TForm10>(), 1) << "the frame's close only hides it";
}

}  // namespace
