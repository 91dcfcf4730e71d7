// The main window's older editors, which its layout hides, on a real window
// (off screen): nothing of them shows, the first status tick's focus, the
// older key panel, the pairing and keypad grids with their inputs, popup
// commands and in-place editor, through real mouse and key events.

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QTabBar>
#include <QTimer>

#include <fstream>
#include <map>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/hzk_dump.h"
#include "bandcfg/key_values.h"
#include "bandcfg/link_status.h"
#include "common/language.h"
#include "hidden_editor_fixture.h"
#include "platform/ui/message_box.h"

using namespace bandcfg;

namespace {

using Box = std::pair<std::string, std::string>;
using Entry = std::pair<std::string, std::string>;

// The label limit message. Edit5 and Edit10 give it even with LanguageFlag 1, while the in-place
// editor gives it only with LanguageFlag 0.
constexpr const char* LabelLimit = "含中文限制5个字符以内，不含中文限制4个字符以内";

// The window colour as 0xRRGGBB with alpha masked off, for comparison with ui::White and
// ui::ButtonFace.
uint32_t backgroundOf(const QWidget* w) { return w->palette().color(QPalette::Window).rgb() & 0xFFFFFF; }

// A row as (number, label), read from the two grid columns.
Entry rowOf(const ui::StringGrid& grid, int row) {
    return {grid.cell(GridNumberColumn, row), grid.cell(GridTextColumn, row)};
}

class HiddenEditor : public hiddeneditor::HiddenEditorFixture {
protected:
    // Every widget of the older editors, with the key panel groups appended last.
    std::vector<QWidget*> olderEditorControls() {
        TForm1& f = *form;
        std::vector<QWidget*> controls = {
            f.Label8,       f.StringGrid2, f.Label1,      f.Label2,        f.Edit5,         f.SpeedButton7,
            f.Label9,       f.StringGrid4, f.Label6,      f.Edit9,         f.Label7,        f.Edit10,
            f.SpeedButton8, f.Label5,      f.Edit8,       f.Edit1,         f.Edit2,         f.Edit7,
            f.StringGrid1,  f.StringGrid3, f.StringGrid5, f.SpeedButton10, f.SpeedButton11, f.SpeedButton12,
            f.ListView5,    f.BitBtn17,    f.BitBtn18,    f.BitBtn19,      f.BitBtn4,       f.BitBtn24,
            f.Label29,      f.Edit4,       f.CheckBox1,   f.Edit31,        f.GroupBox1};
        for (QWidget* group : f.KeyPanelGroups) controls.push_back(group);
        return controls;
    }

    // A control that is shown lies wholly beneath the page control, on the
    // surface the window's controls lie on.
    bool coveredByThePages(QWidget* control) {
        // Qt paints later siblings over earlier ones, so an index below the page control's means
        // the control lies beneath it; the geometry check makes sure no part of it sticks out.
        const QObjectList& stack = form->PageControl1->parentWidget()->children();
        return stack.indexOf(control) < stack.indexOf(form->PageControl1) &&
               form->PageControl1->geometry().contains(control->geometry());
    }
};

TEST_F(HiddenEditor, NothingOfTheOlderEditorsCanBeSeen) {
    for (QWidget* control : olderEditorControls())
        EXPECT_TRUE(!control->isVisibleTo(form.get()) || coveredByThePages(control))
            << control->metaObject()->className();
    // StringGrid2 must stay shown, so the check above passes for it only through
    // coveredByThePages.
    EXPECT_TRUE(form->StringGrid2->isVisibleTo(form.get())) << "shown beneath the pages, to take the focus";

    // A filled pairing grid and an open in-place editor leave the window's
    // look unchanged. The focus stays on the tabs, whose mark would otherwise
    // come and go as the editor that takes the focus is shown and hidden.
    QWidget* tabs = form->PageControl1->tabBar();
    // Twenty rows numbered 00ABCDE1 to 00ABCDE9, then 00ABCDE0, repeating, all labelled 三楼.
    for (int row = 1; row <= 20; ++row) setRow(*form->StringGrid2, row, "00ABCDE" + std::to_string(row % 10), "三楼");
    tabs->setFocus();
    const QImage before = form->grab().toImage();
    doubleClickCell(*form->StringGrid2, GridTextColumn, 3);
    ASSERT_TRUE(form->Edit1->isVisibleTo(form.get()));
    EXPECT_TRUE(coveredByThePages(form->Edit1));
    // The double-click moved the focus to the editor; putting it back on the tabs keeps the focus
    // mark out of the comparison.
    tabs->setFocus();
    // On each of the five pages, hiding the grid and the editor must not change a pixel, so
    // neither shows through.
    for (int tab = 0; tab < 5; ++tab) {
        form->PageControl1->setCurrentIndex(tab);
        const QImage shown = form->grab().toImage();
        form->StringGrid2->hide();
        form->Edit1->hide();
        EXPECT_EQ(shown, form->grab().toImage()) << "tab " << tab;
        form->StringGrid2->show();
        form->Edit1->show();
    }
    form->PageControl1->setCurrentIndex(0);
    // Back on the first page, the window looks as it did before the editor opened.
    EXPECT_EQ(before, form->grab().toImage());
}

TEST_F(HiddenEditor, TheFirstStatusTickGivesThePairingGridTheKeysUntilTabLeadsToTheTabs) {
    // A window whose status display has not ticked yet.
    form.reset();
    bandcfg::ResetProgramState();
    form = std::make_unique<TForm1>();
    form->Timer1->setEnabled(false);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl1->tabBar()) << "the first control in tab order";

