#pragma once
// A running sequence: how it moves to its next stage or ends, what it keeps
// besides the device image, and what it shows.

#include <cstdint>
#include <optional>

#include "bandcfg/link/frames.h"
#include "bandcfg/link/write_path.h"

struct DataLinkDisplay;

namespace datalink {

// Moves the running sequence to the named stage; the sender sends its first
// frame in this same step. The one way from a stage to the next.
void moveTo(uint8_t stage);
// The sequence is over, with no failed step or wait left counted; the link
// goes back to polling in this same step.
void endSequence();

// One list the check that ends a write reads back: the slots the write
// filled, the slots read (those, and after the pairing clear the first slot
// past them unless the list is full) and the slot read next.
struct CheckedList {
    int filled = 0;
    int read = 0;
    int slot = 0;
};

struct WriteCheckPlan {
    CheckedList glyphPairings;
    CheckedList textPairings;
    CheckedList keypads;
    CheckedList customKeys;
};

// The read reply before this one, and whether its slot was asked for again.
struct LastReadReply {
    Bytes bytes;
    bool askedAgain = false;
};

// What a sequence keeps besides the device image. A write's start sets the
// check's plan and the write's path and forgets the rest; a read's start and
// the link's reset forget everything. Without a write's start no path is
// kept: a write stage requested by itself runs alone.
struct SequenceMemory {
    WriteCheckPlan check;
    LastReadReply lastRead;
    WritePath writePath;
    // Link ticks since the first answer that the wristband is still at the
    // frame in flight; empty until one comes, and again once the sequence
    // moves on or ends.
    std::optional<int> stillBusyTicks;
};
SequenceMemory& memory();

// The display the main window installed, or nullptr.
DataLinkDisplay*& display();
void showProgress(int position);

}  // namespace datalink
