/*
 * Notes a window and its focused control, and later gives the focus back to that control. When the
 * control is deleted, hidden, disabled or no longer in the window, the window's first control that
 * Tab reaches gets it instead.
 */
#include "platform/ui/focus_return.h"

#include <QTimer>

namespace ui {
namespace {

bool canTakeFocus(const QWidget& control, const QWidget& window) {
    return control.window() == &window && control.isVisible() && control.isEnabled();
}

}  // namespace

FocusReturn::FocusReturn(QWidget* window) : window_(window), control_(window ? window->focusWidget() : nullptr) {}

void FocusReturn::giveBack() const {
    if (!window_ || !window_->isVisible() || !window_->isEnabled()) return;
    // With no control noted, or one that cannot take the focus, the first control in tab order is
    // used; with none of those, nothing changes.
    QWidget* control = control_ && canTakeFocus(*control_, *window_) ? control_.data() : FirstInTabOrder(window_);
    if (control) control->setFocus(Qt::OtherFocusReason);
}

void FocusReturn::giveBackLater() const {
    if (!window_) return;
    // The copy's guarded pointers go null if the window or control is deleted before the
    // zero-delay timer fires.
    QTimer::singleShot(0, window_, [focus = *this] { focus.giveBack(); });
}

QWidget* FirstInTabOrder(QWidget* window) {
    // The focus chain runs round from the window back to itself, so the walk stops after one full
    // turn.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && canTakeFocus(*w, *window)) return w;
    return nullptr;
}

}  // namespace ui