    form->Timer1Timer();
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid2);
    form->Timer1Timer();
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid2) << "only the first tick moves the focus";

    // Keys move the grid's hidden cell; the context-menu key opens no menu over the pages.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Down moves the selected pairing row to 1 although the grid cannot be seen.
    EXPECT_EQ(SelectedPairingRow, 1);
    // A keyboard context-menu request, as the menu key sends it, aimed at the grid's top-left
    // corner.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), form->StringGrid2->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(form->StringGrid2, &menuKey);
    EXPECT_FALSE(form->PopupMenu1->isVisible());

    // Tab leaves the grid for the tab bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl1->tabBar());
}

// --- the older key panel

TEST_F(HiddenEditor, AssignKeyValueGivesTheSelectedSlotTheNumberAndTakesItFromEveryOtherSlot) {
    const auto values = [this] { return TextsOf(form->KeyPanelValueEdits); };
    // "0" in every slot but those given.
    const auto valuesWith = [](std::map<int, std::string> given) {
        // Index i stands for slot i + 1.
        std::array<std::string, CustomKeySlots> texts;
        for (int i = 0; i < CustomKeySlots; ++i) texts[i] = given.count(i) ? given[i] : "0";
        return texts;
    };
    EXPECT_EQ(values(), valuesWith({}));

    // Slot 4 holds 12 while no slot is selected, and the call changes nothing, not even slot 4.
    form->KeyPanelValueEdits[3]->setText("12");
    form->AssignKeyValue(12);
    EXPECT_EQ(values(), valuesWith({{3, "12"}})) << "no slot selected";

    // Radio 1 selects slot 2, which takes 12 while slot 4 falls back to 0.
    form->KeySlotRadios[1]->click();
    form->AssignKeyValue(12);
    EXPECT_EQ(values(), valuesWith({{1, "12"}}));

    // Both 设置键值 buttons give the last key number; the slot stays selected.
    LastKeyNumber = 15;
    form->SpeedButton11->click();
    EXPECT_EQ(form->KeyPanelValueEdits[1]->text(), "15");
    // With slot 5 selected and number 0, every slot but slot 2 already holds 0, so the values stay
    // as they were and only the selection is checked.
    form->KeySlotRadios[4]->click();
    LastKeyNumber = 0;
    form->SpeedButton12->click();
    EXPECT_EQ(values(), valuesWith({{1, "15"}}));
    EXPECT_EQ(SelectedKeySlot, 5);
}

