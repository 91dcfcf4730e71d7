#include "cut_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTextBlock>

#include <functional>
#include <string>

#include "bandcall/forms/main_window.h"
#include "bandcall/forms/port_dialog.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/key_value_dialog.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/forms/write_dialog.h"
#include "common/language.h"
#include "forms_test_support.h"
#include "platform/ui/controls.h"

namespace windowtexts {

void PrintTo(const CutText& cut, std::ostream* out) {
    *out << cut.window << ": \"" << cut.text << "\" " << cut.width << " > " << cut.room;
}

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

// The room a button's text has: its contents less the indicator, if any.
int buttonTextRoom(const QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(contents, &option, &button).width();
}

int lineEditTextRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // The line edit keeps two pixels on either side of its text.
    return contents.width() - margins.left() - margins.right() - 4;
}

int comboTextRoom(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
}

class Walk {
public:
    explicit Walk(std::vector<CutText>& out) : out_(out) {}

    // The texts of the window and its shown controls that do not fit.
    void collect(const std::string& name, QWidget& window) {
        window.show();
        testsupport::processEvents();
        window.repaint();
        // Column titles set as the window paints refit their lists' columns
        // once the paint is done.
        testsupport::processEvents();
        name_ = name;
        for (QWidget* w : window.findChildren<QWidget*>())
            if (w->isVisibleTo(&window) && !coveredBySibling(*w)) measure(*w);
    }

    template <class T>
    void collectDialogs(const std::string& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) collect(name, *d);
    }

private:
    void cut(const QString& text, int width, int room) { out_.push_back({name_, utf8(text), width, room}); }

    void check(const QFontMetrics& metrics, const QString& text, int room) {
        const int width = metrics.horizontalAdvance(text);
        if (!text.isEmpty() && width > room) cut(text, width, room);
    }

    void measure(QWidget& control) {
        const QFontMetrics metrics = control.fontMetrics();
        if (auto* box = qobject_cast<QCheckBox*>(&control)) {
            check(metrics, box->text(), buttonTextRoom(*box, QStyle::SE_CheckBoxContents));
        } else if (auto* radio = qobject_cast<QRadioButton*>(&control)) {
            check(metrics, radio->text(), buttonTextRoom(*radio, QStyle::SE_RadioButtonContents));
        } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
            check(metrics, button->text(), buttonTextRoom(*button, QStyle::SE_PushButtonContents));
        } else if (auto* label = qobject_cast<QLabel*>(&control)) {
            if (label->pixmap().isNull()) measureLabel(*label);
        } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
            check(metrics, edit->text(), lineEditTextRoom(*edit));
        } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
            check(metrics, combo->currentText(), comboTextRoom(*combo));
        } else if (auto* header = qobject_cast<QHeaderView*>(&control)) {
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i)
                check(metrics, header->model()->headerData(i, header->orientation()).toString(),
                      header->sectionSize(i) - 2 * margin);
        } else if (auto* tabs = qobject_cast<QTabBar*>(&control)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (!tabs->rect().contains(tabs->tabRect(i))) cut(tabs->tabText(i), tabs->tabRect(i).right(), 0);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
            measureNote(*memo);
        } else if (auto* list = dynamic_cast<ui::ListView*>(&control)) {
            measureCells(*list);
        }
    }

    // A cell's text wider than the room the style leaves it in its cell (less
    // a tick box, and the margins on either side) is cut short with an ellipsis.
    void measureCells(const ui::ListView& list) {
        const QFontMetrics metrics(list.font());
        const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
        for (int r = 0; r < list.rowCount(); ++r) {
            for (int c = 0; c < list.columnCount(); ++c) {
                const QModelIndex index = list.model()->index(r, c);
                QStyleOptionViewItem option;
                option.initFrom(&list);
                option.rect = list.visualRect(index);
                option.font = list.font();
                option.text = index.data(Qt::DisplayRole).toString();
                option.features = QStyleOptionViewItem::HasDisplay;
                if (index.data(Qt::CheckStateRole).isValid()) option.features |= QStyleOptionViewItem::HasCheckIndicator;
                const int room =
                    list.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &list).width() - 2 * margin;
                check(metrics, option.text, room);
            }
        }
    }

    // A label's lines wrap where it wraps them; what does not fit its width
    // or its height is cut off, as is what lies beyond the edge of the
    // surface it lies on (its window's layout, which scrolls where the window
    // is smaller, or its group).
    void measureLabel(const QLabel& label) {
        const QRect room =
            label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
        if (label.wordWrap()) {
            const int height = label.heightForWidth(label.width());
            if (height > label.height()) cut(label.text(), height, label.height());
        } else {
            check(label.fontMetrics(), label.text(), room.width());
        }
        const QWidget& surface = *label.parentWidget();
        if (!surface.rect().contains(label.geometry())) cut(label.text(), label.geometry().right(), surface.width());
    }

    // Lines wrap; what does not fit the height is cut off.
    void measureNote(const QPlainTextEdit& memo) {
        const int lineHeight = memo.fontMetrics().lineSpacing();
        int lines = 0;
        for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
            lines += std::max(1, b.layout()->lineCount());
        if (lines * lineHeight > memo.viewport()->height())
            cut(memo.toPlainText(), lines * lineHeight, memo.viewport()->height());
    }

    // A control that lies wholly beneath an opaque control stacked above it
    // (bandcfg's older editors beneath the tabs) cannot be seen.
    static bool coveredBySibling(const QWidget& control) {
        for (const QWidget* c = &control; c->parentWidget() && !c->isWindow(); c = c->parentWidget()) {
            const QObjectList& stack = c->parentWidget()->children();
            for (qsizetype i = stack.indexOf(c) + 1; i < stack.size(); ++i) {
                auto* above = qobject_cast<const QWidget*>(stack[i]);
                if (above && above->isVisible() && above->autoFillBackground() &&
                    above->geometry().contains(c->geometry()))
                    return true;
            }
        }
        return false;
    }

    std::vector<CutText>& out_;
    std::string name_;
};

