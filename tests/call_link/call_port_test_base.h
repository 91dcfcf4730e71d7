#pragma once
// Serial ports in a temporary device folder, the call-link state reset around
// each test, and every message box recorded.

#include <gtest/gtest.h>

#include <vector>

#include "call_link_support.h"
#include "platform/ui/message_box.h"
#include "tests/fixtures/pseudo_terminal.h"

class CallPortTestBase : public testing::Test {
protected:
    void SetUp() override {
        ResetCallLinkState();
        ui::setMessageBoxResponder([this](const ui::MessageBoxCall& box) {
            boxes_.push_back(box);
            return ui::Result::Ok;
        });
    }
    void TearDown() override {
        ui::setMessageBoxResponder(nullptr);
        ResetCallLinkState();
    }

    fixtures::DeviceFolder folder_;
    std::vector<ui::MessageBoxCall> boxes_;
};
