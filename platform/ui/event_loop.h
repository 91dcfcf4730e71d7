#pragma once
// How event handlers run, and what a nested event loop owes them.
//
// - Every handler of a control, timer or form runs through dispatch(): inside
//   ui::guard, and not at all once the form it belongs to has been released.
// - A released form is hidden at once and destroyed only after every handler
//   on the stack has returned. A handler entered again from a nested loop (a
//   tick, an accessibility action, a queued click) therefore never meets a
//   deleted object, and the handler that released the form may go on.
// - A nested loop (a message box, a modal dialog) keeps every timer ticking,
//   the one whose handler opened it included, so that handler may run again
//   inside the loop that its own earlier call opened. Qt alone never delivers
//   a timer's event while that timer's previous handler is still running.

#include <functional>

class QDialog;
class QObject;

namespace ui {

class Form;
class Timer;

using Handler = std::function<void()>;

// Runs `handler` as an event handler of `source` (a control, a timer or a form).
void dispatch(const QObject* source, const Handler& handler);

// Runs the dialog modally (its own event loop) with every timer ticking; returns its result.
int execModal(QDialog& dialog);

namespace detail {
// The form is destroyed once no handler runs any more.
void destroyWhenIdle(Form* form);
// Brackets a timer's handler, so that a nested loop opened inside it can keep the timer ticking.
void timerHandlerStarts(Timer* timer);
void timerHandlerEnds(Timer* timer);
// Starts a running timer again (a new id), keeping its period and precision.
void restartRunningTimer(Timer& timer);
}  // namespace detail

}  // namespace ui
