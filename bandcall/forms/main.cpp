// bandcall's entry point: the process-wide state, the application object with
// its title, the main window and the message loop.

#include "bandcall/forms/main_window.h"
#include "bandcall/globals.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"

int main(int argc, char** argv) {
    InitializeGlobals();
    {
        ui::Application application(argc, argv);
        application.setTitle("科维乐配置软件");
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
