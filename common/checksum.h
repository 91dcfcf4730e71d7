#pragma once
#include <cstddef>
#include <cstdint>

// 8-bit sum of the first n bytes, starting from 0, not complemented; 0 for no bytes.
inline uint8_t Checksum8(const uint8_t* bytes, uint16_t n) {
    uint8_t sum = 0;
    for (uint16_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}
