#pragma once
// What the port dialogs of both programs share: a white, fixed dialog without
// border icons, kept on top and centred on the desktop, with a label, the
// list of the machine's serial ports, OK and Cancel. OK opens the chosen port
// at once, remembers it for this run and keeps it in its table of the store.
// Each press of COM PORT makes a new dialog; OK and Cancel show the main
// window again and close it.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class StoreStatements;

class PortDialog : public ui::Dialog {
protected:
    // The port a dialog chooses, and the dialog's own texts and places.
    struct Port {
        std::string& name;                             // remembered for this run
        std::function<void(const std::string&)> open;  // shows its own failure box
        std::string table;                             // one row, one column 串口号
        StoreStatements& statements;
    };
    struct Layout {
        int labelTop;
        int buttonTop;
        std::string chineseLabel;
        std::string englishLabel;
    };
    PortDialog(ui::Form* owner, Port port, const Layout& layout);

    // FormCreate: the port list with the remembered port chosen when listed,
    // else the first; the English texts when English is chosen.
    void fillPortList();
    // The English texts when English is chosen; in Chinese nothing is set, so
    // a dialog keeps the texts it shows.
    void showEnglishTexts();
    // OK: opens, remembers and stores the chosen port (nothing when the
    // machine has no serial port), then returns to the main window.
    void takeChosenPort();
    // OK and Cancel end here: the main window is shown and enabled (unless a
    // record dialog holds it), and the dialog goes.
    void returnToMainWindow();

    ui::Label* label_;
    ui::ComboBox* ports_;
    ui::Button* ok_;
    ui::Button* cancel_;

private:
    Port port_;
};
