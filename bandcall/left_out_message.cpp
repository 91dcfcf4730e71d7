/*
 * Builds the message that lists ticked staff a call left out, grouped by reason. LeftOutMessage
 * collects the distinct reasons in first-seen order, then writes each reason's prefix from
 * reasonText followed by its staff from staffText.
 */
#include "bandcall/left_out_message.h"

#include <algorithm>

namespace {

// The limits in the range and queue texts are the constants' current values, so the wording
// follows them.
std::string reasonText(LeftOutReason reason, bool english) {
    const std::string highest = std::to_string(kHighestPagerId);
    const std::string capacity = std::to_string(kCallQueueCapacity);
    switch (reason) {
    case LeftOutReason::PagerIdEmpty:
        return english ? "Pager ID is empty: " : "手环ID为空：";
    case LeftOutReason::PagerIdNotANumber:
        return english ? "Pager ID is not a number: " : "手环ID不是数字：";
    case LeftOutReason::PagerIdOutOfRange:
        return english ? "Pager ID not between 0 and " + highest + ": " : "手环ID不在0到" + highest + "之间：";
    case LeftOutReason::QueueFull:
        return english ? "One call pages at most " + capacity + " staff: " : "一次呼叫最多呼叫" + capacity + "名员工：";
    }
    // Reached only for a value outside the four cases, which gets an empty prefix.
    return {};
}

std::string staffText(const TickedStaff& staff, bool english) {
    return english ? staff.name + " (" + staff.pagerId + ")" : staff.name + "（" + staff.pagerId + "）";
}

}  // namespace

std::string LeftOutMessage(const std::vector<LeftOutStaff>& leftOut, bool english) {
    std::vector<LeftOutReason> reasons;
    for (const LeftOutStaff& s : leftOut)
        if (std::find(reasons.begin(), reasons.end(), s.reason) == reasons.end()) reasons.push_back(s.reason);

    // An empty list returns just this heading.
    std::string text = english ? "These ticked staff were not paged:" : "以下勾选的员工未被呼叫：";
    for (LeftOutReason reason : reasons) {
        text += "\n" + reasonText(reason, english);
        bool first = true;
        for (const LeftOutStaff& s : leftOut) {
            if (s.reason != reason) continue;
            // The separator goes before every name but the first of its line.
            if (!first) text += english ? ", " : "、";
            text += staffText(s.staff, english);
            first = false;
        }
    }
    return text;
}
