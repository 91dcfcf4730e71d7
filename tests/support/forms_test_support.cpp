/*
 * Drives real Qt widgets from tests: a recorder answers message boxes for as long as it lives, and
 * helpers bring text into a widget by key presses, clipboard paste, drag and drop, an input method
 * commit or the accessibility interface. Each helper sends its events with
 * QApplication::sendEvent, so the widget has handled them when the helper returns. Both
 * accessibility helpers put text where landingOf says: over the selection, or else at the cursor.
 */
#include "forms_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder() {
    // The call is recorded before whileOpen runs, so the hook already finds the box in boxes; the
    // reply is whatever answer holds at that moment.
    ui::setMessageBoxResponder([this](const ui::MessageBoxCall& call) {
        boxes.push_back(call);
        if (whileOpen) whileOpen(call);
        return answer;
    });
}

// Clearing the responder keeps the lambda from reaching a destroyed recorder.
MessageBoxRecorder::~MessageBoxRecorder() { ui::setMessageBoxResponder(nullptr); }

std::vector<std::string> MessageBoxRecorder::texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes) out.push_back(b.text);
    return out;
}

void processEvents() {
    // Deferred deletes are sent both before and after the processing pass, so objects that
    // handlers schedule for deletion during the pass also go before the function returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void typeText(QWidget* widget, const char* utf8) {
    for (QChar c : QString::fromUtf8(utf8)) {
        // Each QChar is one UTF-16 unit, so a character beyond the BMP, such as an emoji, arrives
        // as two key presses, each carrying one half.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void pasteText(QWidget* widget, const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// A drop lands where a drag entered and moved to first.
void dropText(QWidget* widget, const std::string& utf8) {
    QMimeData data;
    data.setText(QString::fromStdString(utf8));
    // Two pixels in from the left edge, halfway down: for a box 20 pixels high the point is (2,
    // 10).
    const QPointF at(2, widget->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

void commitText(QWidget* widget, const std::string& utf8) {
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdString(utf8));
    QApplication::sendEvent(widget, &commit);
}

namespace {

QAccessibleInterface* accessibleBox(QWidget* widget) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(widget);
    EXPECT_TRUE(box && box->textInterface() && box->editableTextInterface()) << "no accessible text box";
    return box;
}

// Where text brought in lands: the selection, or the cursor when none.
std::pair<int, int> landingOf(QAccessibleTextInterface& text) {
    int start = text.cursorPosition();
    int end = start;
    if (text.selectionCount() > 0) text.selection(0, &start, &end);
    return {start, end};
}

}  // namespace

void accessibleInsertText(QWidget* widget, const std::string& utf8) {
    QAccessibleInterface* box = accessibleBox(widget);
    if (!box || !box->textInterface() || !box->editableTextInterface()) return;
    const auto [start, end] = landingOf(*box->textInterface());
    if (start == end)
        box->editableTextInterface()->insertText(start, QString::fromStdString(utf8));
    else
        box->editableTextInterface()->replaceText(start, end, QString::fromStdString(utf8));
}

void accessibleSetText(QWidget* widget, const std::string& utf8) {
    QAccessibleInterface* box = accessibleBox(widget);
    if (!box || !box->textInterface()) return;
    const auto [start, end] = landingOf(*box->textInterface());
    const QString held = box->text(QAccessible::Value);
    // With "abcd" held, the cursor at 1 and the selection from 1 to 3, setting "X" gives "aXd".
    box->setText(QAccessible::Value, held.left(start) + QString::fromStdString(utf8) + held.mid(end));
}

void typeString(QWidget* widget, const std::string& utf8) { typeText(widget, utf8.c_str()); }

}  // namespace testsupport