// Every slot given the number, with every other slot holding it before,
// the first and the last slot included: only the slot that held it loses it.
TEST_F(HiddenEditor, AssignKeyValueTakesTheNumberFromWhicheverOtherSlotHeldIt) {
    for (int selected = 0; selected < CustomKeySlots; ++selected) {
        for (int holder = 0; holder < CustomKeySlots; ++holder) {
            if (holder == selected) continue;
            SCOPED_TRACE("slot " + std::to_string(selected + 1) + " given 9 held by slot " +
                         std::to_string(holder + 1));
            std::array<std::string, CustomKeySlots> expected;
            // Every slot starts with its own number, 10 + index, so only the holder's 9 can clash.
            for (int i = 0; i < CustomKeySlots; ++i) expected[i] = std::to_string(10 + i);
            for (int i = 0; i < CustomKeySlots; ++i)
                form->KeyPanelValueEdits[i]->setText(i == holder ? "9" : expected[i]);
            form->KeySlotRadios[selected]->click();

            form->AssignKeyValue(9);
            expected[selected] = "9";
            // The previous holder drops to 0; every other slot keeps its 10 + index.
            expected[holder] = "0";
            EXPECT_EQ(TextsOf(form->KeyPanelValueEdits), expected);
        }
    }
}

// Slots 1 to 5 are counted in Chinese, one group 80 pixels below the other.
TEST_F(HiddenEditor, TheKeyPanelsFiveGroupsStandAtTheirDesignPlaces) {
    const char* const captions[] = {"按键一", "按键二", "按键三", "按键四", "按键五"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form->KeyPanelGroups[i]->title().toStdString(), captions[i]);
        // Each group is 209 by 73 at x 536, and y runs 88, 168, 248, 328, 408.
        EXPECT_EQ(form->KeyPanelGroups[i]->geometry(), QRect(536, 88 + 80 * i, 209, 73));
    }
}

TEST_F(HiddenEditor, APressOnTheWindowBackgroundWhitensTheKeyPanel) {
    // At start only the first group is white.
    EXPECT_EQ(backgroundOf(form->KeyPanelGroups[0]), ui::White);
    for (int i = 1; i < CustomKeySlots; ++i) EXPECT_EQ(backgroundOf(form->KeyPanelGroups[i]), ui::ButtonFace) << i;
    form->KeySlotRadios[2]->click();

    // The window's own background: the surface its controls lie on (a surface
    // of its own while they scroll in a window larger than the screen).
    QWidget* background = form->PageControl1->parentWidget();
    // Nothing is at (400, 50), so the press reaches the background itself and not a control.
    ASSERT_EQ(background->childAt(400, 50), nullptr);
    QTest::mousePress(background, Qt::LeftButton, {}, QPoint(400, 50));
    // The press clears the selection to 0 and whitens every group, slot 3's included.
    EXPECT_EQ(SelectedKeySlot, 0);
    for (int i = 0; i < CustomKeySlots; ++i) EXPECT_EQ(backgroundOf(form->KeyPanelGroups[i]), ui::White) << i;
}

TEST_F(HiddenEditor, TheKeyPanelNamesKeepTheKeyNameRules) {
    for (ui::Edit* name : form->KeyPanelNameEdits) {
        // Punctuation is dropped and letters are upper-cased, so a,b!c becomes ABC.
        QTest::keyClicks(name, "a,b!c");
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(name->text(), "ABC");
        // Typed after ABC, this is 3 bytes plus 4 Chinese characters at 2 bytes each, 11 in all,
        // so the text is cleared and the limit box is shown.
        testsupport::typeText(name, "护士站台");
        EXPECT_EQ(name->text(), "") << "eleven bytes";
        EXPECT_EQ(takeBox(), Box(KeyNameLimitText, "输入限制"));
    }
}

TEST_F(HiddenEditor, SetOnTheOldKeyListCopiesTheLastKeyNumberIntoTheSelectedSlotOfTheTab) {
    // BitBtn17 copies Edit31's text, and with no slot selected it changes no edit.
    form->Edit31->setText("B");
    form->BitBtn17->click();
    for (ui::Edit* value : form->KeyValueEdits) EXPECT_EQ(value->text(), "");
    form->KeySlotRadios[3]->click();
    form->BitBtn17->click();
    EXPECT_EQ(form->KeyValueEdits[3]->text(), "B");
    // SelectedKeySlot counts from 1, so radio index 3 is slot 4.
    EXPECT_EQ(SelectedKeySlot, 4);
    // Key D's stored value stays empty because the copy reaches only the edit.
    EXPECT_EQ(testsupport::queryRows(folder.store(), "select 键值 from Key_Table where 键号='D'"),
              testsupport::StoreFileRows{{""}})
        << "nothing is stored";
}

