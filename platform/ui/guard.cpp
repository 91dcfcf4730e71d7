/*
 * Runs event handlers so that an escaping exception becomes a message box instead of leaving the
 * handler. A std::exception goes first to the installed explainer, and to the standard error box
 * only when no explainer is installed or it returns false.
 */
#include "guard.h"

#include <exception>

#include "message_box.h"

namespace ui {

namespace {

// A function-local static, so the explainer exists at its first use from any file.
ErrorExplainer& installedExplainer() {
    static ErrorExplainer explainer;
    return explainer;
}

void show(const std::exception& e) {
    const ErrorExplainer& explainer = installedExplainer();
    if (explainer && explainer(e)) return;
    showException(e.what());
}

}  // namespace

void setErrorExplainer(ErrorExplainer explainer) { installedExplainer() = std::move(explainer); }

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
        show(e);
    } catch (...) {
        // An exception of any other type carries no text, so the box shows an empty message.
        showException("");
    }
}

}  // namespace ui
