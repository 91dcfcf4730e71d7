// Reply bytes from a wristband, fed to the data link through a pseudo-terminal
// one chunk before each step, while the link is idle, runs a write from its
// first stage (with the check that reads back what it filled), or runs a read
// from a chosen point. Replies of every command byte reach the link whatever
// stage runs; only the byte of the frame in flight moves it.
//
// After every step the link's state must hold together (a step that leaves a
// running sequence where it stood counts towards ending it: failed, or, for a
// wristband still erasing after the pairing clear, as such an answer, which
// is waited for a minute of ticks from the first), the
// parts of the image it only reads must be unchanged, and the frame it sent
// must be well formed, carry a record, block or slot below its stage's count,
// and carry only the record or glyph block its index names, zeros past the
// table: the device image is one object to AddressSanitizer, so a read or
// write past one of its tables shows only here.
//
// A write goes along the path its counts decide (bandcfg/link/write_path.h):
// every frame belongs to a stage of that path, in the path's order, and a
// write is done only once every stage of the path has sent each of its
// frames. What each stage's frames carry and how many it has are written
// down here, stage by stage: a stage this target does not know stops it.
//
// Input: a header of 9 bytes, then chunks.
//   byte 0     0 idle, 1 a write, 2 a read (modulo 3)
//   byte 1     bit 0: the write ends with the staff name; bit 1: custom keys are ticked
//   bytes 2-8  a write's glyph pairings, text pairings, keypads, custom keys, label,
//              key and staff glyph blocks, each within what the wristband holds and
//              the image builder makes;
//              a read: byte 2 picks the point it starts from (glyph labels, text
//              labels, keypads, custom keys), byte 3 how far into it
// A chunk: one byte h, then its bytes. h & 0x3F is their number (63: the two
// bytes after h give it, at most 1024). h & 0x40 wraps them as a reply: start
// byte, a command, the length, the checksum (with h & 0x80 a wrong one); the
// command is the byte before the bytes, 0 for that of the frame sent last.
// Otherwise h & 0x80 makes their last byte the checksum of the others. The
// first chunk arrives before anything was sent: the step that reads it finds
// the link idle and starts the write or read.

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/receipt.h"
#include "bandcfg/link/write_path.h"
#include "bandcfg/wristband_capacity.h"
#include "common/checksum.h"
#include "common/data_port.h"
#include "fuzz/fuzz_checks.h"
#include "platform/ui/message_box.h"
#include "tests/fixtures/pseudo_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kLongChunk = 63;
constexpr size_t kLongestChunk = 1024;
constexpr size_t kMostChunks = 64;
constexpr int kFrameTimeoutMs = 1000;

// ------------------------------------------------------------ the line

struct Display : DataLinkDisplay {
    bool customKeys = true;
    void setProgress(int) override {}
    void showReportedCode(uint32_t code, uint8_t keyNumber) override {
        FUZZ_CHECK(code != 0xFFFFFFFF);
        FUZZ_CHECK(code == LastReceivedCode && keyNumber == LastKeyNumber);
    }
    bool customKeysChecked() override { return customKeys; }
};

// Start byte, command, two length bytes, the data, the checksum.
size_t frameSize(const Bytes& frame) { return 5 + (size_t{frame[2]} << 8 | frame[3]); }

struct Line {
    fixtures::DeviceFolder folder;
    fixtures::PseudoTerminal wristband{folder, "ttyUSB0"};
    Display display;
    int boxes = 0;

    Line() {
        DataPortName = "ttyUSB0";
        setDataLinkDisplay(&display);
        ui::setMessageBoxResponder([this](const ui::MessageBoxCall&) {
            ++boxes;
            return ui::Result::Ok;
        });
    }
    ~Line() {
        CloseDataPort();
        setDataLinkDisplay(nullptr);
        ui::setMessageBoxResponder(nullptr);
    }

    // Nothing left over from the last input on either side.
    void clear() {
        tcflush(wristband.slave(), TCIFLUSH);
        wristband.receiveFromPort(0);
        if (!DataPortOpen) OpenDataPortQuietly(DataPortName);
        FUZZ_CHECK(DataPortOpen == 1);
    }

