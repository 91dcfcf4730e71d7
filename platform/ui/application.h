#pragma once
#include <QApplication>
#include <functional>
#include <string>

namespace ui {

// The application object: its name and title, the real message box and file
// dialog, the desktop font.
class Application {
public:
    Application(int& argc, char** argv);
    // The program's name ("bandcfg"): the window class (WM_CLASS) by which a
    // desktop ties the program's windows to its menu entry.
    void setName(const std::string& name);
    // The application title: the caption of the plain message box.
    void setTitle(const std::string& title);
    // Runs the message loop until the main window closes.
    int run();

private:
    QApplication app_;
};

// The programs' font: the desktop's sans font, a little narrower, at the
// layouts' default size.
void setProgramFont();

// Installs the Qt message box as the presenter of ui::MessageBox.
void installQtMessageBoxes();
// Installs the Qt file dialog as the presenter of ui::RunFileDialog.
void installQtFileDialogs();

// A program's life on the window thread: the application object with its
// name and title, the main window that `createMainWindow` makes, shown, and
// the message loop until it closes. An exception that reaches here is shown in
// the standard error box.
int RunApplication(int& argc, char** argv, const std::string& name, const std::string& title,
                   const std::function<QWidget*()>& createMainWindow);

}  // namespace ui
