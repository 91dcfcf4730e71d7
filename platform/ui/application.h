#pragma once
#include <QApplication>
#include <string>

namespace ui {

// The application object: its title, the real message box, the desktop font.
class Application {
public:
    Application(int& argc, char** argv);
    void setTitle(const std::string& title);
    // Runs the message loop until the main window closes.
    int run();

private:
    QApplication app_;
};

// Installs the Qt message box as the presenter of ui::MessageBox.
void installQtMessageBoxes();

}  // namespace ui