    // The one frame every step sends; a busy link that had no frame to send
    // for its stage fails here.
    Bytes takeSentFrame() {
        Bytes frame;
        for (;;) {
            if (frame.size() >= 4 && frame.size() >= frameSize(frame)) break;
            FUZZ_CHECK(WaitForBytes(wristband.master(), kFrameTimeoutMs));
            uint8_t buffer[512];
            const ssize_t got = ::read(wristband.master(), buffer, sizeof buffer);
            if (got > 0) frame.insert(frame.end(), buffer, buffer + got);
        }
        FUZZ_CHECK(frame.size() == frameSize(frame));
        return frame;
    }
};

Line& line() {
    static Line l;
    return l;
}

// ------------------------------------------------------------ the start

// Tables and glyph areas full of distinct bytes, so that a frame shows where
// its bytes came from.
const QZ274_info_class& patternImage() {
    static const std::unique_ptr<QZ274_info_class> image = [] {
        auto d = std::make_unique<QZ274_info_class>();
        for (size_t i = 0; i < RecordTableSlots; ++i)
            for (size_t j = 0; j < 32; ++j) {
                d->GlyphPairingRecords[i][j] = static_cast<uint8_t>(1 + i * 7 + j);
                d->TextPairingRecords[i][j] = static_cast<uint8_t>(2 + i * 11 + j);
                d->KeypadRecords[i][j] = static_cast<uint8_t>(3 + i * 13 + j);
                d->CustomKeyRecords[i][j] = static_cast<uint8_t>(4 + i * 17 + j);
            }
        for (size_t k = 0; k < d->LabelGlyphArea.size(); ++k) d->LabelGlyphArea[k] = static_cast<uint8_t>(1 + k % 251);
        for (size_t k = 0; k < d->KeyGlyphArea.size(); ++k) d->KeyGlyphArea[k] = static_cast<uint8_t>(1 + k % 241);
        for (size_t k = 0; k < d->StaffGlyphArea.size(); ++k) d->StaffGlyphArea[k] = static_cast<uint8_t>(1 + k % 239);
        for (size_t i = 0; i < d->LabelGlyphOffsets.size(); ++i)
            d->LabelGlyphOffsets[i] = static_cast<uint16_t>(0x101 * (i + 1));
        for (size_t i = 0; i < d->KeyGlyphOffsets.size(); ++i)
            d->KeyGlyphOffsets[i] = static_cast<uint16_t>(0x202 * (i + 1));
        // Values 0 (sent as 0xFE) and 15 among them.
        for (size_t k = 0; k < d->KeyValues.size(); ++k) d->KeyValues[k] = static_cast<uint8_t>(k * 15 % 16);
        d->TargetPagerId = 0x0123;
        return d;
    }();
    return *image;
}

void resetLink() {
    ResetDataLinkState();
    DeviceImage = patternImage();
    StaffNameToWrite = "张三";
}

// Whole 512-byte steps of a glyph area holding `size` bytes, in blocks.
uint16_t glyphBlocks(uint8_t b, size_t size) {
    constexpr size_t step = 2 * GlyphBlockBytes;
    return static_cast<uint16_t>(2 * (b % (size / step + 1)));
}

// What a write had to send when it started.
struct StartCounts {
    int glyphPairings = 0;
    int textPairings = 0;
    int keypads = 0;
    int customKeys = 0;
    int labelBlocks = 0;
    int keyBlocks = 0;
    int staffBlocks = 0;
    bool name = false;
};

// The write started, if any.
struct Write {
    bool running = false;
    datalink::WritePath path;
    StartCounts start;
    // The records, blocks and slots each stage has sent, by stage.
    std::map<uint8_t, std::set<int>> sent;
    size_t lastPlace = 0;  // of the stage last sent, in the path
};
Write write;
// Steps, one tick each, since the first answer that the wristband is still
// erasing after the pairing clear, while the sequence has not moved since.
std::optional<int> stillClearingTicks;

// The slots of a pairing list the check reads: those filled and, after the
// pairing clear, the slot past them unless the list is full.
int checkedPairings(int filled, int slots) {
    return write.path.passes(CmdClearPairing) && filled < slots ? filled + 1 : filled;
}

