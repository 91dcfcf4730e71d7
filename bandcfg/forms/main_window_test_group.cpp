// The developer's test group, hidden by the layout: its HZK button dumps an
// external 24x24 font file as hex text.

#include <QApplication>

#include <fstream>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/hzk_dump.h"
#include "common/messages.h"
#include "platform/store/program_folder.h"

namespace bandcfg {

void TForm1::wireTestGroup() {
    Button1->onClick = [this] { Button1Click(); };
}

// Without the file the program ends, as the developer's tool always did; the
// window closes the ordinary way, after this handler.
void TForm1::Button1Click() {
    std::ifstream file(store::programFolder() + "HZK24S", std::ios::binary);
    if (!file) {
        ShowPlainMessage("HZK24S文件丢失");
        QApplication::exit(0);
        return;
    }
    std::string bytes(kHzkDumpBytes, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    RE1->appendPlainText(ui::toQString(HzkDumpText(bytes)));
}

}  // namespace bandcfg
