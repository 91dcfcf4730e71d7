#pragma once
// Thin control classes over Qt Widgets that keep the event rules the programs
// were written against:
// - every handler runs inside ui::guard;
// - an edit's change event runs on every change of its text, typed or set by
//   code; its key-press event sees each typed character first and may replace
//   or drop it (pasted or input-method text does not pass through it);
// - checking an unchecked radio button, by the user or by code, runs its click
//   handler; a combo box's change event runs only on the user's choice;
// - setting a text to the value it already has repaints nothing;
// - enabling a timer that already runs does not restart it.
// Geometry is in client pixels; colours are 0xRRGGBB.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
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

#include "platform/ui/guard.h"

namespace ui {

using Handler = std::function<void()>;
// A typed character; set it to 0 to drop it, or to another character to replace it.
using KeyHandler = std::function<void(char32_t& key)>;

QString qs(const std::string& utf8);
std::string ss(const QString& text);

void place(QWidget* widget, int left, int top, int width, int height);
void setFontPx(QWidget* widget, int pixels, bool bold = false);
// The colour of a window or panel (not of the fields inside it).
void setBackground(QWidget* widget, uint32_t rgb);
// The colour of an input field.
void setFieldColor(QWidget* widget, uint32_t rgb);
void setTextColor(QWidget* widget, uint32_t rgb);
// Enables or disables a widget, and whether it shows (visible flag).
void setShown(QWidget* widget, bool shown);
// The tab order of a window's controls, first to last.
void setTabOrder(std::initializer_list<QWidget*> order);

inline constexpr uint32_t ButtonFace = 0xF0F0F0;
inline constexpr uint32_t White = 0xFFFFFF;

// A top-level window. Dialogs have no parent widget: they are owned by the
// application, kept on top by their window flag and centred by geometry.
class Form : public QWidget {
public:
    Form();
    void setClientSize(int width, int height);
    void setCaption(const std::string& caption);
    std::string caption() const;
    void setStayOnTop();
    void setNoTitleBar();
    void setNoCloseBox();
    void centreOnScreen();
    void centreOn(const QWidget* other);
    // Closes and destroys the window once the running handler has returned.
    void release();

    Handler onPaint;
    std::function<bool()> onCloseQuery;  // false keeps the window open
    Handler onClose;                     // after a confirmed close
    Handler onMouseDown;                 // a press on the window's own background

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent);
    std::string text() const;
    void setText(const std::string& text);

    Handler onChange;
    KeyHandler onKeyPress;
    Handler onMouseDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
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
};

class CheckBox : public QCheckBox {
public:
    CheckBox(QWidget* parent, const std::string& caption);
    void setCaption(const std::string& caption);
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
    std::string text() const;   // the chosen item, empty when none
    std::string item(int index) const;
    Handler onChange;           // only the user's choice runs it
};

class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent);
    void setLines(const std::vector<std::string>& lines);
    void addLine(const std::string& line);
    std::vector<std::string> lines() const;
};

class GroupBox : public QFrame {
public:
    explicit GroupBox(QWidget* parent);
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

class PageControl : public QTabWidget {
public:
    explicit PageControl(QWidget* parent);
    QWidget* addSheet(const std::string& caption);
    void setSheetCaption(int index, const std::string& caption);
};

// A list view in report style: rows of texts (a caption and sub-items), an
// optional tick box per row, and a selection.
class ListView : public QTableWidget {
public:
    struct Column {
        std::string title;
        int width;  // pixels; 0 shares the width the fixed columns leave with the other such columns
        bool centred;
    };
    ListView(QWidget* parent, const std::vector<Column>& columns, bool tickBoxes, bool multiSelect);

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

private:
    std::vector<Column> columns_;
    bool tickBoxes_;
};

class Timer : public QObject {
public:
    Timer(QObject* owner, int intervalMs, bool enabled, bool precise = false);
    void setEnabled(bool enabled);
    bool enabled() const { return timer_.isActive(); }
    Handler onTimer;

private:
    QTimer timer_;
};

}  // namespace ui
