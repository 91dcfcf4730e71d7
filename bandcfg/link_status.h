#pragma once
// What the data link finished, turned into what the user sees: the done
// picture, the end-of-write and end-of-read messages, the progress bar, the
// link icons and the buttons that need a live link. Runs on the main
// window's 200 ms timer (Timer1) and its 1 s picture timer (Timer2).

#include <cstdint>

// The main window's side; the window implements it.
struct LinkStatusView {
    virtual ~LinkStatusView() = default;
    // First tick: the keyboard focus goes to the pairing grid.
    virtual void focusPairingGrid() = 0;
    virtual void showDonePicture() = 0;
    virtual void hideDonePicture() = 0;
    // Enabling the picture timer while it runs does not restart it.
    virtual void enableTimer2() = 0;
    virtual void disableTimer2() = 0;
    virtual void setProgress(int position) = 0;
    virtual void hideProgress() = 0;
    // Online: the on-line icon and the write and read buttons enabled;
    // otherwise the off-line icon and both buttons disabled.
    virtual void setLinkOnline(bool online) = 0;
    // A read finished: the read-back lists go into the grids and the key panel.
    virtual void showReadBack() = 0;
};

// Set at start, cleared by the first status tick.
extern uint8_t LinkStatusFirstTick;
void ResetLinkStatusState();

// One Timer1 tick.
void StepLinkStatus(LinkStatusView& view);
// The Timer2 tick: the done picture goes.
void HideDonePicture(LinkStatusView& view);
