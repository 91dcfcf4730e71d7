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

#include "bandcfg/link/sequence.h"
#include "bandcfg/link/stages.h"
#include "bandcfg/link/write_path.h"

namespace datalink {

// The check of a write of the image along the path.
WriteCheckPlan writeCheckPlanOf(const QZ274_info_class& d, const WritePath& path);

// The slots of one list of the plan, as a stage of the table counts them.
template <CheckedList WriteCheckPlan::*List>
constexpr Position checkSlotsOf() {
    return {[] { return (memory().check.*List).slot; }, [] { return (memory().check.*List).read; },
            [] { ++(memory().check.*List).slot; }, [] { (memory().check.*List).slot = 0; }};
}

// Whether each check stage has any slot to read.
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
