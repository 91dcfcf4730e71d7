#pragma once
// Support for tests that build real windows (off screen): a recorder that
// answers every message box, and the processing of pending window events;
// with the program folder and its store file (program_folder.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "program_folder.h"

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

}  // namespace testsupport
