#include "guard.h"

#include <exception>

#include "message_box.h"

namespace ui {

void showException(const std::string& text) {
    MessageBoxCall call;
    call.text = text;
    call.caption = applicationTitle();
    call.icon = Icon::Error;
    MessageBox(call);
}

void guard(const std::function<void()>& handler) noexcept {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        showException(e.what());
    } catch (...) {
        showException("");
    }
}

}  // namespace ui
