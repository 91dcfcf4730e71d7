// The real message box never grows past the screen's available area: a text
// that would make it taller scrolls inside it, above its buttons, which stay
// in sight. A box that fits is Qt's own box, as it was.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "forms_test_support.h"
#include "platform/ui/message_box_window.h"

namespace {

QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// `count` lines of text, each a little different.
QString lines(int count) {
    QStringList text;
    for (int i = 1; i <= count; ++i) text << QString("Line %1 of the text, Nurse %1 (%1)").arg(i);
    return text.join('\n');
}

// One long paragraph that Qt wraps: a name list as a left-out box shows it.
QString names(int count) {
    QStringList text;
    for (int i = 1; i <= count; ++i) text << QString("Nurse %1 (%2)").arg(i).arg(1000 + i);
    return "These ticked staff were not paged:\nPager ID not between 0 and 999: " + text.join(", ");
}

template <class Box>
std::unique_ptr<Box> shown(const QString& text) {
    auto box = std::make_unique<Box>(QMessageBox::Information, QString(), text, QMessageBox::Ok | QMessageBox::Cancel);
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    testsupport::processEvents();
    return box;
}

struct BoxText {
    const char* name;
    QString text;
};

class FittingBox : public testing::TestWithParam<BoxText> {};

TEST_P(FittingBox, IsQtsOwnBox) {
    const auto box = shown<ui::MessageBoxWindow>(GetParam().text);
    const auto qts = shown<QMessageBox>(GetParam().text);
    EXPECT_EQ(box->textScrollArea(), nullptr);
    EXPECT_EQ(box->size(), qts->size());
    EXPECT_TRUE(box->findChild<QLabel*>("qt_msgbox_label")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Texts, FittingBox,
                         testing::Values(BoxText{"OneLine", "Press OK Exit "}, BoxText{"SomeLines", lines(12)},
                                         BoxText{"AWrappedParagraph", names(40)}),
                         [](const auto& c) { return std::string(c.param.name); });

class TallBox : public testing::TestWithParam<BoxText> {};

TEST_P(TallBox, ScrollsItsTextAboveButtonsInSight) {
    const QString text = GetParam().text;
    ASSERT_GT(shown<QMessageBox>(text)->height(), availableArea().height()) << "Qt's own box is too tall";
    {
        ui::MessageBoxWindow early(QMessageBox::Information, QString(), text, QMessageBox::Ok);
        early.show();
        EXPECT_LT(early.height(), availableArea().height()) << "the box shows first at the size it keeps";
    }
    const auto box = shown<ui::MessageBoxWindow>(text);

    EXPECT_TRUE(availableArea().contains(box->frameGeometry()));
    EXPECT_GT(box->height(), availableArea().height() / 2) << "the text keeps what room there is";
    for (QAbstractButton* button : box->buttons()) {
        const QRect place(button->mapTo(box.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(box->rect().contains(place)) << button->text().toStdString();
    }
    QScrollArea* scrolled = box->textScrollArea();
    ASSERT_NE(scrolled, nullptr);
    EXPECT_TRUE(scrolled->isVisible());
    EXPECT_FALSE(box->findChild<QLabel*>("qt_msgbox_label")->isVisible());
    // The whole text, wrapped to the width it had, can be scrolled through.
    auto* label = qobject_cast<QLabel*>(scrolled->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
    EXPECT_EQ(scrolled->verticalScrollBar()->maximum(), label->height() - scrolled->viewport()->height());
    EXPECT_EQ(scrolled->horizontalScrollBar()->maximum(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, TallBox,
                         testing::Values(BoxText{"ManyLines", lines(200)}, BoxText{"EightHundredNames", names(800)}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