// How many frames (records, blocks, slots, or the one frame) a stage of the
// write has to send for the image as it was at the start.
int framesToSend(uint8_t stage) {
    const StartCounts& s = write.start;
    switch (stage) {
    case CmdClearPairing:
    case CmdClearCustomKeys:
    case CmdWritePagerId: return 1;
    case CmdWriteGlyphPairing: return s.glyphPairings;
    case CmdWritePairing: return s.textPairings;
    case CmdWriteLabelGlyphs: return s.labelBlocks;
    case CmdWriteKeypadInfo: return s.keypads;
    case CmdWriteCustomKey: return s.customKeys;
    case CmdWriteKeyGlyphs: return s.customKeys > 0 ? s.keyBlocks : 0;  // only after the keys
    case CmdWriteStaffName: return s.name ? 1 : 0;
    case CmdWriteStaffGlyphs: return s.name ? std::max(s.staffBlocks, 1) : 0;  // at least block 0
    case CmdCheckGlyphPairing: return checkedPairings(s.glyphPairings, GlyphPairingSlots);
    case CmdCheckTextPairing: return checkedPairings(s.textPairings, TextPairingSlots);
    case CmdCheckKeypads: return s.keypads;
    case CmdCheckCustomKeys: return s.customKeys;
    default: FUZZ_CHECK(!"a write stage whose frames this target does not know"); return 0;
    }
}

// As the write dialog starts a write of a built image.
void startWrite(InputReader& in) {
    QZ274_info_class& d = DeviceImage;
    d.GlyphPairingCount = in.byte() % (GlyphPairingSlots + 1);
    d.TextPairingCount = in.byte() % (TextPairingSlots + 1);
    d.KeypadRecordCount = in.byte() % (KeypadSlots + 1);
    d.CustomKeyCount = in.byte() % (CustomKeySlots + 1);
    d.LabelGlyphBlocks = glyphBlocks(in.byte(), d.LabelGlyphArea.size());
    d.KeyGlyphBlocks = glyphBlocks(in.byte(), d.KeyGlyphArea.size());
    d.StaffGlyphBlocks = glyphBlocks(in.byte(), d.StaffGlyphArea.size());
    write.running = true;
    write.path = datalink::writePathOf(datalink::writeCountsOf(d));
    write.start = {d.GlyphPairingCount, d.TextPairingCount, d.KeypadRecordCount, d.CustomKeyCount,
                   d.LabelGlyphBlocks,  d.KeyGlyphBlocks,   d.StaffGlyphBlocks,  WriteNameFlag != 0};
    StartImageWrite();
}

// A read that has come as far as the header says, every slot before empty.
void startRead(InputReader& in) {
    QZ274_info_class& d = DeviceImage;
    const uint8_t point = in.byte() % 4;
    const uint8_t progress = in.byte();
    in.bytes(5);
    d.NextCommand = CmdReadPairing;
    // A slot from the first to the last, as far as `progress` of 255 says.
    const auto slotAt = [progress](int slots) { return static_cast<uint16_t>(progress * (slots - 1) / 255); };
    if (point == 1) {
        d.ReadPhase = 1;
        d.ReadTextSlot = slotAt(TextPairingSlots);
    } else if (point == 2) {
        d.NextCommand = CmdReadKeypadInfo;
        d.ReadKeypadSlot = slotAt(KeypadSlots);
    } else if (point == 3) {
        d.NextCommand = CmdReadCustomKeys;
        d.ReadKeySlot = slotAt(CustomKeySlots);
    }
}

void start(InputReader& in) {
    write = {};
    stillClearingTicks.reset();
    const uint8_t mode = in.byte() % 3;
    const uint8_t flags = in.byte();
    WriteNameFlag = flags & 1;
    line().display.customKeys = (flags & 2) != 0;
    if (mode == 1)
        startWrite(in);
    else if (mode == 2)
        startRead(in);
    else
        in.bytes(7);
}

// ------------------------------------------------------------ the chunks

