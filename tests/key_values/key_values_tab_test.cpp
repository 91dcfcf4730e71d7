// The custom key values tab on a real main window (off screen) over a real
// store file: learning key numbers, naming keys, clearing slots.

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "bandcfg/key_values.h"
#include "common/language.h"
#include "forms_test_support.h"

using namespace bandcfg;

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr uint32_t Green = 0x9ADAA6;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t MedGray = 0xA0A0A4;

uint32_t fieldColor(const QWidget* w) { return w->palette().color(QPalette::Base).rgb() & 0xFFFFFF; }

class KeyValuesTab : public ::testing::Test {
protected:
    void SetUp() override {
        bandcfg::ResetProgramState();
        form = std::make_unique<TForm1>();
        form->PageControl1->setCurrentIndex(3);
    }

    // Slot 1 is A, 2 is B, and so on.
    ui::Edit* name(int slot) { return form->KeyNameEdits[slot - 1]; }
    ui::Edit* value(int slot) { return form->KeyValueEdits[slot - 1]; }
    void select(int slot) { form->KeySlotRadios[slot - 1]->click(); }

    Rows keyRow(const char* letter) {
        return testsupport::queryRows(folder.store(),
                                      std::string("select * from Key_Table where 键号='") + letter + "'");
    }
    void storeKey(const char* letter, const char* keyName, const char* keyValue) {
        testsupport::execSql(folder.store(), std::string("update Key_Table set 键名='") + keyName + "', 键值='" +
                                                 keyValue + "' where 键号='" + letter + "'");
    }

    void expectNoSlotSelected() {
        EXPECT_EQ(SelectedKeySlot, 0);
        EXPECT_TRUE(form->RadioButton6->isChecked());
        for (int slot = 1; slot <= CustomKeySlots; ++slot) {
            EXPECT_FALSE(form->KeySlotRadios[slot - 1]->isChecked()) << slot;
            EXPECT_EQ(fieldColor(name(slot)), White) << slot;
            EXPECT_EQ(fieldColor(value(slot)), MedGray) << slot;
        }
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<TForm1> form;
};

TEST_F(KeyValuesTab, StartsWithNoSlotSelectedAndTheStoredValuesInTheBoxes) {
    expectNoSlotSelected();
    for (int slot = 1; slot <= CustomKeySlots; ++slot) {
        EXPECT_EQ(name(slot)->text(), "");
        EXPECT_EQ(value(slot)->text(), "") << "the design text is replaced by the stored value";
    }
    EXPECT_TRUE(form->Timer6->enabled());
}

// Radio button, name box, value box and clear button of slots A to E, and
// the no-slot button below them. With further slots, A to E keep the places
// of their boxes and buttons and the tops of their radio buttons.
TEST_F(KeyValuesTab, TheFiveSlotsStandAtTheirDesignPlaces) {
    const struct {
        QRect radio, name, value, clear;
    } design[] = {
        {{248, 120, 33, 17}, {296, 120, 113, 28}, {424, 120, 58, 28}, {496, 120, 83, 25}},
        {{248, 176, 33, 17}, {296, 168, 113, 28}, {425, 168, 57, 28}, {496, 168, 83, 25}},
        {{248, 224, 33, 17}, {296, 216, 113, 28}, {424, 216, 57, 28}, {496, 216, 83, 25}},
        {{248, 272, 33, 17}, {296, 264, 113, 28}, {424, 264, 57, 28}, {496, 264, 83, 25}},
        {{248, 320, 41, 17}, {296, 312, 113, 28}, {424, 312, 57, 28}, {496, 312, 83, 25}},
    };
    for (int i = 0; i < std::min(5, CustomKeySlots); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->KeySlotRadios[i]->geometry().topLeft(), design[i].radio.topLeft());
        if (CustomKeySlots == 5) {
            EXPECT_EQ(form->KeySlotRadios[i]->geometry(), design[i].radio);
        }
        EXPECT_EQ(form->KeyNameEdits[i]->geometry(), design[i].name);
        EXPECT_EQ(form->KeyValueEdits[i]->geometry(), design[i].value);
        EXPECT_EQ(form->KeyClearButtons[i]->geometry(), design[i].clear);
    }
    if (CustomKeySlots == 5) {
        EXPECT_EQ(form->RadioButton6->geometry(), QRect(248, 360, 41, 17));
    }
}

