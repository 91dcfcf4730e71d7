// What one press of Call pages: the list built from the ticked rows, the rows
// it leaves out and the box text that names them, and the queue it replaces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bandcall/call_link.h"
#include "bandcall/left_out_message.h"
#include "bandcall/staff_ticks.h"

namespace {

std::vector<TickedStaff> staffWithIds(const std::vector<std::string>& ids) {
    std::vector<TickedStaff> staff;
    for (const std::string& id : ids) staff.push_back({"S" + std::to_string(staff.size() + 1), id});
    return staff;
}

std::vector<std::string> namesLeftOut(const CallList& list, LeftOutReason reason) {
    std::vector<std::string> names;
    for (const LeftOutStaff& s : list.leftOut)
        if (s.reason == reason) names.push_back(s.staff.name);
    return names;
}

TEST(CallList, TakesTheTickedIdsInRowOrderDuplicatesIncluded) {
    const CallList list = BuildCallList(staffWithIds({"7", "123", "5", "7", "0", "999"}));
    EXPECT_EQ(list.pagerIds, (std::vector<uint16_t>{7, 123, 5, 7, 0, 999}));
    EXPECT_TRUE(list.leftOut.empty());
}

// Each ticked row whose pager ID cannot be paged is left out with its reason;
// the others are paged in row order. What counts as a number is what the
// program's integer conversion reads ("+7", "$1F", "0x20" are numbers).
TEST(CallList, LeavesOutEachPagerIdThatCannotBePagedAndPagesTheOthers) {
    const CallList list =
        BuildCallList(staffWithIds({"7", "12a", "", "8 ", "1000", "-5", " 9", "+7", "$1F", "0x20", "999"}));
    EXPECT_EQ(list.pagerIds, (std::vector<uint16_t>{7, 7, 31, 32, 999}));
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::PagerIdEmpty), std::vector<std::string>{"S3"});
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::PagerIdNotANumber), (std::vector<std::string>{"S2", "S4", "S7"}));
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::PagerIdOutOfRange), (std::vector<std::string>{"S5", "S6"}));
}

// Of the usable rows the queue takes the first 200; a row that cannot be
// paged does not take a place, wherever it stands.
TEST(CallList, LeavesOutTheRowsPastAFullQueue) {
    std::vector<std::string> ids;
    for (int id = 1; id <= 203; ++id) ids.push_back(std::to_string(id));
    ids[2] = "1000";
    ids[5] = "x";
    ids.push_back("");
    const CallList list = BuildCallList(staffWithIds(ids));
    ASSERT_EQ(list.pagerIds.size(), kCallQueueCapacity);
    EXPECT_EQ(list.pagerIds[2], 4);
    EXPECT_EQ(list.pagerIds.back(), 202);
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::PagerIdOutOfRange), std::vector<std::string>{"S3"});
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::PagerIdNotANumber), std::vector<std::string>{"S6"});
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::QueueFull), std::vector<std::string>{"S203"});
    EXPECT_EQ(namesLeftOut(list, LeftOutReason::PagerIdEmpty), std::vector<std::string>{"S204"});
}

TEST(CallList, NothingToPageWhenNoTickedRowCanBePaged) {
    const CallList list = BuildCallList(staffWithIds({"12a", "", "1000"}));
    EXPECT_TRUE(list.pagerIds.empty());
    EXPECT_EQ(list.leftOut.size(), 3u);
}

class CallQueueTest : public testing::Test {
protected:
    void SetUp() override {
        ResetCallLinkState();
        // A queue of three IDs of which the first two have gone out.
        StartCallQueue({11, 12, 13});
        CallQueueNext = 2;
    }
    void TearDown() override { ResetCallLinkState(); }

    std::vector<uint16_t> queued() const { return {CallQueue.begin(), CallQueue.begin() + CallQueueCount}; }
};

