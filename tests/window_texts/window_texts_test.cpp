// Every text of every window of both programs fits its control, in English
// and in Chinese, at the layouts' own scale, in the programs' own font.

#include <gtest/gtest.h>

#include <QApplication>

#include "bandcall/globals.h"
#include "bandcfg/globals.h"
#include "common/language.h"
#include "cut_texts.h"
#include "forms_test_support.h"
#include "platform/ui/application.h"

namespace {

class WindowTexts : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ui::setProgramFont();
        bandcfg::ResetProgramState();
        bandcall::ResetProgramState();
        LanguageFlag = static_cast<uint8_t>(GetParam());
    }
    void TearDown() override {
        testsupport::processEvents();
        ResetLanguageFlag();
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
};

TEST_P(WindowTexts, NoTextOfAnyWindowIsCutOff) {
    EXPECT_EQ(windowtexts::CutTextsOfEveryWindow(folder.store()), std::vector<windowtexts::CutText>{});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{}) << "the sample rows keep every input rule";
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTexts, ::testing::Values(1, 0),
                         [](const auto& language) { return language.param == 1 ? "English" : "Chinese"; });

}  // namespace