Bytes nextChunk(InputReader& in, uint8_t lastCommand) {
    const uint8_t h = in.byte();
    size_t length = h & 0x3F;
    if (length == kLongChunk) {
        const size_t high = in.byte();
        length = (high << 8 | in.byte()) % (kLongestChunk + 1);
    }
    const bool checksumBit = (h & 0x80) != 0;
    if (h & 0x40) {
        const uint8_t chosen = in.byte();
        const uint8_t command = chosen == 0 ? lastCommand : chosen;
        const Bytes bytes = in.bytes(length);
        Bytes reply = {0xA5, command, static_cast<uint8_t>(bytes.size() >> 8), static_cast<uint8_t>(bytes.size())};
        reply.insert(reply.end(), bytes.begin(), bytes.end());
        const uint8_t sum = Checksum8(reply.data(), static_cast<uint16_t>(reply.size()));
        reply.push_back(checksumBit ? static_cast<uint8_t>(sum + 1) : sum);
        return reply;
    }
    Bytes bytes = in.bytes(length);
    if (checksumBit && !bytes.empty())
        bytes.back() = Checksum8(bytes.data(), static_cast<uint16_t>(bytes.size() - 1));
    return bytes;
}

// ------------------------------------------------------------ the checks

// The first `count` bytes of record `index`, zeros for an index outside the table.
void checkRecordBytes(const uint8_t* sent, const RecordTable& table, int32_t index, size_t count) {
    const bool inTable = index >= 0 && static_cast<size_t>(index) < table.size();
    for (size_t k = 0; k < count; ++k) FUZZ_CHECK(sent[k] == (inTable ? table[index][k] : 0));
}

// The 16-bit index, then the record's bytes.
void checkRecordFrame(const Bytes& data, const RecordTable& table, int32_t index, size_t count) {
    FUZZ_CHECK(data.size() == 2 + count);
    FUZZ_CHECK(data[0] == static_cast<uint8_t>(index >> 8) && data[1] == static_cast<uint8_t>(index));
    checkRecordBytes(data.data() + 2, table, index, count);
}

// The block number, 0x00, then the block's bytes of the area, zeros past its end.
template <size_t N>
void checkBlockFrame(const Bytes& data, const std::array<uint8_t, N>& area, int32_t index) {
    FUZZ_CHECK(data.size() == 2 + GlyphBlockBytes);
    FUZZ_CHECK(data[0] == static_cast<uint8_t>(index) && data[1] == 0);
    for (size_t k = 0; k < GlyphBlockBytes; ++k) {
        const size_t at = static_cast<size_t>(index) * GlyphBlockBytes + k;
        FUZZ_CHECK(data[2 + k] == (index >= 0 && at < N ? area[at] : 0));
    }
}

// 0x00, the key number, its value (0xFE for none), then 12 bytes of its record.
void checkCustomKeyFrame(const Bytes& data) {
    const QZ274_info_class& d = DeviceImage;
    const int32_t index = d.CustomKeyIndex;
    FUZZ_CHECK(data.size() == 15);
    FUZZ_CHECK(data[0] == 0 && data[1] == static_cast<uint8_t>(index));
    const uint8_t value = index >= 0 && index < CustomKeySlots ? d.KeyValues[index] : 0;
    FUZZ_CHECK(data[2] == (value == 0 ? 0xFE : value));
    checkRecordBytes(data.data() + 3, d.CustomKeyRecords, index, 12);
}

// The command byte of a stage's frames.
uint8_t commandByteOf(uint8_t stage) {
    switch (stage) {
    case CmdWriteGlyphPairing: return CmdWritePairing;
    case CmdCheckGlyphPairing:
    case CmdCheckTextPairing: return CmdReadPairing;
    case CmdCheckKeypads: return CmdReadKeypadInfo;
    case CmdCheckCustomKeys: return CmdReadCustomKeys;
    default: return stage;
    }
}

