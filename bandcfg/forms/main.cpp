// bandcfg's entry point: the process-wide state, the application object with
// its title, the main window and the message loop.

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"

int main(int argc, char** argv) {
    InitializeGlobals();
    {
        ui::Application application(argc, argv);
        application.setTitle("Corvale Config");
        ui::guard([&] {
            auto* window = new TForm1;
            window->show();
            application.run();
            delete window;
        });
    }
    FinalizeGlobals();
    return 0;
}
