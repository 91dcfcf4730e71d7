#pragma once
// A main window over a temporary store, shown off screen, for the older
// editors that its layout hides; helpers to click and double-click grid cells.

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "bandcfg/pairing_grids.h"
#include "forms_test_support.h"

namespace hiddeneditor {

class HiddenEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bandcfg::ResetProgramState();
        form = std::make_unique<bandcfg::TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        boxes.boxes.clear();
    }

    void TearDown() override {
        form.reset();
        testsupport::processEvents();
        bandcfg::ResetProgramState();
    }

    static QPoint centreOf(const ui::StringGrid& grid, int column, int row) {
        const ui::CellRect r = grid.cellRect(column, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void clickCell(ui::StringGrid& grid, int column, int row) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, column, row));
    }
    static void doubleClickCell(ui::StringGrid& grid, int column, int row) {
        clickCell(grid, column, row);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, column, row));
    }
    static void setRow(ui::StringGrid& grid, int row, const std::string& number, const std::string& text) {
        grid.setCell(GridNumberColumn, row, number);
        grid.setCell(GridTextColumn, row, text);
    }

    // The one box recorded since the last call, as (text, caption); fails unless exactly one.
    std::pair<std::string, std::string> takeBox() {
        EXPECT_EQ(boxes.boxes.size(), 1u) << ::testing::PrintToString(boxes.texts());
        std::pair<std::string, std::string> box;
        if (!boxes.boxes.empty()) {
            EXPECT_EQ(boxes.boxes[0].buttons, ui::Buttons::Ok);
            EXPECT_EQ(boxes.boxes[0].icon, ui::Icon::None);
            box = {boxes.boxes[0].text, boxes.boxes[0].caption};
        }
        boxes.boxes.clear();
        return box;
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<bandcfg::TForm1> form;
};

}  // namespace hiddeneditor
