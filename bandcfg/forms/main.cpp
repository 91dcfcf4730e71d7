// bandcfg's entry point: the process-wide state around the program's life.

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "common/forms/pictures.h"
#include "common/store_trouble.h"
#include "platform/store/program_folder.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    // The folder the program started in is its folder for the whole run.
    store::programFolder();
    ExplainStoreTroubleInBoxes();
    bandcfg::InitializeGlobals();
    ui::RunApplication(argc, argv, "bandcfg", "Corvale Config", [] {
        QApplication::setWindowIcon(ProgramIcon());
        return new bandcfg::TForm1;
    });
    bandcfg::FinalizeGlobals();
    return 0;
}
