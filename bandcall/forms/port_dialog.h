#pragma once
// The call-port dialog: picks the serial port the pager transmitter is wired
// to, opens it as the call port and keeps the choice in CALL_COM_Table.
// Created by the main window's COM PORT button, shown at once; OK and Cancel
// close it for good.

#include "platform/ui/controls.h"

class TForm7 : public ui::Form {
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

private:
    void buildLayout();
    void storeCallPortName(const std::string& name);
    void returnToMainWindow();
};
