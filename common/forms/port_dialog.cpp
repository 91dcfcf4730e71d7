/*
 * Builds the port dialog both programs share and handles its list and OK path. The constructor
 * places the label, port list and buttons at fixed spots and applies the Chinese captions.
 * fillPortList fills the list from the machine's serial ports and switches to English when it is
 * chosen. takeChosenPort stores, opens and remembers the choice, then returnToMainWindow shows the
 * owner and closes the dialog.
 */
#include "common/forms/port_dialog.h"

#include "common/language.h"
#include "common/records_store.h"
#include "common/store_statements.h"
#include "platform/serial/serial_port.h"

PortDialog::PortDialog(ui::Form* owner, Port port, const Layout& layout)
    : ui::Dialog(owner, 346, 177), port_(std::move(port)) {
    setNoCloseBox();
    ui::setBackground(this, ui::White);
    ui::setFontPx(this, 11);

    const ui::FontPx boldFont{16, true};
    label_ = ui::newLabel(this, "", {24, layout.labelTop, 153, 20}, boldFont);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setTextColor(label_, ui::Black);
    // The list sits 4 pixels above the label's top, so the 28-high list and the 20-high label
    // share a centre line.
    ports_ = ui::newComboBox(this, {180, layout.labelTop - 4, 105, 28}, boldFont);
    ok_ = ui::newFlatButton(this, "", {72, layout.buttonTop, 102, 41}, boldFont);
    cancel_ = ui::newFlatButton(this, "", {184, layout.buttonTop, 97, 41}, boldFont);

    captions_.add(this, "串口设置", "Port Config");
    captions_.add(label_, layout.chineseLabel, layout.englishLabel);
    captions_.add(ok_, "确认", "OK");
    captions_.add(cancel_, "取消", "Cancel");
    // Chinese captions are set now; English replaces them only when showEnglishTexts runs.
    captions_.apply(ui::Language::Chinese);
}

void PortDialog::fillPortList() {
    ports_->setItems(serial::listPorts());
    // The first port is chosen by default, or nothing (-1) when the machine lists none.
    ports_->setCurrentIndex(ports_->count() > 0 ? 0 : -1);
    // The match is exact and case-sensitive, so "ttyusb0" would not pick "ttyUSB0".
    const int listed = ports_->findText(ui::toQString(port_.name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed >= 0) ports_->setCurrentIndex(listed);
    showEnglishTexts();
}

void PortDialog::showEnglishTexts() {
    if (LanguageFlag == 1) captions_.apply(ui::Language::English);
}

void PortDialog::takeChosenPort() {
    // With no port listed the index is -1, so nothing is stored or opened, yet the dialog still
    // returns.
    if (ports_->currentIndex() >= 0) {
        const std::string name = ports_->text();
        // Stored first: a store that cannot take it leaves the port that runs
        // as it was, and the dialog open to choose again.
        port_.statements.storeSetting(port_.table, "串口号", name);
        port_.open(name);
        // Remembered whether it opened or not: the link retries that name.
        port_.name = name;
    }
    returnToMainWindow();
}

void PortDialog::returnToMainWindow() {
    // A dialog without an owner only closes.
    if (owner()) owner()->show();
    closeDialog();
}
