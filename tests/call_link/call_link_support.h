#pragma once
// What the call-link tests share: a main window that records what the link
// shows, and a clean process-wide call state for each test.

#include "bandcall/call_link.h"

// Timer4 is modelled as a running flag and a count of its starts: enabling
// it while it runs must not count as a new start.
struct FakeCallLinkView : CallLinkView {
    bool noteVisible = false;
    bool noteTimerRunning = false;
    int noteTimerStarts = 0;
    bool callButtonEnabled = false;
    bool onLineShown = false;  // false: Image3 (off line) shows

    void setCallSentNoteVisible(bool visible) override { noteVisible = visible; }
    void setCallSentNoteTimerEnabled(bool enabled) override {
        if (enabled && !noteTimerRunning) ++noteTimerStarts;
        noteTimerRunning = enabled;
    }
    void setCallButtonEnabled(bool enabled) override { callButtonEnabled = enabled; }
    void setLinkOnLineShown(bool onLine) override { onLineShown = onLine; }
};
