#include "bandcfg/link/receipt.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/link/sequence.h"
#include "common/checksum.h"
#include "common/data_port.h"
#include "common/messages.h"

#include <optional>

namespace datalink {

namespace {

constexpr size_t kReplyCapacity = 500;
constexpr int kFailedStepsToAbort = 5;

// The sequence ends as failed; the box comes after the link has gone idle,
// so that ticks inside it only poll.
void abortSequence() {
    QZ274_info_class& d = DeviceImage;
    d.FailCount = 0;
    memory().stillBusyTicks.reset();
    DataLinkBusy = 0;
    if (d.CurrentCommand != 0) ShowMessage(MessageKind::LinkFailure, "数据写入失败", "Data  write failed");
}

// The wristband that says it is still at its frame has been waited for as
// long as it is.
bool waitedLongEnough() {
    const std::optional<int>& waited = memory().stillBusyTicks;
    return waited && *waited >= MostStillBusyTicks;
}

}  // namespace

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

void countLinkTick() {
    std::optional<int>& waited = memory().stillBusyTicks;
    if (waited) ++*waited;
}

void countAcknowledgement() {
    DeviceImage.FailCount = 0;
    memory().stillBusyTicks.reset();
}

void countStillBusyAnswer() {
    DeviceImage.FailCount = 0;
    std::optional<int>& waited = memory().stillBusyTicks;
    if (!waited) waited = 0;
    if (waitedLongEnough()) abortSequence();
}

void countFailedStep() {
    QZ274_info_class& d = DeviceImage;
    if (!DataLinkBusy) return;
    d.FailCount = static_cast<int8_t>(d.FailCount + 1);
    if (d.FailCount >= kFailedStepsToAbort || waitedLongEnough()) abortSequence();
}

}  // namespace datalink
