#include "bandcall/call_link.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "bandcall/call_port.h"
#include "platform/ui/conversion.h"

std::array<uint16_t, kCallQueueCapacity> CallQueue{};
uint16_t CallQueueCount = 0;
uint16_t CallQueueNext = 0;
std::array<uint8_t, kCallFrameLength> CallFrameBuffer{};
serial::Port CallPortHandle;
uint8_t CallPortOpen = 0;
uint8_t CallPortReopenRequest = 0;
std::string CallPortName;
int32_t CallLinkAliveCount = 0;
uint32_t MultimediaTimerRunning = 0;
uint32_t MultimediaTimerId = 0;
uint32_t MultimediaTimerPeriod = 10;

namespace {

constexpr std::string_view kCallPrefix = "AT+CALL=999+";
constexpr std::string_view kTestCommand = "AT+TEST";
constexpr std::string_view kSentPhrase = "SEND OK";
constexpr std::string_view kOnLinePhrase = "ON LINE";

bool IsPagerIdInRange(int32_t id) { return id >= 0 && id <= kHighestPagerId; }

// A ticked row's pager ID as Call reads it: the ID to page, or why there is none.
struct PagerIdReading {
    uint16_t id = 0;
    std::optional<LeftOutReason> fault;
};

PagerIdReading ReadPagerId(const std::string& text) {
    if (text.empty()) return {0, LeftOutReason::PagerIdEmpty};
    int32_t id = 0;
    try {
        id = ui::StrToInt(text);
    } catch (const ui::ConversionError&) {
        return {0, LeftOutReason::PagerIdNotANumber};
    }
    // A wristband has a three-digit ID; any other value would page nobody
    // with a frame of non-digits.
    if (!IsPagerIdInRange(id)) return {0, LeftOutReason::PagerIdOutOfRange};
    return {static_cast<uint16_t>(id), std::nullopt};
}

// The reply as the transmitter's text: it ends at the first NUL byte, if any.
std::string_view ReplyText(const std::vector<uint8_t>& bytes) {
    const char* text = reinterpret_cast<const char*>(bytes.data());
    return {text, strnlen(text, bytes.size())};
}

}  // namespace

void ResetCallLinkState() {
    CallQueue.fill(0);
    CallQueueCount = 0;
    CallQueueNext = 0;
    CallFrameBuffer.fill(0);
    CallPortHandle.close();
    CallPortOpen = 0;
    CallPortReopenRequest = 0;
    CallPortName.clear();
    CallLinkAliveCount = 0;
    MultimediaTimerRunning = 0;
    MultimediaTimerId = 0;
    MultimediaTimerPeriod = 10;
}

std::array<uint8_t, kCallFrameLength> CallCommandFrame(uint16_t pagerId) {
    std::array<uint8_t, kCallFrameLength> frame{};
    std::memcpy(frame.data(), kCallPrefix.data(), kCallPrefix.size());
    frame[12] = static_cast<uint8_t>('0' + pagerId / 100);
    frame[13] = static_cast<uint8_t>('0' + pagerId % 100 / 10);
    frame[14] = static_cast<uint8_t>('0' + pagerId % 10);
    return frame;
}

std::array<uint8_t, kTestFrameLength> TestCommandFrame() {
    std::array<uint8_t, kTestFrameLength> frame{};
    std::memcpy(frame.data(), kTestCommand.data(), kTestCommand.size());
    return frame;
}

CallList BuildCallList(const std::vector<TickedStaff>& ticked) {
    CallList list;
    for (const TickedStaff& staff : ticked) {
        const PagerIdReading pagerId = ReadPagerId(staff.pagerId);
        if (pagerId.fault)
            list.leftOut.push_back({staff, *pagerId.fault});
        else if (list.pagerIds.size() == kCallQueueCapacity)
            list.leftOut.push_back({staff, LeftOutReason::QueueFull});
        else
            list.pagerIds.push_back(pagerId.id);
    }
    return list;
}