// The record, block or slot a frame of the running stage carries, and how
// many the stage has; a frame of its own is 0 of 1.
std::pair<int, int> indexAndCount(const Bytes& data) {
    const QZ274_info_class& d = DeviceImage;
    const int word = data.size() >= 2 ? (data[0] & 0x7F) << 8 | data[1] : 0;
    const int block = data.empty() ? 0 : data[0];
    switch (d.CurrentCommand) {
    case CmdWriteGlyphPairing: return {word, d.GlyphPairingCount};
    case CmdWritePairing: return {word, d.TextPairingCount};
    case CmdWriteKeypadInfo: return {word, d.KeypadRecordCount};
    case CmdWriteLabelGlyphs: return {block, d.LabelGlyphBlocks};
    case CmdWriteKeyGlyphs: return {block, d.KeyGlyphBlocks};
    case CmdWriteStaffGlyphs: return {block, std::max<int>(d.StaffGlyphBlocks, 1)};
    case CmdWriteCustomKey: return {data.size() >= 2 ? data[1] : 0, d.CustomKeyCount};
    case CmdReadPairing: return {word, d.ReadPhase == 0 ? GlyphPairingSlots : TextPairingSlots};
    case CmdReadKeypadInfo: return {word, KeypadSlots};
    case CmdReadCustomKeys: return {word, CustomKeySlots};
    case CmdCheckGlyphPairing:
    case CmdCheckTextPairing:
    case CmdCheckKeypads:
    case CmdCheckCustomKeys: return {word, framesToSend(d.CurrentCommand)};
    default: return {0, 1};
    }
}

// A read request: the slot in 16 bits, its high byte marked for a glyph slot, then 0x00, 0x01.
void checkReadRequest(const Bytes& data, bool glyphSlot) {
    FUZZ_CHECK(data.size() == 4 && data[2] == 0x00 && data[3] == 0x01);
    FUZZ_CHECK(((data[0] & 0x80) != 0) == glyphSlot);
}

// What the frame of the running stage carries.
void checkFrameData(const Bytes& data) {
    const QZ274_info_class& d = DeviceImage;
    switch (d.CurrentCommand) {
    case CmdClearPairing:
    case CmdClearCustomKeys: FUZZ_CHECK(data.empty()); break;
    case CmdWriteGlyphPairing: checkRecordFrame(data, d.GlyphPairingRecords, d.GlyphPairingIndex, 32); break;
    case CmdWritePairing: checkRecordFrame(data, d.TextPairingRecords, d.TextPairingIndex, 14); break;
    case CmdWriteKeypadInfo: checkRecordFrame(data, d.KeypadRecords, d.KeypadIndex, 32); break;
    case CmdWriteLabelGlyphs: checkBlockFrame(data, d.LabelGlyphArea, d.LabelGlyphIndex); break;
    case CmdWriteKeyGlyphs: checkBlockFrame(data, d.KeyGlyphArea, d.KeyGlyphIndex); break;
    case CmdWriteStaffGlyphs: checkBlockFrame(data, d.StaffGlyphArea, d.StaffGlyphIndex); break;
    case CmdWriteCustomKey: checkCustomKeyFrame(data); break;
    case CmdWritePagerId: FUZZ_CHECK(data == (Bytes{0x01, 0x23})); break;
    case CmdWriteStaffName: FUZZ_CHECK(data == (Bytes{0xD5, 0xC5, 0xC8, 0xFD, 0, 0, 0, 0, 0, 0})); break;  // 张三
    case CmdReadPairing: checkReadRequest(data, d.ReadPhase == 0); break;
    case CmdCheckGlyphPairing: checkReadRequest(data, true); break;
    case CmdReadKeypadInfo:
    case CmdReadCustomKeys:
    case CmdCheckTextPairing:
    case CmdCheckKeypads:
    case CmdCheckCustomKeys: checkReadRequest(data, false); break;
    default: FUZZ_CHECK(!"a stage whose frames this target does not know");
    }
}

// The stages of the path from the one last sent up to `place` have sent
// every frame they had: a stage the write moves on from, or passes over, has
// nothing left.
void checkStagesDoneUpTo(size_t place) {
    for (size_t p = write.lastPlace; p < place; ++p) {
        const uint8_t stage = write.path.stages[p];
        const auto sent = write.sent.find(stage);
        FUZZ_CHECK(static_cast<int>(sent == write.sent.end() ? 0 : sent->second.size()) == framesToSend(stage));
    }
}

