/*
 * Tests for the main window TForm1 over a temporary program folder, with every message box
 * recorded. Each test resets the process-wide program state, opens a shown window and checks the
 * store's tables, the captions in both languages, the close confirmation, and how an unusable
 * store is reported while the window still opens. TearDown destroys the form, runs the pending
 * events and only then resets the state again.
 */
#include "bandcfg/forms/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>

#include "bandcfg/globals.h"
#include "common/language.h"
#include "forms_test_support.h"

using namespace bandcfg;

using testsupport::keyRowsOfANewStore;
using testsupport::MessageBoxRecorder;
using testsupport::ProgramFolder;
using testsupport::queryRows;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Resetting first keeps a LanguageFlag or other global left by an earlier test from changing
    // what this window shows.
    void SetUp() override { bandcfg::ResetProgramState(); }
    void TearDown() override {
        // The form goes first and its pending events run before the reset, so no late work from it
        // sees the reset state.
        form.reset();
        testsupport::processEvents();
        bandcfg::ResetProgramState();
    }
    // Tests that reopen a window call reset on the form first, so only one TForm1 uses the store
    // at a time.
    void open() {
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Members are destroyed in reverse order, so any form still left goes before the recorder and
    // the folder it uses.
    ProgramFolder folder;
    MessageBoxRecorder boxes;
    std::unique_ptr<TForm1> form;
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(MainWindowTest, FirstStartCreatesTheStoreAndShowsEnglish) {
    open();
    EXPECT_TRUE(boxes.boxes.empty());
    // A new store holds exactly one Language_Table row, English, and the Key_Table rows every new
    // store gets.
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM Language_Table"), (Rows{{"English"}}));
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM Key_Table"), keyRowsOfANewStore());
    form->FormPaint();
    EXPECT_EQ(form->caption(), "Corvale Config V1.6");
    EXPECT_EQ(form->SpeedButton1->caption(), "COM PORT");
    EXPECT_EQ(form->ListView1->columnTitle(6), "Other");
    // RadioButton7 stands for English, as the language test below shows by checking it and getting
    // the English caption.
    EXPECT_TRUE(form->RadioButton7->isChecked());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint) << "no title bar";
}

TEST_F(MainWindowTest, StoredChineseOpensInChineseAndWritesTheRowAgain) {
    open();
    // The first window makes the store; it is destroyed before the row is replaced, so the second
    // window reads the Chinese row while it starts.
    form.reset();
    testsupport::execSql(folder.store(), "DELETE FROM Language_Table; INSERT INTO Language_Table VALUES('中文')");
    open();
    // LanguageFlag 0 is Chinese and 1 is English throughout these tests.
    EXPECT_EQ(LanguageFlag, 0);
    EXPECT_TRUE(form->RadioButton8->isChecked());
    EXPECT_EQ(form->caption(), "科维乐配置软件V1.6");
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM Language_Table"), (Rows{{"中文"}}));
}

TEST_F(MainWindowTest, ChoosingALanguageRepaintsAtOnceAndStoresOneRow) {
    open();
    // No paint call follows: checking the button alone relabels captions, tabs, column titles and
    // tooltips.
    form->RadioButton8->setChecked(true);
    EXPECT_EQ(LanguageFlag, 0);
    EXPECT_EQ(form->caption(), "科维乐配置软件V1.6");
    EXPECT_EQ(form->SpeedButton5->caption(), "写入手环");
    EXPECT_EQ(form->PageControl1->tabText(3).toStdString(), "呼叫器键值");
    EXPECT_EQ(form->ListView1->columnTitle(4), "性别");
    EXPECT_EQ(form->ListView2->columnTitle(3), "员工姓名");
    EXPECT_EQ(form->BitBtn16->caption(), "删除所有");
    EXPECT_EQ(form->Label21->caption(), "键值");
    EXPECT_EQ(form->KeyNameEdits[2]->toolTip().toStdString(), "含中文限制5个字符以内，不含中文限制9个字符以内");
    EXPECT_EQ(form->RadioButton8->text().toStdString(), "简体中文");
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM Language_Table"), (Rows{{"中文"}}));

    form->RadioButton7->setChecked(true);
    EXPECT_EQ(form->caption(), "Corvale Config V1.6");
    EXPECT_EQ(form->ListView3->columnTitle(2), "Keypad Name");
    EXPECT_EQ(queryRows(folder.store(), "SELECT * FROM Language_Table"), (Rows{{"English"}}));

    // Choosing the language already chosen runs nothing and writes nothing.
    testsupport::execSql(folder.store(), "DELETE FROM Language_Table");
    form->RadioButton7->setChecked(true);
    EXPECT_TRUE(queryRows(folder.store(), "SELECT * FROM Language_Table").empty());
}

