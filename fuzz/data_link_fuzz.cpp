// Reply bytes from a wristband, fed to the data link through a pseudo-terminal
// one chunk before each step, while the link is idle, runs a write from its
// first stage (with the check that reads back what it filled), or runs a read
// from a chosen point. Replies of every command byte reach the link whatever
// stage runs; only the byte of the frame in flight moves it.
//
// After every step the link's state must hold together (a step that leaves a
// running sequence where it stood counts towards ending it), the parts of the
// image it only reads must be unchanged, and the frame it sent must be well
// formed, carry a record, block or slot below its stage's count, and carry
// only the record or glyph block its index names, zeros past the table:
// the device image is one object to AddressSanitizer, so a read or write past
// one of its tables shows only here.
//
// Input: a header of 9 bytes, then chunks.
//   byte 0     0 idle, 1 a write, 2 a read (modulo 3)
//   byte 1     bit 0: the write ends with the staff name; bit 1: custom keys are ticked
//   bytes 2-8  a write's glyph pairings, text pairings, keypads, custom keys, label,
//              key and staff glyph blocks, each within what the image builder makes;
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
#include "common/checksum.h"
#include "common/data_port.h"
#include "fuzz/fuzz_checks.h"
#include "platform/ui/message_box.h"
#include "tests/fixtures/pseudo_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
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
        d->KeyValues = {0, 7, 0x0F, 1, 0};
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

// Whole 512-byte steps of a glyph area holding `size` bytes, in 256-byte blocks.
uint16_t glyphBlocks(uint8_t b, size_t size) { return static_cast<uint16_t>(2 * (b % (size / 512 + 1))); }

// The slots a started write's check reads back: those it fills and, after the
// pairing clear, the slot past each pairing list that is not full.
struct Planned {
    int glyphPairings = 0;
    int textPairings = 0;
    int keypads = 0;
    int customKeys = 0;
};
Planned planned;

// As the write dialog starts a write of a built image.
void startWrite(InputReader& in) {
    QZ274_info_class& d = DeviceImage;
    d.GlyphPairingCount = in.byte() % 51;
    d.TextPairingCount = in.byte();
    d.KeypadRecordCount = in.byte() % 51;
    d.CustomKeyCount = in.byte() % 6;
    d.LabelGlyphBlocks = glyphBlocks(in.byte(), d.LabelGlyphArea.size());
    d.KeyGlyphBlocks = glyphBlocks(in.byte(), d.KeyGlyphArea.size());
    d.StaffGlyphBlocks = glyphBlocks(in.byte(), d.StaffGlyphArea.size());
    const bool clears = d.GlyphPairingCount > 0 || d.TextPairingCount > 0 || d.KeypadRecordCount > 0;
    const auto pairings = [clears](int filled, int slots) { return clears && filled < slots ? filled + 1 : filled; };
    planned = {pairings(d.GlyphPairingCount, GlyphPairingSlots), pairings(d.TextPairingCount, TextPairingSlots),
               d.KeypadRecordCount, d.CustomKeyCount};
    StartImageWrite();
}

// A read that has come as far as the header says, every slot before empty.
void startRead(InputReader& in) {
    QZ274_info_class& d = DeviceImage;
    const uint8_t point = in.byte() % 4;
    const uint8_t progress = in.byte();
    in.bytes(5);
    d.NextCommand = CmdReadPairing;
    if (point == 1) {
        d.ReadPhase = 1;
        d.ReadTextSlot = static_cast<uint16_t>(progress * 449 / 255);
    } else if (point == 2) {
        d.NextCommand = CmdReadKeypadInfo;
        d.ReadKeypadSlot = static_cast<uint16_t>(progress * 49 / 255);
    } else if (point == 3) {
        d.NextCommand = CmdReadCustomKeys;
        d.ReadKeySlot = static_cast<uint16_t>(progress * 4 / 255);
    }
}

