// Texts of any bytes through the length rules and key filters of the name and
// ID boxes: a pasted or stored text may hold anything.

#include "common/text_rules.h"
#include "fuzz/fuzz_checks.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kTooLong = 999;
constexpr int32_t kMostCharsExamined = 100;

bool IsCount(int32_t n) { return n == kTooLong || (n >= 0 && n <= kMostCharsExamined); }

void checkCounts(std::string_view gbk) {
    const int32_t nine = CountGbkChars9(gbk);
    const int32_t ten = CountGbkChars10(gbk);
    FUZZ_CHECK(IsCount(nine));
    FUZZ_CHECK(IsCount(ten));
    // A text that fits nine bytes fits ten.
    if (nine != kTooLong) FUZZ_CHECK(ten == nine);
    if (ten != kTooLong) FUZZ_CHECK(ten <= 10);
    // The text ends at its first NUL byte.
    const std::string_view toNul = gbk.substr(0, std::min(gbk.size(), gbk.find('\0')));
    FUZZ_CHECK(CountGbkChars9(toNul) == nine);
    FUZZ_CHECK(CountGbkChars10(toNul) == ten);
}

void checkLengthRules(const std::string& utf8) {
    if (NameTooLong(utf8, 10)) FUZZ_CHECK(NameTooLong(utf8, 9));
    if (IdTooLong(utf8)) FUZZ_CHECK(!utf8.empty());
}

bool IsDigit(KeyChar key) { return key >= '0' && key <= '9'; }

void checkKeyFilters(KeyChar key) {
    const KeyChar id = IdKeyFilter(key);
    FUZZ_CHECK(id == 0 || id == key);
    if (id != 0) FUZZ_CHECK(IsDigit(key) || key == KeyBackspace);

    for (bool dropEnter : {false, true}) {
        const KeyChar name = NameKeyFilter(key, dropEnter);
        if (name == 0) {
            const bool punctuation = key < 0x80 && IsPunctuationKey(static_cast<uint8_t>(key));
            FUZZ_CHECK(key == 0 || (key == KeyEnter && dropEnter) || punctuation);
            continue;
        }
        FUZZ_CHECK(!(name < 0x80 && IsPunctuationKey(static_cast<uint8_t>(name))));
        FUZZ_CHECK(!(name >= 'a' && name <= 'z'));
        FUZZ_CHECK(name == key || (key >= 'a' && key <= 'z' && name == key - 32));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkCounts(bytes);
    checkLengthRules(bytes);
    for (uint8_t b : bytes) checkKeyFilters(b);
    if (const auto points = DecodeUtf8(bytes))
        for (char32_t c : *points) checkKeyFilters(c);
    return 0;
}
