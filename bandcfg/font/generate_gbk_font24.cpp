// Builds the 24x24 GBK glyph table that bandcfg carries as constant data.
//
//   generate_gbk_font24 <font file> <face index> <output file>
//
// One 72-byte cell per two-byte GBK code, in code order (lead 0x81..0xFE,
// trail 0x40..0xFE without 0x7F). A cell is column-major: 24 columns from the
// left, 3 bytes a column (rows 0..7, 8..15, 16..23), the top row of each byte
// in its most significant bit. Codes that iconv does not decode to a
// character, and characters the font has no outline for, keep a zero cell.
//
// Glyphs are drawn at an em of 22 pixels, monochrome, with FreeType's
// auto-hinter: the ink of an ideograph then spans about 21 x 21 pixels and
// keeps a pixel or two of clear space in its 24 x 24 cell, so characters
// placed side by side on the wristband do not run into each other. The
// auto-hinter gives even one-pixel strokes where the font's own hints mix
// one- and two-pixel strokes at this size.
//
// The output depends only on the font file and the FreeType version, so a
// rerun against the same Debian packages gives the same bytes.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 24;      // cell width and height
constexpr int kEmPixels = 22;  // em size the font is drawn at
constexpr int kCellBytes = 72;
constexpr int kLeadCount = 126;   // 0x81..0xFE
constexpr int kTrailCount = 190;  // 0x40..0xFE without 0x7F

using Cell = std::array<uint8_t, kCellBytes>;

// One rendered glyph before it is placed in its cell: the ink bitmap and its
// position relative to the pen (baseline, left edge of the advance box).
struct Ink {
    int width = 0;
    int rows = 0;
    int left = 0;                 // pen x to the left ink column
    int top = 0;                  // baseline to the top ink row, upwards
    int advance = 0;              // pixels
    std::vector<uint8_t> pixels;  // rows x width, 1 = set

    bool at(int r, int c) const { return pixels[static_cast<size_t>(r) * width + c] != 0; }
};

class GbkDecoder {
public:
    GbkDecoder() : cd_(iconv_open("UTF-32LE", "CP936")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP936");
    }
    ~GbkDecoder() { iconv_close(cd_); }
    GbkDecoder(const GbkDecoder&) = delete;
    GbkDecoder& operator=(const GbkDecoder&) = delete;

    // The code point of a two-byte code, or nothing when the code carries no character.
    std::optional<uint32_t> decode(uint8_t lead, uint8_t trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        uint8_t out[8];
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        size_t inLeft = 2;
        size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &ip, &inLeft, &op, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
        if (inLeft != 0 || sizeof out - outLeft != 4) return std::nullopt;
        return static_cast<uint32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    iconv_t cd_;
};

class Font {
public:
    Font(const char* path, long faceIndex) {
        if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType does not start");
        if (FT_New_Face(library_, path, faceIndex, &face_))
            throw std::runtime_error(std::string("cannot open font ") + path);
        if (FT_Set_Pixel_Sizes(face_, 0, kEmPixels)) throw std::runtime_error("font cannot be drawn at 22 pixels");
    }
    ~Font() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Monochrome ink of a character, or nothing when the font lacks it.
    std::optional<Ink> render(uint32_t codePoint) {
        FT_UInt index = FT_Get_Char_Index(face_, codePoint);
        if (index == 0) return std::nullopt;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT))
            return std::nullopt;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Ink ink;
        ink.width = static_cast<int>(bitmap.width);
        ink.rows = static_cast<int>(bitmap.rows);
        ink.left = slot->bitmap_left;
        ink.top = slot->bitmap_top;
        ink.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        ink.pixels.assign(static_cast<size_t>(ink.width) * ink.rows, 0);
        for (int r = 0; r < ink.rows; ++r) {
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
            for (int c = 0; c < ink.width; ++c) {
                bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c / 8] >> (7 - c % 8)) & 1 : row[c] >= 128;
                ink.pixels[static_cast<size_t>(r) * ink.width + c] = set;
            }
        }
        return ink;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Shift that moves [start, start + length) into [0, kSize) with as little
// movement as possible; ink wider than the cell is centred and cut evenly.
int shiftToFit(int start, int length) {
    if (length > kSize) return (kSize - length) / 2 - start;
    if (start < 0) return -start;
    if (start + length > kSize) return kSize - (start + length);
    return 0;
}

// Where the pen goes in every cell: one baseline and one left edge for all
// characters keep a line of text level and evenly spaced.
struct Placement {
    int penColumn = 0;
    int baselineRow = 0;
};

// Puts the average ink centre of the common ideographs (GB2312 level 1,
// 0xB0A1..0xD7F9) in the middle of the cell.
Placement choosePlacement(Font& font, GbkDecoder& decoder) {
    double sumRight = 0;  // ink centre right of the pen
    double sumAbove = 0;  // ink centre above the baseline
    long count = 0;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            auto cp = decoder.decode(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            if (!cp) continue;
            auto ink = font.render(*cp);
            if (!ink || ink->rows == 0) continue;
            sumRight += ink->left + ink->width / 2.0;
            sumAbove += ink->top - ink->rows / 2.0;
            ++count;
        }
    }
    if (count == 0) throw std::runtime_error("font has none of the common ideographs");
    const double middle = kSize / 2.0;
    return {static_cast<int>(std::lround(middle - sumRight / count)),
            static_cast<int>(std::lround(middle + sumAbove / count))};
}

// Narrow glyphs (half-width punctuation) sit in the middle of the full-width
// advance; every glyph is then moved the least needed to be wholly inside.
Cell placeInCell(const Ink& ink, Placement placement) {
    int x = placement.penColumn + (kEmPixels - ink.advance) / 2 + ink.left;
    int y = placement.baselineRow - ink.top;
    x += shiftToFit(x, ink.width);
    y += shiftToFit(y, ink.rows);
    Cell cell{};
    for (int r = 0; r < ink.rows; ++r) {
        for (int c = 0; c < ink.width; ++c) {
            int row = y + r;
            int col = x + c;
            if (!ink.at(r, c) || row < 0 || row >= kSize || col < 0 || col >= kSize) continue;
            cell[col * 3 + row / 8] |= static_cast<uint8_t>(0x80 >> (row % 8));
        }
    }
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <font file> <face index> <output file>\n", argv[0]);
        return 2;
    }
    try {
        Font font(argv[1], std::strtol(argv[2], nullptr, 10));
        GbkDecoder decoder;
        const Placement placement = choosePlacement(font, decoder);

        std::vector<uint8_t> table(static_cast<size_t>(kLeadCount) * kTrailCount * kCellBytes, 0);
        int characters = 0;
        int drawn = 0;
        size_t offset = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                auto cp = decoder.decode(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
                if (cp) {
                    ++characters;
                    if (auto ink = font.render(*cp)) {
                        Cell cell = placeInCell(*ink, placement);
                        std::copy(cell.begin(), cell.end(), table.begin() + offset);
                        ++drawn;
                    }
                }
                offset += kCellBytes;
            }
        }

        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
        std::printf("pen column %d, baseline row %d; %d GBK characters, %d drawn from the font\n", placement.penColumn,
                    placement.baselineRow, characters, drawn);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
