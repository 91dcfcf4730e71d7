/*
 * Sends each file dialog call to the test responder when one is installed, else to the presenter,
 * and answers nothing when neither is.
 */
#include "file_dialog.h"

namespace ui {
namespace {
FileDialogHandler& presenter() {
    static FileDialogHandler h;
    return h;
}
FileDialogHandler& responder() {
    static FileDialogHandler h;
    return h;
}
}  // namespace

std::optional<std::string> RunFileDialog(const FileDialogCall& call) {
    // The handler is copied before the call, so the copy runs even if the call installs another.
    if (FileDialogHandler r = responder()) return r(call);
    if (FileDialogHandler p = presenter()) return p(call);
    return std::nullopt;
}

void setFileDialogPresenter(FileDialogHandler p) { presenter() = std::move(p); }
void setFileDialogResponder(FileDialogHandler r) { responder() = std::move(r); }

}  // namespace ui
