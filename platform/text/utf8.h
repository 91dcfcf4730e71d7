#pragma once
// Reading and writing UTF-8 one character at a time, for the text code of
// this folder.

#include <cstddef>
#include <string>

namespace text {

// UTF-8 read the way the Unicode standard recommends: a character is taken
// only when its bytes form a valid sequence (no overlong form, no surrogate,
// nothing above U+10FFFF); a byte that can start none, or a sequence cut off
// by a byte that cannot continue it, is one invalid piece, and the byte that
// broke the sequence starts afresh.
class Utf8Reader {
public:
    explicit Utf8Reader(const std::string& text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    // Where the next character starts, in bytes.
    size_t position() const { return at_; }

    // The next character, or kInvalid for an invalid piece.
    static constexpr char32_t kInvalid = 0xFFFFFFFF;
    char32_t next() {
        const unsigned first = byte(at_++);
        if (first < 0x80) return first;
        size_t needed;
        char32_t c;
        unsigned lower = 0x80, upper = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            needed = 1;
            c = first & 0x1F;
        } else if (first >= 0xE0 && first <= 0xEF) {
            needed = 2;
            c = first & 0x0F;
            if (first == 0xE0) lower = 0xA0;
            if (first == 0xED) upper = 0x9F;
        } else if (first >= 0xF0 && first <= 0xF4) {
            needed = 3;
            c = first & 0x07;
            if (first == 0xF0) lower = 0x90;
            if (first == 0xF4) upper = 0x8F;
        } else {
            return kInvalid;
        }
        for (; needed > 0; --needed) {
            if (atEnd()) return kInvalid;
            const unsigned b = byte(at_);
            if (b < lower || b > upper) return kInvalid;
            c = c << 6 | (b & 0x3F);
            ++at_;
            lower = 0x80;
            upper = 0xBF;
        }
        return c;
    }

private:
    unsigned byte(size_t i) const { return static_cast<unsigned char>(text_[i]); }

    const std::string& text_;
    size_t at_ = 0;
};

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace text
