// The data link to the wristband, its display on the main window, and the port dialog.

#include <QApplication>

#include "bandcfg/forms/main_window.h"

void TForm1::wireLink() {}

void TForm1::OpenStoredDataPort() {
    ADOConnection1.close();
    ADOQuery1.clearSql();
    ADOQuery1.addSql("select * from COM_Table");
    ADOQuery1.open();
    ADOQuery1.close();
}

void TForm1::FormClose() { QApplication::quit(); }
