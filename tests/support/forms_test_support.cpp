#include "forms_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder() {
    ui::setMessageBoxResponder([this](const ui::MessageBoxCall& call) {
        boxes.push_back(call);
        if (whileOpen) whileOpen(call);
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { ui::setMessageBoxResponder(nullptr); }

std::vector<std::string> MessageBoxRecorder::texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes) out.push_back(b.text);
    return out;
}

void processEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void typeText(QWidget* widget, const char* utf8) {
    for (QChar c : QString::fromUtf8(utf8)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

}  // namespace testsupport
