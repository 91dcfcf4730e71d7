#pragma once
// Which way a write goes, decided once from what the built image holds. With
// pairing or keypad records the wristband's pairing list is cleared first;
// with custom keys and nothing of those, its keys are cleared first; with
// neither, nothing is cleared. Every way writes the pager ID, and ends with
// the staff name when it was chosen, then with the check that reads back
// what the write filled. The sequence, the check's plan and the
// older write of the hidden editor take the way from here, and so do the
// tests and the fuzz target that expect a write's frames.

#include <cstdint>
#include <vector>

class QZ274_info_class;

namespace datalink {

// What a write sends, as the image builder counted it.
struct WriteCounts {
    int glyphPairings = 0;
    int textPairings = 0;
    int keypads = 0;
    int customKeys = 0;
};
WriteCounts writeCountsOf(const QZ274_info_class& d);

enum class WriteRoute : uint8_t {
    Records,         // glyph pairing, text pairing or keypad records
    CustomKeysOnly,  // custom keys and none of those records
    PagerIdOnly,     // neither
};

// The stages of the write order that a write passes, in the order they go;
// the first is where it starts. A stage passed still sends only what it has:
// one with nothing to send is passed over. Empty: no write was started.
struct WritePath {
    WriteRoute route = WriteRoute::Records;
    std::vector<uint8_t> stages;

    bool passes(uint8_t stage) const;
};

WritePath writePathOf(const WriteCounts& counts);

}  // namespace datalink