TEST_F(CallQueueTest, NewListReplacesTheQueueInProgress) {
    StartCallQueue({42});
    EXPECT_EQ(queued(), std::vector<uint16_t>{42});
    EXPECT_EQ(CallQueueNext, 0);
}

// Nothing ticked, or nothing that can be paged: the queue in progress goes on.
TEST_F(CallQueueTest, EmptyListLeavesTheQueueInProgress) {
    StartCallQueue({});
    EXPECT_EQ(queued(), (std::vector<uint16_t>{11, 12, 13}));
    EXPECT_EQ(CallQueueNext, 2);
}

TEST(LeftOutMessage, NamesTheStaffUnderTheirReasonInBothLanguages) {
    const std::vector<LeftOutStaff> leftOut = {{{"Bob", "-5"}, LeftOutReason::PagerIdOutOfRange},
                                               {{"Dan", "12a"}, LeftOutReason::PagerIdNotANumber},
                                               {{"王芳", "7"}, LeftOutReason::QueueFull},
                                               {{"Eve", ""}, LeftOutReason::PagerIdEmpty},
                                               {{"Cai", "1000"}, LeftOutReason::PagerIdOutOfRange},
                                               {{"Fay", "8 "}, LeftOutReason::PagerIdNotANumber}};
    EXPECT_EQ(LeftOutMessage(leftOut, true),
              "These ticked staff were not paged:\n"
              "Pager ID not between 0 and 999: Bob (-5), Cai (1000)\n"
              "Pager ID is not a number: Dan (12a), Fay (8 )\n"
              "One call pages at most 200 staff: 王芳 (7)\n"
              "Pager ID is empty: Eve ()");
    EXPECT_EQ(LeftOutMessage(leftOut, false),
              "以下勾选的员工未被呼叫：\n"
              "手环ID不在0到999之间：Bob（-5）、Cai（1000）\n"
              "手环ID不是数字：Dan（12a）、Fay（8 ）\n"
              "一次呼叫最多呼叫200名员工：王芳（7）\n"
              "手环ID为空：Eve（）");
}

// --- Ticks over a list read again

struct TickCase {
    const char* label;
    std::vector<std::string> oldCodes;
    std::vector<bool> oldTicks;
    std::vector<std::string> newCodes;
    std::vector<bool> newTicks;
};

std::ostream& operator<<(std::ostream& out, const TickCase& c) { return out << c.label; }

class StaffTicks : public testing::TestWithParam<TickCase> {};

TEST_P(StaffTicks, FollowTheStaffCode) {
    const TickCase& c = GetParam();
    EXPECT_EQ(CarryStaffTicks(c.oldCodes, c.oldTicks, c.newCodes), c.newTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaffTicks,
    testing::Values(
        TickCase{"SameList", {"A", "B", "C"}, {true, false, true}, {"A", "B", "C"}, {true, false, true}},
        TickCase{"RowsMoveUpAfterADelete", {"A", "B", "C"}, {false, true, true}, {"B", "C"}, {true, true}},
        TickCase{"DeletedStaffTakesItsTickAlong", {"A", "B"}, {true, true}, {"A"}, {true}},
        TickCase{"AddedStaffIsNotTicked", {"A"}, {true}, {"A", "D"}, {true, false}},
        TickCase{"ChangedStaffCodeIsAnotherStaffMember", {"A", "B"}, {true, true}, {"A", "B2"}, {true, false}},
        TickCase{"CodeOnTwoOldRowsTellsNobodyApart", {"A", "A", "B"}, {true, false, true}, {"A", "B"}, {false, true}},
        TickCase{"CodeOnTwoNewRowsTellsNobodyApart", {"A", "B"}, {true, true}, {"A", "A", "B"}, {false, false, true}},
        TickCase{"EmptyCodeIsACodeLikeAnyOther", {"", "B"}, {true, false}, {"B", ""}, {false, true}}),
    [](const testing::TestParamInfo<TickCase>& c) { return std::string(c.param.label); });

}  // namespace
