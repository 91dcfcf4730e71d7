#include "bandcfg/forms/port_dialog.h"

#include "bandcfg/forms/main_window.h"
#include "common/data_port.h"
#include "common/records_store.h"

namespace bandcfg {

TForm7::TForm7() : PortDialog(Form1, {56, 120, "数据线端口", "Data Cable Port"}) {
    Label1 = label_;
    ComboBox1 = ports_;
    SpeedButton1 = ok_;
    SpeedButton2 = cancel_;
    onPaint = [this] { FormPaint(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    open([this] { FormCreate(); }, Centre::OnScreen);
}

void TForm7::FormCreate() {
    fillPortList(DataPortName);
    showEnglishTexts();
}

void TForm7::FormPaint() { showEnglishTexts(); }

void TForm7::SpeedButton1Click() {
    // With no serial port at all there is no name to take: nothing is opened or stored.
    if (std::optional<std::string> name = chosenPort()) {
        OpenDataPort(*name);
        DataPortName = *name;
        if (StoreFileExists()) Form1->Statements.storeSetting("COM_Table", "串口号", *name);
    }
    returnToMainWindow();
}

void TForm7::SpeedButton2Click() { returnToMainWindow(); }

}  // namespace bandcfg
