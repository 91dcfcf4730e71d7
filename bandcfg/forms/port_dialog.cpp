/*
 * Builds the data cable port dialog on its shared port dialog base, then routes its paint, OK and
 * Cancel events to the base's own steps.
 */
#include "bandcfg/forms/port_dialog.h"

#include "bandcfg/forms/main_window.h"
#include "common/data_port.h"

namespace bandcfg {

// The four named members alias the base's label, port list and buttons, so the handlers below act
// on the base's widgets.
TForm7::TForm7()
    : PortDialog(Form1, {DataPortName, OpenDataPort, "COM_Table", Form1->Statements},
                 {56, 120, "数据线端口", "Data Cable Port"}),
      Label1(label_),
      ComboBox1(ports_),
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

}  // namespace bandcfg
