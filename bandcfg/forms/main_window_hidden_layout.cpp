// The controls of the older editors at their places. The layout hides every
// one of them: most have their visible flag off, the rest lie under the page
// control. Of those, only the pairing grid stays shown beneath it, since the
// first status tick gives it the keyboard focus; it is created first, so that
// everything else lies above it, and it is left out of the Tab order. Their
// texts are Chinese in both languages.

#include "bandcfg/forms/main_window.h"
#include "bandcfg/pairing_grids.h"

namespace bandcfg {
namespace {

// Builds the hidden controls of the older editors in a fixed order: the pairing editor, then the
// key panel, then the test group, with the old key list and the call controls placed on the sheets
// that are passed in. The small helpers each create one control with a shared font and hide it, so
// callers only give parent, caption and place. Two grids get Delete and Insert popup menus that
// call the grid's own handlers. The key panel fills KeyPanelGroups, KeyPanelNameEdits and
// KeyPanelValueEdits, which wireKeyPanel reads, so it must be built before that wiring runs.
constexpr ui::FontPx LabelFont{16};
constexpr ui::FontPx InputFont{21, true};
constexpr ui::FontPx ButtonFont{15, true};
constexpr ui::FontPx KeyFont{16, true};
constexpr const char* LabelHint = "含汉字限制5个字符以内，不含汉字限制4个字符以内";
constexpr const char* NumberHint = "编号范围001-999";
constexpr const char* KeyNameHint = "含中文限制5个字符以内，不含中文限制9个字符以内";

ui::Label* hiddenLabel(QWidget* parent, const char* caption, ui::Rect at) {
    ui::Label* label = ui::newLabel(parent, caption, at, LabelFont);
    label->hide();
    return label;
}

ui::Edit* hiddenInput(QWidget* parent, const char* text, const char* hint, ui::Rect at) {
    ui::Edit* edit = ui::newEdit(parent, at, InputFont);
    edit->setUpperCase();
    edit->setText(text);
    edit->setHint(hint);
    edit->hide();
    return edit;
}

ui::Button* hiddenButton(QWidget* parent, const char* caption, ui::Rect at) {
    ui::Button* button = ui::newFlatButton(parent, caption, at, ButtonFont);
    button->hide();
    return button;
}

// The same column width (160) and row height (24) apply to every grid built here; only the two row
// counts and the place differ per call.
ui::StringGrid* grid(QWidget* parent, int shownRows, int heldRows, ui::Rect at) {
    auto* g = new ui::StringGrid(parent, GridColumns, shownRows, heldRows);
    ui::place(g, at);
    ui::setFont(g, LabelFont);
    g->setColumnWidths(160);
    g->setRowHeights(24);
    return g;
}

// An in-place editor of the pairing grid.
ui::Edit* cellEditor(QWidget* parent, ui::Rect at) {
    ui::Edit* edit = ui::newEdit(parent, at, KeyFont);
    ui::setFieldColor(edit, ui::Silver);
    edit->setText("0");
    edit->hide();
    return edit;
}

// One row high, without border or scroll bars; it never holds anything.
ui::StringGrid* stripGrid(QWidget* parent, int columns, int columnWidth) {
    // All strips share the origin (65, 50) and their width is columns times column width: 4 × 120
    // and 3 × 160 both give 480, so the three strips cover the same rectangle.
    auto* g = new ui::StringGrid(parent, columns, 10);
    ui::place(g, {65, 50, columns * columnWidth, 27});
    g->setColumnWidths(columnWidth);
    g->setFrameShape(QFrame::NoFrame);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->hide();
    return g;
}

// A key panel slot's caption counts it in Chinese: "按键一" for the first,
// on to "按键十六".
std::string keyPanelCaption(int slot) {
    static const char* const digits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const int n = slot + 1;
    // Slot 0 gives n = 1 and the first digit; slot 9 gives n = 10 and "十" alone; slot 12 gives n =
    // 13 and "十" followed by digits[2]. Since n - 11 must index the nine digits, only slots 0 to
    // 18 are in range.
    const std::string number = n < 10 ? digits[n - 1] : std::string("十") + (n == 10 ? "" : digits[n - 11]);
    return "按键" + number;
}

}  // namespace

void TForm1::buildOlderEditors() {
    // Calling another builder before buildPairingEditor would create its controls before
    // StringGrid2, putting them beneath the grid.
    buildPairingEditor();
    buildKeyPanel();
    buildTestGroup();
}

void TForm1::buildPairingEditor() {
    StringGrid2 = grid(this, PairingGridRows, PairingGridRows, {16, 89, 504, 392});
    StringGrid2->setFocusPolicy(Qt::NoFocus);
    // The menu items call N1Click and N2Click on this form; StringGrid4's menu below calls
    // MenuItem1Click and MenuItem2Click instead.
    PopupMenu1 = new ui::PopupMenu(StringGrid2);
    N1 = PopupMenu1->addItem("删除", [this] { N1Click(); });
    N2 = PopupMenu1->addItem("插入", [this] { N2Click(); });
    StringGrid2->setPopupMenu(PopupMenu1);
    Label8 = hiddenLabel(this, "分机", {16, 60, 49, 20});
    Label1 = hiddenLabel(this, "分机 ID", {39, 495, 65, 23});
    Label2 = hiddenLabel(this, "房间名称", {226, 495, 78, 23});
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit5 = hiddenInput(this, "0000", LabelHint, {308, 490, 109, 33});
    SpeedButton7 = hiddenButton(this, "添加分机", {432, 491, 80, 31});

    // Unlike StringGrid2, this grid is hidden outright, and its shown row count differs from the
    // rows it holds.
    StringGrid4 = grid(this, KeypadGridShownRows, KeypadGridRows, {756, 89, 505, 392});
    StringGrid4->hide();
    PopupMenu2 = new ui::PopupMenu(StringGrid4);
    MenuItem1 = PopupMenu2->addItem("删除", [this] { MenuItem1Click(); });
    MenuItem2 = PopupMenu2->addItem("插入", [this] { MenuItem2Click(); });
    StringGrid4->setPopupMenu(PopupMenu2);
    Label9 = hiddenLabel(this, "键盘", {760, 60, 41, 20});
    Label6 = hiddenLabel(this, "键盘ID", {754, 495, 63, 23});
    Edit9 = hiddenInput(this, "001", NumberHint, {828, 490, 109, 33});
    Label7 = hiddenLabel(this, "键盘名称", {946, 495, 78, 23});
    Edit10 = hiddenInput(this, "窗口1", LabelHint, {1028, 490, 109, 33});
    SpeedButton8 = hiddenButton(this, "添加键盘", {1144, 491, 80, 31});
    Label5 = hiddenLabel(this, "手环ID", {754, 535, 63, 23});
    Edit8 = hiddenInput(this, "001", NumberHint, {828, 530, 109, 33});

    // Edit1 and Edit7 share x = 258 and sit 24 pixels apart (194 and 218), which is the grid's row
    // height. Each starts with the text "0".
    Edit1 = cellEditor(this, {258, 194, 89, 21});
    Edit2 = cellEditor(this, {394, 50, 89, 21});
    Edit7 = cellEditor(this, {258, 218, 89, 21});

    StringGrid1 = stripGrid(this, 4, 120);
    StringGrid3 = stripGrid(this, 3, 160);
    // StringGrid3 and StringGrid5 are disabled as well as hidden; StringGrid1 stays enabled.
    StringGrid3->setEnabled(false);
    StringGrid5 = stripGrid(this, 3, 160);
    StringGrid5->setEnabled(false);

    SpeedButton10 = hiddenButton(this, "写入键值", {656, 531, 80, 31});
}

void TForm1::buildKeyPanel() {
    for (int i = 0; i < CustomKeySlots; ++i) {
        auto* group = new ui::CaptionedGroupBox(this, keyPanelCaption(i));
        // Slot i sits at y = 88 + 80i: each box is 73 high, leaving a 7 pixel gap, so slot 1 is at
        // 168 and slot 4 at 408. Only slot 0 starts white; FormMouseDown later turns all slots
        // white.
        ui::place(group, {536, 88 + 80 * i, 209, 73});
        ui::setBackground(group, i == 0 ? ui::White : ui::ButtonFace);
        const int valueLeft = i == 1 ? 137 : 136;
        ui::newLabel(group, "名称", {8, 24, 36, 16});
        ui::newLabel(group, "键值", {valueLeft, 24, 36, 16});

        ui::Edit* name = ui::newEdit(group, {8, 40, 113, 28}, KeyFont);
        ui::setTextColor(name, ui::Blue);
        name->setHint(KeyNameHint);
        ui::Edit* value = ui::newEdit(group, {valueLeft, 40, i == 0 ? 58 : 57, 28}, KeyFont);
        ui::setTextColor(value, ui::Blue);
        // The value box cannot be typed into; AssignKeyValue fills it with the key number in
        // decimal, starting from "0".
        value->setReadOnly(true);
        value->setText("0");

        group->hide();
        KeyPanelGroups[i] = group;
        KeyPanelNameEdits[i] = name;
        KeyPanelValueEdits[i] = value;
    }
    // wireKeyPanel gives this button and SpeedButton12 the same handler, SpeedButton11Click.
    SpeedButton11 = hiddenButton(this, "设置键值", {656, 491, 80, 31});
}

void TForm1::buildTestGroup() {
    // The box has the same rectangle as StringGrid2 and is created after it, so it lies above the
    // grid.
    GroupBox1 = new ui::GroupBox(this);
    ui::place(GroupBox1, {16, 89, 504, 392});
    Button1 = ui::newButton(GroupBox1, "HZK", {8, 8, 75, 25});
    Image1 = new ui::Image(GroupBox1);
    ui::place(Image1, {8, 40, 488, 48});
    RE1 = new ui::Memo(GroupBox1);
    ui::place(RE1, {8, 96, 488, 288});
    GroupBox1->hide();
}

void TForm1::buildOldKeyList(QWidget* keyValueSheet) {
    // The first two columns have width 0. BitBtn18Click opens its dialog only while a row of this
    // list is selected.
    ListView5 = new ui::ListView(keyValueSheet,
                                 {{"序号", 0, false}, {"按键", 0, false}, {"按键名称", 100, true}, {"键值", 100, true}},
                                 false, false);
    ui::place(ListView5, {728, 272, 473, 113});
    ListView5->addRow("1", {"点单", "2"});
    ListView5->hide();
    BitBtn17 = ui::newButton(keyValueSheet, "设置", {272, 432, 89, 25});
    BitBtn17->hide();
    BitBtn18 = ui::newButton(keyValueSheet, "修改", {368, 480, 83, 25});
    BitBtn18->hide();
    BitBtn19 = ui::newButton(keyValueSheet, "删除", {376, 432, 83, 25});
    BitBtn19->hide();
    SpeedButton12 = hiddenButton(keyValueSheet, "设置键值", {88, 455, 80, 31});
}

void TForm1::buildHiddenCallControls(QWidget* staffSheet) {
    Label29 = ui::newLabel(staffSheet, "呼叫指令已发送", {535, 490, 147, 21}, {21});
    ui::setTextColor(Label29, ui::Lime);
    Label29->hide();
    // BitBtn4Click is empty, so this button deletes nothing.
    BitBtn4 = ui::newButton(staffSheet, "删除所有", {544, 448, 89, 33});
    BitBtn4->hide();
}

}  // namespace bandcfg
