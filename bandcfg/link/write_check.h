#pragma once
// The check that ends every write: the glyph and text pairing slots, keypad
// slots and custom key slots the write filled are read back with the read
// frames, and what each reply carries (identifier, text, keypad number and
// name, key value and name) is compared with the image. After the pairing
// clear, the first slot past each pairing list that is not full is read too
// and must be empty. Only when all agree is the write reported done; the
// first difference ends it with a box that asks for the write again. A reply
// carries no index, so a lost frame or a late repeated acknowledgement can
// leave a slot unwritten while the write went on: this is where that shows.
// What the read replies do not carry cannot be compared: glyph blocks, glyph
// offsets, a text label past its fourth byte, a name past its ninth, the
// pager ID and the staff name.

#include "bandcfg/link/stages.h"

namespace datalink {

// Plans the check of the write about to start; `clearsPairing`: it starts
// by clearing the pairing lists.
void planWriteCheck(const QZ274_info_class& d, bool clearsPairing);

// The check stages' slots, and whether each has any to read.
Position glyphPairingCheck();
Position textPairingCheck();
Position keypadCheck();
Position customKeyCheck();
bool checksGlyphPairings();
bool checksTextPairings();
bool checksKeypads();
bool checksCustomKeys();

// The read request of each check stage's slot.
Bytes glyphPairingCheckRequest();
Bytes textPairingCheckRequest();
Bytes keypadCheckRequest();
Bytes customKeyCheckRequest();

// What each check reply must bring.
bool takeCheckGlyphPairing(const Reply& reply);
bool takeCheckTextPairing(const Reply& reply);
bool takeCheckKeypad(const Reply& reply);
bool takeCheckCustomKey(const Reply& reply);

}  // namespace datalink
