#include "bandcfg/data_link.h"

#include "bandcfg/device_image.h"
#include "common/checksum.h"
#include "common/data_port.h"
#include "common/messages.h"
#include "platform/text/gbk.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

uint8_t DataPortReopenRequest = 0;
int32_t DataLinkWait = 0;
uint8_t DataLinkBusy = 0;
int32_t IdleFrameCount = 0;
int32_t DataLinkAliveCount = 0;
uint32_t LastReceivedCode = 0;
uint32_t LastReportedId = 0xFFFFFFFF;
uint8_t LastKeyNumber = 0;
uint32_t ReportedCodeCount = 0;
uint8_t WriteNameFlag = 0;
std::string StaffNameToWrite;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kReplyCapacity = 500;
constexpr int kFailedStepsToAbort = 5;
constexpr int kAliveTicks = 3;
constexpr int kIdlePollsPerClock = 5;
constexpr size_t kStaffNameField = 10;
constexpr size_t kReplyNameBytes = 9;

DataLinkDisplay* display = nullptr;

std::tm currentLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

LocalClock& localClock() {
    static LocalClock c = currentLocalTime;
    return c;
}

QZ274_info_class& image() { return DeviceImage; }

// ---------------------------------------------------------------- frames

struct OutgoingFrame {
    Bytes bytes;
    int32_t wait = 0;  // ticks until the reply is read
};

void appendBigEndian16(Bytes& data, uint32_t value) {
    data.push_back(static_cast<uint8_t>(value >> 8));
    data.push_back(static_cast<uint8_t>(value));
}

Bytes makeFrame(uint8_t command, const Bytes& data) {
    Bytes frame;
    frame.reserve(data.size() + 5);
    frame.push_back(0xA5);
    frame.push_back(command);
    appendBigEndian16(frame, static_cast<uint32_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Checksum8(frame.data(), static_cast<uint16_t>(frame.size())));
    return frame;
}

// The first `count` bytes of record `index`; an index outside the table
// sends zeros rather than reading past it.
void appendRecord(Bytes& data, const RecordTable& table, int32_t index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) {
        data.insert(data.end(), count, 0);
        return;
    }
    data.insert(data.end(), table[index].begin(), table[index].begin() + count);
}

// Block `index` of a glyph area: the index byte, 0x00, then 256 bytes from
// 256 x index. Bytes beyond the end of the area go out as zeros.
template <size_t N>
Bytes glyphBlockData(const std::array<uint8_t, N>& area, int32_t index) {
    Bytes data = {static_cast<uint8_t>(index), 0x00};
    for (size_t i = 0; i < GlyphBlockBytes; ++i) {
        size_t at = static_cast<size_t>(index) * GlyphBlockBytes + i;
        data.push_back(index >= 0 && at < N ? area[at] : 0);
    }
    return data;
}

