/*
 * Holds the process-wide handlers and title behind MessageBox. A call goes to the responder when
 * one is installed, else to the presenter. With neither installed, nothing is shown and the answer
 * is Ok.
 */
#include "message_box.h"

namespace ui {
namespace {
MessageBoxHandler& presenter() {
    static MessageBoxHandler h;
    return h;
}
MessageBoxHandler& responder() {
    static MessageBoxHandler h;
    return h;
}
std::string& title() {
    static std::string t;
    return t;
}
}  // namespace

void setApplicationTitle(const std::string& t) { title() = t; }
const std::string& applicationTitle() { return title(); }

Result MessageBox(const MessageBoxCall& call) {
    // Copy the handler: a nested box shown from within may replace it.
    if (MessageBoxHandler r = responder()) return r(call);
    // The presenter is used only while no responder is installed, so a test's answers replace
    // every real box.
    if (MessageBoxHandler p = presenter()) return p(call);
    return Result::Ok;
}

void setMessageBoxPresenter(MessageBoxHandler p) { presenter() = std::move(p); }
void setMessageBoxResponder(MessageBoxHandler r) { responder() = std::move(r); }

}  // namespace ui
