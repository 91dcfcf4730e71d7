/*
 * Implements the shared fuzz helpers: a failed check prints the condition with its place and
 * aborts, UTF-8 decoding and validation walk the text one sequence at a time through codePointAt,
 * a poll-based wait retries on interruption, and InputReader consumes its input from the front.
 */
#include "fuzz/fuzz_checks.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

void FuzzCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

namespace {

struct Lead {
    size_t length;     // bytes of the sequence it starts
    char32_t bits;     // its payload bits
    char32_t lowest;   // the lowest code point a sequence of that length may carry
};

std::optional<Lead> leadOf(uint8_t b) {
    if (b < 0x80) return Lead{1, b, 0};
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and 0x80
    // to 0xBF are continuation bytes, never leads.
    if (b >= 0xC2 && b <= 0xDF) return Lead{2, b & 0x1Fu, 0x80};
    if (b >= 0xE0 && b <= 0xEF) return Lead{3, b & 0x0Fu, 0x800};
    if (b >= 0xF0 && b <= 0xF4) return Lead{4, b & 0x07u, 0x10000};
    return std::nullopt;
}

struct CodePoint {
    char32_t value;
    size_t length;
};

// The code point that starts at text[i], or nothing when no well-formed sequence does.
std::optional<CodePoint> codePointAt(std::string_view text, size_t i) {
    const std::optional<Lead> lead = leadOf(static_cast<uint8_t>(text[i]));
    // The length check keeps every continuation read inside the text.
    if (!lead || i + lead->length > text.size()) return std::nullopt;
    char32_t point = lead->bits;
    for (size_t k = 1; k < lead->length; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Example: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
        point = point << 6 | (next & 0x3F);
    }
    // The lowest bound rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (point < lead->lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    return CodePoint{point, lead->length};
}

}  // namespace

std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const std::optional<CodePoint> point = codePointAt(text, i);
        if (!point) return std::nullopt;
        points.push_back(point->value);
        i += point->length;
    }
    return points;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const std::optional<CodePoint> point = codePointAt(text, i);
        if (!point) return false;
        i += point->length;
    }
    return true;
}

bool WaitForBytes(int fd, int timeoutMs) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // Zero means the timeout passed with nothing to read, so false; an EINTR restarts the wait
        // with the full timeout.
        if (ready >= 0) return ready == 1;
        if (errno != EINTR) return false;
    }
}

uint8_t InputReader::byte() {
    // Once empty, it returns 0 without moving.
    if (left_ == 0) return 0;
    --left_;
    return *data_++;
}

std::vector<uint8_t> InputReader::bytes(size_t n) {
    n = std::min(n, left_);
    std::vector<uint8_t> taken(data_, data_ + n);
    data_ += n;
    left_ -= n;
    return taken;
}
