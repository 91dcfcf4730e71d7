#pragma once
// The bytes of the data link: the frames it sends, built from the device
// image, and the replies it reads. A frame is 0xA5, the command byte, the
// data length (16 bits, big-endian), the data and the 8-bit sum of all bytes
// before it; a reply is judged by that sum alone.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "bandcfg/device_image.h"
#include "bandcfg/wristband_records.h"

namespace datalink {

using Bytes = std::vector<uint8_t>;

Bytes makeFrame(uint8_t command, const Bytes& data);

// Data of a record frame: the index as 16 bits, then the first `count` bytes
// of that record of the table.
Bytes recordData(int32_t index, const RecordTable& table, size_t count);

// Data of a glyph block frame: the block's number (low 8 bits), 0x00, then the
// block's bytes of the area; bytes past the area's end go as zeros.
template <size_t N>
Bytes glyphBlockData(const std::array<uint8_t, N>& area, int32_t index) {
    Bytes data = {static_cast<uint8_t>(index), 0x00};
    for (size_t i = 0; i < GlyphBlockBytes; ++i) {
        const size_t at = static_cast<size_t>(index) * GlyphBlockBytes + i;
        data.push_back(index >= 0 && at < N ? area[at] : 0);
    }
    return data;
}

// Hour, minute, second, day, month and year as BCD, then the day of the week.
Bytes clockData(const std::tm& t);
// The local time the clock frame carries (see setDataLinkClock).
std::tm linkLocalTime();

// The 10-byte name field: the name's GBK bytes (cut on a character boundary),
// then zeros to the end of the field.
Bytes staffNameData(const std::string& utf8);

// A read request for one slot: the slot as 16 bits (ORed with `highBits` in
// its high byte), 0x00, 0x01.
Bytes readRequestData(uint16_t slot, uint8_t highBits = 0);
// The high bits that ask for a glyph pairing slot rather than a text one.
inline constexpr uint8_t GlyphSlotRequest = 0x80;

// 0x00, the key's index, its value byte (0 goes as 0xFE), then the first 12
// bytes of its record.
Bytes customKeyData(const QZ274_info_class& d, int32_t index);
// The value byte a custom key goes out with.
uint8_t sentKeyValue(uint8_t value);

// A good reply as received. Bytes past its end (its checksum excluded) read
// as absent, so a short reply never picks up bytes of an earlier one.
class Reply {
public:
    explicit Reply(const Bytes& bytes) : bytes_(bytes) {}
    const Bytes& bytes() const { return bytes_; }
    bool has(size_t i) const { return i + 1 < bytes_.size(); }
    uint8_t at(size_t i) const { return has(i) ? bytes_[i] : 0; }
    uint8_t command() const { return at(1); }

    // Up to `most` bytes from `offset`, ending before the first zero byte.
    std::string gbkText(size_t offset, size_t most) const;
    // A name of at most 9 GBK bytes from `offset`, as UTF-8.
    std::string name(size_t offset) const;
    // Bytes 6 to 9 as eight upper-case hexadecimal digits.
    std::string callerId() const;
    // The code of a text pairing entry: bytes 13, 12, 11, 10, up to the first
    // zero; as received, and as UTF-8.
    std::string gbkReversedCode() const;
    std::string reversedCode() const;

private:
    const Bytes& bytes_;
};

}  // namespace datalink
