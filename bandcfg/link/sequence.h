#pragma once
// What a reply handler does to the running sequence, and what it shows.

#include <cstdint>

struct DataLinkDisplay;

namespace datalink {

// The sequence is over, with no failed step left counted; the named stage,
// if any, starts a new one at once (in the same step).
void endSequence(uint8_t next);
// The sequence stays busy and switches to the named stage in this step.
void chainTo(uint8_t next);

// The display the main window installed, or nullptr.
DataLinkDisplay*& display();
void showProgress(int position);

}  // namespace datalink
