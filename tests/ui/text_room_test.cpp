// A check box or a note whose text needs more room than its place gives it
// widens to its right, as far as it is allowed; one whose text fits keeps its
// place.

#include <gtest/gtest.h>

#include <QStyleOptionButton>
#include <QTextBlock>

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

}  // namespace