// --- the in-place editor

TEST_F(HiddenEditor, ADoubleClickOpensTheEditorOnlyOverALabelThatIsThere) {
    ui::StringGrid& grid = *form->StringGrid2;
    setRow(grid, 1, "00ABCDE1", "ROOM");
    setRow(grid, 2, "00ABCDE2", "");
    // The number column, the header row 0 and a row with an empty label.
    const std::pair<int, int> closed[] = {{GridNumberColumn, 1}, {GridTextColumn, 0}, {GridTextColumn, 2}};
    for (const auto& [column, row] : closed) {
        doubleClickCell(grid, column, row);
        EXPECT_FALSE(form->Edit1->isVisibleTo(form.get())) << column << ", " << row;
    }

    doubleClickCell(grid, GridTextColumn, 1);
    ASSERT_TRUE(form->Edit1->isVisibleTo(form.get()));
    EXPECT_EQ(form->Edit1->text(), "ROOM");
    const ui::CellRect cell = grid.cellRect(GridTextColumn, 1);
    // The editor sits over the cell, shifted by the grid's position and one pixel each way, with
    // the cell's width and height.
    EXPECT_EQ(form->Edit1->geometry(),
              QRect(grid.x() + cell.left + 1, grid.y() + cell.top + 1, cell.right - cell.left, cell.bottom - cell.top));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);

    // Selecting another cell closes the editor without a message.
    clickCell(grid, GridNumberColumn, 1);
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get())) << "the next selection closes it";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HiddenEditor, TheEditorTakesFiveCharactersInNineBytesAndTheCellFollowsIt) {
    for (uint8_t language : {0, 1}) {
        SCOPED_TRACE(int(language));
        LanguageFlag = language;
        const Box limit = language == 1 ? Box("Up to 5 Chinese characters,Up to 9 numbers and letters", "Input limit")
                                        : Box(LabelLimit, "输入限制");
        ui::StringGrid& grid = *form->StringGrid2;
        ui::Edit* editor = form->Edit1;
        setRow(grid, 4, "00ABCDE4", "X");
        doubleClickCell(grid, GridTextColumn, 4);
        // Backspace empties the editor, and an empty text is not copied into the cell.
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "X") << "an empty editor leaves the cell";

        QTest::keyClicks(editor, "abcde");
        EXPECT_EQ(editor->text(), "ABCDE");
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "ABCDE");
        // A sixth character clears the editor and shows the limit box, while the cell keeps ABCDE.
        QTest::keyClicks(editor, "f");
        EXPECT_EQ(editor->text(), "");
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "ABCDE") << "a sixth character";
        EXPECT_EQ(takeBox(), limit);

        // Typed into the cleared editor, five Chinese characters make 10 bytes, so the fifth is
        // refused after the cell has already taken 一二三四 at 8 bytes.
        testsupport::typeText(editor, "一二三四五");
        EXPECT_EQ(editor->text(), "");
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "一二三四") << "ten bytes";
        EXPECT_EQ(takeBox(), limit);

        // 4 × 2 + 1 = 9 bytes, exactly the limit, so it is accepted.
        testsupport::typeText(editor, "一二三四A");
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "一二三四A") << "nine bytes";
        // Each non-empty text reaches the cell as it shrinks; the last Backspace empties the
        // editor and the cell keeps 一.
        for (int i = 0; i < 5; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(editor->text(), "");
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "一") << "the last text stays";
        EXPECT_TRUE(boxes.boxes.empty());

        // The comma is dropped and b is upper-cased; Enter closes the editor with B in the cell.
        QTest::keyClicks(editor, "b,");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisibleTo(form.get())) << "Enter ends the editing";
        EXPECT_EQ(grid.cell(GridTextColumn, 4), "B");
    }
}

