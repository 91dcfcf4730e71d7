#pragma once
// The keyboard focus goes back where the user left it once a dialog or a
// message box closes: to the control that had it in the window the dialog or
// box was opened over or, when that control can take it no more (deleted,
// hidden or disabled), to that window's first control in tab order.
//
// Qt alone gives a window that is active again the control it last focused,
// but a window that was disabled meanwhile (a record dialog disables its main
// window) has lost that control; Qt then picks the window's first control
// that takes the focus, wherever the user was.

#include <QPointer>
#include <QWidget>

namespace ui {

class FocusReturn {
public:
    FocusReturn() = default;
    // Notes the control that has the focus in `window` (none when it has none).
    explicit FocusReturn(QWidget* window);

    // Gives the focus back, if the window is still shown and enabled.
    void giveBack() const;
    // The same once the handler running now has returned, when the window
    // may have been enabled again.
    void giveBackLater() const;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> control_;
};

// The first shown, enabled control of the window that Tab reaches; nullptr when none.
QWidget* FirstInTabOrder(QWidget* window);

}  // namespace ui
