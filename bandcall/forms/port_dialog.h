#pragma once
// The call-port dialog: picks the serial port the pager transmitter is wired
// to, opens it as the call port and keeps the choice in CALL_COM_Table.
// Modeless: the main window stays usable while it shows.

#include "common/forms/port_dialog.h"

namespace bandcall {

class TForm7 : public PortDialog {
public:
    // Builds the dialog, runs FormCreate and shows it.
    TForm7();

    ui::Label* Label2;
    ui::ComboBox* ComboBox2;
    ui::Button* SpeedButton1;  // OK
    ui::Button* SpeedButton2;  // Cancel

    void FormCreate();
    void FormPaint();
    void SpeedButton1Click();
    void SpeedButton2Click();
};

}  // namespace bandcall
