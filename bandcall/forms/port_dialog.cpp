/*
 * Gives the call-port dialog to the shared PortDialog base, passing it the call port's name, its
 * opener, the table that keeps the choice, the main window's statements and the size and captions.
 * The constructor binds paint and button handlers to the base's helpers, then hands FormCreate,
 * which fills the port list, to open.
 */
#include "bandcall/forms/port_dialog.h"

#include "bandcall/call_link.h"
#include "bandcall/call_port.h"
#include "bandcall/forms/main_window.h"

namespace bandcall {

TForm7::TForm7()
    : PortDialog(Form1, {CallPortName, OpenCallPort, "CALL_COM_Table", Form1->Statements},
                 {48, 104, "呼叫器端口", "Watch Pager Port"}),
      Label2(label_),
      ComboBox2(ports_),
      SpeedButton1(ok_),
      SpeedButton2(cancel_) {
    onPaint = [this] { FormPaint(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    setCancelButton(SpeedButton2);
    open([this] { FormCreate(); }, Centre::OnScreen);
}

void TForm7::FormCreate() { fillPortList(); }
void TForm7::FormPaint() { showEnglishTexts(); }
void TForm7::SpeedButton1Click() { takeChosenPort(); }
void TForm7::SpeedButton2Click() { returnToMainWindow(); }

}  // namespace bandcall
