// The box that names the ticked staff a call left out, with 800 names, under
// a real window manager at the session's scale: the box lies inside the
// screen, its text scrolls inside it, and its OK button is pressed with the
// mouse.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QScrollArea>

#include <string>

#include "desktop_support.h"
#include "forms_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_window.h"
#include "real_message_boxes.h"

using namespace desktop;

namespace {

// 1000 staff: the first 600 with pager IDs past 999, the other 400 with IDs
// a call pages, of which the queue takes 200.
std::string thousandStaff() {
    std::string rows;
    for (int i = 1; i <= 1000; ++i) {
        const std::string n = std::to_string(i);
        const std::string pagerId = std::to_string(i <= 600 ? 1000 + i : i - 600);
        rows += "insert into STUFF_Table values('Nurse " + n + "','" + pagerId + "','C" + n + "','F','','');";
    }
    return rows;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class LeftOutBox : public Desktop {};

TEST_F(LeftOutBox, EightHundredNamesFitTheScreenAndOkIsPressedWithTheMouse) {
    bandcall::TForm1& window = startBandcall();
    testsupport::execSql(folder.store(), thousandStaff());
    window.Timer3Timer();  // the step reads the list the store now holds
    ASSERT_EQ(window.ListView1->rowCount(), 1000);
    window.CheckBox4MouseDown();  // ticks every row

    ui::setMessageBoxResponder(nullptr);
    testsupport::RealMessageBoxes real(60000);
    bool pressed = false;
    real.whileOpen = [&](QMessageBox* box) {
        waitUntilFramed(*box);
        expectInsideScreen(*box);
        auto* shown = dynamic_cast<ui::MessageBoxWindow*>(box);
        ASSERT_NE(shown, nullptr);
        const QScrollArea* text = shown->textScrollArea();
        ASSERT_NE(text, nullptr) << "a text taller than the screen scrolls";
        EXPECT_GT(text->widget()->height(), text->viewport()->height());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        ASSERT_TRUE(inSight(*ok));
        clickThroughX(*ok);
        pressed = waitFor([&] { return !box->isVisible(); });
    };
    window.BitBtn24Click();

    EXPECT_TRUE(pressed);
    EXPECT_EQ(real.answered(), 0) << "OK was pressed by the mouse, not by the test's timer";
    ASSERT_EQ(real.texts().size(), 1u);
    EXPECT_EQ(countOf(real.texts()[0], " ("), 800u) << "every name left out";
    EXPECT_EQ(CallQueueCount, 200);
}

}  // namespace
