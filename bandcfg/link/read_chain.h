#pragma once
// The stages of reading a wristband back: its glyph pairing slots, then its
// text pairing slots, its keypad slots and, while custom key values are in
// use, its custom key slots. Every slot is asked for in turn; an entry is
// recorded at the next free row of its list, so the lists stay packed.

#include "bandcfg/link/stages.h"

namespace datalink {

// The pairing stage reads the glyph slots first, then the text slots: the
// slot read next, how many the phase has, the step to the next slot (into
// the text phase after the last glyph slot) and the way back to the first.
int pairingSlot();
int pairingSlots();
void advancePairingSlot();
void restartPairingSlots();
Bytes pairingReadRequest();
// The custom key slots are read while custom key values are in use.
bool readsCustomKeys();

// What each reply brings into the read-back lists.
bool takeReadPairing(const Reply& reply);
bool takeReadKeypad(const Reply& reply);
bool takeReadCustomKey(const Reply& reply);

// Whether a read reply carries an entry: a pairing or keypad slot that holds
// none is answered with at most two data bytes, an empty custom key slot with
// none.
bool holdsEntry(const Reply& reply);
bool holdsKeyEntry(const Reply& reply);

// A reply that is, byte for byte, the read reply before it (of this stage or
// of the one before) is most likely that reply once more, come late while the
// request for this slot was lost: the slot is asked for again, once. Two slots
// that really hold the same entry cost one request more. `suspect` says
// whether this reply may be such a repeat at all: a read takes only entries
// for repeats, since empty slots in a row all answer alike.
bool repeatsLastReadReply(const Reply& reply, bool suspect);

}  // namespace datalink
