// The committed glyph table itself.

#include "bandcfg/font/gbk_font24.h"
#include "bandcfg/glyphs.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>

namespace {

// Cells are stored column by column, three bytes per column, with the top row in the high bit. For
// example, row 10, column 2 is bit 5 of byte 7.
bool pixel(const uint8_t* cell, int row, int column) { return (cell[column * 3 + row / 8] >> (7 - row % 8)) & 1; }

struct Extent {
    // The extent starts inverted, so a cell with no ink keeps bottom at -1. The tests check that
    // value to detect an empty cell.
    int top = 24, bottom = -1, left = 24, right = -1;
};

Extent inkExtent(const uint8_t* cell) {
    Extent e;
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            if (pixel(cell, r, c)) {
                e.top = std::min(e.top, r);
                e.bottom = std::max(e.bottom, r);
                e.left = std::min(e.left, c);
                e.right = std::max(e.right, c);
            }
    return e;
}

// Longest run of set pixels along one row or one column.
int longestRun(const uint8_t* cell, bool alongRow) {
    int best = 0;
    for (int line = 0; line < 24; ++line) {
        int run = 0;
        for (int i = 0; i < 24; ++i) {
            bool set = alongRow ? pixel(cell, line, i) : pixel(cell, i, line);
            run = set ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

// Resets the converter's state first. The pair counts as a character only when both bytes are
// consumed and exactly one 4-byte UTF-32 unit comes out.
bool carriesCharacter(iconv_t cd, uint8_t lead, uint8_t trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t inLeft = 2, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return iconv(cd, &ip, &inLeft, &op, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
           sizeof out - outLeft == 4;
}

}  // namespace

// There are 126 lead bytes (0x81 to 0xFE) and 190 trail bytes (0x40 to 0xFE without 0x7F), which
// gives 23940 codes.
TEST(GbkFont24, HoldsOneCellOf72BytesPerTwoByteCode) { EXPECT_EQ(sizeof GbkFont24, 23940u * 72u); }

TEST(GbkFont24, OneIsASingleHorizontalStroke) {
    const uint8_t* cell = GbkFont24Cell(0xD2, 0xBB);
    Extent e = inkExtent(cell);
    ASSERT_GE(e.bottom, 0) << "empty cell";
    EXPECT_LE(e.bottom - e.top, 2) << "one stroke, at most three rows thick";
    EXPECT_GE(e.right - e.left, 17) << "spans most of the width";
    EXPECT_GE(e.top, 8);
    EXPECT_LE(e.bottom, 15);
    for (int r = e.top; r <= e.bottom; ++r) {
        int runs = 0;
        // Counts the places where ink starts, so a row with a gap would count two runs.
        for (int c = 0; c < 24; ++c) runs += pixel(cell, r, c) && (c == 0 || !pixel(cell, r, c - 1));
        EXPECT_LE(runs, 1) << "row " << r;
    }
}

TEST(GbkFont24, ZhongHasItsLongStemAndCrossbarAndIsCentred) {
    const uint8_t* cell = GbkFont24Cell(0xD6, 0xD0);
    Extent e = inkExtent(cell);
    ASSERT_GE(e.bottom, 0) << "empty cell";
    EXPECT_GE(longestRun(cell, false), 18) << "vertical stem";
    EXPECT_GE(longestRun(cell, true), 15) << "horizontal bar";
    // The midpoint of rows and columns 0 to 23 is 11.5.
    EXPECT_NEAR((e.top + e.bottom) / 2.0, 11.5, 1.5);
    EXPECT_NEAR((e.left + e.right) / 2.0, 11.5, 1.5);
}

// Walks every code in the table. Any code that iconv cannot map must have a blank cell. Up to 50
// real characters may still lack a picture.
TEST(GbkFont24, CodesWithoutACharacterHaveEmptyCells) {
    iconv_t cd = iconv_open("UTF-32LE", "CP936");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int characters = 0;
    int drawn = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const uint8_t* cell = GbkFont24Cell(lead, trail);
            bool empty = std::all_of(cell, cell + 72, [](uint8_t b) { return b == 0; });
            if (carriesCharacter(cd, lead, trail)) {
                ++characters;
                drawn += !empty;
            } else {
                EXPECT_TRUE(empty) << std::hex << lead << " " << trail;
            }
        }
    }
    iconv_close(cd);
    EXPECT_GT(characters, 21000);
    EXPECT_GT(drawn, characters - 50) << "nearly every character has a picture";
}
