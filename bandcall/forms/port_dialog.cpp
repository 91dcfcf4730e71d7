#include "bandcall/forms/port_dialog.h"

#include "bandcall/call_link.h"
#include "bandcall/call_port.h"
#include "bandcall/forms/main_window.h"
#include "common/language.h"
#include "common/records_store.h"
#include "platform/serial/serial_port.h"

namespace {

constexpr uint32_t Black = 0x000000;

ui::Button* dialogButton(QWidget* parent, const char* caption, int left, int width) {
    auto* b = new ui::Button(parent, caption, true);
    ui::place(b, left, 104, width, 41);
    ui::setFontPx(b, 16, true);
    return b;
}

}  // namespace

TForm7::TForm7() {
    buildLayout();
    onPaint = [this] { FormPaint(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    ui::guard([this] { FormCreate(); });
    show();
}

void TForm7::buildLayout() {
    setCaption("串口设置");
    setClientSize(346, 177);
    setNoCloseBox();
    setStayOnTop();
    ui::setBackground(this, ui::White);
    ui::setFontPx(this, 11);

    Label2 = new ui::Label(this, "呼叫器端口");
    ui::place(Label2, 24, 48, 153, 20);
    ui::setFontPx(Label2, 16, true);
    ui::setTextColor(Label2, Black);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ComboBox2 = new ui::ComboBox(this);
    ui::place(ComboBox2, 180, 44, 105, 28);
    ui::setFontPx(ComboBox2, 16, true);

    SpeedButton1 = dialogButton(this, "确认", 72, 102);
    SpeedButton2 = dialogButton(this, "取消", 184, 97);

    centreOnScreen();
}

void TForm7::FormCreate() {
    ComboBox2->setItems(serial::listPorts());
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    const int current = ComboBox2->findText(ui::qs(CallPortName), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0) ComboBox2->setCurrentIndex(current);
    if (LanguageFlag == 1) {
        Label2->setCaption("Watch Pager Port");
        SpeedButton1->setCaption("OK");
        SpeedButton2->setCaption("Cancel");
    }
}

// In Chinese nothing is set: the design texts stay.
void TForm7::FormPaint() {
    if (LanguageFlag != 1) return;
    setCaption("Port Config");
    Label2->setCaption("Watch Pager Port");
    SpeedButton1->setCaption("OK");
    SpeedButton2->setCaption("Cancel");
}

void TForm7::SpeedButton1Click() {
    // With no serial port on the machine there is nothing to choose.
    if (ComboBox2->currentIndex() < 0) return returnToMainWindow();
    const std::string name = ComboBox2->text();
    OpenCallPort(name);
    CallPortName = name;
    if (StoreFileExists()) storeCallPortName(name);
    returnToMainWindow();
}

void TForm7::SpeedButton2Click() { returnToMainWindow(); }

// The one row of CALL_COM_Table takes the name; start-up opens it next time.
void TForm7::storeCallPortName(const std::string& name) {
    store::Connection& connection = Form1->ADOConnection1;
    store::Query& query = Form1->ADOQuery1;
    connection.close();
    query.clearSql();
    query.addSql("select * from CALL_COM_Table");
    query.open();
    const bool hasRow = !query.eof();
    query.close();
    connection.close();
    query.clearSql();
    query.addSql(hasRow ? "update CALL_COM_Table set 串口号 = :name" : "insert into CALL_COM_Table values(:name)");
    query.setParam("name", name);
    query.execSql();
    connection.close();
}

void TForm7::returnToMainWindow() {
    if (Form1) {
        Form1->show();
        Form1->setEnabled(true);
    }
    release();
}
