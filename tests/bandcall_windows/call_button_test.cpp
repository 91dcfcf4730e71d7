// Call on the real main window, with a simulated pager transmitter on the
// call port and the store changed by another connection while the program
// runs: every ticked staff member's wristband is paged once, with the pager ID
// the store holds at the moment of the call, or is named in a box.

#include <QTableWidgetItem>

#include <chrono>
#include <functional>

#include "bandcall_window_fixture.h"
#include "platform/ui/event_loop.h"
#include "tests/store_trouble/store_troubles.h"
#include "tests/support/store_lock.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct StaffRow {
    std::string name;
    std::string pagerId;
    std::string code;
};

std::string insertStaff(const StaffRow& s) {
    return "insert into STUFF_Table values('" + s.name + "','" + s.pagerId + "','" + s.code + "','F','','')";
}

class CallButton : public BandcallWindowFixture {
public:
    void start(const std::vector<StaffRow>& staff, bool chinese) {
        std::vector<std::string> rows = {"insert into CALL_COM_Table values('ttyCALL0')"};
        if (chinese) rows.push_back("update Language_Table set 语言 = '中文'");
        for (const StaffRow& s : staff) rows.push_back(insertStaff(s));
        createStore(rows);
        startProgram();
        ASSERT_EQ(CallPortOpen, 1);
        ASSERT_EQ(form_->ListView1->rowCount(), static_cast<int>(staff.size()));
        // The transmitter answers the first test command: Call is enabled.
        step();
        step();
        ASSERT_TRUE(form_->BitBtn24->isEnabled());
        sentBefore_ = transmitter_.received().size();
    }

    TForm1* form() const { return form_.get(); }

    // A click on a row flips its tick.
    void click(std::initializer_list<int> rows) {
        for (int row : rows) form_->ListView1->setRowSelected(row, true);
    }
    void call() { form_->BitBtn24->click(); }

