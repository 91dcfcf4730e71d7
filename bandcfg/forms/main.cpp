// bandcfg's entry point: the process-wide state around the program's life.

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/forms/pictures.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    bandcfg::InitializeGlobals();
    ui::RunApplication(argc, argv, "bandcfg", "Corvale Config", [] {
        QApplication::setWindowIcon(ProgramIcon());
        return new bandcfg::TForm1;
    });
    bandcfg::FinalizeGlobals();
    return 0;
}
