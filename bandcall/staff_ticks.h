#pragma once
// Which rows of a staff list read again keep their ticks. A staff member is
// known by the staff code, the one value that identifies a staff member in
// the records store (the staff dialog refuses a second staff member with the
// same code, and edits and deletes find their row by it); name and pager ID
// may change while the staff member stays the same.

#include <string>
#include <vector>

// The ticks of the new list: a row is ticked when its staff code was on a
// ticked row of the old list. A code that stood on more than one row of either
// list does not tell its staff apart, and its rows are left unticked: better
// page nobody than somebody the operator did not tick.
std::vector<bool> CarryStaffTicks(const std::vector<std::string>& oldCodes, const std::vector<bool>& oldTicks,
                                  const std::vector<std::string>& newCodes);