// Every dialog closes and is destroyed; the main window is enabled again.
void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ui::Dialog*>(w)) d->release();
    testsupport::processEvents();
}

// Rows holding the widest names the input rules let through, in the
// language's letters: ten bytes of a staff name and nine of an area name, in
// their lists and in a caller's row. (A keypad name as wide is cut in the
// keypad choice, whose boxes stand in columns of a fixed width.)
void addWidestNames(const std::filesystem::path& store, bool english) {
    const std::string staff = english ? "MMMMMMMMMM" : "护士站台长";
    const std::string area = english ? "MMMMMMMMM" : "护士站台W";
    const auto sql = [&](const std::string& statement) { testsupport::execSql(store, statement); };
    sql("insert into STUFF_Table values('" + staff + "','888','S888','" + staff + "','','" + staff + "')");
    sql("insert into Area_Table values('" + area + "')");
    sql("insert into Call_Table values('" + area + "','0A1B2C40','" + staff + "','888')");
}

// Rows of the kind a user keeps, in the language: names, a remark, areas,
// callers, keypads up to the longest names their rule lets through, a key name.
void fillSampleStore(const std::filesystem::path& store, bool english) {
    const char* const en[] = {"English", "Ann Lee",   "Ben Hart",  "Night shift", "Ward A",
                              "Ward B",  "RECEPTION", "NURSE BAY", "WATER",       "F"};
    const char* const zh[] = {"中文", "李安", "何斌", "夜班", "一病区", "二病区", "护士站台A", "前台", "喝水", "女"};
    const char* const* t = english ? en : zh;
    const auto sql = [&](const std::string& statement) { testsupport::execSql(store, statement); };
    const auto quoted = [](const char* text) { return "'" + std::string(text) + "'"; };
    sql("delete from Language_Table");
    sql("insert into Language_Table values(" + quoted(t[0]) + ")");
    sql("insert into STUFF_Table values(" + quoted(t[1]) + ",'12','S012'," + quoted(t[9]) + "," + quoted(t[3]) +
        ",'')");
    sql("insert into STUFF_Table values(" + quoted(t[2]) + ",'999','S015'," + quoted(t[9]) + ",'','')");
    sql("insert into Area_Table values(" + quoted(t[4]) + ")");
    sql("insert into Area_Table values(" + quoted(t[5]) + ")");
    sql("insert into Call_Table values(" + quoted(t[4]) + ",'0A1B2C30'," + quoted(t[1]) + ",'12')");
    sql("insert into KB_Table values('1'," + quoted(t[6]) + ")");
    sql("insert into KB_Table values('2'," + quoted(t[7]) + ")");
    sql("update Key_Table set 键名=" + quoted(t[8]) + ", 键值='1' where 键号='A'");
    addWidestNames(store, english);
}

