#include "platform/ui/event_loop.h"

#include <QDialog>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"

namespace ui {
namespace {

// Handlers on the stack, nested loops included.
int runningHandlers = 0;

std::vector<QPointer<Form>>& formsToDestroy() {
    static std::vector<QPointer<Form>> forms;
    return forms;
}

// Timers whose handler is on the stack, once per running call.
std::vector<QPointer<Timer>>& timersInHandler() {
    static std::vector<QPointer<Timer>> timers;
    return timers;
}

bool belongsToReleasedForm(const QObject* source) {
    for (const QObject* o = source; o; o = o->parent())
        if (auto* form = dynamic_cast<const Form*>(o)) return form->released();
    return false;
}

void destroyReleasedForms() {
    std::vector<QPointer<Form>> forms;
    forms.swap(formsToDestroy());
    for (const QPointer<Form>& form : forms)
        if (form) form->deleteLater();
}

}  // namespace

void dispatch(const QObject* source, const Handler& handler) {
    if (!handler || belongsToReleasedForm(source)) return;
    ++runningHandlers;
    guard(handler);
    if (--runningHandlers == 0) destroyReleasedForms();
}

int execModal(QDialog& dialog) {
    // Qt skips a timer whose handler is still running; started again, it gets
    // a new id and ticks inside the dialog's loop at its usual period.
    for (const QPointer<Timer>& timer : timersInHandler())
        if (timer) detail::restartRunningTimer(*timer);
    return dialog.exec();
}

namespace detail {

void destroyWhenIdle(Form* form) {
    // Posted now, a deferred delete would run as soon as a nested loop turns
    // again, under a handler of the form that is still on the stack.
    if (runningHandlers == 0)
        form->deleteLater();
    else
        formsToDestroy().push_back(form);
}

void timerHandlerStarts(Timer* timer) { timersInHandler().push_back(timer); }

void timerHandlerEnds(Timer* timer) {
    auto& timers = timersInHandler();
    auto last = std::find(timers.rbegin(), timers.rend(), timer);
    if (last != timers.rend()) timers.erase(std::next(last).base());
}

}  // namespace detail
}  // namespace ui
