#pragma once
// A temporary device folder for the test's serial ports, the call-link state
// reset around each test, and every message box recorded.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "call_link_support.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/message_box.h"

class CallPortTestBase : public testing::Test {
protected:
    void SetUp() override {
        ResetCallLinkState();
        char pattern[] = "/tmp/call_link_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        serial::setDeviceFolder(folder_);
        ui::setMessageBoxResponder([this](const ui::MessageBoxCall& box) {
            boxes_.push_back(box);
            return ui::Result::Ok;
        });
    }
    void TearDown() override {
        ui::setMessageBoxResponder(nullptr);
        ResetCallLinkState();
        std::filesystem::remove_all(folder_);
    }

    std::string folder_;
    std::vector<ui::MessageBoxCall> boxes_;
};