uint8_t bcd(int value) { return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

Bytes clockData(const std::tm& t) {
    return {bcd(t.tm_hour),
            bcd(t.tm_min),
            bcd(t.tm_sec),
            bcd(t.tm_mday),
            bcd(t.tm_mon + 1),
            bcd(t.tm_year % 100),
            static_cast<uint8_t>(t.tm_wday)};
}

// The name field holds 10 bytes: a longer name is cut there, a shorter one
// padded with zeros.
Bytes staffNameData() {
    std::string gbk = text::toGbk(StaffNameToWrite);
    gbk.resize(kStaffNameField, '\0');
    return Bytes(gbk.begin(), gbk.end());
}

Bytes readRequestData(uint16_t slot, uint8_t highBits = 0) {
    return {static_cast<uint8_t>((slot >> 8) | highBits), static_cast<uint8_t>(slot), 0x00, 0x01};
}

Bytes customKeyData() {
    QZ274_info_class& d = image();
    const int32_t index = d.CustomKeyIndex;
    const bool inRange = index >= 0 && static_cast<size_t>(index) < d.KeyValues.size();
    const uint8_t value = inRange ? d.KeyValues[index] : 0;
    Bytes data = {0x00, static_cast<uint8_t>(index), value == 0 ? uint8_t{0xFE} : value};
    appendRecord(data, d.CustomKeyRecords, index, 12);
    return data;
}

std::optional<OutgoingFrame> frameOfStage(uint8_t stage) {
    QZ274_info_class& d = image();
    Bytes data;
    switch (stage) {
    case CmdPoll: return OutgoingFrame{makeFrame(CmdPoll, {}), 10};
    case CmdSetClock: return OutgoingFrame{makeFrame(CmdSetClock, clockData(localClock()())), 10};
    case CmdClearPairing: return OutgoingFrame{makeFrame(CmdClearPairing, {}), 20};
    case CmdWriteGlyphPairing:
        appendBigEndian16(data, static_cast<uint32_t>(d.GlyphPairingIndex));
        appendRecord(data, d.GlyphPairingRecords, d.GlyphPairingIndex, 32);
        return OutgoingFrame{makeFrame(CmdWritePairing, data), 2};
    case CmdWritePairing:
        appendBigEndian16(data, static_cast<uint32_t>(d.TextPairingIndex));
        appendRecord(data, d.TextPairingRecords, d.TextPairingIndex, 14);
        return OutgoingFrame{makeFrame(CmdWritePairing, data), 2};
    case CmdWriteLabelGlyphs:
        return OutgoingFrame{makeFrame(CmdWriteLabelGlyphs, glyphBlockData(d.LabelGlyphArea, d.LabelGlyphIndex)), 10};
    case CmdWriteKeypadInfo:
        appendBigEndian16(data, static_cast<uint32_t>(d.KeypadIndex));
        appendRecord(data, d.KeypadRecords, d.KeypadIndex, 32);
        return OutgoingFrame{makeFrame(CmdWriteKeypadInfo, data), 2};
    case CmdWritePagerId:
        appendBigEndian16(data, d.TargetPagerId);
        return OutgoingFrame{makeFrame(CmdWritePagerId, data), 2};
    case CmdClearCustomKeys: return OutgoingFrame{makeFrame(CmdClearCustomKeys, {}), 20};
    case CmdWriteCustomKey: return OutgoingFrame{makeFrame(CmdWriteCustomKey, customKeyData()), 2};
    case CmdWriteKeyGlyphs:
        return OutgoingFrame{makeFrame(CmdWriteKeyGlyphs, glyphBlockData(d.KeyGlyphArea, d.KeyGlyphIndex)), 10};
    case CmdWriteStaffName: return OutgoingFrame{makeFrame(CmdWriteStaffName, staffNameData()), 10};
    case CmdWriteStaffGlyphs:
        return OutgoingFrame{makeFrame(CmdWriteStaffGlyphs, glyphBlockData(d.StaffGlyphArea, d.StaffGlyphIndex)), 10};
    case CmdReadPairing:
        data = d.ReadPhase == 0 ? readRequestData(d.ReadGlyphSlot, 0x80) : readRequestData(d.ReadTextSlot);
        return OutgoingFrame{makeFrame(CmdReadPairing, data), 2};
    case CmdReadKeypadInfo: return OutgoingFrame{makeFrame(CmdReadKeypadInfo, readRequestData(d.ReadKeypadSlot)), 2};
    case CmdReadCustomKeys: return OutgoingFrame{makeFrame(CmdReadCustomKeys, readRequestData(d.ReadKeySlot)), 2};
    default: return std::nullopt;
    }
}

bool isStage(uint8_t value) {
    switch (value) {
    case CmdPoll:
    case CmdSetClock:
    case CmdClearPairing:
    case CmdWriteGlyphPairing:
    case CmdWritePairing:
    case CmdWriteLabelGlyphs:
    case CmdWriteKeypadInfo:
    case CmdWritePagerId:
    case CmdClearCustomKeys:
    case CmdWriteCustomKey:
    case CmdWriteKeyGlyphs:
    case CmdWriteStaffName:
    case CmdWriteStaffGlyphs:
    case CmdReadPairing:
    case CmdReadKeypadInfo:
    case CmdReadCustomKeys: return true;
    default: return false;
    }
}

void send(const OutgoingFrame& frame) {
    WriteDataPort(frame.bytes.data(), frame.bytes.size());
    DataLinkWait = frame.wait;
}

// ---------------------------------------------------------------- replies

// A good reply as received. Bytes past its end (the checksum excluded) read
// as absent, so a short reply never picks up bytes of an earlier one.
class Reply {
public:
    explicit Reply(const Bytes& bytes) : bytes_(bytes) {}
    bool has(size_t i) const { return i + 1 < bytes_.size(); }
    uint8_t at(size_t i) const { return has(i) ? bytes_[i] : 0; }
    uint8_t command() const { return at(1); }

    // A name of at most 9 bytes from `offset`, ending at the first zero byte.
    std::string name(size_t offset) const {
        std::string gbk;
        for (size_t i = offset; i < offset + kReplyNameBytes && at(i) != 0; ++i)
            gbk.push_back(static_cast<char>(at(i)));
        return text::fromGbk(gbk);
    }
    // Bytes 6 to 9 as eight upper-case hexadecimal digits.
    std::string callerId() const {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", at(6), at(7), at(8), at(9));
        return hex;
    }
    // The code of a text pairing entry: bytes 13, 12, 11, 10, up to the first zero.
    std::string reversedCode() const {
        std::string code;
        for (size_t i = 13; i >= 10 && at(i) != 0; --i) code.push_back(static_cast<char>(at(i)));
        return text::fromGbk(code);
    }

private:
    const Bytes& bytes_;
};

void showProgress(int position) {
    if (display) display->setProgress(position);
}


int shortProgress() {
    const QZ274_info_class& d = image();
    return d.GlyphPairingIndex + d.TextPairingIndex + d.LabelGlyphIndex;
}

// The sequence is over; the named stage, if any, starts a new one at once.
void endSequence(uint8_t next) {
    image().CurrentCommand = 0;
    DataLinkBusy = 0;
    if (next != 0) image().NextCommand = next;
}

// The sequence stays busy and switches to the named stage in this step.
void chainTo(uint8_t next) { image().NextCommand = next; }

// The last stages every write path ends with.
uint8_t staffNameOrWriteDone() {
    if (WriteNameFlag) return CmdWriteStaffName;
    image().WriteDone = 1;
    return 0;
}

uint8_t labelsKeypadsOrPagerId() {
    QZ274_info_class& d = image();
    if (d.LabelGlyphBlocks > 0) {
        d.LabelGlyphIndex = 0;
        return CmdWriteLabelGlyphs;
    }
    return d.KeypadRecordCount > 0 ? CmdWriteKeypadInfo : CmdWritePagerId;
}

void onClearPairingReply(const Reply& reply) {
    QZ274_info_class& d = image();
    if (!reply.has(4) || reply.at(4) != 0) return;  // not cleared yet: the clear goes again
    d.ClearDone = 1;
    d.GlyphPairingIndex = 0;
    if (d.GlyphPairingCount > 0)
        endSequence(CmdWriteGlyphPairing);
    else if (d.TextPairingCount > 0)
        endSequence(CmdWritePairing);
    else
        endSequence(labelsKeypadsOrPagerId());
}

void endPairing() {
    QZ274_info_class& d = image();
    d.PairingDone = 1;
    uint8_t next = labelsKeypadsOrPagerId();
    if (next == CmdWriteLabelGlyphs) d.LabelGlyphsDone = 0;
    endSequence(next);
}

void onGlyphPairingAck() {
    QZ274_info_class& d = image();
    if (++d.GlyphPairingIndex < d.GlyphPairingCount) return;
    showProgress(shortProgress());
    d.GlyphPairingCount = 0;
    if (d.TextPairingCount > 0)
        chainTo(CmdWritePairing);
    else
        endPairing();
}

void onTextPairingAck() {
    QZ274_info_class& d = image();
    if (++d.TextPairingIndex < d.TextPairingCount) return;
    showProgress(shortProgress());
    endPairing();
}

void onLabelGlyphsAck() {
    QZ274_info_class& d = image();
    if (++d.LabelGlyphIndex < d.LabelGlyphBlocks) return;
    showProgress(shortProgress());
    d.LabelGlyphsDone = 1;
    d.LabelGlyphBlocks = 0;
    endSequence(d.KeypadRecordCount > 0 ? CmdWriteKeypadInfo : CmdWritePagerId);
}

void onKeypadAck() {
    QZ274_info_class& d = image();
    if (++d.KeypadIndex < d.KeypadRecordCount) return;
    showProgress(WriteIndexSum());
    d.KeypadRecordCount = 0;
    chainTo(CmdWritePagerId);
}

void onPagerIdAck() {
    if (image().CustomKeyCount > 0)
        endSequence(CmdWriteCustomKey);
    else
        endSequence(staffNameOrWriteDone());
}

void onCustomKeyAck() {
    QZ274_info_class& d = image();
    if (++d.CustomKeyIndex < d.CustomKeyCount) return;
    if (d.KeyGlyphBlocks > 0)
        chainTo(CmdWriteKeyGlyphs);
    else
        endSequence(staffNameOrWriteDone());
}

void onKeyGlyphsAck() {
    QZ274_info_class& d = image();
    if (++d.KeyGlyphIndex < d.KeyGlyphBlocks) return;
    showProgress(WriteIndexSum());
    d.KeyGlyphBlocks = 0;
    endSequence(staffNameOrWriteDone());
}

void onStaffGlyphsAck() {
    QZ274_info_class& d = image();
    if (++d.StaffGlyphIndex < d.StaffGlyphBlocks) return;
    showProgress(WriteIndexSum());
    d.StaffGlyphBlocks = 0;
    d.WriteDone = 1;
    endSequence(0);
}

// Read-back entries go to the row the list's index names; an index the
// list cannot hold records nothing.
bool fitsList(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

void onReadGlyphSlot(const Reply& reply) {
    QZ274_info_class& d = image();
    if (reply.at(3) > 2 && fitsList(d.GlyphPairingIndex, d.ReadBackGlyphList.size())) {
        auto& row = d.ReadBackGlyphList[d.GlyphPairingIndex];
        row[0] = reply.callerId();
        if (reply.at(10) == 0x80) row[1] = reply.name(13);
        ++d.GlyphPairingIndex;
    }
    if (++d.ReadGlyphSlot >= GlyphPairingSlots) d.ReadPhase = 1;
}

void onReadTextSlot(const Reply& reply) {
    QZ274_info_class& d = image();
    if (reply.at(3) > 2 && fitsList(d.TextPairingIndex, d.ReadBackTextList.size())) {
        auto& row = d.ReadBackTextList[d.TextPairingIndex];
        row[0] = reply.callerId();
        row[1] = reply.reversedCode();
        ++d.TextPairingIndex;
    }
    if (++d.ReadTextSlot >= TextPairingSlots) endSequence(CmdReadKeypadInfo);
}

void onReadPairingReply(const Reply& reply) {
    if (image().ReadPhase == 0)
        onReadGlyphSlot(reply);
    else
        onReadTextSlot(reply);
}

void endRead() {
    image().ReadDone = 1;
    endSequence(0);
}

void onReadKeypadReply(const Reply& reply) {
    QZ274_info_class& d = image();
    if (reply.at(3) > 2 && fitsList(d.KeypadIndex, d.ReadBackKeypadList.size())) {
        auto& row = d.ReadBackKeypadList[d.KeypadIndex];
        row[0] = std::to_string(reply.at(6) * 256 + reply.at(7));
        row[1] = reply.name(8);
        ++d.KeypadIndex;
    }
    if (++d.ReadKeypadSlot < KeypadSlots) return;
    const bool customKeys = display ? display->customKeysChecked() : true;
    if (customKeys)
        endSequence(CmdReadCustomKeys);
    else
        endRead();
}

void onReadCustomKeyReply(const Reply& reply) {
    QZ274_info_class& d = image();
    if (reply.at(3) > 0 && fitsList(d.CustomKeyIndex, d.KeyValues.size())) {
        d.KeyValues[d.CustomKeyIndex] = reply.at(6);
        d.ReadBackKeyList[d.CustomKeyIndex][1] = reply.name(7);
        ++d.CustomKeyIndex;
    }
    if (++d.ReadKeySlot >= CustomKeySlots) endRead();
}

// A good reply while a sequence runs: its command byte picks the handler,
// whatever stage is in progress.
void onSequenceReply(const Reply& reply) {
    switch (reply.command()) {
    case CmdClearPairing: onClearPairingReply(reply); break;
    case CmdWritePairing:
        if (image().GlyphPairingCount > 0)
            onGlyphPairingAck();
        else
            onTextPairingAck();
        break;
    case CmdWriteLabelGlyphs: onLabelGlyphsAck(); break;
    case CmdWriteKeypadInfo: onKeypadAck(); break;
    case CmdWritePagerId: onPagerIdAck(); break;
    case CmdClearCustomKeys: chainTo(CmdWriteCustomKey); break;
    case CmdWriteCustomKey: onCustomKeyAck(); break;
    case CmdWriteKeyGlyphs: onKeyGlyphsAck(); break;
    case CmdWriteStaffName: chainTo(CmdWriteStaffGlyphs); break;
    case CmdWriteStaffGlyphs: onStaffGlyphsAck(); break;
    case CmdReadPairing: onReadPairingReply(reply); break;
    case CmdReadKeypadInfo: onReadKeypadReply(reply); break;
    case CmdReadCustomKeys: onReadCustomKeyReply(reply); break;
    default: break;  // still a good frame
    }
}

// Idle, only a poll reply counts: it carries the last caller code the
// wristband heard, or FF FF FF FF for none.
void onIdleReply(const Reply& reply) {
    if (reply.command() != CmdPoll || !reply.has(7)) return;
    const uint32_t code =
        uint32_t{reply.at(4)} << 24 | uint32_t{reply.at(5)} << 16 | uint32_t{reply.at(6)} << 8 | reply.at(7);
    if (code == 0xFFFFFFFF) return;
    LastReceivedCode = code;
    LastReportedId = code;
    LastKeyNumber = reply.at(7) & 0x0F;
    ++ReportedCodeCount;
    if (display) display->showReportedCode(code, LastKeyNumber);
}

enum class Receipt { Good, Failed, Purged };

Receipt receiveReply(Bytes& reply) {
    if (!DataPortOpen) {
        DataPortReopenRequest = 1;
        return Receipt::Failed;
    }
    const serial::Port::Status status = DataPortHandle.clearError();
    if (status.errors != 0 && status.errors != serial::CE_FRAME) {
        // The handle stays held until ReopenDataPort replaces it.
        DataPortOpen = 0;
        DataPortReopenRequest = 1;
        return Receipt::Failed;
    }
    // A frame the line has not wholly taken cannot have been answered; what
    // is queued then belongs to no request of ours.
    if (DataPortHandle.pendingBytes() > 0) return Receipt::Failed;
    if (status.queued > kReplyCapacity) {
        DataPortHandle.purgeReceive();
        return Receipt::Purged;
    }
    reply = DataPortHandle.read(status.queued);
    if (reply.empty()) return Receipt::Failed;
    const uint16_t bodySize = static_cast<uint16_t>(reply.size() - 1);
    return reply.back() == Checksum8(reply.data(), bodySize) ? Receipt::Good : Receipt::Failed;
}

void countFailedStep() {
    QZ274_info_class& d = image();
    if (!DataLinkBusy) return;
    d.FailCount = static_cast<int8_t>(d.FailCount + 1);
    if (d.FailCount < kFailedStepsToAbort) return;
    d.FailCount = 0;
    DataLinkBusy = 0;  // before the box: ticks inside it only poll
    if (d.CurrentCommand != 0) ShowMessage(MessageKind::LinkFailure, "数据写入失败", "Data  write failed");
}

void sendIdleFrame() {
    if (IdleFrameCount < kIdlePollsPerClock) {
        ++IdleFrameCount;
        send(*frameOfStage(CmdPoll));
    } else {
        IdleFrameCount = 0;
        send(*frameOfStage(CmdSetClock));
    }
}

}  // namespace

int WriteIndexSum() {
    const QZ274_info_class& d = image();
    return d.GlyphPairingIndex + d.TextPairingIndex + d.KeypadIndex + d.LabelGlyphIndex + d.KeyGlyphIndex +
           d.StaffGlyphIndex + d.CustomKeyIndex;
}

void ResetDataLinkState() {
    DataPortReopenRequest = 0;
    DataLinkWait = 0;
    DataLinkBusy = 0;
    IdleFrameCount = 0;
    DataLinkAliveCount = 0;
    LastReceivedCode = 0;
    LastReportedId = 0xFFFFFFFF;
    LastKeyNumber = 0;
    ReportedCodeCount = 0;
    WriteNameFlag = 0;
    StaffNameToWrite.clear();
}

void setDataLinkDisplay(DataLinkDisplay* d) { display = d; }

void setDataLinkClock(LocalClock c) { localClock() = c ? std::move(c) : LocalClock(currentLocalTime); }

void StepDataLink() {
    // What the line did not take of the last frame goes out as soon as it can.
    if (DataPortOpen) DataPortHandle.sendPending();
    if (DataLinkWait != 0) --DataLinkWait;
    if (DataLinkWait != 0) return;
    ReadDataPortReply();
    ReopenDataPort();
    SendNextDataFrame();
}

void ReadDataPortReply() {
    Bytes bytes;
    switch (receiveReply(bytes)) {
    case Receipt::Purged: return;
    case Receipt::Failed: countFailedStep(); return;
    case Receipt::Good: break;
    }
    DataLinkAliveCount = kAliveTicks;
    image().FailCount = 0;
    const Reply reply(bytes);
    if (DataLinkBusy)
        onSequenceReply(reply);
    else
        onIdleReply(reply);
}

void ReopenDataPort() {
    if (DataPortReopenRequest != 1) return;
    if (OpenDataPortQuietly(DataPortName)) DataPortReopenRequest = 0;
}

void SendNextDataFrame() {
    QZ274_info_class& d = image();
    if (!DataPortOpen) return;
    if (d.NextCommand != 0 && !DataLinkBusy) {
        DataLinkBusy = 1;
        d.ReadGlyphSlot = 0;
        d.CurrentCommand = d.NextCommand;
    }
    if (!DataLinkBusy) {
        sendIdleFrame();
        return;
    }
    if (isStage(d.NextCommand)) d.CurrentCommand = d.NextCommand;
    d.NextCommand = 0;
    // An index moves only when a reply acknowledges it, so a frame that got
    // no good reply goes out again here, unchanged: the only retry.
    if (std::optional<OutgoingFrame> frame = frameOfStage(d.CurrentCommand)) send(*frame);
}

int StartImageWrite() {
    QZ274_info_class& d = image();
    if (d.GlyphPairingCount > 0 || d.TextPairingCount > 0 || d.KeypadRecordCount > 0)
        d.NextCommand = CmdClearPairing;
    else if (d.CustomKeyCount > 0)
        d.NextCommand = CmdClearCustomKeys;
    else
        d.NextCommand = CmdWritePagerId;
    d.GlyphPairingIndex = 0;
    d.TextPairingIndex = 0;
    d.KeypadIndex = 0;
    d.CustomKeyIndex = 0;
    d.LabelGlyphIndex = 0;
    d.KeyGlyphIndex = 0;
    return d.GlyphPairingCount + d.TextPairingCount + d.KeypadRecordCount + d.CustomKeyCount + d.LabelGlyphBlocks +
           d.KeyGlyphBlocks;
}

int StartWristbandRead() {
    QZ274_info_class& d = image();
    d.ReadPhase = 0;
    d.ReadGlyphSlot = 0;
    d.ReadTextSlot = 0;
    d.ReadKeypadSlot = 0;
    d.ReadKeySlot = 0;
    d.GlyphPairingIndex = 0;
    d.TextPairingIndex = 0;
    d.KeypadIndex = 0;
    d.CustomKeyIndex = 0;
    d.NextCommand = CmdReadPairing;
    d.ReadDone = 0;
    return GlyphPairingSlots + TextPairingSlots;
}

namespace {

void appendReadBack(std::vector<GridRow>& rows, const ReadBackList& list, int32_t count) {
    const int32_t entries = std::clamp<int32_t>(count, 0, static_cast<int32_t>(list.size()));
    for (int32_t i = 0; i < entries; ++i) rows.push_back({list[i][0], list[i][1]});
}

}  // namespace

std::vector<GridRow> ReadBackPairingRows() {
    const QZ274_info_class& d = image();
    std::vector<GridRow> rows;
    appendReadBack(rows, d.ReadBackGlyphList, d.GlyphPairingIndex);
    appendReadBack(rows, d.ReadBackTextList, d.TextPairingIndex);
    return rows;
}

std::vector<GridRow> ReadBackKeypadRows() {
    std::vector<GridRow> rows;
    appendReadBack(rows, image().ReadBackKeypadList, image().KeypadIndex);
    return rows;
}

void WriteDataPort(const uint8_t* bytes, size_t n) {
    if (DataPortOpen == 1 && DataPortHandle.isOpen()) DataPortHandle.write(bytes, n);
}
