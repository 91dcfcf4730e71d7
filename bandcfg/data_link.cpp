#include "bandcfg/data_link.h"

#include "bandcfg/device_image.h"
#include "bandcfg/link/frames.h"
#include "bandcfg/link/read_chain.h"
#include "bandcfg/link/receipt.h"
#include "bandcfg/link/sequence.h"
#include "bandcfg/link/stages.h"
#include "bandcfg/link/write_check.h"
#include "common/data_port.h"

#include <algorithm>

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

using datalink::Bytes;
using datalink::Reply;
using datalink::Stage;

namespace {

constexpr int kAliveTicks = 3;
constexpr int kIdlePollsPerClock = 5;
// The status display counts DataLinkAliveCount down on its 200 ms timer.
constexpr int kStatusTickMs = 200;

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

// Whether the reply read in the last step was a good frame.
bool lastReplyGood = false;

// A frame sent in the step that read a good frame keeps the link shown on
// line until the frame's reply is due, and one status tick longer. A good
// frame shows it for kAliveTicks status ticks, exactly as long as a clear
// waits for its reply: without the tick more, a status tick that falls just
// before that reply would show a wristband that answers as off line, and
// disable the write button. A frame sent after a step without a good reply
// holds nothing: a wristband fallen silent shows off line as before.
void holdOnLineUntilDue(int32_t wait) {
    if (!lastReplyGood) return;
    const int32_t statusTicksUntilDue = (wait * LinkTickMs + kStatusTickMs - 1) / kStatusTickMs;
    DataLinkAliveCount = std::max(DataLinkAliveCount, statusTicksUntilDue + 1);
}

void send(const Stage& stage) {
    const Bytes frame = datalink::frameOf(stage);
    WriteDataPort(frame.data(), frame.size());
    DataLinkWait = stage.wait;
    holdOnLineUntilDue(stage.wait);
}

void sendIdleFrame() {
    if (IdleFrameCount < kIdlePollsPerClock) {
        ++IdleFrameCount;
        send(*datalink::findStage(CmdPoll));
    } else {
        IdleFrameCount = 0;
        send(*datalink::findStage(CmdSetClock));
    }
}

// A good reply while a sequence runs acknowledges the frame in flight only
// when it carries that frame's command byte and its stage takes it; any other
// reply (a late repeat of an earlier acknowledgement, a reply of another
// command, a lone zero byte) moves nothing. A reply read while a new request
// waits belongs to the stage the request replaces: it moves nothing and is
// taken as answered.
datalink::Answer answerToFrameInFlight(const Reply& reply) {
    const QZ274_info_class& d = DeviceImage;
    if (d.NextCommand != 0) return datalink::Answer::Acknowledged;
    const Stage* stage = datalink::findStage(d.CurrentCommand);
    if (!stage || reply.command() != datalink::commandByteOf(*stage)) return datalink::Answer::Nothing;
    return datalink::acknowledge(*stage, reply);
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
    if (datalink::display()) datalink::display()->showReportedCode(code, LastKeyNumber);
}

}  // namespace

std::tm datalink::linkLocalTime() { return localClock()(); }

void ResetDataLinkState() {
    DataPortReopenRequest = 0;
    DataLinkWait = 0;
    DataLinkBusy = 0;
    IdleFrameCount = 0;
    DataLinkAliveCount = 0;
    lastReplyGood = false;
    LastReceivedCode = 0;
    LastReportedId = 0xFFFFFFFF;
    LastKeyNumber = 0;
    ReportedCodeCount = 0;
    WriteNameFlag = 0;
    StaffNameToWrite.clear();
    datalink::memory() = {};
}

void setDataLinkDisplay(DataLinkDisplay* d) { datalink::display() = d; }

void setDataLinkClock(LocalClock c) { localClock() = c ? std::move(c) : LocalClock(currentLocalTime); }

void StepDataLink() {
    // What the line did not take of the last frame goes out as soon as it can.
    if (DataPortOpen) DataPortHandle.sendPending();
    datalink::countLinkTick();
    if (DataLinkWait != 0) --DataLinkWait;
    if (DataLinkWait != 0) return;
    ReadDataPortReply();
    ReopenDataPort();
    SendNextDataFrame();
}

void ReadDataPortReply() {
    Bytes bytes;
    const datalink::Receipt receipt = datalink::receiveReply(bytes);
    lastReplyGood = receipt == datalink::Receipt::Good;
    if (lastReplyGood) DataLinkAliveCount = kAliveTicks;
    if (!DataLinkBusy) {
        if (receipt != datalink::Receipt::Good) return;
        DeviceImage.FailCount = 0;
        onIdleReply(Reply(bytes));
        return;
    }
    // A running sequence counts every step that does not move it: no reply, a
    // bad sum, a purge, and a good reply that acknowledges nothing alike. A
    // line that answers every frame with nonsense ends the sequence as a
    // silent one does, instead of keeping it alive for ever. A wristband
    // that answers it is still at the frame is waited for, within a time.
    if (receipt != datalink::Receipt::Good) {
        datalink::countFailedStep();
        return;
    }
    switch (answerToFrameInFlight(Reply(bytes))) {
    case datalink::Answer::Acknowledged: datalink::countAcknowledgement(); break;
    case datalink::Answer::StillBusy: datalink::countStillBusyAnswer(); break;
    case datalink::Answer::Nothing: datalink::countFailedStep(); break;
    }
}

void ReopenDataPort() {
    if (DataPortReopenRequest != 1) return;
    if (OpenDataPortQuietly(DataPortName)) DataPortReopenRequest = 0;
}

void SendNextDataFrame() {
    QZ274_info_class& d = DeviceImage;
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
    if (datalink::findStage(d.NextCommand)) d.CurrentCommand = d.NextCommand;
    d.NextCommand = 0;
    // An index moves only when a reply acknowledges it, so a frame that got
    // no good reply goes out again here, unchanged: the only retry.
    const Stage* stage = datalink::findStage(d.CurrentCommand);
    if (stage && datalink::hasFrameToSend(*stage)) send(*stage);
}

void WriteDataPort(const uint8_t* bytes, size_t n) {
    if (DataPortOpen == 1 && DataPortHandle.isOpen()) DataPortHandle.write(bytes, n);
}
