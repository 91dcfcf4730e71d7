#pragma once
// Support for tests that build real windows (off screen): a temporary program
// folder that is also the current directory, a recorder that answers every
// message box, and fresh process-wide state for each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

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

// A temporary folder used as the program folder and the current directory.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path store() const { return path_ / "datarecord.mdb"; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Runs SQL on a store file directly (setting up or checking rows).
void execSql(const std::filesystem::path& file, const std::string& sql);
std::vector<std::vector<std::string>> queryRows(const std::filesystem::path& file, const std::string& sql);

// Processes pending window events (deferred deletes included).
void processEvents();

}  // namespace testsupport
