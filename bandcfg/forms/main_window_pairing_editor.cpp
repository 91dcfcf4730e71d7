// The older pairing editor, hidden by the layout: a grid of extensions (caller
// ID and label), a grid of keypads, the inputs that add to them, the popup
// commands that delete and insert rows, the in-place label editor, and the
// older write of a wristband from the grids and the older key panel. It keeps
// its data only in the grids. Also the call controls this program holds
// hidden and disabled.

#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/download_image.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "bandcfg/link/write_path.h"
#include "bandcfg/pairing_grids.h"
#include "common/data_port.h"
#include "common/hex_text.h"
#include "common/messages.h"
#include "common/text_rules.h"
#include "platform/ui/conversion.h"
#include "platform/ui/message_box.h"

namespace bandcfg {
namespace {

constexpr const char* GridLabelLimitText = "含中文限制5个字符以内，不含中文限制4个字符以内";

// The editor's refusals: Chinese in both languages, OK, no icon.
void showEditorLimit(const char* text) {
    ui::MessageBox(ui::MessageBoxCall{text, "输入限制", ui::Buttons::Ok, ui::Icon::None});
}

// Columns 1 and 2 of every held row from 1 on.
std::vector<GridRow> entriesOf(const ui::StringGrid& grid) {
    std::vector<GridRow> rows(static_cast<size_t>(grid.heldRows() - 1));
    ReadGridRows(grid.cells(), rows);
    return rows;
}

}  // namespace

void TForm1::wirePairingEditor() {
    StringGrid2->onSelectCell = [this](int column, int row, bool& may) { StringGrid2SelectCell(column, row, may); };
    StringGrid4->onSelectCell = [this](int column, int row, bool& may) { StringGrid4SelectCell(column, row, may); };
    StringGrid2->onDblClick = [this] { StringGrid2DblClick(); };
    StringGrid4->onDblClick = [this] { StringGrid4DblClick(); };
    for (ui::StringGrid* g : {StringGrid2, StringGrid4})
        g->onDrawCell = [this](int column, int row, const ui::CellRect& rect) {
            StringGrid2DrawCell(column, row, rect);
        };
    StringGrid1->onDrawCell = [this](int column, int row, const ui::CellRect& r) {
        StringGrid1DrawCell(column, row, r);
    };
    StringGrid3->onDrawCell = [this](int column, int row, const ui::CellRect& r) {
        StringGrid3DrawCell(column, row, r);
    };
    StringGrid5->onDrawCell = [this](int column, int row, const ui::CellRect& r) {
        StringGrid5DrawCell(column, row, r);
    };

    Edit1->onKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };
    Edit1->onChange = [this] { Edit1Change(); };
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    for (ui::Edit* label : {Edit5, Edit10}) label->onKeyPress = [this](char32_t& key) { Edit5KeyPress(key); };
    Edit5->onChange = [this] { Edit5Change(); };
    Edit10->onChange = [this] { Edit10Change(); };
    for (ui::Edit* number : {Edit9, Edit8}) number->onKeyPress = [this](char32_t& key) { Edit9KeyPress(key); };
    Edit9->onChange = [this] { Edit9Change(); };
    Edit8->onChange = [this] { Edit8Change(); };

    SpeedButton10->onClick = [this] { SpeedButton5Click(); };
    Timer5->onTimer = [this] { Timer5Timer(); };
}

// --- selection and the in-place editor

// A click, a double click's first click and the arrow keys all select.
void TForm1::StringGrid2SelectCell(int column, int row, bool& maySelect) {
    StringGrid4->clearCellSelection();
    hideGridEditors();
    const ui::CellRect cell = StringGrid2->cellRect(column, row);
    SelectedPairingCell = {cell.left, cell.top, cell.right, cell.bottom};
    SelectedPairingCol = column;
    SelectedPairingRow = row;
    maySelect = true;
}

// An open in-place editor stays open, still writing to its pairing row.
void TForm1::StringGrid4SelectCell(int, int row, bool& maySelect) {
    StringGrid2->clearCellSelection();
    SelectedKeypadRow = row;
    maySelect = true;
}

// Opens the in-place editor over the selected label cell, as the cell was
// placed when it was selected.
void TForm1::StringGrid2DblClick() {
    hideGridEditors();
    if (!OpensInPlaceEditor(StringGrid2->cells(), SelectedPairingCol, SelectedPairingRow)) return;
    const GridCellRect& cell = SelectedPairingCell;
    ui::place(Edit1, {StringGrid2->x() + cell.left + 1, StringGrid2->y() + cell.top + 1, cell.right - cell.left,
                      cell.bottom - cell.top});
    Edit1->setText(StringGrid2->cell(GridTextColumn, SelectedPairingRow));
    Edit1->show();
    Edit1->setFocus();
}

// Keypad cells are not edited in place.
void TForm1::StringGrid4DblClick() {}

// Both grids draw their cells by their own default drawing.
void TForm1::StringGrid2DrawCell(int, int, const ui::CellRect&) {}

// Enter ends the editing: the cell already holds the text.
void TForm1::Edit1KeyPress(char32_t& key) {
    if (key == KeyEnter) {
        key = 0;
        hideGridEditors();
        return;
    }
    key = NameKeyFilter(key, true);
}

