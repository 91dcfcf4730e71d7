#pragma once
// The data cable port dialog: pick a port from the machine's serial ports,
// open it as the data port and keep the choice in COM_Table. Modeless; each
// press of COM PORT makes a new one, which OK and Cancel only hide.

#include "platform/ui/controls.h"

class TForm7 : public ui::Form {
public:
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
