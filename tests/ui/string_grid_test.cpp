// The string grid and its popup menu through real mouse, key and context-menu
// events: cells held beyond the shown rows, the select-cell handler and its
// may-select flag, the double click, the draw hook, and where the menu opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/string_grid.h"

namespace {

using Cell = std::pair<int, int>;

// Each test gets a fresh form and grid. The select handler records every cell it is asked about in
// `selects` and answers with `allowSelect`, so a test can count the calls and refuse moves.
class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<ui::Form>();
        form->setClientSize(400, 300);
        // The first test shows what these numbers are: 3 columns, 21 rows in the model, and 51
        // rows held. Cells in rows 21 to 50 are kept but never shown.
        grid = new ui::StringGrid(form.get(), 3, 21, 51);
        grid->setGeometry(10, 10, 300, 200);
        grid->setColumnWidths(80);
        grid->setRowHeights(24);
        grid->onSelectCell = [this](int column, int row, bool& may) {
            selects.emplace_back(column, row);
            may = allowSelect;
        };
        form->show();
        // If the form never appears, the test stops here, before clicks that would land on
        // nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The point is the middle of the cell's rect. The clicks send it to the viewport.
    QPoint centreOf(int column, int row) const {
        const ui::CellRect r = grid->cellRect(column, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid->viewport(), button, {}, centreOf(column, row));
    }
    // A right click reaches the grid's viewport; the context-menu key the grid itself.
    void contextMenu(QContextMenuEvent::Reason reason, QPoint at = {5, 5}) {
        // This picks the widget a real event of that kind reaches. The global point is mapped from
        // the same widget, which the menu positions in the popup test are compared against.
        QWidget* target = reason == QContextMenuEvent::Mouse ? grid->viewport() : grid;
        QContextMenuEvent event(reason, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<ui::Form> form;
    ui::StringGrid* grid;
    std::vector<Cell> selects;
    // This starts true so that ordinary clicks select; a test sets it false to refuse.
    bool allowSelect = true;
};

TEST_F(StringGridTest, HoldsCellsInRowsItDoesNotShow) {
    EXPECT_EQ(grid->model()->rowCount(), 21);
    EXPECT_EQ(grid->heldRows(), 51);
    grid->setCell(2, 50, "held");
    grid->setCell(1, 3, "shown");
    EXPECT_EQ(grid->cell(2, 50), "held");
    EXPECT_EQ(grid->model()->index(3, 1).data().toString(), "shown");
    // Column 3 is one past the three columns, and row 51 is one past the held rows; both throw.
    EXPECT_THROW(grid->setCell(3, 1, "x"), std::out_of_range);
    EXPECT_THROW(grid->cell(0, 51), std::out_of_range);

    // The cells are changed inside the callback, and the model shows the change once it returns.
    grid->changeCells([](ui::CellTable& cells) { cells.set(1, 3, "changed"); });
    EXPECT_EQ(grid->model()->index(3, 1).data().toString(), "changed");
}

TEST_F(StringGridTest, TheSelectHandlerRunsBeforeAClickOrAKeySelectsAndMayRefuse) {
    grid->setFocus();
    // Taking the focus does not call the handler.
    EXPECT_TRUE(selects.empty()) << "taking the focus selects nothing";
    click(1, 2);
    EXPECT_EQ(selects, std::vector<Cell>{Cell(1, 2)});
    EXPECT_EQ(grid->selectedCell(), Cell(1, 2));

    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(selects.back(), Cell(1, 3));
    EXPECT_EQ(grid->selectedCell(), Cell(1, 3));

    // A refused click still calls the handler, and so does the Right key, which is asked about
    // (2,3). The list then has four entries: (1,2), (1,3), (2,5) and (2,3).
    allowSelect = false;
    click(2, 5);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(selects.size(), 4u);
    EXPECT_EQ(grid->selectedCell(), Cell(1, 3)) << "a refused cell is not selected";

    allowSelect = true;
    // A right click never calls the handler, so the count stays at 4.
    click(0, 7, Qt::RightButton);
    EXPECT_EQ(selects.size(), 4u) << "a right click selects nothing";
    EXPECT_EQ(grid->selectedCell(), Cell(1, 3));

    QTest::keyClicks(grid, "ab");
    EXPECT_EQ(selects.size(), 4u) << "typing moves nothing";

    grid->clearCellSelection();
    EXPECT_EQ(grid->selectedCell(), Cell(-1, -1));
}

TEST_F(StringGridTest, MovingTheCurrentCellFromCodeSelectsRowThenColumnAndOnlyOnChange) {
    click(2, 5);
    selects.clear();
    // The move goes from (2,5) to (0,0). The row changes first, giving (2,0), then the column,
    // giving (0,0): two calls.
    grid->moveCurrentCell(0, 0);
    EXPECT_EQ(selects, (std::vector<Cell>{Cell(2, 0), Cell(0, 0)}));
    EXPECT_EQ(grid->selectedCell(), Cell(0, 0));

    grid->moveCurrentCell(0, 0);
    EXPECT_EQ(selects.size(), 2u) << "no change, no select";

    click(0, 4);
    selects.clear();
    grid->moveCurrentCell(0, 0);
    // From (0,4), only the row differs, so there is one call.
    EXPECT_EQ(selects, std::vector<Cell>{Cell(0, 0)}) << "the column is already 0";

    grid->clearCellSelection();
    selects.clear();
    grid->moveCurrentCell(0, 0);
    // With no current cell, the move is a single step straight to the target.
    EXPECT_EQ(selects, std::vector<Cell>{Cell(0, 0)}) << "without a current cell: one move";
    EXPECT_EQ(grid->selectedCell(), Cell(0, 0));

    click(1, 3);
    allowSelect = false;
    grid->moveCurrentCell(0, 0);
    // When the handler refuses, the cell stays (1,3).
    EXPECT_EQ(grid->selectedCell(), Cell(1, 3)) << "refused moves change nothing";
}

TEST_F(StringGridTest, ADoubleClickSelectsWithItsFirstClickThenRunsItsHandler) {
    std::vector<std::string> events;
    grid->onSelectCell = [&](int, int, bool&) { events.push_back("select"); };
    grid->onDblClick = [&] { events.push_back("double click"); };
    click(2, 4);
    // The click before it has already selected (2,4), so the double click on the same cell adds
    // only the handler's run.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(2, 4));
    EXPECT_EQ(events, (std::vector<std::string>{"select", "double click"}));
}

TEST_F(StringGridTest, TheDrawHookSeesEveryShownCellAfterItIsDrawn) {
    std::vector<Cell> drawn;
    grid->onDrawCell = [&](int column, int row, const ui::CellRect& rect) {
        drawn.emplace_back(column, row);
        if (column == 1 && row == 2) {
            const ui::CellRect expected = grid->cellRect(1, 2);
            EXPECT_EQ(rect.left, expected.left);
            EXPECT_EQ(rect.bottom, expected.bottom);
        }
    };
    // grab paints the grid, which runs the draw hook for each shown cell. Row 21 is only held, so
    // it is never drawn.
    grid->grab();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), Cell(1, 2)), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), Cell(1, 21)), drawn.end());
}

