#pragma once
// Reading a reply off the line, and the counts that end a sequence: of failed
// steps, and of answers that the wristband is still at the frame in flight.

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

// A wristband still erasing its lists after the pairing clear answers so,
// and the clear goes again every 20 ticks. It is waited for up to this many
// such answers in a row, a minute, which a real erase never takes: a
// wristband that says so for longer will not finish.
inline constexpr int MostStillBusyAnswers = 100;

// A step of a running sequence whose reply moved it on.
void countAcknowledgement();
// A step whose reply says the wristband is still at the frame in flight: no
// failed step, yet the answer numbered MostStillBusyAnswers in a row ends
// the sequence as five failed steps do.
void countStillBusyAnswer();
// A failed step of a running sequence; the fifth in a row ends it, with the
// failure box shown after the link has gone idle. Failed steps while idle
// are not counted.
void countFailedStep();

}  // namespace datalink