// A frame of a write belongs to a stage of its path, never to one the path
// has left behind.
void checkOnThePath(uint8_t stage, int index) {
    const std::vector<uint8_t>& stages = write.path.stages;
    const auto place = std::find(stages.begin(), stages.end(), stage);
    FUZZ_CHECK(place != stages.end());
    const size_t at = static_cast<size_t>(place - stages.begin());
    FUZZ_CHECK(at >= write.lastPlace);
    checkStagesDoneUpTo(at);
    write.lastPlace = at;
    write.sent[stage].insert(index);
}

void checkSentFrame(const Bytes& frame) {
    FUZZ_CHECK(frame[0] == 0xA5);
    FUZZ_CHECK(frame.back() == Checksum8(frame.data(), static_cast<uint16_t>(frame.size() - 1)));
    const uint8_t command = frame[1];
    if (!DataLinkBusy) {
        FUZZ_CHECK(command == CmdPoll || command == CmdSetClock);
        return;
    }
    const QZ274_info_class& d = DeviceImage;
    FUZZ_CHECK(command == commandByteOf(d.CurrentCommand));
    const Bytes data(frame.begin() + 4, frame.end() - 1);
    // No frame carries a record, block or slot at or past its stage's count.
    const auto [index, count] = indexAndCount(data);
    FUZZ_CHECK(index >= 0 && index < count);
    checkFrameData(data);
    if (write.running) checkOnThePath(d.CurrentCommand, index);
}

bool isHexId(const std::string& id) {
    return id.size() == 8 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    });
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    }) && std::stoi(text) <= 0xFFFF;
}

// Rows hold what a reply carried: an ID or number and a name of valid UTF-8.
void checkReadBack(const ReadBackList& list, bool (*isId)(const std::string&)) {
    for (const auto& row : list) {
        if (row[0].empty() && row[1].empty()) continue;
        FUZZ_CHECK(row[0].empty() || isId(row[0]));
        FUZZ_CHECK(IsValidUtf8(row[1]));
        FUZZ_CHECK(row[2].empty());
    }
}

bool isEmpty(const std::string& text) { return text.empty(); }

// The link writes counts, indexes, flags, key values and the read-back lists;
// the records, glyph areas and glyph offsets it only reads.
void checkImageOnlyRead() {
    const QZ274_info_class& d = DeviceImage;
    const QZ274_info_class& p = patternImage();
    FUZZ_CHECK(d.GlyphPairingRecords == p.GlyphPairingRecords && d.TextPairingRecords == p.TextPairingRecords);
    FUZZ_CHECK(d.KeypadRecords == p.KeypadRecords && d.CustomKeyRecords == p.CustomKeyRecords);
    FUZZ_CHECK(d.LabelGlyphArea == p.LabelGlyphArea && d.KeyGlyphArea == p.KeyGlyphArea);
    FUZZ_CHECK(d.StaffGlyphArea == p.StaffGlyphArea);
    FUZZ_CHECK(d.LabelGlyphOffsets == p.LabelGlyphOffsets && d.KeyGlyphOffsets == p.KeyGlyphOffsets);
}

// Where a running sequence stands: its stage and every record, block and slot index.
auto sequencePosition() {
    const QZ274_info_class& d = DeviceImage;
    return std::make_tuple(d.CurrentCommand, d.NextCommand, d.GlyphPairingIndex, d.TextPairingIndex, d.KeypadIndex,
                           d.LabelGlyphIndex, d.KeyGlyphIndex, d.StaffGlyphIndex, d.CustomKeyIndex, d.ReadPhase,
                           d.ReadGlyphSlot, d.ReadTextSlot, d.ReadKeypadSlot, d.ReadKeySlot, WriteCheckSlotsRead());
}

struct Before {
    uint8_t busy;
    int8_t failCount;
    uint8_t stage;
    uint8_t next;
    uint8_t writeDone;
    int boxes;
    decltype(sequencePosition()) position;
};

// The reply read in a step the pairing clear was in flight says "not
// cleared": a good frame of the clear's command with a status other than 0.
bool saysStillClearing(const Bytes& reply, const Before& before) {
    if (!before.busy || before.stage != CmdClearPairing || before.next != 0) return false;
    if (reply.size() < 6 || reply.size() > 500) return false;
    return reply.back() == Checksum8(reply.data(), static_cast<uint16_t>(reply.size() - 1)) && reply[1] == 0x10 &&
           reply[4] != 0;
}

