#pragma once
// The open and save file dialogs, through one function as the message boxes
// are. Qt-free: the real dialog is a presenter that the application installs;
// a test installs a responder that records each call and answers it.

#include <functional>
#include <optional>
#include <string>

namespace ui {

enum class FileDialogKind { Open, Save };

struct FileDialogCall {
    FileDialogKind kind = FileDialogKind::Open;
    // The folder the dialog starts in.
    std::string initialFolder;
    // Pairs of caption and pattern, all separated by vertical bars: "CFG|*.cfg|All|*.*".
    std::string filter;
};

// The chosen file's full path, or nothing when the dialog was cancelled.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogCall&)>;

// Runs the dialog modally (timers keep firing meanwhile). The open dialog
// accepts the typed name of a file that does not exist; the save dialog
// replaces an existing file without asking. Neither adds an extension.
std::optional<std::string> RunFileDialog(const FileDialogCall& call);

// The real dialog; installed once by the application object.
void setFileDialogPresenter(FileDialogHandler presenter);
// Tests: answers every dialog instead of the presenter while installed; nullptr removes it.
void setFileDialogResponder(FileDialogHandler responder);

}  // namespace ui
