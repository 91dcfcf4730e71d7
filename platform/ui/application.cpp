#include "application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWindow>

#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/guard.h"
#include "platform/ui/message_box.h"

namespace ui {
namespace {

// The window system puts the application name in place of an empty title;
// a blank one keeps the title bar empty, as the caption asks.
void showCaptionAsIs(QWidget& window) {
    if (window.windowTitle().isEmpty()) window.windowHandle()->setTitle(QStringLiteral(" "));
}

}  // namespace

void installQtMessageBoxes() {
    setMessageBoxPresenter([](const MessageBoxCall& call) {
        QMessageBox::Icon icon = call.icon == Icon::Information ? QMessageBox::Information
                                 : call.icon == Icon::Error     ? QMessageBox::Critical
                                                                : QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons =
            call.buttons == Buttons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok;
        // No parent widget: a dialog released while its box is open (a handler
        // entered again from the box's loop may close it) would take the box
        // out of sight with it, leaving its loop running. Kept on top, and
        // transient for the window it was opened over.
        QMessageBox box(icon, toQString(call.caption), toQString(call.text), buttons);
        box.button(QMessageBox::Ok)->setText(toQString(call.okText));
        if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(toQString(call.cancelText));
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        box.setWindowModality(Qt::ApplicationModal);
        box.winId();
        showCaptionAsIs(box);
        if (QWidget* opener = QApplication::activeWindow())
            box.windowHandle()->setTransientParent(opener->windowHandle());
        return execModal(box) == QMessageBox::Ok ? Result::Ok : Result::Cancel;
    });
}

void setProgramFont() {
    // The desktop's sans font in Arial's metrics where installed, drawn 93 %
    // as wide: the layouts' pixel sizes were made for a narrower face, and a
    // caption that fitted its place there ("Keypad Name" in its column) fits
    // here. Chinese falls back to the CJK font.
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setStretch(93);
    QApplication::setFont(font);
}

Application::Application(int& argc, char** argv) : app_(argc, argv) {
    setProgramFont();
    installQtMessageBoxes();
}

void Application::setTitle(const std::string& title) {
    setApplicationTitle(title);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(toQString(title));
}

int Application::run() { return QApplication::exec(); }

int RunApplication(int& argc, char** argv, const std::string& title,
                   const std::function<QWidget*()>& createMainWindow) {
    Application application(argc, argv);
    application.setTitle(title);
    guard([&] {
        QWidget* window = createMainWindow();
        window->show();
        application.run();
        delete window;
    });
    return 0;
}

}  // namespace ui
