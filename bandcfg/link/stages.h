#pragma once
// The stages of the data link in one table: what each sends, how long it
// waits for the reply, which record, block or slot it is at and how many it
// has, and what follows its last acknowledgement. The sender builds frames
// from it and the reply handling acknowledges through it.

#include <cstdint>

#include "bandcfg/link/frames.h"

namespace datalink {

struct Stage {
    uint8_t value;        // what NextCommand and CurrentCommand hold
    uint8_t commandByte;  // of its frames, and of the replies that acknowledge them
    int32_t wait;         // ticks from sending a frame to reading its reply
    // The record, block or slot sent next and how many the stage sends;
    // nullptr for a stage of one frame.
    int (*index)();
    int (*count)();
    Bytes (*data)();
    // What a reply brings before the stage moves on; false when it does not
    // move the stage (the same frame goes again). nullptr: every reply does.
    bool (*take)(const Reply&);
    void (*advance)();  // to the next record, block or slot; nullptr for one frame
    void (*follow)();   // after the acknowledgement of the stage's last frame
};

// The row of a stage value; nullptr when the value names no stage.
const Stage* findStage(uint8_t value);

// Whether the stage's index lies within its count. A stage past its count
// has nothing of this image to send, and sends nothing: no frame ever
// carries a record, block or slot that the running write or read does not
// hold.
bool hasFrameToSend(const Stage& stage);

// The frame the stage sends now.
Bytes frameOf(const Stage& stage);

// A good reply with the command byte of the stage's frame in flight; false
// when it does not move the stage (the same frame goes again).
bool acknowledge(const Stage& stage, const Reply& reply);

}  // namespace datalink
