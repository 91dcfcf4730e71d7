// A window larger than the screen's available area is made to fit it: its
// controls scroll inside, with a scroll bar only in each direction that does
// not fit, and they keep their tab order, their handlers and the window's
// paint and background press. A window that fits is left exactly as it was.
// Tab scrolls the control it reaches into sight; a focused control that is
// disabled hands the focus on without moving the view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "forms_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace {

QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

int scrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// A window of the given client size with buttons at its top-left corner, at
// its bottom-right corner and again at its top, in that tab order, the last
// one with the focus, and a label; centred on the screen and shown.
struct Window {
    explicit Window(QSize layout) {
        form.setClientSize(layout.width(), layout.height());
        first = ui::newButton(&form, "first", {0, 0, 80, 30});
        last = ui::newButton(&form, "last", {layout.width() - 80, layout.height() - 30, 80, 30});
        back = ui::newButton(&form, "back", {100, 0, 80, 30});
        hidden = ui::newButton(&form, "hidden", {200, 0, 80, 30});
        hidden->hide();
        label = ui::newLabel(&form, "label", {0, 50, 80, 30});
        ui::setTabOrder({first, last, back});
        back->setFocus();
        form.centreOnScreen();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        testsupport::processEvents();
    }
    QScrollArea* scrollArea() const { return form.findChild<QScrollArea*>(); }
    // The part of `control` that the window shows.
    bool inSight(const QWidget* control) const {
        const QRect shown(control->mapTo(&form, QPoint(0, 0)), control->size());
        return QRect(QPoint(0, 0), form.size()).contains(shown);
    }

    ui::Form form;
    ui::Button* first;
    ui::Button* last;
    ui::Button* back;
    ui::Button* hidden;
    ui::Label* label;
};

// The room a window has on the screen: the available area less its frame
// and the pixel kept spare at the right and bottom.
QSize roomOf(const QWidget& window) {
    return availableArea().size() - (window.frameGeometry().size() - window.size()) - QSize(1, 1);
}

struct FitCase {
    const char* name;
    // The layout's size against the room: this much wider and taller.
    int wider;
    int taller;
    bool across;  // a horizontal scroll bar
    bool down;    // a vertical scroll bar
};

class WindowFit : public testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, TheWindowFitsTheScreenWithScrollBarsOnlyWhereItsLayoutDoesNot) {
    const FitCase& c = GetParam();
    // The room, as the window will have it once framed.
    QSize room;
    {
        Window probe(QSize(100, 100));
        room = roomOf(probe.form);
    }
    const QSize layout = room + QSize(c.wider, c.taller);
    Window w(layout);

    EXPECT_TRUE(availableArea().contains(w.form.frameGeometry())) << describe(w.form.frameGeometry());
    QScrollArea* scrollArea = w.scrollArea();
    if (!c.across && !c.down) {
        EXPECT_EQ(w.form.size(), layout);
        EXPECT_EQ(scrollArea, nullptr);
        EXPECT_EQ(w.last->parentWidget(), &w.form);
        return;
    }
    ASSERT_NE(scrollArea, nullptr);
    EXPECT_EQ(scrollArea->horizontalScrollBar()->isVisible(), c.across);
    EXPECT_EQ(scrollArea->verticalScrollBar()->isVisible(), c.down);
    // Nothing is cut off where the layout fits: there the window is the
    // layout with the other direction's scroll bar.
    const int bar = scrollBarExtent();
    if (!c.across) {
        EXPECT_EQ(w.form.width(), layout.width() + bar);
    }
    if (!c.down) {
        EXPECT_EQ(w.form.height(), layout.height() + bar);
    }
    // The controls keep their places on the layout, their shown or hidden
    // state and the focus.
    EXPECT_EQ(w.last->geometry(), QRect(layout.width() - 80, layout.height() - 30, 80, 30));
    EXPECT_TRUE(w.first->isVisible());
    EXPECT_FALSE(w.last->isHidden());
    EXPECT_TRUE(w.hidden->isHidden());
    EXPECT_TRUE(w.back->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit,
                         testing::Values(FitCase{"Fits", -50, -50, false, false},
                                         FitCase{"Taller", -50, 50, false, true},
                                         FitCase{"Wider", 50, -50, true, false},
                                         FitCase{"Larger", 50, 50, true, true},
                                         // Its vertical scroll bar leaves too little width.
                                         FitCase{"TallerAndNearlyTooWide", -5, 50, true, true},
                                         // Too wide only with the frame it gets once shown.
                                         FitCase{"TooWideWithItsFrame", 2, -50, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(WindowFit, TabBringsTheNextControlIntoSightInItsOwnOrder) {
    const QSize area = availableArea().size();
    Window w(QSize(400, area.height() + 300));
    ASSERT_NE(w.scrollArea(), nullptr);
    EXPECT_FALSE(w.inSight(w.last));

    w.first->setFocus();
    QTest::keyClick(w.first, Qt::Key_Tab);
    EXPECT_TRUE(w.last->hasFocus());
    EXPECT_TRUE(w.inSight(w.last));
    QTest::keyClick(w.last, Qt::Key_Tab);
    EXPECT_TRUE(w.back->hasFocus());
    EXPECT_TRUE(w.inSight(w.back));
}

// A button at the top has the focus while the window shows its bottom edge
// (where a write's progress lies) and is disabled, as the link's Write Watch
// is when the link goes off line: the focus goes on, the view stays.
TEST(WindowFit, AFocusedControlDisabledOutOfSightLeavesTheViewWhereItIs) {
    const QSize area = availableArea().size();
    Window w(QSize(400, area.height() + 300));
    ASSERT_NE(w.scrollArea(), nullptr);
    w.back->setFocus();
    w.form.scrollIntoSight(w.last);
    ASSERT_TRUE(w.inSight(w.last));
    ASSERT_FALSE(w.inSight(w.back));

    w.back->setEnabled(false);
    EXPECT_FALSE(w.back->hasFocus());
    EXPECT_TRUE(w.first->hasFocus()) << "the next in tab order";
    EXPECT_TRUE(w.inSight(w.last));
}

TEST(WindowFit, AScrolledWindowKeepsItsPaintItsBackgroundPressAndTheControlsHandlers) {
    const QSize area = availableArea().size();
    Window w(QSize(400, area.height() + 300));
    ASSERT_NE(w.scrollArea(), nullptr);
    int paints = 0;
    int presses = 0;
    int clicks = 0;
    w.form.onPaint = [&] { ++paints; };
    w.form.onMouseDown = [&] { ++presses; };
    w.first->onClick = [&] { ++clicks; };

    w.form.repaint();
    EXPECT_GT(paints, 0);
    // A label shows the window through it: painting it paints the window.
    paints = 0;
    w.label->repaint();
    EXPECT_GT(paints, 0);

    // Through the window, as the window system delivers a press.
    QWindow* window = w.form.windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, w.first->mapTo(&w.form, QPoint(10, 10)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 0) << "a press on a control is the control's";
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(presses, 1);
}

}  // namespace
