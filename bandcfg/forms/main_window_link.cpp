// The data link to the wristband, its display on the main window, the port
// dialog, the start of a write and the read of a wristband back into the
// older editors (whose button the layout hides).

#include <QApplication>

#include "bandcfg/device_image.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/pairing_grids.h"
#include "common/data_port.h"
#include "common/hex_text.h"

namespace bandcfg {

void TForm1::wireLink() {
    setDataLinkDisplay(this);
    Timer7->onTimer = [this] { Timer7Timer(); };
    Timer1->onTimer = [this] { Timer1Timer(); };
    Timer2->onTimer = [this] { Timer2Timer(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton5->onClick = [this] { Button3Click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
}

void TForm1::Timer7Timer() { StepDataLink(); }
void TForm1::Timer1Timer() { StepLinkStatus(*this); }
void TForm1::Timer2Timer() { HideDonePicture(*this); }

// Each click makes another dialog; the main window stays usable meanwhile.
void TForm1::SpeedButton1Click() { new TForm7; }

// Each press makes another dialog, owned by the application; it shows itself.
void TForm1::Button3Click() { new TForm11; }

// Empties the rows a read fills: pairing rows 451 to 500 keep what they hold
// unless the read brings more than 450 entries.
void TForm1::SpeedButton4Click() {
    if (DataPortOpen == 0) return;
    StringGrid2->moveCurrentCell(0, 0);
    StringGrid2->changeCells([](ui::CellTable& cells) { EmptyGridRows(cells, ReadEmptiedPairingRows); });
    StringGrid4->changeCells([](ui::CellTable& cells) { EmptyGridRows(cells, KeypadGridRows - 1); });
    showSequenceProgress(StartWristbandRead());
}

// The bar lies at the window's bottom edge: where the window scrolls, it is
// brought into sight, so that the user sees the progress without scrolling.
void TForm1::showSequenceProgress(int steps) {
    PB1->setMax(steps);
    PB1->setPosition(0);
    PB1->show();
    scrollIntoSight(PB1);
}

void TForm1::FormClose() {
    setDataLinkDisplay(nullptr);
    CloseDataPort();
    QApplication::quit();
}

// --- what the link shows

void TForm1::setProgress(int position) { PB1->setPosition(position); }

void TForm1::showReportedCode(uint32_t code, uint8_t keyNumber) {
    Edit31->setText(HexDigits(keyNumber, 1));
    Edit4->setText(HexDigits(code, 8));
}

bool TForm1::customKeysChecked() { return CheckBox1->isChecked(); }

// The grid lies beneath the page control and out of the Tab order: it takes
// the keys until the user clicks a control or presses Tab, which goes on to
// the first control of the toolbar.
void TForm1::focusPairingGrid() { StringGrid2->setFocus(); }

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

// The entries packed from row 1; the key panel takes every slot, read or not.
void TForm1::showReadBack() {
    hideGridEditors();
    StringGrid2->changeCells([](ui::CellTable& cells) { WriteGridRows(cells, ReadBackPairingRows()); });
    StringGrid4->changeCells([](ui::CellTable& cells) { WriteGridRows(cells, ReadBackKeypadRows()); });
    for (size_t k = 0; k < KeyPanelValueEdits.size(); ++k) {
        KeyPanelValueEdits[k]->setText(std::to_string(DeviceImage.KeyValues[k]));
        KeyPanelNameEdits[k]->setText(DeviceImage.ReadBackKeyList[k][1]);
    }
    StringGrid2->moveCurrentCell(0, 0);
    StringGrid2->viewport()->update();
}

}  // namespace bandcfg
