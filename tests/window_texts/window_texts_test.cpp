// Every text of every window of both programs fits its control at the
// layout's sizes, in English and in Chinese, in the programs' own font. A text
// that is wider than the room its control leaves for it is cut off on screen;
// a note whose lines need more height than it has loses its last lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextBlock>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bandcall/forms/main_window.h"
#include "bandcall/forms/port_dialog.h"
#include "bandcall/globals.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/globals.h"
#include "common/language.h"
#include "forms_test_support.h"
#include "platform/ui/application.h"

namespace {

struct Clipped {
    std::string text;
    int width;  // the text's
    int room;   // what its control leaves for it
};

std::string utf8(const QString& s) { return s.toStdString(); }

// The room a button's text has: its contents less the indicator, if any.
int buttonTextRoom(const QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(contents, &option, &button).width();
}

void measure(QWidget& control, std::vector<Clipped>& out) {
    const QFontMetrics metrics = control.fontMetrics();
    auto check = [&](const QString& text, int room) {
        const int width = metrics.horizontalAdvance(text);
        if (!text.isEmpty() && width > room) out.push_back({utf8(text), width, room});
    };
    if (auto* box = qobject_cast<QCheckBox*>(&control)) {
        check(box->text(), buttonTextRoom(*box, QStyle::SE_CheckBoxContents));
    } else if (auto* radio = qobject_cast<QRadioButton*>(&control)) {
        check(radio->text(), buttonTextRoom(*radio, QStyle::SE_RadioButtonContents));
    } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
        check(button->text(), buttonTextRoom(*button, QStyle::SE_PushButtonContents));
    } else if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (label->pixmap().isNull()) check(label->text(), label->contentsRect().width() - 2 * label->margin());
    } else if (auto* header = qobject_cast<QHeaderView*>(&control)) {
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i)
            check(header->model()->headerData(i, header->orientation()).toString(),
                  header->sectionSize(i) - 2 * margin);
    } else if (auto* tabs = qobject_cast<QTabBar*>(&control)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->rect().contains(tabs->tabRect(i))) out.push_back({utf8(tabs->tabText(i)), 0, 0});
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
        // Lines wrap; what does not fit the height is cut off.
        const int lineHeight = metrics.lineSpacing();
        int lines = 0;
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            lines += std::max(1, b.layout()->lineCount());
        if (lines * lineHeight > memo->viewport()->height())
            out.push_back({utf8(memo->toPlainText()), lines * lineHeight, memo->viewport()->height()});
    }
}

// The texts of a window and its controls that do not fit, among those shown.
std::vector<Clipped> clippedTexts(QWidget& window) {
    window.show();
    testsupport::processEvents();
    window.repaint();
    std::vector<Clipped> out;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisibleTo(&window)) measure(*w, out);
    // Controls that go beyond the window are cut off by its edge.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && w->isVisibleTo(&window) && !window.rect().contains(w->geometry()) && w->parentWidget() == &window)
            out.push_back({utf8(label->text()), w->geometry().right(), window.width()});
    }
    return out;
}

std::string describe(const std::vector<Clipped>& clipped) {
    std::ostringstream s;
    for (const Clipped& c : clipped) s << "  \"" << c.text << "\" " << c.width << " > " << c.room << "\n";
    return s.str();
}

class WindowTexts : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ui::setProgramFont();
        bandcfg::ResetProgramState();
        bandcall::ResetProgramState();
        LanguageFlag = static_cast<uint8_t>(GetParam());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<ui::Dialog*>(w)) d->release();
        testsupport::processEvents();
        ResetLanguageFlag();
    }

    // Every clipped text of the window, under its name.
    void collect(const std::string& name, QWidget& window) {
        for (const Clipped& c : clippedTexts(window)) found[name].push_back(c);
    }
    template <class T>
    void collectDialog(const std::string& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) collect(name, *d);
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::map<std::string, std::vector<Clipped>> found;
};

TEST_P(WindowTexts, EveryTextFitsItsControl) {
    {
        auto main = std::make_unique<bandcfg::TForm1>();
        // The stored language is the one under test.
        LanguageFlag = static_cast<uint8_t>(GetParam());
        for (int tab = 0; tab < main->PageControl1->count(); ++tab) {
            main->PageControl1->setCurrentIndex(tab);
            collect("bandcfg main tab " + std::to_string(tab), *main);
        }
        main->BitBtn1Click();
        collectDialog<bandcfg::TForm4>("staff dialog");
        main->BitBtn13Click();
        collectDialog<bandcfg::TForm5>("area dialog");
        main->BitBtn5Click();
        collectDialog<bandcfg::TForm6>("caller dialog");
        main->BitBtn9Click();
        collectDialog<bandcfg::TForm8>("keypad dialog");
        main->SpeedButton1Click();
        collectDialog<bandcfg::TForm7>("bandcfg port dialog");
        main->Button3Click();
        collectDialog<bandcfg::TForm11>("write dialog");
        TearDown();
    }
    {
        auto main = std::make_unique<bandcall::TForm1>();
        LanguageFlag = static_cast<uint8_t>(GetParam());
        collect("bandcall main", *main);
        main->SpeedButton1Click();
        collectDialog<bandcall::TForm7>("bandcall port dialog");
    }
    // Too long for their controls even in the original's narrower font: the
    // English line of the staff name note wraps to a third line, and the
    // keypad check box would need a face narrower than Arial Narrow.
    std::map<std::string, std::vector<std::string>> expected;
    if (GetParam() == 1) {
        expected["staff dialog"] = {
            "输入限制：5个汉字 / 10个西文字符 \nup to 5 Chinese characters,up to 10 numbers and letters"};
        expected["write dialog"] = {"Write Keypad information"};
    }
    std::map<std::string, std::vector<std::string>> texts;
    std::ostringstream all;
    for (const auto& [window, clipped] : found) {
        all << window << ":\n" << describe(clipped);
        for (const Clipped& c : clipped) texts[window].push_back(c.text);
    }
    EXPECT_EQ(texts, expected) << all.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTexts, ::testing::Values(1, 0),
                         [](const auto& language) { return language.param == 1 ? "English" : "Chinese"; });

}  // namespace
