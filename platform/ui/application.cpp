#include "application.h"

#include <QMessageBox>

#include "controls.h"
#include "message_box.h"

namespace ui {

void installQtMessageBoxes() {
    setMessageBoxPresenter([](const MessageBoxCall& call) {
        QMessageBox::Icon icon = call.icon == Icon::Information ? QMessageBox::Information
                                 : call.icon == Icon::Error     ? QMessageBox::Critical
                                                                : QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons =
            call.buttons == Buttons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok;
        // Parented to the active window so that it stays above a stay-on-top dialog.
        QMessageBox box(icon, qs(call.caption), qs(call.text), buttons, QApplication::activeWindow());
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return box.exec() == QMessageBox::Ok ? Result::Ok : Result::Cancel;
    });
}

Application::Application(int& argc, char** argv) : app_(argc, argv) {
    // The desktop's sans font in Arial's metrics where installed, so that
    // captions fit the places the layouts give them; Chinese falls back to
    // the CJK font.
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QApplication::setFont(font);
    installQtMessageBoxes();
}

void Application::setTitle(const std::string& title) {
    setApplicationTitle(title);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(qs(title));
}

int Application::run() { return QApplication::exec(); }

}  // namespace ui
