// The custom key values tab: five slots A to E, a name typed by the user and a
// key number learnt from a caller's key through the wristband.

#include "bandcfg/forms/main_window.h"

void TForm1::wireKeyValues() {}

void TForm1::LoadKeyValues() {
    ADOQuery1.clearSql();
    ADOQuery1.addSql("SELECT * FROM Key_Table");
    ADOQuery1.open();
    // Rows are assigned to slots by position, in the order the store returns them.
    for (int slot = 0; slot < 5 && !ADOQuery1.eof(); ++slot) {
        KeyNameEdits[slot]->setText(ADOQuery1.field(1));
        KeyValueEdits[slot]->setText(ADOQuery1.field(2));
        ADOQuery1.next();
    }
    ADOConnection1.close();
}