TEST_F(HiddenEditor, SelectingAKeypadCellLeavesTheEditorOpenOnItsPairingRow) {
    setRow(*form->StringGrid2, 2, "00ABCDE2", "ROOM");
    doubleClickCell(*form->StringGrid2, GridTextColumn, 2);
    ASSERT_EQ(form->StringGrid2->selectedCell(), std::make_pair(GridTextColumn, 2));

    // Selecting keypad row 6 clears StringGrid2's selection to (-1, -1), yet the editor stays open
    // and bound to pairing row 2, as the typed 9 shows.
    clickCell(*form->StringGrid4, GridNumberColumn, 6);
    EXPECT_EQ(SelectedKeypadRow, 6);
    EXPECT_EQ(form->StringGrid2->selectedCell(), std::make_pair(-1, -1));
    ASSERT_TRUE(form->Edit1->isVisibleTo(form.get()));
    QTest::keyClicks(form->Edit1, "9");
    EXPECT_EQ(form->StringGrid2->cell(GridTextColumn, 2), "ROOM9");

    // The reverse clears StringGrid4's selection, but SelectedKeypadRow keeps 6.
    clickCell(*form->StringGrid2, GridNumberColumn, 5);
    EXPECT_EQ(form->StringGrid4->selectedCell(), std::make_pair(-1, -1));
    EXPECT_EQ(SelectedKeypadRow, 6);
}

// --- adding

TEST_F(HiddenEditor, AddingExtensionsRefusesListedCodesAndEmptyInputsInChinese) {
    // LanguageFlag is 1, yet every refusal below comes in Chinese.
    LanguageFlag = 1;
    ui::StringGrid& grid = *form->StringGrid2;
    // The design texts are ordinary values: nothing reported yet, label "0000".
    form->SpeedButton7->click();
    EXPECT_EQ(rowOf(grid, 1), Entry("FFFFFFFF", "0000"));

    // Sets the code as reported and the text that Edit4 shows for it.
    const auto report = [this](uint32_t code, const char* shown) {
        LastReportedId = code;
        form->Edit4->setText(shown);
    };
    report(0x00ABCDE1, "00ABCDE1");
    form->Edit5->setText("ROOM1");
    form->SpeedButton7->click();
    form->Edit5->setText("ROOM2");
    form->SpeedButton7->click();
    // ROOM2 under the same code 00ABCDE1 is refused, and row 3 stays empty.
    EXPECT_EQ(takeBox(), Box("号码重复！", "输入限制")) << "the same code twice, whatever its label";
    EXPECT_EQ(rowOf(grid, 2), Entry("00ABCDE1", "ROOM1"));
    EXPECT_EQ(rowOf(grid, 3), Entry("", ""));

    report(0x00ABCDE2, "00ABCDE2");
    form->Edit5->setText("");
    form->SpeedButton7->click();
    EXPECT_EQ(takeBox(), Box("号码不能为空！", "输入限制"));
    EXPECT_EQ(rowOf(grid, 3), Entry("", ""));

    // FFFFFFFF is already in row 1, yet two Chinese labels are added under it; the Latin ROOM3 is
    // then refused.
    report(0xFFFFFFFF, "FFFFFFFF");
    for (const char* label : {"一楼", "二楼"}) {
        form->Edit5->setText(label);
        form->SpeedButton7->click();
    }
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(rowOf(grid, 3), Entry("FFFFFFFF", "一楼"));
    EXPECT_EQ(rowOf(grid, 4), Entry("FFFFFFFF", "二楼"));
    form->Edit5->setText("ROOM3");
    form->SpeedButton7->click();
    EXPECT_EQ(takeBox(), Box("号码重复！", "输入限制")) << "a Latin label once that ID is listed";
    EXPECT_EQ(rowOf(grid, 5), Entry("", ""));
}

