/*
 * Moves ticks from an old staff list to a new one by staff code. A code carries its tick only when
 * it stands on exactly one row of each list, which appearsOnce checks by counting.
 */
#include "bandcall/staff_ticks.h"

#include <algorithm>
#include <cstddef>

namespace {

bool appearsOnce(const std::vector<std::string>& codes, const std::string& code) {
    return std::count(codes.begin(), codes.end(), code) == 1;
}

}  // namespace

std::vector<bool> CarryStaffTicks(const std::vector<std::string>& oldCodes, const std::vector<bool>& oldTicks,
                                  const std::vector<std::string>& newCodes) {
    std::vector<bool> ticks(newCodes.size(), false);
    // Rows beyond the shorter of the codes and the ticks are ignored.
    for (size_t row = 0; row < oldCodes.size() && row < oldTicks.size(); ++row) {
        const std::string& code = oldCodes[row];
        if (!oldTicks[row] || !appearsOnce(oldCodes, code) || !appearsOnce(newCodes, code)) continue;
        const auto at = std::find(newCodes.begin(), newCodes.end(), code);
        // find cannot return end here, because appearsOnce has just counted the code once in
        // newCodes.
        ticks[static_cast<size_t>(at - newCodes.begin())] = true;
    }
    return ticks;
}
