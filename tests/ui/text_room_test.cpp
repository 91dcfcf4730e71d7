// A check box or a note whose text needs more room than its place gives it
// widens to its right, as far as it is allowed; one whose text fits keeps its
// place. A list's columns widen to show every title and cell whole.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextBlock>

#include <cstdlib>
#include <vector>

#include "forms_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace {

int captionRoom(const ui::CheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    return box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
}

// The lines of a note as it lays them out on screen.
int wrappedLines(ui::Memo& note) {
    note.show();
    testsupport::processEvents();
    int lines = 0;
    for (QTextBlock b = note.document()->begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
    return lines;
}

// The columns' widths once the event loop has run, as the user sees them.
std::vector<int> widthsOf(ui::ListView& list) {
    testsupport::processEvents();
    std::vector<int> widths;
    for (int c = 0; c < list.columnCount(); ++c) widths.push_back(list.columnWidth(c));
    return widths;
}

// A cell's text shows whole when it and the margins on either side fit
// inside the grid line; a title when it and the header's margins fit.
bool cellShowsWhole(const ui::ListView& list, int column, const std::string& text) {
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int width = list.fontMetrics().horizontalAdvance(ui::toQString(text));
    return width + 2 * margin <= list.columnWidth(column) - 1;
}
bool titleShowsWhole(const ui::ListView& list, int column) {
    const QHeaderView& header = *list.horizontalHeader();
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int width = header.fontMetrics().horizontalAdvance(ui::toQString(list.columnTitle(column)));
    return width + 2 * margin <= list.columnWidth(column);
}

class TextRoom : public testing::Test {
protected:
    TextRoom() {
        window.setClientSize(600, 200);
        window.show();
    }
    ui::Form window;
};

TEST_F(TextRoom, ACheckBoxWidensToItsCaptionUpToItsLimit) {
    ui::CheckBox* fits = ui::newCheckBox(&window, "Short", {10, 10, 100, 17});
    fits->widenToCaption(400);
    EXPECT_EQ(fits->geometry(), QRect(10, 10, 100, 17));

    ui::CheckBox* longer = ui::newCheckBox(&window, "Write Keypad information, and more", {10, 40, 100, 17});
    longer->widenToCaption(590);
    EXPECT_EQ(longer->pos(), QPoint(10, 40));
    EXPECT_GT(longer->width(), 100);
    EXPECT_EQ(captionRoom(*longer), longer->fontMetrics().horizontalAdvance(longer->text()));

    ui::CheckBox* limited = ui::newCheckBox(&window, "Write Keypad information, and more", {10, 70, 100, 17});
    limited->widenToCaption(120);
    EXPECT_EQ(limited->geometry(), QRect(10, 70, 110, 17));
}

TEST_F(TextRoom, ANoteWidensSoThatNoLineWrapsUpToItsLimit) {
    const std::string text = "输入限制\nup to 5 Chinese characters,up to 10 numbers and letters";
    ui::Memo* note = ui::newNote(&window, {}, {172, 69, 196, 29}, {11});
    note->setText(text);
    ASSERT_GT(wrappedLines(*note), 2) << "the long line wraps";
    note->widenToLines(590);
    EXPECT_EQ(note->pos(), QPoint(172, 69));
    EXPECT_EQ(note->height(), 29);
    EXPECT_EQ(wrappedLines(*note), 2);

    ui::Memo* limited = ui::newNote(&window, {}, {172, 100, 196, 29}, {11});
    limited->setText(text);
    limited->widenToLines(400);
    EXPECT_EQ(limited->geometry(), QRect(172, 100, 228, 29));

    ui::Memo* fits = ui::newNote(&window, {}, {172, 140, 196, 29}, {11});
    fits->setText("输入限制");
    fits->widenToLines(590);
    EXPECT_EQ(fits->width(), 196);
}

// The columns sized to their contents share what the others leave evenly;
// one whose cell needs more takes it, the other takes the rest. The widths
// follow the rows, the font and the list's width.
TEST_F(TextRoom, AListsSharedColumnsTakeWhatTheirWidestCellNeeds) {
    ui::ListView list(&window, {{"No", 60, false}, {"Name", 0, true}, {"ID", 0, true}, {"Note", 80, false}}, true,
                      false);
    ui::place(&list, {10, 10, 500, 150});
    ui::setFontPx(&list, 16);
    list.show();
    const auto room = [&] { return list.viewport()->width() - 60 - 80; };
    const std::vector<int> even = widthsOf(list);
    EXPECT_EQ(even[0], 60);
    EXPECT_EQ(even[3], 80);
    EXPECT_LE(std::abs(even[1] - even[2]), 1);
    EXPECT_EQ(even[1] + even[2], room());

    list.addRow("1", {"Ann Lee", "12", ""});
    EXPECT_EQ(widthsOf(list), even) << "names that fit keep the even share";

    const std::string wide = "MMMMMMMMMMMMMM";
    list.addRow("2", {wide, "999", ""});
    std::vector<int> widths = widthsOf(list);
    EXPECT_TRUE(cellShowsWhole(list, 1, wide)) << widths[1];
    EXPECT_EQ(widths[1] + widths[2], room()) << "the other column takes the rest";
    EXPECT_TRUE(cellShowsWhole(list, 2, "999"));

    ui::setFontPx(&list, 16, true);
    widths = widthsOf(list);
    EXPECT_TRUE(cellShowsWhole(list, 1, wide)) << "in a bold font";
    EXPECT_EQ(widths[1] + widths[2], room());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());

    ui::place(&list, {10, 10, 580, 150});
    widths = widthsOf(list);
    EXPECT_EQ(widths[1] + widths[2], room()) << "a wider list";

    list.clearRows();
    widths = widthsOf(list);
    EXPECT_LE(std::abs(widths[1] - widths[2]), 1);
}

// A column of a set width keeps it unless its title or a cell needs more; the
// list scrolls sideways when its columns need more than its width.
TEST_F(TextRoom, AListsColumnWidensPastItsWidthForATitleOrACellThatNeedsIt) {
    ui::ListView list(&window, {{"No", 60, false}, {"Name", 0, true}, {"Note", 80, false}}, false, false);
    ui::place(&list, {10, 10, 500, 150});
    ui::setFontPx(&list, 16);
    list.show();
    list.addRow("1", {"Ann Lee", "ok"});
    EXPECT_EQ(widthsOf(list)[2], 80);

    list.setColumnTitle(2, "A note title wider than its column");
    EXPECT_GT(widthsOf(list)[2], 80);
    EXPECT_TRUE(titleShowsWhole(list, 2));

    const std::string note = "A note far longer than the list is wide, which the list must scroll to show";
    list.addRow("2", {"Ben Hart", note});
    widthsOf(list);
    EXPECT_TRUE(cellShowsWhole(list, 2, note));
    EXPECT_TRUE(cellShowsWhole(list, 1, "Ben Hart"));
    EXPECT_TRUE(list.horizontalScrollBar()->isVisible());
}

}  // namespace
