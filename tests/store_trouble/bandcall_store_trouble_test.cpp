// Trouble with the records store that starts while bandcall runs, met by the
// commands that write it: the language choice and the call port. Each says
// which file, what happened and what to do, in the window's language; the
// store keeps every byte, the window stays as the store holds it, and the
// same command once the trouble has gone is stored once. (Call and the list
// that follows the store: tests/bandcall_windows/call_button_test.cpp.)

#include <algorithm>
#include <string>
#include <vector>

#include "store_troubles.h"
#include "tests/bandcall_windows/bandcall_window_fixture.h"

namespace {

using storetrouble::StartedTrouble;
using storetrouble::TellsTrouble;
using storetrouble::Trouble;
using storetrouble::TroubleInLanguage;

using Rows = std::vector<std::vector<std::string>>;

class BandcallStoreTrouble : public BandcallWindowFixture {
protected:
    void start(bool english) {
        createStore({std::string("update Language_Table set 语言='") + (english ? "English" : "中文") + "'"});
        startProgram();
        // Shown, the window paints its texts in the language of the moment.
        form_->show();
        testsupport::processEvents();
        boxes_.boxes.clear();
    }
    Rows rows(const std::string& sql) const { return testsupport::queryRows(folder_.store(), sql); }
};

class EveryTrouble : public BandcallStoreTrouble, public testing::WithParamInterface<TroubleInLanguage> {};

// The window turns to the chosen language at once and back when the store
// refuses it; the box speaks the language the window is back in.
TEST_P(EveryTrouble, ALanguageChosenMeanwhileIsTakenBackAndStoredOnceAfter) {
    const TroubleInLanguage& c = GetParam();
    start(c.english);
    ui::RadioButton* chosen = c.english ? form_->RadioButton8 : form_->RadioButton7;
    const char* storedAfter = c.english ? "中文" : "English";
    {
        StartedTrouble trouble(c.trouble.kind, folder_.path());
        const std::string bytes = trouble.storeBytes();
        chosen->click();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], c.trouble, folder_.store(), c.english));
        EXPECT_EQ(trouble.storeBytes(), bytes);
        EXPECT_EQ(LanguageFlag, c.english ? 1 : 0);
        EXPECT_FALSE(chosen->isChecked());
        EXPECT_EQ(form_->SpeedButton6->caption(), c.english ? "Quit" : "退出");
    }
    boxes_.boxes.clear();
    chosen->click();
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(boxes_.texts());
    EXPECT_EQ(rows("select * from Language_Table"), (Rows{{storedAfter}}));
    EXPECT_EQ(LanguageFlag, c.english ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Store, EveryTrouble, testing::ValuesIn(storetrouble::everyTroubleInBothLanguages()),
                         testing::PrintToStringParamName());

// A call port chosen while the store cannot keep it: the call port that ran
// runs on and the dialog stays open to choose again.
TEST_F(BandcallStoreTrouble, ACallPortChosenWhileTheStoreIsReadOnlyLeavesTheRunningPortAndTheDialog) {
    start(true);
    form_->SpeedButton1->click();
    std::vector<TForm7*> dialogs = openPortDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    TForm7& dialog = *dialogs[0];
    dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText("ttyCALL1"));
    {
        StartedTrouble trouble(storetrouble::Kind::FileReadOnly, folder_.path());
        dialog.SpeedButton1->click();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], storetrouble::troubleOf(storetrouble::Kind::FileReadOnly),
                                 folder_.store(), true));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(CallPortName, "");
        EXPECT_EQ(CallPortOpen, 0);
    }
    dialog.SpeedButton1->click();
    EXPECT_EQ(CallPortName, "ttyCALL1");
    EXPECT_EQ(rows("select * from CALL_COM_Table"), (Rows{{"ttyCALL1"}}));
}

}  // namespace
