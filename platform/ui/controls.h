#pragma once
// Thin control classes over Qt Widgets that keep the event rules the programs
// were written against:
// - every handler runs through ui::dispatch (event_loop.h);
// - an edit's change event runs on every change of its text, typed or set by
//   code; its key-press event sees each typed character first and may replace
//   or drop it, and so it sees every character the user brings in some other
//   way (pasted, dropped, committed by an input method) before the change
//   event does; no box, with a key-press event or without, takes a control
//   or invisible character (line break, tab, DEL, zero width space, direction
//   mark, ...) by any way in, which no key types into it; a box that is
//   read-only to the user takes no text from outside at all, an
//   accessibility client's included; text set by code does not pass through
//   these and stays as it is;
// - checking an unchecked radio button, by the user or by code, runs its click
//   handler; a combo box's change event runs only on the user's choice;
// - setting a text to the value it already has repaints nothing;
// - enabling a timer that already runs does not restart it.
// Geometry is in client pixels; colours are 0xRRGGBB.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/colours.h"
#include "platform/ui/event_loop.h"

namespace ui {

// A typed character; set it to 0 to drop it, or to another character to replace it.
using KeyHandler = std::function<void(char32_t& key)>;

QString toQString(const std::string& utf8);
std::string toUtf8(const QString& text);

// Sets a text only when it differs from the current one: setting the same
// text again must not repaint (FormPaint sets every text on every paint).
template <class Setter>
void setIfChanged(const QString& current, const std::string& wanted, Setter set) {
    QString text = toQString(wanted);
    if (current != text) set(text);
}

// A control's place in its parent's client area, in pixels.
struct Rect {
    int left;
    int top;
    int width;
    int height;
};

// A font size in pixels, bold or not; a size of 0 keeps the parent's font.
struct FontPx {
    int pixels = 0;
    bool bold = false;
};

void place(QWidget* widget, int left, int top, int width, int height);
void place(QWidget* widget, Rect at);
void setFontPx(QWidget* widget, int pixels, bool bold = false);
void setFont(QWidget* widget, FontPx font);
// The colour of a window or panel (not of the fields inside it).
void setBackground(QWidget* widget, uint32_t rgb);
// The colour of an input field.
void setFieldColor(QWidget* widget, uint32_t rgb);
void setTextColor(QWidget* widget, uint32_t rgb);
// The tab order of a window's controls, first to last.
void setTabOrder(std::initializer_list<QWidget*> order);

// An edit box. Its text has no length limit of its own: each box's input
// rule is the only limit. Whatever the user brings in, it holds whole
// characters only, and no control or invisible character
// (text::isControlOrInvisible); read-only, it takes nothing from outside.
class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent);
    std::string text() const;
    void setText(const std::string& text);
    // The hint shown when the mouse rests on the box.
    void setHint(const std::string& hint);
    // Letters the user brings in become upper case (text set by code stays as it is).
    void setUpperCase();

    Handler onChange;
    // Sees each typed character before it is inserted; a box that has one
    // takes nothing from the user that did not pass it. Characters that
    // arrive some other way pass it one by one, as if typed, once their
    // control and invisible characters are dropped.
    KeyHandler onKeyPress;
    Handler onMouseDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class ArrivalCheck;
    // Passes what a change of the text brought in at the cursor through the
    // box's rules (text set by code passes unchanged).
    void admitArrival(QString& text, int& cursor);
    void refuseArrival(QString& text, int& cursor);
    QString admitted(const QString& arrived);

    QString settled_;           // the text as the last change left it
    QString admittedText_;      // the text admitArrival made, which Qt hands back once
    bool settingText_ = false;  // setText is changing the text
    bool typing_ = false;       // the typed character has passed onKeyPress already
    bool upperCase_ = false;
};

class Label : public QLabel {
public:
    explicit Label(QWidget* parent, const std::string& caption = {});
    void setCaption(const std::string& caption);
    std::string caption() const;
};

class Button : public QPushButton {
public:
    Button(QWidget* parent, const std::string& caption, bool flat = false);
    void setCaption(const std::string& caption);
    std::string caption() const;
    Handler onClick;

protected:
    // Enter on a focused button presses it.
    void keyPressEvent(QKeyEvent* event) override;
    // A flat button shows the keyboard focus as the style shows it on any
    // other button: while it has the focus from the keyboard, it is painted
    // as one.
    void paintEvent(QPaintEvent* event) override;
};