// The cell follows the editor as the user types; an empty editor, or one
// emptied by the length rule, leaves the cell at its last text.
void TForm1::Edit1Change() {
    if (GridLabelTooLong(Edit1->text())) {
        Edit1->setText("");
        ShowMessage(MessageKind::InputLimit, GridLabelLimitText,
                    "Up to 5 Chinese characters,Up to 9 numbers and letters");
    }
    const std::string text = Edit1->text();
    if (!text.empty() && SelectedPairingRow >= 1 && SelectedPairingRow <= PairingLastRow)
        StringGrid2->setCell(GridTextColumn, SelectedPairingRow, text);
}

void TForm1::hideGridEditors() {
    Edit1->hide();
    Edit2->hide();
    Edit7->hide();
}

// --- adding, deleting and inserting

// The ID written is the one just compared: the link changes both only between events.
void TForm1::SpeedButton7Click() {
    GridAdd added = GridAdd::Added;
    StringGrid2->changeCells([&](ui::CellTable& cells) {
        added = AddExtension(cells, Edit4->text(), Edit5->text(), HexDigits(LastReportedId, 8));
    });
    if (added == GridAdd::Duplicate) showEditorLimit("号码重复！");
    if (added == GridAdd::Empty) showEditorLimit("号码不能为空！");
}

void TForm1::SpeedButton8Click() {
    GridAdd added = GridAdd::Added;
    StringGrid4->changeCells([&](ui::CellTable& cells) { added = AddKeypad(cells, Edit9->text(), Edit10->text()); });
    if (added == GridAdd::Duplicate) showEditorLimit("键盘编号或者名称重复！");
    if (added == GridAdd::Empty) showEditorLimit("键盘编号或者名称不能为空！");
}

// The popup commands act on the grid's remembered row: a right click selects no cell.
void TForm1::deleteGridRow(ui::StringGrid& grid, int row, int lastRow) {
    grid.changeCells([&](ui::CellTable& cells) { DeleteGridRow(cells, row, lastRow); });
}

void TForm1::insertGridRow(ui::StringGrid& grid, int row, int lastRow) {
    grid.changeCells([&](ui::CellTable& cells) { InsertGridRow(cells, row, lastRow); });
}

void TForm1::N1Click() { deleteGridRow(*StringGrid2, SelectedPairingRow, PairingLastRow); }
void TForm1::N2Click() { insertGridRow(*StringGrid2, SelectedPairingRow, PairingLastRow); }
// Rows held below the shown ones never move.
void TForm1::MenuItem1Click() { deleteGridRow(*StringGrid4, SelectedKeypadRow, KeypadLastShownRow); }
void TForm1::MenuItem2Click() { insertGridRow(*StringGrid4, SelectedKeypadRow, KeypadLastShownRow); }

// --- the add inputs and the band number

void TForm1::Edit5KeyPress(char32_t& key) { key = NameKeyFilter(key, true); }

void TForm1::checkGridLabelLength(ui::Edit& edit) {
    if (!GridLabelTooLong(edit.text())) return;
    edit.setText("");
    showEditorLimit(GridLabelLimitText);
}

void TForm1::Edit5Change() { checkGridLabelLength(*Edit5); }
void TForm1::Edit10Change() { checkGridLabelLength(*Edit10); }

// Enter and everything but digits and Backspace are dropped.
void TForm1::Edit9KeyPress(char32_t& key) { key = IdKeyFilter(key); }

// Only the length is tested: "000" passes although the hint names 001 to 999.
void TForm1::checkGridNumberLength(ui::Edit& edit) {
    if (!IdTooLong(edit.text())) return;
    edit.setText(IdResetText);
    showEditorLimit("限制3个数字");
}

void TForm1::Edit9Change() { checkGridNumberLength(*Edit9); }
void TForm1::Edit8Change() { checkGridNumberLength(*Edit8); }

// --- the strip grids: they never show a selected cell

void TForm1::StringGrid1DrawCell(int, int, const ui::CellRect&) { StringGrid1->clearCellSelection(); }
void TForm1::StringGrid3DrawCell(int, int, const ui::CellRect&) { StringGrid3->clearCellSelection(); }
void TForm1::StringGrid5DrawCell(int, int, const ui::CellRect&) { StringGrid5->clearCellSelection(); }

// --- the older write

// Writes what the grids and the older key panel hold to the band numbered in
// Edit8. The staff name is neither built nor chosen here: the write ends with
// the name only when the last write from the dialog asked for it. A wristband
// that cannot take the whole image is not written at all.
void TForm1::SpeedButton5Click() {
    DeviceImage.TargetPagerId = static_cast<uint16_t>(ui::StrToInt(Edit8->text()));
    const ImageOverflow overflow =
        BuildImageFromGrids(entriesOf(*StringGrid2), entriesOf(*StringGrid4), TextsOf(KeyPanelNameEdits),
                            TextsOf(KeyPanelValueEdits), CheckBox1->isChecked());
    if (RefuseOverflow(overflow)) return;
    if (DataPortOpen == 0) return;
    DeviceImage.ReadDone = 0;
    hideGridEditors();
    // This older write never writes the pager ID alone: without records nothing starts.
    if (datalink::writePathOf(datalink::writeCountsOf(DeviceImage)).route == datalink::WriteRoute::PagerIdOnly) return;
    showSequenceProgress(StartImageWrite());
}

// --- the hidden call controls

// The call link's on-line countdown; no call link runs here, so it stays at 0.
void TForm1::Timer5Timer() {
    if (CallLinkAliveCount == 0) return;
    --CallLinkAliveCount;
    BitBtn24->setEnabled(CallLinkAliveCount != 0);
}

}  // namespace bandcfg
