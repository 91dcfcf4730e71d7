// Trouble with the records store that starts while bandcall runs, met by the
// commands that write it (the language choice and the call port), by the
// steps of the link that follow the store with the staff list, and by Call.
// Each says which file, what happened and what to do, in the window's
// language; the store keeps every byte, the window stays as the store holds
// it, and the same command once the trouble has gone is stored once. (More
// of Call and the list that follows the store:
// tests/bandcall_windows/call_button_test.cpp.)

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/event_loop.h"
#include "store_troubles.h"
#include "tests/bandcall_windows/bandcall_window_fixture.h"

namespace {

using storetrouble::Kind;
using storetrouble::StartedTrouble;
using storetrouble::TellsTrouble;
using storetrouble::Trouble;
using storetrouble::TroubleInLanguage;

using Rows = std::vector<std::vector<std::string>>;

class BandcallStoreTrouble : public BandcallWindowFixture {
protected:
    void start(bool english, const std::vector<std::string>& statements = {}) {
        std::vector<std::string> all = {std::string("update Language_Table set 语言='") +
                                        (english ? "English" : "中文") + "'"};
        all.insert(all.end(), statements.begin(), statements.end());
        createStore(all);
        startProgram();
        // Shown, the window paints its texts in the language of the moment.
        form_->show();
        testsupport::processEvents();
        boxes_.boxes.clear();
    }
    Rows rows(const std::string& sql) const { return testsupport::queryRows(folder_.store(), sql); }

    // One step of the link, run as the window's timer runs it; the
    // transmitter takes the frame and answers it.
    void step() {
        ui::dispatch(form_->Timer3, [this] { form_->Timer3Timer(); });
        transmitter_.service();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // The pager IDs called so far.
    std::vector<std::string> paged() const {
        std::vector<std::string> ids;
        for (const std::string& command : transmitter_.received())
            if (command.starts_with("AT+CALL=999+")) ids.push_back(command.substr(12));
        return ids;
    }
};

class EveryTrouble : public BandcallStoreTrouble, public testing::WithParamInterface<TroubleInLanguage> {};

// The window turns to the chosen language at once and back when the store
// refuses it; the box speaks the language the window is back in.
TEST_P(EveryTrouble, ALanguageChosenMeanwhileIsTakenBackAndStoredOnceAfter) {
    const TroubleInLanguage& c = GetParam();
    if (const auto why = storetrouble::whyItCannotStart(c.trouble.kind)) GTEST_SKIP() << *why;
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
class CallPortChosen : public BandcallStoreTrouble, public testing::WithParamInterface<Kind> {};

TEST_P(CallPortChosen, LeavesTheRunningPortAndTheDialogAndIsStoredOnceAfter) {
    const Trouble& told = storetrouble::troubleOf(GetParam());
    if (const auto why = storetrouble::whyItCannotStart(told.kind)) GTEST_SKIP() << *why;
    start(true);
    form_->SpeedButton1->click();
    std::vector<TForm7*> dialogs = openPortDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    TForm7& dialog = *dialogs[0];
    dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText("ttyCALL1"));
    {
        StartedTrouble trouble(told.kind, folder_.path());
        const std::string bytes = trouble.storeBytes();
        dialog.SpeedButton1->click();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], told, folder_.store(), true));
        EXPECT_EQ(trouble.storeBytes(), bytes);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(CallPortName, "");
        EXPECT_EQ(CallPortOpen, 0);
    }
    dialog.SpeedButton1->click();
    EXPECT_EQ(CallPortName, "ttyCALL1");
    EXPECT_EQ(rows("select * from CALL_COM_Table"), (Rows{{"ttyCALL1"}}));
}

INSTANTIATE_TEST_SUITE_P(Store, CallPortChosen,
                         testing::Values(Kind::FileReadOnly, Kind::DiskFull, Kind::JournalInTheWay, Kind::Replaced,
                                         Kind::FolderNotEnterable, Kind::WritesRefusedByATrigger),
                         testing::PrintToStringParamName());

// Trouble that keeps the staff list from being read: the step that first
// meets it tells it, once, and the list keeps the rows it showed; Call tells
// it again and pages nobody. Once it has gone, the list follows the store
// again and Call pages what the store holds.
class ListAndCall : public BandcallStoreTrouble, public testing::WithParamInterface<TroubleInLanguage> {};