class CheckBox : public QCheckBox {
public:
    CheckBox(QWidget* parent, const std::string& caption);
    void setCaption(const std::string& caption);
    // Widens the box, its left edge kept, when its caption needs more room
    // than it has, up to `rightEdge` in its parent at the most.
    void widenToCaption(int rightEdge);
    Handler onClick;      // the checked state changed, by the user or by code
    Handler onMouseDown;  // any mouse button, before the click toggles the box

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class RadioButton : public QRadioButton {
public:
    RadioButton(QWidget* parent, const std::string& caption);
    void setCaption(const std::string& caption);
    Handler onClick;  // turned on, by the user or by code
};

class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent);
    void setItems(const std::vector<std::string>& items);
    std::string text() const;  // the chosen item, empty when none
    std::string item(int index) const;
    Handler onChange;  // only the user's choice runs it
};

class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent);
    void setLines(const std::vector<std::string>& lines);
    // The lines of a text, one per "\n".
    void setText(const std::string& text);
    std::vector<std::string> lines() const;
    // Widens the note, its left edge kept, when one of its lines needs more
    // room than it has and would wrap, up to `rightEdge` in its parent at the
    // most.
    void widenToLines(int rightEdge);
};

class GroupBox : public QFrame {
public:
    explicit GroupBox(QWidget* parent);
};

// A group box with a caption in its frame. A mouse press on it (or on a label
// in it) is its own and never reaches the window.
class CaptionedGroupBox : public QGroupBox {
public:
    CaptionedGroupBox(QWidget* parent, const std::string& caption);
    Handler onMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class Image : public QLabel {
public:
    explicit Image(QWidget* parent);
    void setPicture(const QPixmap& picture);
};

class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(QWidget* parent);
    void setMax(int max);
    // The bar limits the position to its range.
    void setPosition(int position);
};

// Tabs over sheets. The page control is opaque: a control that lies beneath
// it is not seen.
class PageControl : public QTabWidget {
public:
    explicit PageControl(QWidget* parent);
    QWidget* addSheet(const std::string& caption = {});
    void setSheetCaption(int index, const std::string& caption);
};

// A list view in report style: rows of texts (a caption and sub-items), an
// optional tick box per row, and a selection. Its columns show every title
// and cell whole: a column keeps its width unless its title or a cell needs
// more; the columns sized to their contents share what the others leave of
// the list's width evenly, one that needs more than its share taking what it
// needs. What is wider than the list scrolls sideways. The widths follow the
// rows, the texts, the font and the list's size, once the event that changed
// them is done.
class ListView : public QTableWidget {
public:
    struct Column {
        std::string title;
        int width;  // pixels; 0 for a column sized to its contents
        bool centred;
    };
    ListView(QWidget* parent, const std::vector<Column>& columns, bool tickBoxes, bool multiSelect);
    ~ListView() override;

    void setColumnTitle(int column, const std::string& title);
    std::string columnTitle(int column) const;

    void clearRows();
    int addRow(const std::string& caption, const std::vector<std::string>& subItems);
    std::string caption(int row) const;
    std::string subItem(int row, int index) const;  // empty when the row has no such sub-item

    bool ticked(int row) const;
    void setTicked(int row, bool ticked);
    bool selected(int row) const;
    void setRowSelected(int row, bool selected);
    int firstSelected() const;  // the selected row nearest the top, -1 for none
    int firstTicked() const;

    // A row's selection changed (row, became selected).
    std::function<void(int, bool)> onSelectItem;

protected:
    // The column titles take the list's font, as the rows do.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumnsLater();
    void fitColumns();
    int neededWidth(int column) const;

    std::vector<Column> columns_;
    bool tickBoxes_;
    bool fitPending_ = false;
    std::vector<QMetaObject::Connection> rowConnections_;
};

// A timer of a form. Enabling a timer that already runs does not restart it;
// it keeps ticking inside any nested loop (event_loop.h).
class Timer : public QObject {
public:
    Timer(QObject* owner, int intervalMs, bool enabled, bool precise = false);
    void setEnabled(bool enabled);
    bool enabled() const { return timer_.isActive(); }
    Handler onTimer;

private:
    void tick();
    friend void detail::restartRunningTimer(Timer& timer);

    QTimer timer_;
};

// Controls at their places, with their fonts and design texts.
Label* newLabel(QWidget* parent, const std::string& caption, Rect at, FontPx font = {});
Edit* newEdit(QWidget* parent, Rect at, FontPx font = {});
Button* newButton(QWidget* parent, const std::string& caption, Rect at, FontPx font = {});
// A flat button, as on the toolbars and in the port dialogs.
Button* newFlatButton(QWidget* parent, const std::string& caption, Rect at, FontPx font = {});
CheckBox* newCheckBox(QWidget* parent, const std::string& caption, Rect at, FontPx font = {});
RadioButton* newRadioButton(QWidget* parent, const std::string& caption, Rect at, FontPx font = {});
ComboBox* newComboBox(QWidget* parent, Rect at, FontPx font = {});
// A borderless note in the button-face colour.
Memo* newNote(QWidget* parent, const std::vector<std::string>& lines, Rect at, FontPx font = {});

}  // namespace ui
