#pragma once
// What the stages of writing a wristband send and do: the pairing list
// cleared, glyph and text pairing records, label glyph blocks, keypad
// records, the pager ID, custom keys and their glyph blocks, and the staff
// name with its glyph blocks. Their order, and the ways of a write through
// it, are beside the stage table.

#include "bandcfg/link/stages.h"

namespace datalink {

// The pairing clear's reply: status 0 means cleared. Any other status is a
// wristband still erasing its lists: the clear goes again at its next step.
bool clearReported(const Reply& reply);
bool stillClearing(const Reply& reply);

Bytes pagerIdData();
// The staff name and its glyph blocks end a write when the name was chosen.
bool writesStaffName();

// What the write stages do as they begin and after their last acknowledgement.
void endClearPairing();
void endGlyphPairing();
void endTextPairing();
void beginLabelGlyphs();
void endLabelGlyphs();
void endKeypads();
void endKeyGlyphs();
void endStaffGlyphs();

}  // namespace datalink
