#include "application.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QWindow>

#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/guard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_window.h"

namespace ui {
namespace {

// The window system puts the application name in place of an empty title;
// a blank one keeps the title bar empty, as the caption asks.
void showCaptionAsIs(QWidget& window) {
    if (window.windowTitle().isEmpty()) window.windowHandle()->setTitle(QStringLiteral(" "));
}

// No parent widget: a dialog released while a box or file dialog is open (a
// handler entered again from its loop may close it) would take that window out
// of sight with it, leaving its loop running. Kept on top, and transient for
// the window it was opened over, which has the keyboard focus back where it
// was once the box closes.
int execOverActiveWindow(QDialog& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.winId();
    showCaptionAsIs(dialog);
    QWidget* opener = QApplication::activeWindow();
    if (opener) dialog.windowHandle()->setTransientParent(opener->windowHandle());
    const FocusReturn focus(opener);
    const int result = execModal(dialog);
    focus.giveBack();
    return result;
}

// "CFG|*cfg|All|*.*" as Qt's name filters "CFG (*cfg)", "All (*)". Several
// patterns of one caption are separated by semicolons there, by blanks here;
// "*.*" matches every name, also one without a dot, as it did where the
// filters were written.
QStringList nameFiltersOf(const std::string& filter) {
    const QStringList parts = toQString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern == "*.*") pattern = "*";
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

}  // namespace

void installQtMessageBoxes() {
    setMessageBoxPresenter([](const MessageBoxCall& call) {
        QMessageBox::Icon icon = call.icon == Icon::Information ? QMessageBox::Information
                                 : call.icon == Icon::Error     ? QMessageBox::Critical
                                                                : QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons =
            call.buttons == Buttons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok;
        MessageBoxWindow box(icon, toQString(call.caption), toQString(call.text), buttons);
        box.button(QMessageBox::Ok)->setText(toQString(call.okText));
        if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(toQString(call.cancelText));
        return execOverActiveWindow(box) == QMessageBox::Ok ? Result::Ok : Result::Cancel;
    });
}

// Qt's own dialog rather than the desktop's: it runs in this process, in the
// loop that keeps the timers ticking, with the same rules on every desktop.
void installQtFileDialogs() {
    setFileDialogPresenter([](const FileDialogCall& call) -> std::optional<std::string> {
        QFileDialog dialog(nullptr, QString(), toQString(call.initialFolder));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        const bool save = call.kind == FileDialogKind::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters(nameFiltersOf(call.filter));
        if (execOverActiveWindow(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return toUtf8(dialog.selectedFiles().first());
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
    installQtFileDialogs();
}

// Qt on X11 takes the window class from the application name.
void Application::setName(const std::string& name) { QApplication::setApplicationName(toQString(name)); }

// Qt would add a display name to every window title; the titles stay as the
// windows give them.
void Application::setTitle(const std::string& title) {
    setApplicationTitle(title);
    QApplication::setApplicationDisplayName(QString());
}

int Application::run() { return QApplication::exec(); }

int RunApplication(int& argc, char** argv, const std::string& name, const std::string& title,
                   const std::function<QWidget*()>& createMainWindow) {
    Application application(argc, argv);
    application.setName(name);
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
