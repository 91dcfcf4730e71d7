#pragma once
// What the staff, area, caller and keypad dialogs share: how one is shown and
// how it lets the main window go again, and the statements they (and the
// commands under the lists) run on the records store.
//
// A record dialog is created anew by the command that opens it and is owned by
// the application: no parent widget, kept on top, centred on the main window.
// While it is open the main window is disabled, so the lists and their rows
// cannot change under it. OK and Cancel release it; the title-bar close only
// hides it. Every way out enables the main window again.

#include <string>
#include <vector>

#include "platform/ui/controls.h"

class RecordDialog : public ui::Form {
protected:
    RecordDialog(int clientWidth, int clientHeight);

    // Shown at once, on top of and centred on the main window.
    void showOverMainWindow();

    static void disableMainWindow();
    static void enableMainWindow();
};

// A ":name" parameter of a statement and its value.
struct StatementParam {
    std::string name;
    std::string value;
};
using StatementParams = std::vector<StatementParam>;

// Runs a statement without rows through the main window's query, the
// connection closed before and after it. Every outside value travels in `params`.
void RunRecordWrite(const std::string& sql, const StatementParams& params = {});

// Runs a read through the main window's query and tells whether it gave at
// least one row; the query is closed afterwards.
bool RecordFound(const std::string& sql, const StatementParams& params);
