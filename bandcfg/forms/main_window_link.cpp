// The data link to the wristband, its display on the main window, and the port dialog.

#include <QApplication>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "common/data_port.h"
#include "common/messages.h"

namespace {

std::string hexText(uint32_t value, int digits) {
    static const char* hex = "0123456789ABCDEF";
    std::string text(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = hex[value & 0xF];
    return text;
}

}  // namespace

void TForm1::wireLink() {
    setDataLinkDisplay(this);
    Timer7->onTimer = [this] { Timer7Timer(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    Timer2->onTimer = [this] { Timer2Timer(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
}

void TForm1::Timer7Timer() { StepDataLink(); }
void TForm1::Timer1Timer() { StepLinkStatus(*this); }
void TForm1::Timer2Timer() { HideDonePicture(*this); }

// Each click makes another dialog; the main window stays usable meanwhile.
void TForm1::SpeedButton1Click() { new TForm7; }

void TForm1::OpenStoredDataPort() {
    ADOConnection1.close();
    ADOQuery1.clearSql();
    ADOQuery1.addSql("select * from COM_Table");
    ADOQuery1.open();
    if (ADOQuery1.recordCount() > 0) {
        std::string name = ADOQuery1.field(0);
        // A port the machine no longer has is neither opened nor remembered.
        if (SerialPortExists(name)) {
            try {
                OpenDataPort(name);
                DataPortName = name;
            } catch (const std::exception&) {
                ShowPlainMessage("数据通讯口打开失败");
            }
        }
    }
    ADOQuery1.close();
}

void TForm1::FormClose() {
    setDataLinkDisplay(nullptr);
    CloseDataPort();
    QApplication::quit();
}

// --- what the link shows

void TForm1::setProgress(int position) { PB1->setPosition(position); }

void TForm1::showReportedCode(uint32_t code, uint8_t keyNumber) {
    Edit31->setText(hexText(keyNumber, 1));
    Edit4->setText(hexText(code, 8));
}

bool TForm1::customKeysChecked() { return CheckBox1->isChecked(); }

// The pairing grid of the older editing layout is not part of this window;
// the focus stays where it is.
void TForm1::focusPairingGrid() {}

void TForm1::showDonePicture() { Image2->show(); }
void TForm1::hideDonePicture() { Image2->hide(); }
void TForm1::enableTimer2() { Timer2->setEnabled(true); }
void TForm1::disableTimer2() { Timer2->setEnabled(false); }
void TForm1::hideProgress() { PB1->hide(); }

void TForm1::setLinkOnline(bool online) {
    Image4->setVisible(online);
    Image3->setVisible(!online);
    SpeedButton4->setEnabled(online);
    SpeedButton5->setEnabled(online);
}

// A read of the wristband fills the grids of the older editing layout, which
// this window does not carry; nothing in it can start a read.
void TForm1::showReadBack() {}