TEST_F(MainWindowTest, CloseConfirmationInBothLanguages) {
    open();
    struct Case {
        uint8_t language;
        std::string text;
        bool custom;
        ui::Icon icon;
    } cases[] = {{1, "Press OK Exit ", true, ui::Icon::None}, {0, "点击确认关闭系统", false, ui::Icon::Information}};
    for (const Case& c : cases) {
        // The flag is set directly rather than through the radio buttons, so only the box text
        // follows the language.
        LanguageFlag = c.language;
        boxes.boxes.clear();
        boxes.answer = ui::Result::Cancel;
        form->SpeedButton6->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, "");
        EXPECT_EQ(boxes.boxes[0].buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(boxes.boxes[0].custom, c.custom);
        EXPECT_EQ(boxes.boxes[0].icon, c.icon);
        EXPECT_TRUE(form->isVisible()) << "Cancel keeps the window";
    }
    // With OK recorded as the answer, the same click hides the window.
    boxes.answer = ui::Result::Ok;
    form->SpeedButton6->click();
    EXPECT_FALSE(form->isVisible());
}

// A store of the Windows programs: one box that names the file, which stays
// as it was; the window opens with empty lists.
TEST_F(MainWindowTest, FileThatIsNotADatabaseIsReportedAndTheWindowStillOpens) {
    // The bytes are written where the store belongs before the window opens; the last check shows
    // the start leaves them untouched.
    const std::string bytes = testsupport::windowsStoreBytes();
    testsupport::writeFileBytes(folder.store(), bytes);
    open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.starts_with("The records store " + folder.store().string() + " is not a database"))
        << boxes.boxes[0].text;
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(form->ListView1->rowCount(), 0);
    EXPECT_EQ(testsupport::fileBytes(folder.store()), bytes);
}

TEST_F(MainWindowTest, FolderInTheStoresPlaceShowsTheErrorAndTheWindowStillOpens) {
    // A directory at the store's path cannot be opened, and the box ends with the database's own
    // message.
    std::filesystem::create_directory(folder.store());
    open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string& text = boxes.boxes[0].text;
    EXPECT_TRUE(text.starts_with("The records store " + folder.store().string())) << text;
    EXPECT_TRUE(text.ends_with("The database reported: unable to open database file")) << text;
    EXPECT_EQ(boxes.boxes[0].icon, ui::Icon::None);
}

TEST_F(MainWindowTest, ExistingRowsSurviveAStartAndShowInTheLists) {
    open();
    form.reset();
    testsupport::execSql(
        folder.store(),
        "INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','',''),('O''Brien','7','B1','Male','','')");
    open();
    ASSERT_EQ(form->ListView1->rowCount(), 2);
    // A row's caption is its 1-based position, not a stored value: the second row shows "2"
    // although its second value is "7".
    EXPECT_EQ(form->ListView1->caption(1), "2");
    EXPECT_EQ(form->ListView1->subItem(1, 0), "O'Brien");
    EXPECT_EQ(form->ListView1->subItem(0, 2), "A07");
}

}  // namespace