// Each slot's controls lie apart from every other control of the tab, whole
// on its sheet; a click on its radio button selects it, the key number then
// reported becomes its value (the last slot takes key number 0, which only
// a slot selected at its arrival takes), stored in its row and read back at
// a reload; its clear button empties it.
TEST_F(KeyValuesTab, EverySlotIsARowOfItsOwnThatTheMouseSelectsLearnsAndClears) {
    form->show();
    QWidget* sheet = form->PageControl1->currentWidget();
    std::vector<QWidget*> controls = {form->RadioButton6, form->Label4, form->Label21};
    for (int slot = 1; slot <= CustomKeySlots; ++slot)
        for (QWidget* c : std::initializer_list<QWidget*>{form->KeySlotRadios[slot - 1], name(slot), value(slot),
                                                          form->KeyClearButtons[slot - 1]})
            controls.push_back(c);
    for (QWidget* c : controls) {
        EXPECT_FALSE(c->geometry().isEmpty()) << c->metaObject()->className() << c->geometry().top();
        EXPECT_TRUE(sheet->rect().contains(c->geometry())) << c->metaObject()->className() << c->geometry().top();
        for (QWidget* other : controls)
            EXPECT_TRUE(c == other || !c->geometry().intersects(other->geometry()))
                << c->geometry().top() << " and " << other->geometry().top();
    }

    for (int slot = 1; slot <= CustomKeySlots; ++slot) {
        SCOPED_TRACE(slot);
        const std::string letter = KeyLetter(slot - 1);
        const uint32_t keyNumber = CustomKeySlots - slot;
        QTest::mouseClick(form->KeySlotRadios[slot - 1], Qt::LeftButton);
        ASSERT_EQ(SelectedKeySlot, slot);
        QTest::keyClicks(name(slot), QString::fromStdString("KEY" + letter));
        LastReceivedCode = 0x00ABCDE0 | keyNumber;
        form->Timer6Timer();
        EXPECT_EQ(keyRow(letter.c_str()), (Rows{{letter, "KEY" + letter, KeyNumberDigit(keyNumber)}}));
        EXPECT_EQ(SelectedKeySlot, 0);
    }
    form->ReloadAllLists();
    for (int slot = 1; slot <= CustomKeySlots; ++slot) {
        EXPECT_EQ(name(slot)->text(), "KEY" + KeyLetter(slot - 1)) << slot;
        EXPECT_EQ(value(slot)->text(), KeyNumberDigit(CustomKeySlots - slot)) << slot;
        QTest::mouseClick(form->KeyClearButtons[slot - 1], Qt::LeftButton);
        EXPECT_EQ(keyRow(KeyLetter(slot - 1).c_str()), (Rows{{KeyLetter(slot - 1), "", ""}})) << slot;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeyValuesTab, SelectingASlotColoursItsBoxesGreenAndTheOthersPlain) {
    select(3);
    EXPECT_EQ(SelectedKeySlot, 3);
    for (int slot = 1; slot <= CustomKeySlots; ++slot) {
        EXPECT_EQ(fieldColor(name(slot)), slot == 3 ? Green : White) << slot;
        EXPECT_EQ(fieldColor(value(slot)), slot == 3 ? Green : MedGray) << slot;
    }
    select(1);
    EXPECT_EQ(SelectedKeySlot, 1);
    EXPECT_EQ(fieldColor(name(3)), White);
    EXPECT_EQ(fieldColor(value(1)), Green);

    form->RadioButton6->click();
    expectNoSlotSelected();
}

TEST_F(KeyValuesTab, AKeyNumberReportedBeforeASlotIsChosenWaitsForTheNextSlotSelected) {
    LastReceivedCode = 0x12345673;
    form->Timer6Timer();
    EXPECT_EQ(LastReceivedCode, 3u) << "the caller part goes within one tick";
    for (int slot = 1; slot <= CustomKeySlots; ++slot) EXPECT_EQ(value(slot)->text(), "");
    EXPECT_TRUE(boxes.boxes.empty());

    name(2)->setText("DOOR");
    select(2);
    // The real 100 ms timer takes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return value(2)->text() == "3"; }, 2000));
    EXPECT_EQ(keyRow("B"), (Rows{{"B", "DOOR", "3"}}));
    expectNoSlotSelected();
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeyValuesTab, EachKeyNumberBecomesOneHexDigit) {
    const struct {
        uint32_t code;
        const char* digit;
    } cases[] = {{0x00ABCDE0, "0"}, {0x00ABCDEA, "A"}, {0x00ABCDEF, "F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        form->clearKeySlot(4);
        select(4);
        LastReceivedCode = c.code;
        form->Timer6Timer();
        EXPECT_EQ(value(4)->text(), c.digit);
        EXPECT_EQ(keyRow("D"), (Rows{{"D", "", c.digit}}));
        EXPECT_EQ(SelectedKeySlot, 0);
    }
}

TEST_F(KeyValuesTab, KeyNumberZeroIsTakenOnlyByASlotSelectedWhenItArrives) {
    LastReceivedCode = 0x00ABCDE0;
    form->Timer6Timer();
    EXPECT_EQ(LastReceivedCode, 0u);
    select(1);
    form->Timer6Timer();
    EXPECT_EQ(value(1)->text(), "");
    EXPECT_EQ(SelectedKeySlot, 1);
}

TEST_F(KeyValuesTab, AKeyNumberAnotherSlotHoldsIsRefusedAndKeptWhole) {
    storeKey("A", "CALL", "5");
    form->ReloadAllLists();
    select(3);
    LastReceivedCode = 0x00ABCDE5;
    form->Timer6Timer();
    form->Timer6Timer();
    EXPECT_EQ(value(3)->text(), "");
    EXPECT_EQ(SelectedKeySlot, 3);
    EXPECT_EQ(fieldColor(value(3)), Green);
    EXPECT_EQ(LastReceivedCode, 0x00ABCDE5u);
    EXPECT_EQ(keyRow("C"), (Rows{{"C", "", ""}}));

    // The same when the selected slot holds it itself: a name typed meanwhile stays unstored.
    select(1);
    name(1)->setText("NEW");
    form->Timer6Timer();
    EXPECT_EQ(SelectedKeySlot, 1);
    EXPECT_EQ(keyRow("A"), (Rows{{"A", "CALL", "5"}}));
}

TEST_F(KeyValuesTab, ASlotWithAValueTakesANewOneAndStoresItWithItsName) {
    // The name travels as a parameter: a quote in it is stored as typed.
    storeKey("A", "护士''站", "2");
    form->ReloadAllLists();
    ASSERT_EQ(name(1)->text(), "护士'站");
    select(1);
    LastReceivedCode = 0x01020305;
    form->Timer6Timer();
    EXPECT_EQ(value(1)->text(), "5");
    EXPECT_EQ(keyRow("A"), (Rows{{"A", "护士'站", "5"}}));
    EXPECT_EQ(LastReceivedCode, 5u);
    expectNoSlotSelected();
}

// The slot shows a value only once the store holds it. A capture the store
// refuses lets the slot go, so that the next tick does not try again, and
// leaves the key number waiting for the slot to be chosen again.
TEST_F(KeyValuesTab, ACaptureTheStoreRefusesSetsNothingAndWaitsForTheSlotToBeChosenAgain) {
    select(2);
    const std::filesystem::path moved = folder.path() / "moved.mdb";
    std::filesystem::rename(folder.store(), moved);
    LastReceivedCode = 0x12345677;
    EXPECT_THROW(form->Timer6Timer(), store::Error);
    EXPECT_EQ(value(2)->text(), "");
    EXPECT_EQ(SelectedKeySlot, 0);
    form->Timer6Timer();
    EXPECT_EQ(LastReceivedCode, 7u);

    std::filesystem::rename(moved, folder.store());
    select(2);
    form->Timer6Timer();
    EXPECT_EQ(value(2)->text(), "7");
    EXPECT_EQ(keyRow("B"), (Rows{{"B", "", "7"}}));
}

TEST_F(KeyValuesTab, APressOnTheWindowBackgroundDropsTheSelectionButLeavesItsLook) {
    form->show();
    select(1);
    // A press on a control of the tab is the control's own.
    QTest::mousePress(name(1), Qt::LeftButton);
    QTest::mousePress(value(3), Qt::LeftButton);
    QTest::mousePress(form->Label4, Qt::LeftButton);
    QTest::mousePress(form->PageControl1->currentWidget(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(SelectedKeySlot, 1);

    // Between the toolbar and the tabs lies the window's own background: the
    // surface its controls lie on (a surface of its own while they scroll in a
    // window larger than the screen).
    QWidget* background = form->PageControl1->parentWidget();
    ASSERT_EQ(background->childAt(400, 50), nullptr);
    QTest::mousePress(background, Qt::LeftButton, {}, QPoint(400, 50));
    EXPECT_EQ(SelectedKeySlot, 0);
    EXPECT_TRUE(form->KeySlotRadios[0]->isChecked());
    EXPECT_EQ(fieldColor(name(1)), Green);

    LastReceivedCode = 0x00ABCDE6;
    form->Timer6Timer();
    EXPECT_EQ(value(1)->text(), "");

    select(1);  // already on: runs nothing
    EXPECT_EQ(SelectedKeySlot, 0);
    select(2);
    EXPECT_EQ(SelectedKeySlot, 2);
}

TEST_F(KeyValuesTab, AClearButtonEmptiesItsSlotAndKeepsTheSelection) {
    storeKey("E", "EXIT", "9");
    storeKey("D", "DESK", "4");
    form->ReloadAllLists();
    select(3);
    form->KeyClearButtons[4]->click();
    EXPECT_EQ(name(5)->text(), "");
    EXPECT_EQ(value(5)->text(), "");
    EXPECT_EQ(keyRow("E"), (Rows{{"E", "", ""}}));
    EXPECT_EQ(keyRow("D"), (Rows{{"D", "DESK", "4"}}));
    EXPECT_EQ(name(4)->text(), "DESK");
    EXPECT_EQ(SelectedKeySlot, 3);
    EXPECT_EQ(fieldColor(name(3)), Green);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeyValuesTab, AClearTheStoreRefusesLeavesTheBoxesAsTheStoreHoldsThem) {
    storeKey("B", "BED", "1");
    form->ReloadAllLists();
    std::filesystem::remove(folder.store());
    EXPECT_THROW(form->clearKeySlot(2), store::Error);
    EXPECT_EQ(name(2)->text(), "BED");
    EXPECT_EQ(value(2)->text(), "1");
}

// A Key_Table edited by hand or by another tool: without row B, which a
// start adds, empty, at its end; or with its rows in reverse order. After a
// start each slot shows its own letter's row.
TEST_F(KeyValuesTab, EachSlotShowsItsOwnLettersRowWhateverOrderTheRowsLieIn) {
    std::vector<int> withoutB, reversed;
    for (int slot = 0; slot < CustomKeySlots; ++slot) {
        if (slot != 1) withoutB.push_back(slot);
        reversed.insert(reversed.begin(), slot);
    }
    for (const std::vector<int>* rows : {&withoutB, &reversed}) {
        SCOPED_TRACE(rows == &withoutB ? "without row B" : "in reverse order");
        form.reset();
        testsupport::execSql(folder.store(), "DELETE FROM Key_Table");
        for (int slot : *rows)
            testsupport::execSql(folder.store(), "INSERT INTO Key_Table VALUES('" + KeyLetter(slot) + "','K" +
                                                     KeyLetter(slot) + "','" + std::to_string(slot + 1) + "')");
        bandcfg::ResetProgramState();
        form = std::make_unique<TForm1>();

        for (int slot = 1; slot <= CustomKeySlots; ++slot) {
            const bool hasRow = std::find(rows->begin(), rows->end(), slot - 1) != rows->end();
            EXPECT_EQ(name(slot)->text(), hasRow ? "K" + KeyLetter(slot - 1) : "") << slot;
            EXPECT_EQ(value(slot)->text(), hasRow ? std::to_string(slot) : "") << slot;
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeyValuesTab, AReloadPutsTheStoredNameBackOverAnUnstoredOne) {
    storeKey("D", "DESK", "4");
    form->ReloadAllLists();
    QTest::keyClicks(name(4), "X");
    ASSERT_EQ(name(4)->text(), "DESKX");
    form->ReloadAllLists();
    EXPECT_EQ(name(4)->text(), "DESK");
    EXPECT_EQ(value(4)->text(), "4");
}

TEST_F(KeyValuesTab, AnOverLongNameIsDroppedWithTheChineseMessageInBothLanguages) {
    for (uint8_t language : {0, 1}) {
        SCOPED_TRACE(int(language));
        LanguageFlag = language;
        boxes.boxes.clear();
        name(2)->setText("");

        testsupport::typeText(name(2), "护士站台A");  // 9 bytes
        EXPECT_EQ(name(2)->text(), "护士站台A");
        EXPECT_TRUE(boxes.boxes.empty());

        QTest::keyClicks(name(2), "B");  // the tenth byte
        EXPECT_EQ(name(2)->text(), "");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "含中文限制4个字符以内，不含中文限制9个字符以内");
        EXPECT_EQ(boxes.boxes[0].caption, "输入限制");
        EXPECT_EQ(boxes.boxes[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(boxes.boxes[0].icon, ui::Icon::None);
    }
}

TEST_F(KeyValuesTab, TheNameKeyFilterUpperCasesLettersAndSwallowsPunctuationAndEnter) {
    for (int slot = 1; slot <= CustomKeySlots; ++slot) {
        SCOPED_TRACE(slot);
        QTest::keyClicks(name(slot), "a,b!c");
        QTest::keyClick(name(slot), Qt::Key_Return);
        QTest::keyClicks(name(slot), "1 z");
        EXPECT_EQ(name(slot)->text(), "ABC1 Z");
        QTest::keyClick(name(slot), Qt::Key_Backspace);
        EXPECT_EQ(name(slot)->text(), "ABC1 ");
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
