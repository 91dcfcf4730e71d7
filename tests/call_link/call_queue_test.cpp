#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bandcall/call_link.h"
#include "call_link_support.h"
#include "platform/ui/conversion.h"

namespace {

class CallQueueTest : public testing::Test {
protected:
    void SetUp() override { ResetCallLinkState(); }
    void TearDown() override { ResetCallLinkState(); }

    // A queue of three IDs of which the first two have gone out.
    void StartQueueInProgress() {
        FillCallQueue({"11", "12", "13"});
        CallQueueNext = 2;
    }

    std::vector<uint16_t> Queued() const { return {CallQueue.begin(), CallQueue.begin() + CallQueueCount}; }
};

TEST_F(CallQueueTest, TakesTickedIdsInRowOrderDuplicatesIncluded) {
    FillCallQueue({"7", "123", "5", "7", "0"});
    EXPECT_EQ(Queued(), (std::vector<uint16_t>{7, 123, 5, 7, 0}));
    EXPECT_EQ(CallQueueNext, 0);
}

TEST_F(CallQueueTest, NewCallReplacesQueueInProgress) {
    StartQueueInProgress();
    FillCallQueue({"42"});
    EXPECT_EQ(Queued(), std::vector<uint16_t>{42});
    EXPECT_EQ(CallQueueNext, 0);
}

TEST_F(CallQueueTest, NothingTickedLeavesQueueInProgress) {
    StartQueueInProgress();
    FillCallQueue({});
    EXPECT_EQ(Queued(), (std::vector<uint16_t>{11, 12, 13}));
    EXPECT_EQ(CallQueueNext, 2);
}

TEST_F(CallQueueTest, NonNumericIdEndsCallAfterStoringTheIdsBeforeIt) {
    StartQueueInProgress();
    EXPECT_THROW(FillCallQueue({"8", "9", "abc", "10"}), ui::ConversionError);
    // The IDs before it overwrote the queue from position 0; count and next kept.
    EXPECT_EQ(Queued(), (std::vector<uint16_t>{8, 9, 13}));
    EXPECT_EQ(CallQueueNext, 2);
}

TEST_F(CallQueueTest, RowsBeyondAFullQueueAreLeftOut) {
    std::vector<std::string> ids;
    for (int id = 1; id <= 200; ++id) ids.push_back(std::to_string(id));
    ids.push_back("201");
    ids.push_back("not looked at");
    FillCallQueue(ids);
    ASSERT_EQ(CallQueueCount, 200);
    EXPECT_EQ(CallQueue[0], 1);
    EXPECT_EQ(CallQueue[199], 200);
}

TEST_F(CallQueueTest, IdsWithoutThreeDigitFormAreLeftOut) {
    FillCallQueue({"1000", "-1", "65541", "42", "999"});
    EXPECT_EQ(Queued(), (std::vector<uint16_t>{42, 999}));
}

TEST_F(CallQueueTest, TickedRowsWithOnlyUnusableIdsStillReplaceTheQueue) {
    StartQueueInProgress();
    FillCallQueue({"1000"});
    EXPECT_EQ(CallQueueCount, 0);
    EXPECT_EQ(CallQueueNext, 0);
}

}  // namespace
