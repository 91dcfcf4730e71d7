// Text of any bytes through the glyph renderer. Label, keypad, key and staff
// names reach it in their GBK form, which holds whatever the store held.
//
// The table cells live in one embedded object, so each cell is handed to the
// renderer as its own heap copy: reading past a cell, or past the text's
// terminator, then shows as a heap overflow.

#include "bandcfg/font/gbk_font24.h"
#include "bandcfg/glyphs.h"
#include "fuzz/fuzz_checks.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Cell = std::unique_ptr<uint8_t[]>;

// Each cell of the table the renderer asked for, copied to the heap.
class CopyingCells {
public:
    const uint8_t* operator()(uint8_t lead, uint8_t trail) {
        FUZZ_CHECK(lead >= 0x80 && trail != 0);
        const uint8_t* cell = GbkFont24Cell(lead, trail);
        if (!cell) return nullptr;
        FUZZ_CHECK(cell >= GbkFont24 && cell + kGbkFont24CellBytes <= GbkFont24 + sizeof GbkFont24);
        FUZZ_CHECK((cell - GbkFont24) % kGbkFont24CellBytes == 0);
        cells_.emplace_back(new uint8_t[kGbkFont24CellBytes]);
        std::memcpy(cells_.back().get(), cell, kGbkFont24CellBytes);
        return cells_.back().get();
    }
    size_t count() const { return cells_.size(); }

private:
    std::vector<Cell> cells_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the bytes and a terminator, so nothing past it is addressable.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    const uint32_t expected = GlyphBytesOf(text.get());
    FUZZ_CHECK(expected % kGlyphBytes == 0);
    FUZZ_CHECK(expected / kGlyphBytes <= size / 2);

    // Exactly the bytes GlyphBytesOf reserves.
    std::unique_ptr<uint8_t[]> direct(new uint8_t[expected]);
    const uint32_t written = RenderGlyphs(text.get(), direct.get());
    FUZZ_CHECK(written == (expected == 0 ? kNoGlyphs : expected));

    std::unique_ptr<uint8_t[]> copied(new uint8_t[expected]);
    CopyingCells cells;
    const uint32_t writtenFromCopies =
        RenderGlyphs(text.get(), copied.get(), [&cells](uint8_t lead, uint8_t trail) { return cells(lead, trail); });
    FUZZ_CHECK(writtenFromCopies == written);
    FUZZ_CHECK(cells.count() * kGlyphBytes == expected);
    FUZZ_CHECK(std::memcmp(direct.get(), copied.get(), expected) == 0);
    return 0;
}