void StartCallQueue(const std::vector<uint16_t>& pagerIds) {
    if (pagerIds.empty() || pagerIds.size() > kCallQueueCapacity) return;
    std::copy(pagerIds.begin(), pagerIds.end(), CallQueue.begin());
    CallQueueCount = static_cast<uint16_t>(pagerIds.size());
    CallQueueNext = 0;
}

bool IsCallPortCommError(uint32_t errors) { return errors != 0 && errors != serial::CE_FRAME; }

void CallLinkStep(CallLinkView& view) {
    ReadCallPortReply(view);
    ReopenCallPort();
    SendNextCallFrame();
}

void ReadCallPortReply(CallLinkView& view) {
    if (!CallPortOpen) return;
    serial::Port::Status status = CallPortHandle.clearError();
    if (IsCallPortCommError(status.errors)) {
        // The handle stays open until the reopen closes it.
        CallPortOpen = 0;
        CallPortReopenRequest = 1;
        return;
    }
    if (status.queued > kMaxCallReplyBytes) {
        CallPortHandle.purgeReceive();
        return;
    }
    std::vector<uint8_t> reply = CallPortHandle.read(status.queued);
    if (reply.empty()) return;

    std::string_view text = ReplyText(reply);
    if (text.find(kSentPhrase) != std::string_view::npos) {
        view.setCallSentNoteVisible(true);
        view.setCallSentNoteTimerEnabled(true);
    }
    if (text.find(kOnLinePhrase) != std::string_view::npos) CallLinkAliveCount = kCallLinkAliveTicks;
    view.setCallButtonEnabled(true);
}

void ReopenCallPort() {
    if (CallPortReopenRequest != 1) return;
    StopMultimediaTimer();
    // The port that reported the error is still held, and the open is exclusive.
    CallPortHandle.close();
    if (!OpenAndConfigureCallPort(CallPortName)) {
        CallPortOpen = 0;
        return;  // the request stays: the next step tries again
    }
    CallPortOpen = 1;
    CallPortReopenRequest = 0;
}

void SendNextCallFrame() {
    if (!CallPortOpen) return;
    if (CallQueueNext < CallQueueCount) {
        CallFrameBuffer = CallCommandFrame(CallQueue[CallQueueNext]);
        WriteCallPort(CallFrameBuffer.data(), kCallFrameLength);
        ++CallQueueNext;  // sent whatever the write did: there is no retry
        return;
    }
    std::array<uint8_t, kTestFrameLength> test = TestCommandFrame();
    std::memcpy(CallFrameBuffer.data(), test.data(), test.size());
    WriteCallPort(CallFrameBuffer.data(), kTestFrameLength);
}

void WriteCallPort(const uint8_t* buffer, size_t length) {
    if (!CallPortOpen || !CallPortHandle.isOpen()) return;
    CallPortHandle.write(buffer, length);
}

void HideCallSentNote(CallLinkView& view) {
    view.setCallSentNoteVisible(false);
    view.setCallSentNoteTimerEnabled(false);
}

void CountDownCallLinkAlive(CallLinkView& view) {
    if (CallLinkAliveCount == 0) return;
    --CallLinkAliveCount;
    bool onLine = CallLinkAliveCount > 0;
    view.setCallButtonEnabled(onLine);
    view.setLinkOnLineShown(onLine);
}

// The multimedia timer keeps the names of the calling program's timer, though
// on Linux it has no work: no timer needs a resolution asked of the system.
void StartMultimediaTimer() {
    if (MultimediaTimerRunning) return;
    MultimediaTimerRunning = 1;
    MultimediaTimerPeriod = 10;
    MultimediaTimerId = 1;  // the one timer of the process; no system timer stands behind it
}

void StopMultimediaTimer() {
    if (!MultimediaTimerRunning) return;
    MultimediaTimerRunning = 0;
}

void MultimediaTimerProc() {}
