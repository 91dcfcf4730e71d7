#pragma once
// The stages of the data link in one table: what each sends, how long it
// waits for the reply, which record, block or slot it is at and how many it
// has, what a reply must bring, and what it does as it begins and after its
// last acknowledgement. The order in which a write and a read go through
// their stages is data beside the table, each stage of the write order
// marked with the ways of a write it goes on (see write_path.h): after a
// stage's last acknowledgement the sequence moves to the next stage of its
// order that it passes and that has anything to send, or is over. The
// sender builds frames from the table and the reply handling acknowledges
// through it. The table and the orders are checked as the program is built.

#include <cstdint>

#include "bandcfg/link/frames.h"

namespace datalink {

// Which record, block or slot a stage sends next and how many it sends, with
// the step to the next one and the way back to the first. Empty for a stage
// of one frame.
struct Position {
    int (*index)() = nullptr;
    int (*count)() = nullptr;
    void (*advance)() = nullptr;
    void (*restart)() = nullptr;
};

struct Stage {
    uint8_t value;            // what NextCommand and CurrentCommand hold
    uint8_t commandByte = 0;  // of its frames and their replies, where it is not the value
    int32_t wait = 0;         // ticks from sending a frame to reading its reply
    Position position = {};
    Bytes (*data)() = nullptr;
    // What a reply brings before the stage moves on; false when it does not
    // move the stage (the same frame goes again). nullptr: every reply does.
    bool (*take)(const Reply&) = nullptr;
    // A reply saying the wristband is still at the frame (still erasing its
    // lists after a clear): an answer all the same, and the same frame goes
    // again. nullptr: no reply says so.
    bool (*stillBusy)(const Reply&) = nullptr;
    // In a sequence: whether this stage has anything to send now. A stage
    // that has not is passed over; nullptr: it always has.
    bool (*sends)() = nullptr;
    void (*begin)() = nullptr;  // as the sequence moves to it
    void (*end)() = nullptr;    // after its last acknowledgement, before the next stage is chosen
    // Its records, blocks or slots count towards the progress bar's end.
    bool counted = false;
};

// The row of a stage value; nullptr when the value names no stage.
const Stage* findStage(uint8_t value);

// The command byte of the stage's frames and of the replies that acknowledge them.
uint8_t commandByteOf(const Stage& stage);

// Whether the stage's index lies within its count. A stage past its count
// has nothing of this image to send, and sends nothing: no frame ever
// carries a record, block or slot that the running write or read does not
// hold.
bool hasFrameToSend(const Stage& stage);

// The frame the stage sends now.
Bytes frameOf(const Stage& stage);

// What a good reply with the command byte of the frame in flight does.
enum class Answer {
    Acknowledged,  // the stage moved on: to its next frame, or the sequence to its next stage
    StillBusy,     // the wristband is still at the frame: it goes again
    Nothing,       // it acknowledges nothing: the same frame goes again
};
Answer acknowledge(const Stage& stage, const Reply& reply);

// Starts a write along its path (kept in the sequence's memory, see
// sequence.h): every stage of the write order goes back to its first record,
// block or slot, and the write begins with the first stage of its path that
// has anything to send. Returns the sum of the counted records, blocks and
// slots of the write's stages, where its progress bar ends.
int startWrite();
// Starts a read at its first stage, every read slot back at the first.
void startRead();

}  // namespace datalink
