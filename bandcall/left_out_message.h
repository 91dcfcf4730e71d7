#pragma once
// The text of the box that tells the operator which ticked staff a call did
// not page, and why.

#include <string>
#include <vector>

#include "bandcall/call_link.h"

// One line a reason, in the order the reasons first occur; each line names
// the staff it left out by name and pager ID, in row order. In English or in
// Simplified Chinese.
std::string LeftOutMessage(const std::vector<LeftOutStaff>& leftOut, bool english);
