#pragma once
// What the fuzz targets share: a check that stops the run with the failed
// condition (libFuzzer then keeps the input that broke it), UTF-8 decoding,
// a reader that takes an input apart from the front, and a wait for bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))

// The code points of well-formed UTF-8 (no surrogates, no overlong forms,
// nothing above U+10FFFF), or nothing when the text is not well-formed.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

bool IsValidUtf8(std::string_view text);

// Waits up to timeoutMs until the descriptor has bytes to read. libFuzzer's
// timeout alarm interrupts a wait; it goes on after it.
bool WaitForBytes(int fd, int timeoutMs);

class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), left_(size) {}

    bool empty() const { return left_ == 0; }
    // The next byte, or 0 once the input is used up.
    uint8_t byte();
    // The next n bytes, fewer when the input ends first.
    std::vector<uint8_t> bytes(size_t n);

private:
    const uint8_t* data_;
    size_t left_;
};
