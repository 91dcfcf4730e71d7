#pragma once
// What the port dialogs of both programs share: a white, fixed dialog without
// border icons, kept on top and centred on the desktop, with a label, the
// list of the machine's serial ports, OK and Cancel. Each press of COM PORT
// makes a new one; OK and Cancel show the main window again and close it.

#include <optional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class PortDialog : public ui::Dialog {
protected:
    struct Layout {
        int labelTop;
        int buttonTop;
        std::string chineseLabel;
        std::string englishLabel;
    };
    PortDialog(ui::Form* owner, const Layout& layout);

    // The port list with `current` chosen when listed, else the first port.
    void fillPortList(const std::string& current);
    // The English texts when English is chosen; in Chinese nothing is set, so
    // a dialog keeps the texts it shows.
    void showEnglishTexts();
    // The chosen port; none when the machine has no serial port.
    std::optional<std::string> chosenPort() const;
    // OK and Cancel end here: the main window is shown and enabled (unless a
    // record dialog holds it), and the dialog goes.
    void returnToMainWindow();

    ui::Label* label_;
    ui::ComboBox* ports_;
    ui::Button* ok_;
    ui::Button* cancel_;
};
