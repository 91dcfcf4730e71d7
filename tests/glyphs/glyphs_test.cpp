// The glyph renderer against hand-made cells, so nothing here depends on the
// pixels of the embedded font.

#include "bandcfg/glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using Cell = std::array<uint8_t, 72>;

// Uses the font's column-by-column layout: byte column × 3 + row / 8, with the top row in the high
// bit.
void setPixel(Cell& cell, int row, int column) {
    cell[column * 3 + row / 8] |= static_cast<uint8_t>(0x80 >> (row % 8));
}

// A cell source that knows only the cells it was given.
class FakeFont {
public:
    void add(uint8_t lead, uint8_t trail, const Cell& cell) { cells_[{lead, trail}] = cell; }

    // The lambda captures this, so the FakeFont must outlive every call through the source.
    // Unknown codes give nullptr.
    GlyphCellSource source() {
        return [this](uint8_t lead, uint8_t trail) -> const uint8_t* {
            auto it = cells_.find({lead, trail});
            return it == cells_.end() ? nullptr : it->second.data();
        };
    }

private:
    std::map<std::pair<uint8_t, uint8_t>, Cell> cells_;
};

// A cell whose every byte tells which code it belongs to.
Cell patternCell(uint8_t base) {
    Cell cell{};
    // Steps by 7 from base, so cells with different bases differ at every byte.
    for (size_t i = 0; i < cell.size(); ++i) cell[i] = static_cast<uint8_t>(base + i * 7);
    return cell;
}

std::vector<uint8_t> render(const std::string& text, FakeFont& font, uint32_t* result) {
    // Room for four glyphs. The 0xEE fill shows every byte the renderer did not write.
    std::vector<uint8_t> out(4 * 72, 0xEE);
    *result = RenderGlyphs(text.c_str(), out.data(), font.source());
    return out;
}

}  // namespace

TEST(ReverseBits8, ReversesBitOrder) {
    EXPECT_EQ(ReverseBits8(0x01), 0x80);
    EXPECT_EQ(ReverseBits8(0x30), 0x0C);
    EXPECT_EQ(ReverseBits8(0xFF), 0xFF);
    EXPECT_EQ(ReverseBits8(0x00), 0x00);
    EXPECT_EQ(ReverseBits8(0xA0), 0x05);
}

// The output is three bands of 8 rows, each 24 bytes with one byte per column. Row r lands in byte
// (r / 8) × 24 + column, at bit r % 8 with the top row in bit 0, which is the reverse of the
// cell's bit order.
TEST(CellToGlyph, EachPixelLandsInItsBandColumnAndBit) {
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 24; ++column) {
            Cell cell{};
            setPixel(cell, row, column);
            Cell glyph{};
            CellToGlyph(cell.data(), glyph.data());
            Cell expected{};
            expected[(row / 8) * 24 + column] = static_cast<uint8_t>(1u << (row % 8));
            ASSERT_EQ(glyph, expected) << "row " << row << " column " << column;
        }
    }
}

TEST(RenderGlyphs, HorizontalStrokeComesOutInTheMiddleBand) {
    // Row 11 set in columns 1..21, row 10 in column 20.
    Cell one{};
    for (int column = 1; column <= 21; ++column) setPixel(one, 11, column);
    setPixel(one, 10, 20);
    FakeFont font;
    font.add(0xD2, 0xBB, one);

    uint32_t written = 0;
    auto out = render("\xD2\xBB", font, &written);

    ASSERT_EQ(written, 72u);
    for (int i = 0; i < 72; ++i) {
        // Row 11 is band 1 (bytes 24 to 47), bit 3 = 0x08, so columns 1 to 21 fill bytes 25 to 45.
        // Row 10, column 20 adds bit 2 to byte 44, which makes 0x0C.
        uint8_t expected = (i >= 25 && i <= 43) || i == 45 ? 0x08 : i == 44 ? 0x0C : 0x00;
        EXPECT_EQ(out[i], expected) << "byte " << i;
    }
    EXPECT_EQ(out[72], 0xEE) << "nothing written behind the glyph";
}

TEST(RenderGlyphs, TextWithoutDoubleByteCharactersWritesNothing) {
    FakeFont font;
    font.add(0xD6, 0xD0, patternCell(1));
    for (const std::string text : {"", "ROOM 12"}) {
        uint32_t written = 0;
        auto out = render(text, font, &written);
        // "Nothing rendered" is reported as kNoGlyphs rather than 0, and no byte is touched.
        EXPECT_EQ(written, kNoGlyphs) << text;
        EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xEE)) << text;
    }
}