    // One step of the link, run as the window's timer runs it, then the
    // transmitter takes the frame and answers it.
    void step() {
        ui::dispatch(form_->Timer3, [this] { form_->Timer3Timer(); });
        transmitter_.service();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    // Another program writes the store (bandcfg's staff dialog, say).
    void otherProgramRuns(const std::string& sql) const { testsupport::execSql(folder_.store(), sql); }

    std::vector<bool> ticks() const {
        std::vector<bool> t;
        for (int row = 0; row < form_->ListView1->rowCount(); ++row) t.push_back(form_->ListView1->ticked(row));
        return t;
    }

    // The pager IDs of the calls sent since the start, once the queue is done.
    std::vector<std::string> pagedUntilTheQueueIsDone() {
        for (int i = 0; i <= static_cast<int>(kCallQueueCapacity) && CallQueueNext < CallQueueCount; ++i) step();
        step();
        std::vector<std::string> paged;
        const std::vector<std::string>& all = transmitter_.received();
        for (size_t i = sentBefore_; i < all.size(); ++i)
            if (all[i].starts_with("AT+CALL=999+")) paged.push_back(all[i].substr(12));
        EXPECT_EQ(all.back(), "AT+TEST") << "the queue is done";
        return paged;
    }

    std::vector<std::string> boxTexts() const { return boxes_.texts(); }

private:
    size_t sentBefore_ = 0;
};

std::vector<StaffRow> annBobCai() { return {{"Ann", "7", "A1"}, {"Bob", "123", "B2"}, {"Cai", "5", "C3"}}; }

std::vector<StaffRow> numberedStaff(int count) {
    std::vector<StaffRow> staff;
    for (int i = 1; i <= count; ++i)
        staff.push_back({"N" + std::to_string(i), std::to_string(i), "C" + std::to_string(i)});
    return staff;
}

std::vector<std::string> threeDigits(int from, int to) {
    std::vector<std::string> ids;
    char text[4];
    for (int id = from; id <= to; ++id) {
        snprintf(text, sizeof text, "%03d", id);
        ids.push_back(text);
    }
    return ids;
}

struct CallCase {
    const char* label;
    std::vector<StaffRow> staff;
    bool chinese;
    std::function<void(CallButton&)> act;  // what the operator and the other program do
    std::vector<std::string> paged;        // the pager IDs the transmitter receives, in order
    std::vector<std::string> boxes;
};

std::ostream& operator<<(std::ostream& out, const CallCase& c) { return out << c.label; }

const CallCase Calls[] = {
    // Every ticked row whose pager ID cannot be paged is named with its
    // reason; the others are paged once each, in row order.
    {"UnpageableIdsAreLeftOutAndNamedAndTheOthersPaged",
     {{"Ann", "7", "A1"},
      {"Dan", "12a", "D4"},
      {"Bob", "123", "B2"},
      {"Eve", "", "E5"},
      {"Fay", "8 ", "F6"},
      {"Cai", "1000", "C3"},
      {"Gus", "5", "G7"}},
     false,
     [](CallButton& t) {
         t.form()->CheckBox4MouseDown();  // ticks every row
         t.call();
     },
     {"007", "123", "005"},
     {"These ticked staff were not paged:\n"
      "Pager ID is not a number: Dan (12a), Fay (8 )\n"
      "Pager ID is empty: Eve ()\n"
      "Pager ID not between 0 and 999: Cai (1000)"}},
    // A queue of six runs; Call again with four rows ticked, one of them with
    // a pager ID that is not a number: the other three replace the queue.
    {"CallWithAnUnpageableRowReplacesTheRunningQueue",
     {{"N1", "1", "C1"},
      {"N2", "2", "C2"},
      {"N3", "3", "C3"},
      {"N4", "4", "C4"},
      {"N5", "5", "C5"},
      {"N6", "6", "C6"},
      {"Dan", "12a", "D7"}},
     false,
     [](CallButton& t) {
         t.click({0, 1, 2, 3, 4, 5});
         t.call();
         t.steps(2);
         t.click({1, 2, 4, 6});  // rows 0, 3, 5 and 6 stay ticked
         t.call();
     },
     {"001", "002", "001", "004", "006"},
     {"These ticked staff were not paged:\nPager ID is not a number: Dan (12a)"}},
    // Only when nothing ticked can be paged does the running queue go on.
    {"RunningQueueGoesOnWhenNoTickedRowCanBePaged",
     {{"N1", "1", "C1"}, {"N2", "2", "C2"}, {"N3", "3", "C3"}, {"Dan", "12a", "D4"}, {"Eve", "", "E5"}},
     false,
     [](CallButton& t) {
         t.click({0, 1, 2});
         t.call();
         t.step();
         t.click({0, 1, 2, 3, 4});  // only Dan and Eve stay ticked
         t.call();
     },
     threeDigits(1, 3),
     {"These ticked staff were not paged:\nPager ID is not a number: Dan (12a)\nPager ID is empty: Eve ()"}},
    {"IdsWithoutThreeDigitsAreLeftOutAndNamed",
     {{"Ann", "7", "A1"}, {"Bob", "-5", "B2"}, {"Cai", "1000", "C3"}, {"Dan", "5", "D4"}},
     false,
     [](CallButton& t) {
         t.click({0, 1, 2, 3});
         t.call();
     },
     {"007", "005"},
     {"These ticked staff were not paged:\nPager ID not between 0 and 999: Bob (-5), Cai (1000)"}},
    {"TheBoxSpeaksTheProgramsLanguage",
     {{"王芳", "1000", "A1"}, {"Bob", "7", "B2"}},
     true,
     [](CallButton& t) {
         t.click({0, 1});
         t.call();
     },
     {"007"},
     {"以下勾选的员工未被呼叫：\n手环ID不在0到999之间：王芳（1000）"}},
    {"RowsPastTheQueuesTwoHundredAreLeftOutAndNamed",
     numberedStaff(203),
     false,
     [](CallButton& t) {
         t.form()->CheckBox4MouseDown();  // ticks every row
         t.call();
     },
     threeDigits(1, 200),
     {"These ticked staff were not paged:\nOne call pages at most 200 staff: N201 (201), N202 (202), N203 (203)"}},
    {"PagerIdChangedByAnotherProgramIsPagedAfterTheNextStep",
     annBobCai(),
     false,
     [](CallButton& t) {
         t.click({0, 2});
         t.otherProgramRuns("update STUFF_Table set 手环ID = '8' where 员工编号 = 'A1'");
         t.step();
         EXPECT_EQ(t.form()->ListView1->subItem(0, 1), "8");
         EXPECT_EQ(t.ticks(), (std::vector<bool>{true, false, true}));
         t.call();
     },
     {"008", "005"},
     {}},
    {"PagerIdChangedJustBeforeTheCallIsPaged",
     annBobCai(),
     false,
     [](CallButton& t) {
         t.click({0, 2});
         t.otherProgramRuns("update STUFF_Table set 手环ID = '8' where 员工编号 = 'A1'");
         t.call();
     },
     {"008", "005"},
     {}},
    {"TicksFollowTheirStaffWhenTheRowsMove",
     annBobCai(),
     false,
     [](CallButton& t) {
         t.click({1, 2});
         t.otherProgramRuns("delete from STUFF_Table where 员工编号 = 'A1';" + insertStaff({"Dan", "9", "D4"}));
         t.step();
         EXPECT_EQ(t.ticks(), (std::vector<bool>{true, true, false}));
         t.call();
     },
     {"123", "005"},
     {}},
    {"ReadingTheListAgainLeavesTheRunningQueueAlone",
     annBobCai(),
     false,
     [](CallButton& t) {
         t.click({0, 1, 2});
         t.call();
         t.step();
         t.otherProgramRuns("update STUFF_Table set 手环ID = '9' where 员工编号 = 'C3'");
         t.step();
         EXPECT_EQ(t.form()->ListView1->subItem(2, 1), "9");
     },
     {"007", "123", "005"},
     {}},
};

class CallCases : public CallButton, public testing::WithParamInterface<CallCase> {};

TEST_P(CallCases, EveryTickedStaffMemberIsPagedOnceOrNamed) {
    const CallCase& c = GetParam();
    start(c.staff, c.chinese);
    c.act(*this);
    EXPECT_EQ(pagedUntilTheQueueIsDone(), c.paged);
    EXPECT_EQ(boxTexts(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallCases, testing::ValuesIn(Calls),
                         [](const testing::TestParamInfo<CallCase>& c) { return std::string(c.param.label); });

TEST_F(CallButton, LeftOutStaffAreNamedInAnInformationBoxWithoutCaption) {
    start({{"Bob", "1000", "B2"}}, false);
    click({0});
    call();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "");
    EXPECT_EQ(boxes_.boxes[0].icon, ui::Icon::Information);
    EXPECT_EQ(boxes_.boxes[0].buttons, ui::Buttons::Ok);
}

// The list is read again only when the store changed: a text put into the
// shown list stays until another program writes the store.
TEST_F(CallButton, ListIsReadAgainOnlyWhenTheStoreChanged) {
    start(annBobCai(), false);
    form_->ListView1->item(0, 0)->setText("not from the store");
    steps(3);
    EXPECT_EQ(form_->ListView1->caption(0), "not from the store");
    otherProgramRuns("update STUFF_Table set 备注 = 'night' where 员工编号 = 'B2'");
    step();
    EXPECT_EQ(form_->ListView1->caption(0), "1");
    EXPECT_EQ(form_->ListView1->subItem(1, 4), "night");
}

// --- The store held locked by another program

// Another program changes a pager ID and then holds the store locked past a
// statement's wait (a long write). The step meanwhile does not wait for the
// store and keeps the list as it is; Call waits as a statement does, then
// says another program holds the store and pages nothing, leaving the running queue as it was.
// Once the lock has gone the next step shows the new ID, and Call pages it:
// the old ID never goes out.
TEST_F(CallButton, PagerIdChangedJustBeforeALongLockIsNeverPagedOld) {
    start(annBobCai(), false);
    click({1, 2});
    call();  // the queue: 123, 005
    otherProgramRuns("update STUFF_Table set 手环ID = '8' where 员工编号 = 'A1'");
    testsupport::StoreLock lock(folder_.store());
    const Clock::time_point stepStart = Clock::now();
    step();  // 123 goes out
    EXPECT_LT(Clock::now() - stepStart, 1s) << "a step does not wait for the store";
    EXPECT_EQ(form_->ListView1->subItem(0, 1), "7");

    click({0});
    call();
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].rfind("The records store " + folder_.store().string() + " is held by another program", 0),
              0u)
        << boxTexts()[0];
    EXPECT_EQ(CallQueueCount, 2);
    EXPECT_EQ(CallQueueNext, 1);
    const Clock::time_point laterStep = Clock::now();
    step();  // 005 goes out
    EXPECT_LT(Clock::now() - laterStep, 1s) << "nor does a step after the call";

