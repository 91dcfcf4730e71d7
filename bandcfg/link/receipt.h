#pragma once
// Reading a reply off the line, and the count of failed steps that ends a
// sequence.

#include "bandcfg/link/frames.h"

namespace datalink {

enum class Receipt {
    Good,    // a reply whose last byte is the sum of the others
    Failed,  // port closed, line broken, nothing queued or a bad sum
    Purged,  // more was queued than a reply holds: thrown away, judged neither way
};

// Reads what the port has queued into `reply`. A broken line marks the port
// closed and asks for a reopen.
Receipt receiveReply(Bytes& reply);

// A failed step of a running sequence; the fifth in a row ends it, with the
// failure box shown after the link has gone idle. Failed steps while idle
// are not counted.
void countFailedStep();

}  // namespace datalink