TEST_F(StringGridTest, ThePopupOpensByRightClickOrAtTheTopLeftByKeyUnlessTheGridIsCovered) {
    // The menu's parent is the grid, so it is deleted along with the grid.
    auto* menu = new ui::PopupMenu(grid);
    int chosen = 0;
    menu->addItem("删除", [&] { ++chosen; });
    grid->setPopupMenu(menu);

    contextMenu(QContextMenuEvent::Mouse, {50, 60});
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), grid->viewport()->mapToGlobal(QPoint(50, 60)));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(chosen, 1);
    menu->hide();

    // A keyboard event is sent at {5,5}, yet the menu opens at the grid's top-left corner.
    contextMenu(QContextMenuEvent::Keyboard);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), grid->mapToGlobal(QPoint(0, 0)));
    menu->hide();

    // A panel over the whole grid: nobody sees the grid, so no menu opens.
    auto* cover = new QWidget(form.get());
    // This covers the form's whole client area, and with it the grid. The cover is shown last, so
    // it sits on top.
    cover->setGeometry(0, 0, 400, 300);
    cover->show();
    contextMenu(QContextMenuEvent::Keyboard);
    EXPECT_FALSE(menu->isVisible());
    // Stacked under the grid, the same panel no longer stops the menu.
    cover->stackUnder(grid);
    contextMenu(QContextMenuEvent::Keyboard);
    EXPECT_TRUE(menu->isVisible()) << "a widget beneath the grid covers nothing";
    menu->hide();
}

}  // namespace