    lock.release();
    step();  // the list is read again
    EXPECT_EQ(form_->ListView1->subItem(0, 1), "8");
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
    call();
    EXPECT_EQ(pagedUntilTheQueueIsDone(), (std::vector<std::string>{"123", "005", "008", "123", "005"}));
}

// A lock that ends within a statement's wait: Call waits for it and pages
// what the store holds then.
TEST_F(CallButton, CallWaitsForAShortLockAndPagesWhatTheStoreHolds) {
    start(annBobCai(), false);
    click({0, 2});
    otherProgramRuns("update STUFF_Table set 手环ID = '8' where 员工编号 = 'A1'");
    testsupport::StoreLock lock(folder_.store());
    step();
    lock.releaseAfter(500ms);
    call();
    EXPECT_TRUE(lock.released());
    EXPECT_EQ(pagedUntilTheQueueIsDone(), (std::vector<std::string>{"008", "005"}));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
}

// --- Trouble with the store

using storetrouble::Kind;
using storetrouble::StartedTrouble;
using storetrouble::TellsTrouble;
using storetrouble::troubleOf;

// A store that is not there (moved out of its folder, or the folder moved)
// cannot say which pager IDs it holds: Call tells it and pages nobody, and
// the steps after it tell nothing more. Once the store is back in its place
// Call pages the ticked staff once.
TEST_F(CallButton, ACallWhileTheStoreIsNotThereTellsItOnceAndPagesOnceItIsBack) {
    start(annBobCai(), false);
    click({0, 2});
    std::vector<std::string> pagedSoFar;
    for (Kind kind : {Kind::FileMoved, Kind::FolderMoved}) {
        SCOPED_TRACE(troubleOf(kind).name);
        boxes_.boxes.clear();
        {
            StartedTrouble trouble(kind, folder_.path());
            const int queued = CallQueueCount;
            call();
            steps(3);
            ASSERT_EQ(boxes_.boxes.size(), 1u) << testing::PrintToString(boxTexts());
            EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], troubleOf(kind), folder_.store(), true));
            EXPECT_EQ(CallQueueCount, queued) << "nobody was queued";
        }
        step();
        call();
        pagedSoFar.insert(pagedSoFar.end(), {"007", "005"});
        EXPECT_EQ(pagedUntilTheQueueIsDone(), pagedSoFar);
        EXPECT_EQ(boxes_.boxes.size(), 1u);
    }
}