bool isCheckStage(uint8_t stage) {
    return stage == CmdCheckGlyphPairing || stage == CmdCheckTextPairing || stage == CmdCheckKeypads ||
           stage == CmdCheckCustomKeys;
}

void checkState(const Before& before, const Bytes& reply) {
    const QZ274_info_class& d = DeviceImage;
    FUZZ_CHECK(line().wristband.queuedAtPort() == 0);
    FUZZ_CHECK(d.FailCount >= 0 && d.FailCount < 5);
    FUZZ_CHECK(DataLinkWait == 2 || DataLinkWait == 10 || DataLinkWait == 20);
    FUZZ_CHECK(LastKeyNumber == (LastReceivedCode & 0x0F));
    FUZZ_CHECK(d.ReadPhase <= 1);
    for (int32_t index : {d.GlyphPairingIndex, d.TextPairingIndex, d.KeypadIndex, d.LabelGlyphIndex, d.KeyGlyphIndex,
                          d.StaffGlyphIndex, d.CustomKeyIndex})
        FUZZ_CHECK(index >= 0);

    // A step that leaves a running sequence where it stood counts towards
    // ending it, whatever the line brought: as a failed step, or, when the
    // wristband says it is still erasing after the pairing clear, as such an
    // answer, the first of which begins a wait that nothing between the
    // answers stretches. Nothing keeps a sequence alive for ever without
    // moving it.
    const bool stillClearing = saysStillClearing(reply, before);
    if (stillClearingTicks) ++*stillClearingTicks;
    if (stillClearing && !stillClearingTicks) stillClearingTicks = 0;
    const bool waitedAMinute = stillClearingTicks && *stillClearingTicks >= datalink::MostStillBusyTicks;
    const bool stood = before.busy && DataLinkBusy && sequencePosition() == before.position;
    if (stood) {
        FUZZ_CHECK(stillClearing ? d.FailCount == 0 : d.FailCount == before.failCount + 1);
        FUZZ_CHECK(!waitedAMinute);
    }

    // A box only for a sequence that has just failed for the fifth time or
    // waited for the clear as long as it does, or for a write whose check
    // found the wristband holding something else; either way the link is
    // idle again and the write not done.
    const int boxes = line().boxes - before.boxes;
    FUZZ_CHECK(boxes <= 1);
    if (boxes == 1) {
        FUZZ_CHECK(before.busy && !DataLinkBusy && d.FailCount == 0 && d.WriteDone == 0);
        FUZZ_CHECK(before.failCount == 4 || waitedAMinute || isCheckStage(before.stage));
    }
    if (!stood) stillClearingTicks.reset();

    // A write done has sent every frame of every stage on its path.
    if (d.WriteDone && !before.writeDone) {
        FUZZ_CHECK(write.running);
        checkStagesDoneUpTo(write.path.stages.size());
    }

    checkImageOnlyRead();
    checkReadBack(d.ReadBackGlyphList, isHexId);
    checkReadBack(d.ReadBackTextList, isHexId);
    checkReadBack(d.ReadBackKeypadList, isNumber);
    checkReadBack(d.ReadBackKeyList, isEmpty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Line& l = line();
    l.clear();
    resetLink();
    InputReader in(data, size);
    start(in);

    uint8_t lastCommand = CmdPoll;
    for (size_t chunk = 0; chunk < kMostChunks && !in.empty(); ++chunk) {
        const Bytes reply = nextChunk(in, lastCommand);
        const QZ274_info_class& d = DeviceImage;
        const Before before{DataLinkBusy, d.FailCount, d.CurrentCommand, d.NextCommand, d.WriteDone, l.boxes,
                            sequencePosition()};
        if (!reply.empty()) l.wristband.sendToPort(reply);
        DataLinkWait = 1;  // the reply is due
        StepDataLink();
        const Bytes frame = l.takeSentFrame();
        checkState(before, reply);
        checkSentFrame(frame);
        lastCommand = frame[1];
    }
    return 0;
}