// Single bytes below 0x80 are skipped, and glyphs are packed back to back in text order.
TEST(RenderGlyphs, LatinBytesAreSkippedAndGlyphsFollowInTextOrder) {
    FakeFont font;
    font.add(0xD6, 0xD0, patternCell(1));  // 中
    font.add(0xD2, 0xBB, patternCell(2));  // 一
    uint32_t written = 0;
    auto alone = render("\xD6\xD0", font, &written);
    ASSERT_EQ(written, 72u);

    auto mixed = render(
        "A\xD6\xD0"
        "B1",
        font, &written);
    EXPECT_EQ(written, 72u);
    EXPECT_TRUE(std::equal(alone.begin(), alone.begin() + 72, mixed.begin()));

    auto two = render("\xD6\xD0\xD2\xBB", font, &written);
    EXPECT_EQ(written, 144u);
    auto second = render("\xD2\xBB", font, &written);
    EXPECT_TRUE(std::equal(alone.begin(), alone.begin() + 72, two.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 72, two.begin() + 72));
}

TEST(RenderGlyphs, PairsOutsideTheTableAndACutOffLeadYieldNothing) {
    FakeFont font;
    font.add(0xD6, 0xD0, patternCell(1));
    struct Case {
        std::string text;
        uint32_t bytes;
    };
    // A lead byte right before the terminator is dropped. A pair with no cell, such as lead 0x80
    // or 0xFF, trail 0x30 or trail 0x7F, is skipped whole, and the 中 that follows it is still
    // rendered.
    const Case cases[] = {
        {"\xD6", kNoGlyphs},  // lead byte right before the terminator
        {"AB\xD6", kNoGlyphs},    {"\xD6\xD0\xD6", 72},
        {"\x80\x41\xD6\xD0", 72},                            // lead 0x80 has no row: the pair is skipped
        {"\xFF\xA1\xD6\xD0", 72}, {"\xD6\x30\xD6\xD0", 72},  // trail below 0x40
        {"\xD6\x7F", kNoGlyphs},
    };
    for (const Case& c : cases) {
        uint32_t written = 0;
        render(c.text, font, &written);
        EXPECT_EQ(written, c.bytes) << testing::PrintToString(c.text);
    }
}

// Uses the built-in font. GlyphBytesOf gives 0 where RenderGlyphs gives kNoGlyphs, and otherwise
// the same byte count.
TEST(RenderGlyphs, MeasureAgreesWithRendering) {
    std::vector<uint8_t> out(10 * 72);
    for (const std::string text : {"", "ROOM1", "\xD6\xD0\xD2\xBB", "3\xC2\xA5", "\x81\x40", "\xD6", "\x80\x41\xD6\xD0",
                                   "A\xD6\xD0"
                                   "B1\xC2\xA5"}) {
        uint32_t written = RenderGlyphs(text.c_str(), out.data());
        EXPECT_EQ(GlyphBytesOf(text.c_str()), written == kNoGlyphs ? 0 : written) << testing::PrintToString(text);
    }
}

// The cell index is (lead − 0x81) × 190 + (trail − 0x40), minus one once trail passes 0x7F. For
// example, 0x81 0x80 gives 64 − 1 = 63.
TEST(GbkFont24Cell, MapsCodesToCellsInCodeOrder) {
    const uint8_t* first = GbkFont24Cell(0x81, 0x40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GbkFont24Cell(0x81, 0x7E), first + 62 * 72);
    EXPECT_EQ(GbkFont24Cell(0x81, 0x80), first + 63 * 72);  // 0x7F has no cell
    EXPECT_EQ(GbkFont24Cell(0x82, 0x40), first + 190 * 72);
    EXPECT_EQ(GbkFont24Cell(0xD2, 0xBB), first + ((0xD2 - 0x81) * 190 + 0xBB - 0x41) * 72);
    EXPECT_EQ(GbkFont24Cell(0xFE, 0xFE), first + (23940 - 1) * 72);
    for (auto [lead, trail] :
         {std::pair{0x80, 0x40}, {0xFF, 0x40}, {0x81, 0x3F}, {0x81, 0x7F}, {0x81, 0xFF}, {0x81, 0x00}}) {
        EXPECT_EQ(GbkFont24Cell(lead, trail), nullptr) << std::hex << lead << " " << trail;
    }
}

// Two bytes of 0x80 or more in a row are needed. 0x81 0x40 has a cell in the table but still does
// not count here.
TEST(HasDoubleByteChar, NeedsTwoHighBytesInARow) {
    EXPECT_TRUE(HasDoubleByteChar("3\xC2\xA5"));  // 3楼
    EXPECT_TRUE(HasDoubleByteChar("AB\xD6\xD0"));
    EXPECT_FALSE(HasDoubleByteChar("ROOM1"));
    EXPECT_FALSE(HasDoubleByteChar("\x81\x40"));  // trail byte below 0x80
    EXPECT_FALSE(HasDoubleByteChar("A\xD6"));     // lead byte before the terminator
    EXPECT_FALSE(HasDoubleByteChar(""));
}