// Opens a dialog of class T, walks it and closes it again.
template <class T>
void walkDialog(Walk& walk, const std::string& name, const std::function<void()>& open) {
    open();
    walk.collectDialogs<T>(name);
    closeDialogs();
}

// A staff name and an area name wider still, in letters wider than the
// widest names above, for the lists to take in at their next reload.
void addWiderNames(const std::filesystem::path& store) {
    testsupport::execSql(store, "insert into STUFF_Table values('WWWWWWWWWW','777','S777','','','')");
    testsupport::execSql(store, "insert into Area_Table values('WWWWWWWWW')");
}

// Checks the other language's button, as a click does: every window text changes.
template <class Form>
void switchLanguage(Form& main) {
    (LanguageFlag == 1 ? main.RadioButton8 : main.RadioButton7)->click();
}

void walkBandcfgTabs(Walk& walk, bandcfg::TForm1& main, const std::string& when) {
    for (int tab = 0; tab < main.PageControl1->count(); ++tab) {
        main.PageControl1->setCurrentIndex(tab);
        walk.collect("bandcfg main tab " + std::to_string(tab + 1) + when, main);
    }
}

void walkBandcfg(Walk& walk, const std::filesystem::path& store) {
    bandcfg::TForm1 main;
    walkBandcfgTabs(walk, main, "");
    switchLanguage(main);
    addWiderNames(store);
    main.ReloadAllLists();
    walkBandcfgTabs(walk, main, ", in the other language after a reload");
    switchLanguage(main);
    main.ListView1->setTicked(0, true);
    main.ListView4->setRowSelected(0, true);
    main.ListView2->setRowSelected(0, true);
    main.ListView3->setRowSelected(0, true);
    main.ListView5->setRowSelected(0, true);
    walkDialog<bandcfg::TForm4>(walk, "staff dialog, adding", [&] { main.BitBtn1Click(); });
    walkDialog<bandcfg::TForm4>(walk, "staff dialog, editing", [&] { main.BitBtn2Click(); });
    walkDialog<bandcfg::TForm5>(walk, "area dialog, adding", [&] { main.BitBtn13Click(); });
    walkDialog<bandcfg::TForm5>(walk, "area dialog, editing", [&] { main.BitBtn14Click(); });
    walkDialog<bandcfg::TForm6>(walk, "caller dialog, adding", [&] { main.BitBtn5Click(); });
    walkDialog<bandcfg::TForm6>(walk, "caller dialog, editing", [&] { main.BitBtn6Click(); });
    walkDialog<bandcfg::TForm6>(walk, "caller dialog, batch edit", [&] { main.BitBtn21Click(); });
    walkDialog<bandcfg::TForm8>(walk, "keypad dialog, adding", [&] { main.BitBtn9Click(); });
    walkDialog<bandcfg::TForm8>(walk, "keypad dialog, editing", [&] { main.BitBtn10Click(); });
    walkDialog<bandcfg::TForm10>(walk, "key value dialog", [&] { main.BitBtn18Click(); });
    walkDialog<bandcfg::TForm7>(walk, "bandcfg port dialog", [&] { main.SpeedButton1Click(); });
    main.Button3Click();
    walk.collectDialogs<bandcfg::TForm11>("write dialog");
    walkDialog<bandcfg::TForm12>(walk, "keypad choice", [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* write = dynamic_cast<bandcfg::TForm11*>(w)) write->BitBtn2Click();
    });
    main.FormClose();
}

void walkBandcall(Walk& walk, const std::filesystem::path& store) {
    bandcall::TForm1 main;
    main.Label29->show();  // for a second after each call sent
    walk.collect("bandcall main", main);
    walkDialog<bandcall::TForm7>(walk, "bandcall port dialog", [&] { main.SpeedButton1Click(); });
    // The list follows what the other program added within a step of its link.
    switchLanguage(main);
    testsupport::execSql(store, "insert into STUFF_Table values('WWWWWWWWWW','666','S666','','','')");
    main.Timer3Timer();
    walk.collect("bandcall main, in the other language after a reload", main);
    switchLanguage(main);
}

}  // namespace

std::vector<CutText> CutTextsOfEveryWindow(const std::filesystem::path& store) {
    const bool english = LanguageFlag == 1;
    { bandcfg::TForm1 first; }  // makes the store
    fillSampleStore(store, english);
    std::vector<CutText> cut;
    Walk walk(cut);
    walkBandcfg(walk, store);
    walkBandcall(walk, store);
    return cut;
}

}  // namespace windowtexts
