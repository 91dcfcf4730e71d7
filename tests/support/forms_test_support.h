#pragma once
// Support for tests that build real windows (off screen): a recorder that
// answers every message box, the processing of pending window events and
// typed text; with the program folder and its store file (program_folder.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "program_folder.h"

class QWidget;

namespace testsupport {

// Records every message box and answers it (OK unless told otherwise).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    std::vector<ui::MessageBoxCall> boxes;
    // Answer of the next boxes; the default is OK.
    ui::Result answer = ui::Result::Ok;
    // Runs inside each box, while it is open (e.g. to tick timers).
    std::function<void(const ui::MessageBoxCall&)> whileOpen;
    // Texts of the recorded boxes, for compact asserts.
    std::vector<std::string> texts() const;
};

// Processes pending window events (deferred deletes included).
void processEvents();

// Types each character of a UTF-8 text as one key press carrying it, as an
// input method delivers Chinese characters (QTest spells ASCII only).
void typeText(QWidget* widget, const char* utf8);

// Text that reaches a box without being typed, each the way a user brings it
// in: through the clipboard and the paste key (Ctrl+V), dragged from another
// program and dropped at the box's left edge, or committed by an input method.
void pasteText(QWidget* widget, const std::string& utf8);
void dropText(QWidget* widget, const std::string& utf8);
void commitText(QWidget* widget, const std::string& utf8);

// The three ways above, by name, for tables of cases.
struct Arrival {
    const char* name;
    void (*bring)(QWidget* widget, const std::string& utf8);
};
inline const Arrival Arrivals[] = {{"pasted", pasteText}, {"dropped", dropText}, {"committed", commitText}};

// Text an accessibility client (a screen reader, an on-screen keyboard, an
// input method) brings in through the box's accessibility interface
// (QAccessible::queryAccessibleInterface): inserted at the cursor, replacing
// the selection, through its editable text; or set as its whole value, made
// of what the box held with the text put in at the cursor in place of the
// selection. Qt sets the box's whole text either way, so the box's rules see
// the text after the cursor arrive again too.
void accessibleInsertText(QWidget* widget, const std::string& utf8);
void accessibleSetText(QWidget* widget, const std::string& utf8);
// Typed, one key press a character (typeText).
void typeString(QWidget* widget, const std::string& utf8);

// Every way a user brings text into a box, typing included.
inline const Arrival EveryWayIn[] = {
    {"typed", typeString},
    {"pasted", pasteText},
    {"dropped", dropText},
    {"committed", commitText},
    {"inserted by an accessibility client", accessibleInsertText},
    {"set by an accessibility client", accessibleSetText},
};

}  // namespace testsupport
