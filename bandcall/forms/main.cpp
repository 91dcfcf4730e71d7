// bandcall's entry point: the process-wide state around the program's life.

#include "bandcall/forms/main_window.h"
#include "bandcall/globals.h"
#include "common/forms/pictures.h"
#include "common/store_trouble.h"
#include "platform/store/program_folder.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    // The folder the program started in is its folder for the whole run.
    store::programFolder();
    ExplainStoreTroubleInBoxes();
    bandcall::InitializeGlobals();
    ui::RunApplication(argc, argv, "bandcall", "科维乐配置软件", [] {
        QApplication::setWindowIcon(ProgramIcon());
        return new bandcall::TForm1;
    });
    bandcall::FinalizeGlobals();
    return 0;
}
