#pragma once
// Reading a reply off the line, and what ends a sequence that does not move:
// failed steps in a row, and the wait for a wristband that says it is still
// at the frame in flight.

#include "bandcfg/data_link.h"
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
// and the clear goes again every 20 ticks. It is waited for up to a minute
// of link ticks from its first such answer, whatever comes between (steps
// without a reply, other replies, bad sums), which a real erase never takes:
// a wristband that says so for longer will not finish. Ticks, not answers,
// so that silences between the answers do not stretch the wait.
inline constexpr int StillBusyWaitMs = 60 * 1000;
inline constexpr int MostStillBusyTicks = StillBusyWaitMs / LinkTickMs;

// A tick of the link: a wait for a wristband still at its frame runs on.
void countLinkTick();

// A step of a running sequence whose reply moved it on.
void countAcknowledgement();
// A step whose reply says the wristband is still at the frame in flight: no
// failed step; the first starts the wait, and one at its end or past it ends
// the sequence as five failed steps do.
void countStillBusyAnswer();
// A failed step of a running sequence; the fifth in a row ends it, and so
// does one at the end of a wait for a wristband still at its frame, with the
// failure box shown after the link has gone idle. Failed steps while idle
// are not counted.
void countFailedStep();

}  // namespace datalink
