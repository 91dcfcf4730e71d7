#include "gbk.h"

#include <iconv.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/text/utf8.h"

namespace text {
namespace {

constexpr char32_t kNoCharacter = 0;
constexpr uint16_t kNoCode = 0;
const char kQuestionMark = '?';
const char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// Two-byte GBK codes: a lead byte 0x81..0xFE, then a trail byte 0x40..0xFE
// other than 0x7F.
constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr unsigned kTrailsPerLead = kLastTrail - kFirstTrail + 1;

bool isLead(unsigned b) { return b >= kFirstLead && b <= kLastLead; }
bool isTrail(unsigned b) { return b >= kFirstTrail && b <= kLastTrail && b != 0x7F; }
bool isAscii(unsigned b) { return b < 0x80; }

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts one whole character; the bytes it gave, or none when it has no form.
    std::string one(const char* in, size_t size) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* input = const_cast<char*>(in);
        char output[8];
        char* o = output;
        size_t outLeft = sizeof output;
        if (iconv(cd_, &input, &size, &o, &outLeft) == static_cast<size_t>(-1) || size != 0) return {};
        return std::string(output, o - output);
    }

private:
    iconv_t cd_;
};

// Both directions of code page 936 as glibc's iconv knows it, asked once per
// character and kept in tables: converting then takes time linear in the
// text, however many characters have no form on the other side.
class CodePage936 {
public:
    CodePage936() {
        Iconv encoder("CP936", "UTF-32LE");
        for (char32_t c = 0x80; c < toGbk_.size(); ++c) {
            const char utf32[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), 0, 0};
            const std::string gbk = encoder.one(utf32, sizeof utf32);
            if (gbk.size() == 1) toGbk_[c] = static_cast<uint8_t>(gbk[0]);
            if (gbk.size() == 2) toGbk_[c] = static_cast<uint16_t>(byteOf(gbk, 0) << 8 | byteOf(gbk, 1));
        }
        Iconv decoder("UTF-32LE", "CP936");
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const char single = static_cast<char>(b);
            singleByte_[b - 0x80] = decoded(decoder.one(&single, 1));
        }
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
            for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                doubleByte_[indexOf(lead, trail)] = decoded(decoder.one(pair, 2));
            }
    }

    // The GBK code of a character outside ASCII: one byte below 0x100, else lead and trail; kNoCode when none.
    uint16_t gbkOf(char32_t c) const { return c < toGbk_.size() ? toGbk_[c] : kNoCode; }
    // The character of a byte 0x80..0xFF standing alone, or kNoCharacter.
    char32_t ofSingleByte(unsigned b) const { return singleByte_[b - 0x80]; }
    // The character of a lead and trail byte, or kNoCharacter.
    char32_t ofPair(unsigned lead, unsigned trail) const { return doubleByte_[indexOf(lead, trail)]; }

private:
    static size_t indexOf(unsigned lead, unsigned trail) {
        return (lead - kFirstLead) * kTrailsPerLead + trail - kFirstTrail;
    }

    static unsigned byteOf(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

    static char32_t decoded(const std::string& utf32) {
        if (utf32.size() != 4) return kNoCharacter;
        return byteOf(utf32, 0) | byteOf(utf32, 1) << 8 | byteOf(utf32, 2) << 16 | byteOf(utf32, 3) << 24;
    }

    std::array<uint16_t, 0x10000> toGbk_{};  // GBK holds no character beyond U+FFFF
    std::array<char32_t, 0x80> singleByte_{};
    std::array<char32_t, (kLastLead - kFirstLead + 1) * kTrailsPerLead> doubleByte_{};
};

const CodePage936& codePage() {
    static const auto table = std::make_unique<CodePage936>();
    return *table;
}

}  // namespace

std::string toGbk(const std::string& utf8) {
    const CodePage936& cp = codePage();
    std::string out;
    out.reserve(utf8.size());
    Utf8Reader reader(utf8);
    while (!reader.atEnd()) {
        const char32_t c = reader.next();
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const uint16_t code = c == Utf8Reader::kInvalid ? kNoCode : cp.gbkOf(c);
        if (code == kNoCode) {
            out += kQuestionMark;
        } else if (code < 0x100) {
            out += static_cast<char>(code);
        } else {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
    }
    return out;
}

namespace {

enum class LoneLeadByte { Replaced, Dropped };

// A lead byte with a trail byte is one character, or one invalid piece when
// the pair means nothing; a lead byte whose next byte cannot be a trail, or
// whose pair ends in an ASCII byte and means nothing, is invalid alone (half
// a character) and that next byte is read afresh.
std::string decodeGbk(const std::string& gbk, LoneLeadByte lone) {
    const CodePage936& cp = codePage();
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    for (size_t i = 0; i < gbk.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(gbk[i]);
        if (isAscii(b)) {
            out += static_cast<char>(b);
            continue;
        }
        char32_t c = kNoCharacter;
        bool alone = isLead(b);
        if (isLead(b) && i + 1 < gbk.size() && isTrail(static_cast<unsigned char>(gbk[i + 1]))) {
            const unsigned trail = static_cast<unsigned char>(gbk[i + 1]);
            c = cp.ofPair(b, trail);
            alone = c == kNoCharacter && isAscii(trail);
            if (!alone) ++i;
        } else if (!isLead(b)) {
            c = cp.ofSingleByte(b);
        }
        if (alone && lone == LoneLeadByte::Dropped) continue;
        if (c == kNoCharacter)
            out += kReplacementUtf8;
        else
            appendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::string fromGbk(const std::string& gbk) { return decodeGbk(gbk, LoneLeadByte::Replaced); }

std::string fromGbkWholeCharacters(const std::string& gbk) { return decodeGbk(gbk, LoneLeadByte::Dropped); }

// The wristband's own reading of a text, as the length rules count it: any
// byte of 0x80 or more takes the byte after it, valid pair or not.
std::string cutGbk(const std::string& gbk, size_t maxBytes) {
    const size_t limit = std::min(maxBytes, gbk.size());
    size_t end = 0;
    while (end < limit) {
        const size_t width = isAscii(static_cast<unsigned char>(gbk[end])) ? 1 : 2;
        if (end + width > limit) break;
        end += width;
    }
    return gbk.substr(0, end);
}

}  // namespace text
