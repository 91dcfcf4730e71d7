/*
 * Builds the byte frames sent to the wristband and decodes fields of its replies. makeFrame wraps
 * a data block, made by recordData, clockData, staffNameData, readRequestData or customKeyData, in
 * a 0xA5 start byte, a command byte, a big-endian 16-bit length and a trailing checksum. Reply's
 * accessors read names, caller IDs and codes from fixed offsets.
 */
#include "bandcfg/link/frames.h"

#include "common/checksum.h"
#include "platform/text/gbk.h"

#include <cstdio>

namespace datalink {

namespace {

constexpr size_t kStaffNameField = 10;

void appendBigEndian16(Bytes& data, uint32_t value) {
    data.push_back(static_cast<uint8_t>(value >> 8));
    data.push_back(static_cast<uint8_t>(value));
}

// Packs the last two decimal digits as BCD; for example, 37 gives 0x37 and 124 gives 0x24.
uint8_t bcd(int value) { return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

// The first `count` bytes of record `index`; an index outside the table
// sends zeros rather than reading past it.
void appendRecord(Bytes& data, const RecordTable& table, int32_t index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) {
        data.insert(data.end(), count, 0);
        return;
    }
    // The precondition is that count does not exceed the record's length, since this many bytes
    // are copied from it.
    data.insert(data.end(), table[index].begin(), table[index].begin() + static_cast<long>(count));
}

}  // namespace

Bytes makeFrame(uint8_t command, const Bytes& data) {
    Bytes frame;
    frame.reserve(data.size() + 5);
    frame.push_back(0xA5);
    frame.push_back(command);
    // Only the low 16 bits of the data size are kept in the length field.
    appendBigEndian16(frame, static_cast<uint32_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    // The checksum covers everything pushed so far: the start byte, command, length and data.
    frame.push_back(Checksum8(frame.data(), static_cast<uint16_t>(frame.size())));
    return frame;
}

Bytes recordData(int32_t index, const RecordTable& table, size_t count) {
    Bytes data;
    // The index goes first even when it is out of range, followed by zeros in that case.
    appendBigEndian16(data, static_cast<uint32_t>(index));
    appendRecord(data, table, index, count);
    return data;
}

Bytes clockData(const std::tm& t) {
    // The order is hour, minute, second, day, month (tm_mon counts from 0), two-digit year, then
    // tm_wday unchanged, with Sunday as 0.
    return {bcd(t.tm_hour),
            bcd(t.tm_min),
            bcd(t.tm_sec),
            bcd(t.tm_mday),
            bcd(t.tm_mon + 1),
            bcd(t.tm_year % 100),
            static_cast<uint8_t>(t.tm_wday)};
}

// A longer name is cut where the field ends, never inside a character; a
// shorter one is padded with zeros.
Bytes staffNameData(const std::string& utf8) {
    std::string gbk = text::cutGbk(text::toGbk(utf8), kStaffNameField);
    // The result is always exactly ten bytes.
    gbk.resize(kStaffNameField, '\0');
    return Bytes(gbk.begin(), gbk.end());
}

Bytes readRequestData(uint16_t slot, uint8_t highBits) {
    // highBits are ORed into the slot's high byte; for example, slot 0x0123 with highBits 0x80
    // gives 81 23 00 01.
    return {static_cast<uint8_t>((slot >> 8) | highBits), static_cast<uint8_t>(slot), 0x00, 0x01};
}

// A value of zero is sent as 0xFE, and every other value passes unchanged.
uint8_t sentKeyValue(uint8_t value) { return value == 0 ? uint8_t{0xFE} : value; }

Bytes customKeyData(const QZ274_info_class& d, int32_t index) {
    const bool inRange = index >= 0 && static_cast<size_t>(index) < d.KeyValues.size();
    // An index outside KeyValues sends 0xFE here and zeros for the record; the index byte keeps
    // only its low eight bits.
    Bytes data = {0x00, static_cast<uint8_t>(index), sentKeyValue(inRange ? d.KeyValues[index] : 0)};
    appendRecord(data, d.CustomKeyRecords, index, KeyRecordSent);
    return data;
}

std::string Reply::gbkText(size_t offset, size_t most) const {
    std::string bytes;
    // Copying stops after most bytes or at the first zero, whichever comes first.
    for (size_t i = offset; i < offset + most && at(i) != 0; ++i) bytes.push_back(static_cast<char>(at(i)));
    return bytes;
}

// A name that fills its nine bytes may end in the first half of a character,
// which is dropped.
std::string Reply::name(size_t offset) const {
    return text::fromGbk(text::cutGbk(gbkText(offset, ReplyNameBytes), ReplyNameBytes));
}

std::string Reply::callerId() const {
    char hex[9];
    const size_t id = ReplyCallerIdAt;
    // Four bytes become eight upper-case hex digits; for example, 12 AB 00 FF gives "12AB00FF".
    // The buffer holds those eight digits plus the NUL.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", at(id), at(id + 1), at(id + 2), at(id + 3));
    return hex;
}

std::string Reply::gbkReversedCode() const {
    std::string code;
    const size_t last = ReplyTextCodeAt + ReplyTextCodeBytes - 1;
    // Walks from the field's last byte back towards its first and stops at the first zero met, so
    // the bytes come out in reverse order.
    for (size_t i = last; i >= ReplyTextCodeAt && at(i) != 0; --i) code.push_back(static_cast<char>(at(i)));
    return code;
}

std::string Reply::reversedCode() const { return text::fromGbk(gbkReversedCode()); }

}  // namespace datalink
