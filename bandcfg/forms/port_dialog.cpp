#include "bandcfg/forms/port_dialog.h"

#include "bandcfg/forms/main_window.h"
#include "common/data_port.h"
#include "common/language.h"
#include "common/records_store.h"
#include "platform/serial/serial_port.h"

namespace {

ui::Button* dialogButton(QWidget* parent, const char* caption, int left, int width) {
    auto* b = new ui::Button(parent, caption, true);
    ui::place(b, left, 120, width, 41);
    ui::setFontPx(b, 16, true);
    return b;
}

// Shows the main window again and puts this dialog away.
void leave(TForm7& dialog) {
    if (Form1) {
        Form1->show();
        Form1->setEnabled(true);
    }
    dialog.hide();
}

void storePortName(const std::string& name) {
    store::Connection& connection = Form1->ADOConnection1;
    store::Query& query = Form1->ADOQuery1;
    connection.close();
    query.clearSql();
    query.addSql("select * from COM_Table");
    query.open();
    bool hasRow = query.recordCount() > 0;
    query.close();
    connection.close();
    query.clearSql();
    query.addSql(hasRow ? "update COM_Table set 串口号=:name" : "insert into COM_Table values(:name)");
    query.setParam("name", name);
    query.execSql();
    connection.close();
}

}  // namespace

TForm7::TForm7() {
    setCaption("串口设置");
    setClientSize(346, 177);
    setNoCloseBox();
    setStayOnTop();
    ui::setBackground(this, ui::White);

    Label1 = new ui::Label(this, "数据线端口");
    ui::place(Label1, 24, 56, 153, 20);
    ui::setFontPx(Label1, 16, true);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboBox1 = new ui::ComboBox(this);
    ui::place(ComboBox1, 180, 52, 105, 28);
    ui::setFontPx(ComboBox1, 16, true);
    SpeedButton1 = dialogButton(this, "确认", 72, 102);
    SpeedButton2 = dialogButton(this, "取消", 184, 97);

    onPaint = [this] { FormPaint(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    centreOnScreen();
    ui::guard([this] { FormCreate(); });
    show();
}

void TForm7::FormCreate() {
    ComboBox1->setItems(serial::listPorts());
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    int current = ComboBox1->findText(ui::qs(DataPortName), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0) ComboBox1->setCurrentIndex(current);
    if (LanguageFlag == 1) {
        Label1->setCaption("Data Cable Port");
        SpeedButton1->setCaption("OK");
        SpeedButton2->setCaption("Cancel");
    }
}

void TForm7::FormPaint() {
    // In Chinese nothing is set: a dialog keeps the texts it shows.
    if (LanguageFlag != 1) return;
    setCaption("Port Config");
    Label1->setCaption("Data Cable Port");
    SpeedButton1->setCaption("OK");
    SpeedButton2->setCaption("Cancel");
}

void TForm7::SpeedButton1Click() {
    // With no serial port at all there is no name to take: nothing is opened or stored.
    if (ComboBox1->currentIndex() < 0) return leave(*this);
    std::string name = ComboBox1->text();
    OpenDataPort(name);
    DataPortName = name;
    if (StoreFileExists()) storePortName(name);
    leave(*this);
}

void TForm7::SpeedButton2Click() { leave(*this); }