TEST_F(HiddenEditor, AddingKeypadsRefusesListedNumbersOrNamesAndEmptyInputs) {
    ui::StringGrid& grid = *form->StringGrid4;
    // A first click adds the design values 001 / 窗口1.
    form->SpeedButton8->click();
    EXPECT_EQ(rowOf(grid, 1), Entry("001", "窗口1"));
    // Edit10 still holds 窗口1, so a new number with that name is refused.
    form->Edit9->setText("002");
    form->SpeedButton8->click();
    EXPECT_EQ(takeBox(), Box("键盘编号或者名称重复！", "输入限制"));
    form->Edit10->setText("");
    form->SpeedButton8->click();
    EXPECT_EQ(takeBox(), Box("键盘编号或者名称不能为空！", "输入限制"));
    EXPECT_EQ(rowOf(grid, 2), Entry("", ""));
}

TEST_F(HiddenEditor, TheLabelInputsTakeFiveUpperCaseCharactersWithoutPunctuation) {
    LanguageFlag = 1;
    for (ui::Edit* input : {form->Edit5, form->Edit10}) {
        input->setText("");
        // a!b, followed by Return leaves AB; then 三楼 and 病 make five characters, 8 bytes.
        QTest::keyClicks(input, "a!b,");
        QTest::keyClick(input, Qt::Key_Return);
        testsupport::typeText(input, "三楼");
        EXPECT_EQ(input->text(), "AB三楼");
        EXPECT_TRUE(boxes.boxes.empty());
        testsupport::typeText(input, "病");
        EXPECT_EQ(input->text(), "AB三楼病");
        EXPECT_TRUE(boxes.boxes.empty());
        // A sixth character clears the input and shows LabelLimit.
        testsupport::typeText(input, "房");
        EXPECT_EQ(input->text(), "");
        EXPECT_EQ(takeBox(), Box(LabelLimit, "输入限制"));
        // insert acts like a paste into the emptied input.
        input->insert("room");
        EXPECT_EQ(input->text(), "ROOM") << "pasted letters turn upper case as well";
    }
}

TEST_F(HiddenEditor, TheKeypadAndBandNumbersTakeThreeDigits) {
    LanguageFlag = 1;
    for (ui::Edit* input : {form->Edit9, form->Edit8}) {
        input->setText("");
        // Letters and the minus sign are dropped, so 1a2- gives 12, and a third digit makes 120.
        QTest::keyClicks(input, "1a2-");
        QTest::keyClick(input, Qt::Key_Return);
        QTest::keyClicks(input, "0");
        EXPECT_EQ(input->text(), "120");
        EXPECT_TRUE(boxes.boxes.empty());
        // A fourth digit is refused with a box and the input is left as 001; Backspace then leaves
        // 00.
        QTest::keyClicks(input, "7");
        EXPECT_EQ(input->text(), "001");
        EXPECT_EQ(takeBox(), Box("限制3个数字", "输入限制"));
        QTest::keyClick(input, Qt::Key_Backspace);
        EXPECT_EQ(input->text(), "00");
    }
}

// --- the popup commands

TEST_F(HiddenEditor, ThePopupCommandsActOnTheRememberedRowOfTheirGrid) {
    ui::StringGrid& pairing = *form->StringGrid2;
    ui::StringGrid& keypads = *form->StringGrid4;
    for (int row = 1; row <= 4; ++row) setRow(pairing, row, "ID" + std::to_string(row), "L" + std::to_string(row));
    for (int row = 1; row <= 50; ++row) setRow(keypads, row, std::to_string(row), "K" + std::to_string(row));

    // N1 and MenuItem2, used before any row is clicked, leave both grids as filled.
    form->N1->trigger();
    form->MenuItem2->trigger();
    EXPECT_EQ(rowOf(pairing, 1), Entry("ID1", "L1")) << "nothing selected yet";
    EXPECT_EQ(rowOf(keypads, 1), Entry("1", "K1"));

    clickCell(pairing, GridNumberColumn, 2);
    // N1 removes the remembered row 2: rows 3 and 4 move up and row 4 empties.
    form->N1->trigger();
    EXPECT_EQ(rowOf(pairing, 2), Entry("ID3", "L3"));
    EXPECT_EQ(rowOf(pairing, 4), Entry("", ""));
    // N2 inserts an empty row at row 2, pushing ID3 back to row 3.
    form->N2->trigger();
    EXPECT_EQ(rowOf(pairing, 2), Entry("", ""));
    EXPECT_EQ(rowOf(pairing, 3), Entry("ID3", "L3"));

    clickCell(keypads, GridTextColumn, 20);
    // MenuItem2 empties keypad row 20.
    form->MenuItem2->trigger();
    EXPECT_EQ(rowOf(keypads, 20), Entry("", ""));
    clickCell(keypads, GridTextColumn, 1);
    // MenuItem1 removes row 1 and moves rows up, but nothing past the empty row 20 moves, so rows
    // 21 to 50 stay as filled.
    form->MenuItem1->trigger();
    EXPECT_EQ(rowOf(keypads, 1), Entry("2", "K2"));
    EXPECT_EQ(rowOf(keypads, 20), Entry("", ""));
    for (int row = 21; row <= 50; ++row)
        ASSERT_EQ(rowOf(keypads, row), Entry(std::to_string(row), "K" + std::to_string(row)));

    // Clicking the header makes row 0 the remembered row, and N2 then leaves the grid alone.
    clickCell(pairing, GridTextColumn, 0);
    form->N2->trigger();
    EXPECT_EQ(rowOf(pairing, 1), Entry("ID1", "L1")) << "row 0 is no entry";
}

