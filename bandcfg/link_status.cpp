/*
 * Turns what the data link finished into what the main window shows, once per Timer1 tick. The
 * link raises one-shot flags in the image. The tick clears each flag and shows its picture,
 * message or progress change, then sets the progress bar and the link icon. A done picture also
 * starts Timer2, whose tick hides it again.
 */
#include "bandcfg/link_status.h"

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "common/messages.h"

uint8_t LinkStatusFirstTick = 1;

void ResetLinkStatusState() { LinkStatusFirstTick = 1; }

namespace {

// Clears a one-shot flag; true when it was set. Every flag is cleared before
// anything is shown for it, so a tick inside a message box acts on it once.
bool take(uint8_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

void showStageDone(LinkStatusView& view) {
    view.showDonePicture();
    // Timer2's tick then calls HideDonePicture, which removes the picture.
    view.enableTimer2();
}

void showReadDone(LinkStatusView& view) {
    view.showReadBack();
    ShowSameTextMessage("对码读取成功", "系统提示");
    view.hideProgress();
}

void showWriteDone(LinkStatusView& view) {
    ShowMessage(MessageKind::WriteSuccess, "对码写入成功", "Write Watch succeeded");
    view.hideProgress();
}

int progressPosition() {
    const QZ274_info_class& d = DeviceImage;
    // While a read runs, the bar counts the read slots of all three lists, for example 3 + 2 + 1 =
    // 6.
    if (d.CurrentCommand == CmdReadPairing) return d.ReadGlyphSlot + d.ReadTextSlot + d.ReadKeypadSlot;
    return WriteProgress();
}

void showLinkState(LinkStatusView& view) {
    // Each tick uses up one unit of the alive count. At 3, the link shows online for three ticks
    // (600 ms) when nothing raises it again, then off-line.
    if (DataLinkAliveCount > 0) {
        view.setLinkOnline(true);
        --DataLinkAliveCount;
    } else {
        view.setLinkOnline(false);
    }
}

}  // namespace

void StepLinkStatus(LinkStatusView& view) {
    QZ274_info_class& d = DeviceImage;
    if (take(LinkStatusFirstTick)) view.focusPairingGrid();
    if (take(d.PairingDone)) showStageDone(view);
    if (take(d.ReadDone)) showReadDone(view);
    if (take(d.WriteDone)) showWriteDone(view);
    if (take(d.ClearDone)) showStageDone(view);
    if (take(d.LabelGlyphsDone)) showStageDone(view);
    view.setProgress(progressPosition());
    showLinkState(view);
}

void HideDonePicture(LinkStatusView& view) {
    view.hideDonePicture();
    // Stopping the timer keeps it from firing again until the next done picture enables it.
    view.disableTimer2();
}
