// The pairing configuration file of the older editors, whose buttons the
// layout hides: the export of the pairing and keypad grids, the custom key
// switch, the older key panel and the two number inputs, and the import back.
// The file's errors reach the error box.

#include <optional>
#include <string>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/pairing_file.h"
#include "platform/ui/file_dialog.h"

namespace bandcfg {
namespace {

// "*cfg" without a dot: every name ending in cfg.
constexpr const char* ImportFilter = "CFG|*cfg|All|*.*";
constexpr const char* ExportFilter = "CFG|*.cfg";

}  // namespace

void TForm1::wirePairingFile() {
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
}

// A file that cannot be read or is short changes nothing but the in-place
// editors, which close first, and leaves the current cell where it is.
void TForm1::SpeedButton2Click() {
    const std::optional<std::string> name =
        ui::RunFileDialog({ui::FileDialogKind::Open, PairingFileFolder(), ImportFilter});
    if (name) {
        hideGridEditors();
        storePairingConfig(ReadPairingFile(*name));
    }
    StringGrid2->moveCurrentCell(0, 0);
}

// An existing file is replaced without a question.
void TForm1::SpeedButton3Click() {
    const std::optional<std::string> name =
        ui::RunFileDialog({ui::FileDialogKind::Save, PairingFileFolder(), ExportFilter});
    if (name) WritePairingFile(WithCfgExtension(*name), pairingConfigOfEditors());
}

PairingConfig TForm1::pairingConfigOfEditors() const {
    PairingConfig config;
    ReadGridRows(StringGrid2->cells(), config.pairingRows);
    ReadGridRows(StringGrid4->cells(), config.keypadRows);
    config.customKeys = CheckBox1->isChecked();
    config.keyNames = TextsOf(KeyPanelNameEdits);
    config.keyValues = TextsOf(KeyPanelValueEdits);
    config.keypadNumber = Edit9->text();
    config.bandNumber = Edit8->text();
    return config;
}

// In the order of the file, each box through its own setter so that its
// change rule runs: a name too long is emptied and a number too long becomes
// "001", each with its message, and the import goes on. Pairing rows 451 to
// 500 are not in the file and keep what they hold.
void TForm1::storePairingConfig(const PairingConfig& config) {
    StringGrid2->changeCells([&](ui::CellTable& cells) { WriteGridRows(cells, config.pairingRows); });
    StringGrid4->changeCells([&](ui::CellTable& cells) { WriteGridRows(cells, config.keypadRows); });
    CheckBox1->setChecked(config.customKeys);
    for (size_t k = 0; k < KeyPanelNameEdits.size(); ++k) {
        KeyPanelNameEdits[k]->setText(config.keyNames[k]);
        KeyPanelValueEdits[k]->setText(config.keyValues[k]);
    }
    Edit9->setText(config.keypadNumber);
    Edit8->setText(config.bandNumber);
}

}  // namespace bandcfg
