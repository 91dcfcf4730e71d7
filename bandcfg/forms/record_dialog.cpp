/*
 * Implements how record dialogs show and release the main window, and the two statement runners.
 * Both runners go through the main window's single query and connection, so they need the main
 * window to exist.
 */
#include "bandcfg/forms/record_dialog.h"

#include "bandcfg/forms/main_window.h"

RecordDialog::RecordDialog(int clientWidth, int clientHeight) {
    setClientSize(clientWidth, clientHeight);
    ui::setBackground(this, ui::ButtonFace);
    setStayOnTop();
}

void RecordDialog::showOverMainWindow() {
    centreOn(Form1);
    show();
}

void RecordDialog::disableMainWindow() {
    if (Form1) Form1->setEnabled(false);
}

void RecordDialog::enableMainWindow() {
    if (Form1) Form1->setEnabled(true);
}

namespace {

// Clears the earlier statement first, so each call's text is not appended to the last one.
void setStatement(store::Query& query, const std::string& sql, const StatementParams& params) {
    query.clearSql();
    query.addSql(sql);
    for (const StatementParam& p : params) query.setParam(p.name, p.value);
}

}  // namespace

void RunRecordWrite(const std::string& sql, const StatementParams& params) {
    Form1->ADOConnection1.close();
    setStatement(Form1->ADOQuery1, sql, params);
    Form1->ADOQuery1.execSql();
    Form1->ADOConnection1.close();
}

bool RecordFound(const std::string& sql, const StatementParams& params) {
    Form1->ADOConnection1.close();
    setStatement(Form1->ADOQuery1, sql, params);
    Form1->ADOQuery1.open();
    // Read while the query is still open, since the count comes from its result.
    bool found = Form1->ADOQuery1.recordCount() > 0;
    Form1->ADOQuery1.close();
    return found;
}