TEST_P(ListAndCall, TheStepToldItOnceAndCallTellsItAndPagesNobody) {
    const TroubleInLanguage& c = GetParam();
    start(c.english, {"insert into CALL_COM_Table values('ttyCALL0')",
                      "insert into STUFF_Table values('Ann','7','A1','F','',''),('Bob','5','B2','M','','')"});
    steps(2);
    ASSERT_TRUE(form_->BitBtn24->isEnabled()) << "the transmitter is on line";
    form_->ListView1->setRowSelected(0, true);
    ASSERT_TRUE(form_->ListView1->ticked(0));
    {
        StartedTrouble trouble(c.trouble.kind, folder_.path());
        const std::string bytes = trouble.storeBytes();
        steps(3);
        ASSERT_EQ(boxes_.boxes.size(), 1u) << testing::PrintToString(boxes_.texts());
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], c.trouble, folder_.store(), c.english));
        EXPECT_EQ(form_->ListView1->rowCount(), 2);
        EXPECT_EQ(form_->ListView1->subItem(0, 1), "7");

        form_->BitBtn24->click();
        steps(2);
        ASSERT_EQ(boxes_.boxes.size(), 2u) << testing::PrintToString(boxes_.texts());
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[1], c.trouble, folder_.store(), c.english));
        EXPECT_EQ(CallQueueCount, 0) << "nobody was queued";
        EXPECT_EQ(paged(), std::vector<std::string>{});
        EXPECT_EQ(trouble.storeBytes(), bytes);
    }
    testsupport::execSql(folder_.store(), "update STUFF_Table set 手环ID='8' where 员工编号='A1'");
    step();
    EXPECT_EQ(form_->ListView1->subItem(0, 1), "8");
    EXPECT_TRUE(form_->ListView1->ticked(0));
    form_->BitBtn24->click();
    steps(2);
    EXPECT_EQ(paged(), std::vector<std::string>{"008"});
    EXPECT_EQ(boxes_.boxes.size(), 2u);
}

std::vector<TroubleInLanguage> troublesThatKeepTheListFromBeingRead() {
    std::vector<TroubleInLanguage> cases;
    for (Kind kind : {Kind::JournalInTheWay, Kind::Emptied, Kind::Replaced, Kind::FolderNotEnterable})
        for (bool english : {true, false}) cases.push_back({storetrouble::troubleOf(kind), english});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Store, ListAndCall, testing::ValuesIn(troublesThatKeepTheListFromBeingRead()),
                         testing::PrintToStringParamName());

// A first start on a disk too full for the store: the start-up box, no file
// left behind, and start-up ends there. Once there is room, a start makes it.
TEST_F(BandcallStoreTrouble, AFirstStartOnAFullDiskSaysSoAndLeavesNoFileBehind) {
    if (const auto why = storetrouble::whyItCannotStart(Kind::DiskFull)) GTEST_SKIP() << *why;
    {
        StartedTrouble full(Kind::DiskFull, folder_.path());
        startProgram();
        ASSERT_EQ(boxes_.boxes.size(), 1u) << testing::PrintToString(boxes_.texts());
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], storetrouble::DiskFullAtAFirstStart(), folder_.store(), true));
        EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
        EXPECT_EQ(CallPortOpen, 0);
    }
    form_.reset();
    resetProcessState();
    boxes_.boxes.clear();
    startProgram();
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(boxes_.texts());
    EXPECT_EQ(rows("select * from Language_Table"), (Rows{{"English"}}));
}

// The program folder moved or renamed while the program runs, with the
// program file in it, as a user's is: the program goes on naming the file it
// started with, now gone. A call port chosen meanwhile is not stored and the
// dialog stays open, the next step tells it once and Call tells it and pages
// nobody; once the folder is back, Call pages and the port is stored once.
TEST_F(BandcallStoreTrouble, AFolderMovedWithTheProgramInItIsToldAsTheStoreGone) {
    if (!storetrouble::RunsFromItsOwnFolder()) {
        EXPECT_TRUE(storetrouble::PassesRunFromItsOwnFolder());
        return;
    }
    const storetrouble::OwnFolder own = storetrouble::BackInItsOwnFolder();
    createStore();
    testsupport::execSql(own.store,
                         "insert into CALL_COM_Table values('ttyCALL0');"
                         "insert into STUFF_Table values('Ann','7','A1','F','','')");
    startProgram();
    steps(2);
    ASSERT_TRUE(form_->BitBtn24->isEnabled()) << "the transmitter is on line";
    form_->ListView1->setRowSelected(0, true);
    form_->SpeedButton1->click();
    std::vector<TForm7*> dialogs = openPortDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    TForm7& dialog = *dialogs[0];
    dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText("ttyCALL1"));
    boxes_.boxes.clear();

    std::filesystem::rename(own.folder, own.moved);
    const std::string bytes = testsupport::fileBytes(own.moved / "datarecord.mdb");
    dialog.SpeedButton1->click();
    steps(3);
    form_->BitBtn24->click();
    steps(2);
    const std::string bytesAfter = testsupport::fileBytes(own.moved / "datarecord.mdb");
    std::filesystem::rename(own.moved, own.folder);
    ASSERT_EQ(boxes_.boxes.size(), 3u) << testing::PrintToString(boxes_.texts());
    for (const ui::MessageBoxCall& box : boxes_.boxes)
        EXPECT_TRUE(TellsTrouble(box, storetrouble::troubleOf(Kind::FolderMoved), own.store, true));
    EXPECT_EQ(bytesAfter, bytes);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(CallPortName, "ttyCALL0");
    EXPECT_EQ(paged(), std::vector<std::string>{});

    boxes_.boxes.clear();
    step();
    form_->BitBtn24->click();
    steps(2);
    EXPECT_EQ(paged(), std::vector<std::string>{"007"});
    dialog.SpeedButton1->click();
    EXPECT_EQ(CallPortName, "ttyCALL1");
    EXPECT_EQ(testsupport::queryRows(own.store, "select * from CALL_COM_Table"), (Rows{{"ttyCALL1"}}));
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(boxes_.texts());
}

}  // namespace
