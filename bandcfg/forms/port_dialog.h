#pragma once
// The data cable port dialog: pick a port from the machine's serial ports,
// open it as the data port and keep the choice in COM_Table. Modeless: the
// main window stays usable while it shows.

#include "common/forms/port_dialog.h"

namespace bandcfg {

class TForm7 : public PortDialog {
public:
    // Builds the dialog, runs FormCreate and shows it.
    TForm7();

    ui::Label* Label1;
    ui::ComboBox* ComboBox1;
    ui::Button* SpeedButton1;  // OK
    ui::Button* SpeedButton2;  // Cancel

    void FormCreate();
    void FormPaint();
    void SpeedButton1Click();
    void SpeedButton2Click();
};

}  // namespace bandcfg
