#pragma once
// The call queue and the link to the pager transmitter on the call port.
//
// Call fills the queue with the pager IDs of the ticked staff rows; every
// 1.2 s step reads what the transmitter answered, reopens the port after a
// comm error, and writes one text command: the next call while the queue has
// IDs left, else a test command. The transmitter's answers drive what the
// main window shows, through CallLinkView. Everything runs on the window
// thread; the state below is process-wide, as the main window, the call-port
// dialog and start-up all work on it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/serial_port.h"

// What the call link shows on the main window; the main window implements it.
class CallLinkView {
public:
    virtual ~CallLinkView() = default;
    virtual void setCallSentNoteVisible(bool visible) = 0;  // Label29
    // Timer4, which hides the note; enabling it while it runs does not restart it.
    virtual void setCallSentNoteTimerEnabled(bool enabled) = 0;
    virtual void setCallButtonEnabled(bool enabled) = 0;  // BitBtn24
    // true: the on-line picture Image4 shows and Image3 hides; false: the reverse.
    virtual void setLinkOnLineShown(bool onLine) = 0;
};

inline constexpr size_t kCallQueueCapacity = 200;
inline constexpr size_t kCallFrameLength = 15;
inline constexpr size_t kTestFrameLength = 7;
// Other IDs have no three-digit form; Call leaves them out of the queue.
inline constexpr int32_t kHighestPagerId = 999;
// More queued reply bytes than this are discarded unread.
inline constexpr uint32_t kMaxCallReplyBytes = 500;
// Timer5 ticks (100 ms) that one "ON LINE" keeps the link on line.
inline constexpr int32_t kCallLinkAliveTicks = 20;
inline constexpr int kCallPortBaud = 19200;

extern std::array<uint16_t, kCallQueueCapacity> CallQueue;
extern uint16_t CallQueueCount;  // IDs in the current queue
extern uint16_t CallQueueNext;   // index of the next ID to send; done when not below the count
extern std::array<uint8_t, kCallFrameLength> CallFrameBuffer;
extern serial::Port CallPortHandle;  // closed whenever the call port is
extern uint8_t CallPortOpen;         // open and configured
extern uint8_t CallPortReopenRequest;
extern std::string CallPortName;    // e.g. "ttyUSB1"
extern int32_t CallLinkAliveCount;  // Timer5 ticks left on line
extern uint32_t MultimediaTimerRunning;
extern uint32_t MultimediaTimerId;
extern uint32_t MultimediaTimerPeriod;  // milliseconds

// The call link's state at process start, with the call port closed.
void ResetCallLinkState();

// "AT+CALL=999+" and the pager ID as three digits with leading zeros;
// pagerId must lie in 0 to 999.
std::array<uint8_t, kCallFrameLength> CallCommandFrame(uint16_t pagerId);
// "AT+TEST".
std::array<uint8_t, kTestFrameLength> TestCommandFrame();

// A ticked staff row as Call takes it.
struct TickedStaff {
    std::string name;
    std::string pagerId;  // the text of the row's pager ID
};

// Why a ticked row is not paged.
enum class LeftOutReason {
    PagerIdEmpty,
    PagerIdNotANumber,  // a text the program's integer conversion refuses ("12a", "8 ")
    PagerIdOutOfRange,  // no three-digit form: outside 0 to 999
    QueueFull,          // past the queue's capacity
};

struct LeftOutStaff {
    TickedStaff staff;
    LeftOutReason reason;
};

// What one press of Call pages, and what it leaves out.
struct CallList {
    std::vector<uint16_t> pagerIds;
    std::vector<LeftOutStaff> leftOut;
};

// The whole list of a call, built before the queue is touched: the pager IDs
// of the ticked rows in row order, duplicates included. A row whose pager ID
// cannot be paged (empty, not a number as ui::StrToInt reads numbers, outside
// 0 to 999) is left out with its reason, and so is every row once the queue's
// 200 IDs are taken; the others are paged.
CallList BuildCallList(const std::vector<TickedStaff>& ticked);

// The list (at most the queue's capacity, as BuildCallList gives it) replaces
// the queue, which restarts at its first ID; IDs of an earlier queue not yet
// sent are dropped. An empty list changes nothing: a queue in progress goes on.
void StartCallQueue(const std::vector<uint16_t>& pagerIds);

// A comm error is any error other than a framing error alone.
bool IsCallPortCommError(uint32_t errors);

// Timer3, every 1200 ms: ReadCallPortReply, ReopenCallPort, SendNextCallFrame.
void CallLinkStep(CallLinkView& view);
// Reads and handles what the transmitter sent since the last step.
void ReadCallPortReply(CallLinkView& view);
// Reopens the call port, silently, when a comm error asked for it.
void ReopenCallPort();
// Writes the next call of the queue, or a test command when the queue is done.
void SendNextCallFrame();
// Writes the bytes when the call port is open; the result is not examined.
void WriteCallPort(const uint8_t* buffer, size_t length);

// Timer4: hides the call-sent note and stops itself.
void HideCallSentNote(CallLinkView& view);
// Timer5, every 100 ms: counts the on-line window down and shows the link state.
void CountDownCallLinkAlive(CallLinkView& view);

// The 10 ms periodic timer the program runs from start-up until the first
// reopen or the window's close. It is kept as state only: a Linux timer needs
// no resolution request, so nothing is asked of the system.
void StartMultimediaTimer();
void StopMultimediaTimer();
void MultimediaTimerProc();