// --- the hidden call controls

TEST_F(HiddenEditor, TheCallControlsStayHiddenAndTheirCountdownOnlyEnablesTheCallButtonWhileItRuns) {
    // The three call timers start stopped and the call button starts disabled.
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_FALSE(form->Timer4->enabled());
    EXPECT_FALSE(form->Timer5->enabled());
    EXPECT_FALSE(form->BitBtn24->isEnabled());
    EXPECT_EQ(form->Label29->caption(), "呼叫指令已发送");

    // Each tick lowers CallLinkAliveCount by 1 and enables BitBtn24 while the count stays above 0:
    // going from 2 to 1 enables it, and going from 1 to 0 disables it.
    CallLinkAliveCount = 2;
    form->Timer5Timer();
    EXPECT_EQ(CallLinkAliveCount, 1);
    EXPECT_TRUE(form->BitBtn24->isEnabled());
    form->Timer5Timer();
    EXPECT_EQ(CallLinkAliveCount, 0);
    EXPECT_FALSE(form->BitBtn24->isEnabled());
    // Enabled by hand to show that a tick at 0 neither lowers the count nor disables the button.
    form->BitBtn24->setEnabled(true);
    form->Timer5Timer();
    EXPECT_EQ(CallLinkAliveCount, 0);
    EXPECT_TRUE(form->BitBtn24->isEnabled()) << "at 0 nothing changes";
    EXPECT_FALSE(form->BitBtn24->isVisibleTo(form.get()));
}

// --- the developer's test group

TEST_F(HiddenEditor, TheHzkButtonDumpsTheFontFileBesideTheProgram) {
    // Two bytes written as HZK24S in the program folder, so the dump pads the rest with 0xFF.
    std::ofstream(folder.path() / "HZK24S", std::ios::binary) << "\x01\xAB";
    form->Button1->click();
    const std::string dump = ui::toUtf8(form->RE1->toPlainText());
    EXPECT_EQ(dump.substr(0, 24), "0x01; 0xAB; 0xFF; 0xFF; ") << "a short file reads as 0xFF beyond its end";
    // HzkDumpText of an empty input gives the full padded size.
    EXPECT_EQ(dump.size(), HzkDumpText("").size());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HiddenEditor, TheHzkButtonWithoutItsFileSaysSoAndEndsTheProgram) {
    // The click is queued to run inside exec, because the missing file ends the program by leaving
    // the event loop with 0.
    QTimer::singleShot(0, form->Button1, [this] { form->Button1->click(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // If the program has not ended within 5 s, exec returns 1 and the test fails instead of
    // hanging.
    QObject::connect(&failsafe, &QTimer::timeout, [] { QApplication::exit(1); });
    failsafe.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"HZK24S文件丢失"});
    EXPECT_EQ(boxes.boxes[0].caption, ui::applicationTitle());
}

}  // namespace
