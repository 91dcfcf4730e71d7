#pragma once
// The data-port link: bandcfg's request/reply conversation with a wristband
// over the data cable port, one step per tick (LinkTickMs). One frame is
// sent, its reply is read a fixed number of ticks later, then the next frame
// goes out.
// Idle, the link polls the wristband and sets its clock; a write or read
// sequence runs stage by stage on the same machinery. The port itself
// (DataPortName, DataPortHandle, DataPortOpen) lives in common/data_port.h.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bandcfg/pairing_grids.h"

// Stage values. Each is the command byte of its frames, except
// CmdWriteGlyphPairing, whose frames and replies carry CmdWritePairing's byte,
// and the check stages, which read back what a write filled with the read
// frames before the write is reported done.
enum DataCommand : uint8_t {
    CmdPoll = 0x01,
    CmdReadPairing = 0x02,
    CmdWritePairing = 0x03,
    CmdWriteGlyphPairing = 4,
    CmdClearPairing = 0x10,
    CmdReadKeypadInfo = 0x12,
    CmdWriteLabelGlyphs = 0x14,
    CmdWriteKeypadInfo = 0x16,
    CmdClearCustomKeys = 0x20,
    CmdReadCustomKeys = 0x22,
    CmdWriteCustomKey = 0x23,
    CmdWriteKeyGlyphs = 0x24,
    CmdWritePagerId = 0x26,
    CmdSetClock = 0x28,
    CmdWriteStaffGlyphs = 0x34,
    CmdWriteStaffName = 0x36,
    CmdCheckGlyphPairing = 5,
    CmdCheckTextPairing = 6,
    CmdCheckKeypads = 7,
    CmdCheckCustomKeys = 8,
};

// The link steps once a tick of the main window's precise link timer; every
// wait of the link is a number of these ticks.
inline constexpr int LinkTickMs = 30;

// Process-wide link state.
extern uint8_t DataPortReopenRequest;  // a reopen of DataPortName is due
extern int32_t DataLinkWait;           // ticks left until the next step
extern uint8_t DataLinkBusy;           // a command sequence runs
extern int32_t IdleFrameCount;         // idle frames since the last clock frame, 0..5
// 3 after every good frame; the frame sent in the same step holds it until
// the frame's reply is due and one status tick more. Counted down by the
// status display.
extern int32_t DataLinkAliveCount;
extern uint32_t LastReceivedCode;  // last caller code of a poll reply
extern uint32_t LastReportedId;    // the same code, kept whole; all bits set at start
extern uint8_t LastKeyNumber;      // low 4 bits of the last code
// Poll replies that brought a code, counted from process start. The key value
// timer cuts LastReceivedCode down to its key number; a reader that compares
// this count with the one it last saw knows a code arrived since, and finds
// it whole in LastReportedId.
extern uint32_t ReportedCodeCount;
extern uint8_t WriteNameFlag;         // the write ends with the staff name
extern std::string StaffNameToWrite;  // UTF-8; sent as at most 10 GBK bytes

// What the link shows on the main window; the main window implements it.
struct DataLinkDisplay {
    virtual ~DataLinkDisplay() = default;
    virtual void setProgress(int position) = 0;
    // A poll reply brought a caller code (shown in hex, the key as one digit).
    virtual void showReportedCode(uint32_t code, uint8_t keyNumber) = 0;
    // Whether custom key values are in use: the read then includes the keys.
    virtual bool customKeysChecked() = 0;
};

// The progress of a write: every record, block and slot its stages have
// done, the check's included. A read shares the write's indexes.
int WriteProgress();

// The link's state at process start (the display and the clock stay).
void ResetDataLinkState();

// Installs the display; nullptr removes it.
void setDataLinkDisplay(DataLinkDisplay* display);

// Local time for the clock frame; localtime_r of now unless replaced.
using LocalClock = std::function<std::tm()>;
void setDataLinkClock(LocalClock clock);

// Starts writing the image built last, along the way its record counts
// decide (bandcfg/link/write_path.h). Every write index starts at 0. Before
// the write is reported done, the pairing, keypad and custom key slots it
// filled are read back and compared with the image; a difference ends the
// write with a box that asks for it again. Returns the steps the progress
// counts: the records, the label and key glyph blocks and the slots read back.
int StartImageWrite();

// Slots read back so far by the check that ends a write.
int WriteCheckSlotsRead();

// Starts reading the wristband back: its glyph and text pairing slots, its
// keypad slots and, while custom key values are in use, its custom key slots.
// Every read slot and read-back index starts at 0; the lists keep what they
// held until an entry replaces it. Returns the steps the progress counts (the
// pairing slots).
int StartWristbandRead();

// What the last read recorded, packed in order: the glyph pairing entries,
// then the text pairing entries (identifier, name or code); the keypad
// entries (number, name).
std::vector<GridRow> ReadBackPairingRows();
std::vector<GridRow> ReadBackKeypadRows();

// One tick of the link (Timer7).
void StepDataLink();
// The three parts of a step, in this order.
void ReadDataPortReply();
void ReopenDataPort();
void SendNextDataFrame();

// Writes the bytes when the port is open, without waiting: what the line does
// not take at once goes out on the next ticks, and a frame not wholly sent
// when its reply is due makes a failed step. The outcome shows as a reply or none.
void WriteDataPort(const uint8_t* bytes, size_t n);
