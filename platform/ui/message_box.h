#pragma once
// The one function through which every message box of both programs goes.
// Qt-free: the real box is a presenter that the application installs; a test
// installs a responder that records each box and answers it.

#include <functional>
#include <string>

namespace ui {

enum class Buttons { Ok, OkCancel };
enum class Icon { None, Information, Error };
enum class Result { Ok, Cancel };

struct MessageBoxCall {
    std::string text;
    std::string caption;  // an empty caption shows an empty title bar
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool custom = false;  // a custom message dialog (no icon) rather than the system box
    // The buttons' texts, in the program's language of the moment.
    std::string okText = "OK";
    std::string cancelText = "Cancel";
};

using MessageBoxHandler = std::function<Result(const MessageBoxCall&)>;

// Shows the box modally (timers keep firing meanwhile) and returns the button pressed.
Result MessageBox(const MessageBoxCall& call);

// The real box; installed once by the application object.
void setMessageBoxPresenter(MessageBoxHandler presenter);
// Tests: answers every box instead of the presenter while installed; nullptr removes it.
void setMessageBoxResponder(MessageBoxHandler responder);

// The application title: the caption of the plain message box.
void setApplicationTitle(const std::string& title);
const std::string& applicationTitle();

}  // namespace ui
