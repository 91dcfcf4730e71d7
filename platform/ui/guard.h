#pragma once
#include <exception>
#include <functional>
#include <string>

namespace ui {

// Runs an event handler. An exception it throws is shown in the standard
// error box with the exception's text, and the program goes on; one that the
// installed explainer knows is shown in the explainer's own box instead.
void guard(const std::function<void()>& handler) noexcept;

// Shows an exception of a kind the program explains itself (trouble with a
// file it keeps, say) in a box of its own and returns true; false leaves the
// exception to the standard error box. One explainer at a time; an empty one
// leaves every exception to the standard box.
using ErrorExplainer = std::function<bool(const std::exception&)>;
void setErrorExplainer(ErrorExplainer explainer);

// The standard error box: the exception's text, the application title.
void showException(const std::string& text);

}  // namespace ui
