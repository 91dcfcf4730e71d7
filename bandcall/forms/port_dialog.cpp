#include "bandcall/forms/port_dialog.h"

#include "bandcall/call_link.h"
#include "bandcall/call_port.h"
#include "bandcall/forms/main_window.h"
#include "common/records_store.h"

namespace bandcall {

TForm7::TForm7() : PortDialog(Form1, {48, 104, "呼叫器端口", "Watch Pager Port"}) {
    Label2 = label_;
    ComboBox2 = ports_;
    SpeedButton1 = ok_;
    SpeedButton2 = cancel_;
    onPaint = [this] { FormPaint(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    open([this] { FormCreate(); }, Centre::OnScreen);
}

void TForm7::FormCreate() {
    fillPortList(CallPortName);
    showEnglishTexts();
}

void TForm7::FormPaint() { showEnglishTexts(); }

void TForm7::SpeedButton1Click() {
    // With no serial port on the machine there is nothing to choose.
    if (std::optional<std::string> name = chosenPort()) {
        OpenCallPort(*name);
        CallPortName = *name;
        if (StoreFileExists()) Form1->Statements.storeSetting("CALL_COM_Table", "串口号", *name);
    }
    returnToMainWindow();
}

void TForm7::SpeedButton2Click() { returnToMainWindow(); }

}  // namespace bandcall