void start(InputReader& in) {
    planned = {};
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

// The block number, 0x00, then 256 bytes of the area from 256 x index, zeros past its end.
template <size_t N>
void checkBlockFrame(const Bytes& data, const std::array<uint8_t, N>& area, int32_t index) {
    FUZZ_CHECK(data.size() == 258);
    FUZZ_CHECK(data[0] == static_cast<uint8_t>(index) && data[1] == 0);
    for (size_t k = 0; k < 256; ++k) {
        const size_t at = static_cast<size_t>(index) * 256 + k;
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
    case CmdCheckGlyphPairing: return {word, planned.glyphPairings};
    case CmdCheckTextPairing: return {word, planned.textPairings};
    case CmdCheckKeypads: return {word, planned.keypads};
    case CmdCheckCustomKeys: return {word, planned.customKeys};
    default: return {0, 1};
    }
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
    switch (d.CurrentCommand) {
    case CmdWriteGlyphPairing: checkRecordFrame(data, d.GlyphPairingRecords, d.GlyphPairingIndex, 32); break;
    case CmdWritePairing: checkRecordFrame(data, d.TextPairingRecords, d.TextPairingIndex, 14); break;
    case CmdWriteKeypadInfo: checkRecordFrame(data, d.KeypadRecords, d.KeypadIndex, 32); break;
    case CmdWriteLabelGlyphs: checkBlockFrame(data, d.LabelGlyphArea, d.LabelGlyphIndex); break;
    case CmdWriteKeyGlyphs: checkBlockFrame(data, d.KeyGlyphArea, d.KeyGlyphIndex); break;
    case CmdWriteStaffGlyphs: checkBlockFrame(data, d.StaffGlyphArea, d.StaffGlyphIndex); break;
    case CmdWriteCustomKey: checkCustomKeyFrame(data); break;
    default: break;
    }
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
    int boxes;
    decltype(sequencePosition()) position;
};

bool isCheckStage(uint8_t stage) {
    return stage == CmdCheckGlyphPairing || stage == CmdCheckTextPairing || stage == CmdCheckKeypads ||
           stage == CmdCheckCustomKeys;
}

void checkState(const Before& before) {
    const QZ274_info_class& d = DeviceImage;
    FUZZ_CHECK(line().wristband.queuedAtPort() == 0);
    FUZZ_CHECK(d.FailCount >= 0 && d.FailCount < 5);
    FUZZ_CHECK(DataLinkWait == 2 || DataLinkWait == 10 || DataLinkWait == 20);
    FUZZ_CHECK(LastKeyNumber == (LastReceivedCode & 0x0F));
    FUZZ_CHECK(d.ReadPhase <= 1);
    for (int32_t index : {d.GlyphPairingIndex, d.TextPairingIndex, d.KeypadIndex, d.LabelGlyphIndex,
                          d.KeyGlyphIndex, d.StaffGlyphIndex, d.CustomKeyIndex})
        FUZZ_CHECK(index >= 0);

    // A box only for a sequence that has just failed for the fifth time, or
    // for a write whose check found the wristband holding something else;
    // either way the link is idle again and the write not done.
    const int boxes = line().boxes - before.boxes;
    FUZZ_CHECK(boxes <= 1);
    if (boxes == 1) {
        FUZZ_CHECK(before.busy && !DataLinkBusy && d.FailCount == 0 && d.WriteDone == 0);
        FUZZ_CHECK(before.failCount == 4 || isCheckStage(before.stage));
    }
    // A step that leaves a running sequence where it stood counts towards
    // ending it, whatever the line brought: nothing keeps a sequence alive
    // for ever without moving it.
    if (before.busy && DataLinkBusy && sequencePosition() == before.position)
        FUZZ_CHECK(d.FailCount == before.failCount + 1);

    // A write is done only once every slot its check plans has been read back.
    const Planned& p = planned;
    if (d.WriteDone) FUZZ_CHECK(WriteCheckSlotsRead() == p.glyphPairings + p.textPairings + p.keypads + p.customKeys);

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
        const Before before{DataLinkBusy, DeviceImage.FailCount, DeviceImage.CurrentCommand, l.boxes,
                            sequencePosition()};
        if (!reply.empty()) l.wristband.sendToPort(reply);
        DataLinkWait = 1;  // the reply is due
        StepDataLink();
        const Bytes frame = l.takeSentFrame();
        checkState(before);
        checkSentFrame(frame);
        lastCommand = frame[1];
    }
    return 0;
}
