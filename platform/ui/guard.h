#pragma once
#include <functional>
#include <string>

namespace ui {

// Runs an event handler. An exception it throws is shown in the standard
// error box with the exception's text, and the program goes on.
void guard(const std::function<void()>& handler) noexcept;

// The standard error box: the exception's text, the application title.
void showException(const std::string& text);

}  // namespace ui
