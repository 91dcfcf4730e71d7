/*
 * Holds the data cable port's shared name, handle and open flag, and the steps that open, close
 * and reopen it. OpenDataPortQuietly builds the new port in a local and moves it into
 * DataPortHandle only after both open and configure succeed. OpenDataPort adds the failure box,
 * and OpenStoredDataPort reads COM_Table at start-up and goes through it.
 */
#include "common/data_port.h"

#include "common/messages.h"
#include "common/store_statements.h"

#include <algorithm>

std::string DataPortName;
serial::Port DataPortHandle;
uint8_t DataPortOpen = 0;

namespace {
constexpr int kDataPortBaud = 115200;
}

bool SerialPortExists(const std::string& name) {
    const std::vector<std::string> ports = serial::listPorts();
    return std::find(ports.begin(), ports.end(), name) != ports.end();
}

bool OpenDataPortQuietly(const std::string& name) {
    // Closing first means a failed open leaves no port and the flag at 0, not the port held
    // before.
    CloseDataPort();
    serial::Port port;
    // configure runs only when open succeeded; a port that opened but could not be configured is
    // not kept.
    if (!port.open(name) || !port.configure(kDataPortBaud)) return false;
    DataPortHandle = std::move(port);
    DataPortOpen = 1;
    return true;
}

void OpenDataPort(const std::string& name) {
    if (!OpenDataPortQuietly(name))
        ShowMessage(MessageKind::PortFailure, "该串口不存在或串口被占用!请检查...",
                    "Com port does not exist or occupied!");
}

void CloseDataPort() {
    DataPortOpen = 0;
    DataPortHandle.close();
}

void ResetDataPortState() {
    CloseDataPort();
    DataPortName.clear();
}

std::string OpenStoredDataPort(StoreStatements& statements) {
    const StoreRows rows = statements.read("select * from COM_Table");
    // Only the first column of the first row is used; further rows are ignored.
    if (rows.empty()) return {};
    const std::string name = rows.front().at(0);
    // A port the machine no longer has is neither opened nor remembered.
    if (!SerialPortExists(name)) return name;
    try {
        OpenDataPort(name);
        DataPortName = name;
    } catch (const std::exception&) {
        ShowPlainMessage("数据通讯口打开失败");
    }
    return name;
}
