#pragma once
// The stages of writing a wristband, in the order a write goes: the pairing
// list cleared, glyph and text pairing records, label glyph blocks, keypad
// records, the pager ID, custom keys and their glyph blocks, and the staff
// name with its glyph blocks. A stage with nothing to send is skipped.

#include "bandcfg/link/frames.h"

namespace datalink {

// The clear's reply: status 0 means cleared; any other status leaves the
// stage where it is, so the clear goes again.
bool takeClearStatus(const Reply& reply);

// What follows each stage's last acknowledgement.
void afterClearPairing();
void afterGlyphPairing();
void afterTextPairing();
void afterLabelGlyphs();
void afterKeypads();
void afterPagerId();
void afterClearCustomKeys();
void afterCustomKeys();
void afterKeyGlyphs();
void afterStaffName();
void afterStaffGlyphs();

}  // namespace datalink
