#include "bandcall/call_port.h"

#include <exception>

#include "bandcall/call_link.h"
#include "common/messages.h"

bool OpenAndConfigureCallPort(const std::string& name) {
    if (!CallPortHandle.open(name)) return false;
    if (CallPortHandle.configure(kCallPortBaud)) return true;
    CallPortHandle.close();
    return false;
}

void OpenCallPort(const std::string& name) {
    // The old handle goes first: the open below is exclusive, so choosing the
    // port that is already the call port must release it before taking it again.
    CallPortHandle.close();
    CallPortOpen = 0;

    bool opened = false;
    try {
        opened = OpenAndConfigureCallPort(name);
    } catch (const std::exception&) {
        CallPortHandle.close();
        ShowPlainMessage("呼叫通讯口打开失败");
        return;
    }
    if (!opened) {
        ShowMessage(MessageKind::PortFailure, "呼叫串口不存在或串口被占用!请检查...",
                    "Com port does not exist or occupied!");
        return;
    }
    CallPortOpen = 1;
}