// A step that cannot read the store tells it once, in the window's language;
// the list stays as it was read. Call then tells it again, as the call's
// own failure, and pages nobody. Once the store is whole again the list
// follows it and Call pages what it holds.
TEST_F(CallButton, AStepThatCannotReadTheStoreTellsItOnceAndTheListKeepsItsRows) {
    start(annBobCai(), true);
    click({0});
    otherProgramRuns("update STUFF_Table set 手环ID = '8' where 员工编号 = 'A1'");
    {
        StartedTrouble trouble(Kind::Damaged, folder_.path());
        steps(3);
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[0], troubleOf(Kind::Damaged), folder_.store(), false));
        EXPECT_EQ(form_->ListView1->subItem(0, 1), "7");

        call();
        ASSERT_EQ(boxes_.boxes.size(), 2u);
        EXPECT_TRUE(TellsTrouble(boxes_.boxes[1], troubleOf(Kind::Damaged), folder_.store(), false));
        EXPECT_EQ(CallQueueCount, 0);
    }
    step();
    EXPECT_EQ(form_->ListView1->subItem(0, 1), "8");
    call();
    EXPECT_EQ(pagedUntilTheQueueIsDone(), std::vector<std::string>{"008"});

    // Trouble that comes back after a step got through is told again.
    otherProgramRuns("update STUFF_Table set 手环ID = '9' where 员工编号 = 'A1'");
    {
        StartedTrouble trouble(Kind::FileMoved, folder_.path());
        steps(2);
    }
    ASSERT_EQ(boxes_.boxes.size(), 3u);
    EXPECT_TRUE(TellsTrouble(boxes_.boxes[2], troubleOf(Kind::FileMoved), folder_.store(), false));
    step();
    EXPECT_EQ(form_->ListView1->subItem(0, 1), "9");
    EXPECT_EQ(boxes_.boxes.size(), 3u);
}

}  // namespace
