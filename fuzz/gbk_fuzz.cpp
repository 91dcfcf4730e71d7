// Bytes of any kind through both directions of the GBK conversion and the cut
// to a width: names read back from a wristband arrive as GBK, and texts of the
// records store, which another tool may have written, leave as GBK.

#include "fuzz/fuzz_checks.h"
#include "platform/text/gbk.h"

#include <algorithm>
#include <string>

namespace {

// Code page 936 as iconv writes it: ASCII, 0x80 (the euro sign), or a lead
// byte 0x81..0xFE with a trail byte 0x40..0xFE other than 0x7F.
bool IsWellFormedGbk(std::string_view gbk) {
    size_t i = 0;
    while (i < gbk.size()) {
        const auto lead = static_cast<uint8_t>(gbk[i]);
        if (lead <= 0x80) {
            ++i;
            continue;
        }
        if (lead == 0xFF || i + 1 >= gbk.size()) return false;
        const auto trail = static_cast<uint8_t>(gbk[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
        i += 2;
    }
    return true;
}

void checkToGbk(const std::string& utf8) {
    const std::string gbk = text::toGbk(utf8);
    FUZZ_CHECK(IsWellFormedGbk(gbk));

    // Every character of well-formed text comes back as itself or as "?".
    const auto points = DecodeUtf8(utf8);
    if (!points) return;
    const auto back = DecodeUtf8(text::fromGbk(gbk));
    FUZZ_CHECK(back);
    size_t j = 0;
    for (char32_t c : *points) {
        FUZZ_CHECK(j < back->size());
        FUZZ_CHECK((*back)[j] == c || (*back)[j] == U'?');
        ++j;
    }
    FUZZ_CHECK(j == back->size());
}

void checkFromGbk(const std::string& gbk) {
    const auto utf8 = DecodeUtf8(text::fromGbk(gbk));
    FUZZ_CHECK(utf8);
    FUZZ_CHECK(utf8->size() <= gbk.size());
}

// The cut to a width ends on a character boundary as the wristband reads one
// (a byte of 0x80 or more takes the byte after it) and is the longest such
// start: at most one byte short of the width, and then only for a lead byte
// whose trail does not fit.
void checkCutGbk(const std::string& gbk, size_t maxBytes) {
    const std::string cut = text::cutGbk(gbk, maxBytes);
    const size_t limit = std::min(maxBytes, gbk.size());
    FUZZ_CHECK(gbk.starts_with(cut));
    size_t end = 0;
    while (end < cut.size()) end += static_cast<uint8_t>(cut[end]) < 0x80 ? 1 : 2;
    FUZZ_CHECK(end == cut.size());
    FUZZ_CHECK(cut.size() == limit || (cut.size() + 1 == limit && static_cast<uint8_t>(gbk[cut.size()]) >= 0x80));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkToGbk(bytes);
    checkFromGbk(bytes);
    checkCutGbk(bytes, bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]));
    return 0;
}
