// The write dialog and the keypad choice: texts and layout, how they open and
// close, and what Write sets up for the data link.

#include <QTest>

#include <string>
#include <vector>

#include "write_fixture.h"

namespace {

using writetest::shownDialog;

// Gives the widget's rectangle in its parent's coordinates, so every QRect expected below is
// measured from the top-left corner of the dialog's client area.
QRect geometryOf(const QWidget* w) { return w->geometry(); }

class WriteDialogTest : public writetest::WriteFixture {
protected:
    // Adds one staff member with pager id 12 and code A07. The caller rows in the tests name pager
    // '12' to belong to her.
    void addWangFang() { sql("INSERT INTO STUFF_Table VALUES('王芳','12','A07','女','','')"); }
};

// Holds the texts expected for one value of LanguageFlag. They are listed in the order the test
// checks the controls, from the write dialog's title down to the keypad choice's title and OK
// button.
struct LanguageCase {
    uint8_t flag;
    std::string title, label, entry, callers, keys, keypads, keypadButton, name, write, cancel;
    std::string choiceTitle, ok;
};

// One window serves both languages. The flag is set before each dialog opens, so each dialog shows
// the texts of the flag as it stood at its opening.
TEST_F(WriteDialogTest, ShowsItsTextsAndStaffEntriesInTheLanguageOfTheMoment) {
    const LanguageCase cases[] = {
        {0, "写入手环", "选择员工", "姓名:王芳 编号:A07 手环ID:12", "写入分机信息", "写入自定义键值", "写入键盘",
         "键盘选择", "写入姓名", "写入手环", "返回", "键盘选择", "确定"},
        {1, "Write Watch", "Staff", "Name:王芳 Stuff Code:A07 PagerID:12", "Write Caller infomation",
         "Write Key value infomation", "Write Keypad information", "Keypad select", "Write Stuff Name", "Write",
         "Cancel", "Keypad select", "OK"},
    };
    addWangFang();
    // A second staff member gives the combo two entries. StaffComboNames keeps the bare names in
    // entry order whatever the language, while the entries themselves carry the translated labels.
    sql("INSERT INTO STUFF_Table VALUES('Tom','7','B1','男','','')");
    openWindow();
    for (const LanguageCase& c : cases) {
        LanguageFlag = c.flag;
        TForm11* dialog = openWriteDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->caption(), c.title);
        EXPECT_EQ(dialog->Label3->caption(), c.label);
        ASSERT_EQ(dialog->ComboBox1->count(), 2);
        EXPECT_EQ(dialog->ComboBox1->item(0), c.entry);
        EXPECT_EQ(dialog->ComboBox1->currentIndex(), 0);
        EXPECT_EQ(StaffComboNames[0], "王芳");
        EXPECT_EQ(StaffComboNames[1], "Tom");
        EXPECT_EQ(dialog->CheckBox1->text().toStdString(), c.callers);
        EXPECT_EQ(dialog->CheckBox2->text().toStdString(), c.keys);
        EXPECT_EQ(dialog->CheckBox3->text().toStdString(), c.keypads);
        EXPECT_EQ(dialog->BitBtn2->caption(), c.keypadButton);
        EXPECT_EQ(dialog->CheckBox5->text().toStdString(), c.name);
        EXPECT_EQ(dialog->BitBtn5->caption(), c.write);
        EXPECT_EQ(dialog->BitBtn1->caption(), c.cancel);

        // Opens the keypad choice and closes it with OK. Cancel then closes the write dialog, so
        // the next language gets a fresh dialog.
        dialog->BitBtn2->click();
        TForm12* choice = shownDialog<TForm12>();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->caption(), c.choiceTitle);
        EXPECT_EQ(choice->BitBtn5->caption(), c.ok);
        choice->BitBtn5->click();
        dialog->BitBtn1->click();
    }
}

// The layout with its own texts, the Chinese ones: the keypad button's right
// edge is in line with the staff choice's.
TEST_F(WriteDialogTest, WriteDialogLayout) {
    openWindow();
    // The flag is set after the main window opens and before the dialog opens; the geometry below
    // holds for the Chinese texts.
    LanguageFlag = 0;
    TForm11* d = openWriteDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(475, 268));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    // The dialog has no parent, so it is its own top-level window. Its centring is therefore
    // checked against the main window's frame, allowing 3 pixels of Manhattan distance.
    EXPECT_EQ(d->parentWidget(), nullptr);
    EXPECT_LE((d->frameGeometry().center() - form->frameGeometry().center()).manhattanLength(), 3)
        << "centred on the main window";
    EXPECT_EQ(geometryOf(d->Label3), QRect(24, 29, 81, 20));
    EXPECT_EQ(geometryOf(d->ComboBox1), QRect(112, 24, 353, 28));
    EXPECT_EQ(geometryOf(d->CheckBox1), QRect(160, 80, 225, 17));
    EXPECT_EQ(geometryOf(d->CheckBox2), QRect(160, 112, 217, 17));
    EXPECT_EQ(geometryOf(d->CheckBox3), QRect(160, 144, 161, 17));
    // The keypad button ends at 352 + 113 = 465, the same right edge as the staff combo's 112 +
    // 353 = 465.
    EXPECT_EQ(geometryOf(d->BitBtn2), QRect(352, 140, 113, 25));
    EXPECT_EQ(geometryOf(d->CheckBox5), QRect(160, 176, 161, 17));
    EXPECT_EQ(geometryOf(d->BitBtn5), QRect(128, 208, 89, 33));
    EXPECT_EQ(geometryOf(d->BitBtn1), QRect(256, 208, 89, 33));
    for (QWidget* w : std::vector<QWidget*>{d->Label3, d->ComboBox1, d->CheckBox1, d->BitBtn5})
        EXPECT_EQ(w->font().pixelSize(), 16);
    // The three boxes for callers, key values and keypads are ticked and greyed out. Only the name
    // box below can be changed.
    for (ui::CheckBox* informs : {d->CheckBox1, d->CheckBox2, d->CheckBox3}) {
        EXPECT_TRUE(informs->isChecked());
        EXPECT_FALSE(informs->isEnabled());
    }
    EXPECT_TRUE(d->CheckBox5->isChecked());
    EXPECT_TRUE(d->CheckBox5->isEnabled());

    std::vector<QWidget*> chain;
    // Follows the focus chain for eight widgets from the combo. The expected tab order runs combo,
    // Write, Cancel, then the boxes and the keypad button.
    for (QWidget* w = d->ComboBox1; chain.size() < 8; w = w->nextInFocusChain()) chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<QWidget*>{d->ComboBox1, d->BitBtn5, d->BitBtn1, d->CheckBox1, d->CheckBox2,
                                            d->CheckBox3, d->BitBtn2, d->CheckBox5}));
}

TEST_F(WriteDialogTest, KeypadChoiceShowsOneTickedBoxPerKeypadInColumnsOfTen) {
    // Twelve keypads with ids 1 to 12, named KB1 to KB12. Twelve is enough to spill into a second
    // column of ten.
    for (int k = 1; k <= 12; ++k)
        sql("INSERT INTO KB_Table VALUES('" + std::to_string(k) + "','KB" + std::to_string(k) + "')");
    addWangFang();
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->BitBtn2->click();
    TForm12* choice = shownDialog<TForm12>();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(dialog->isEnabled()) << "the keypad choice disables nothing";
    EXPECT_EQ(choice->size(), QSize(645, 305));
    EXPECT_TRUE(choice->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(geometryOf(choice->BitBtn5), QRect(280, 272, 89, 33));
    // The choice has 50 boxes. Only the first 12 are shown, each with its keypad's name and
    // ticked.
    for (int i = 0; i < 50; ++i) {
        ui::CheckBox* box = choice->CheckBoxes[i];
        EXPECT_EQ(box->isVisibleTo(choice), i < 12) << i;
        if (i >= 12) continue;
        EXPECT_EQ(box->text().toStdString(), "KB" + std::to_string(i + 1));
        EXPECT_TRUE(box->isChecked()) << i;
    }
    // Boxes step 24 px down a column: box 9 sits at 24 + 9 × 24 = 240. Box 11 is the second of the
    // second column, at x 152 and y 48.
    EXPECT_EQ(geometryOf(choice->CheckBoxes[0]), QRect(24, 24, 100, 17));
    EXPECT_EQ(geometryOf(choice->CheckBoxes[9]), QRect(24, 240, 100, 17));
    EXPECT_EQ(geometryOf(choice->CheckBoxes[11]), QRect(152, 48, 100, 17));

    // Closing from the title bar changes nothing.
    choice->CheckBoxes[0]->setChecked(false);
    // The unticked box is dropped by closing: only OK writes the ticks into KeypadSelected.
    choice->close();
    EXPECT_EQ(DeviceImage.KeypadSelected[0], 1);

    // A new choice shows the selection; OK takes the ticks and Write leaves
    // the unticked keypad out.
    dialog->BitBtn2->click();
    TForm12* again = shownDialog<TForm12>();
    ASSERT_NE(again, nullptr);
    // Each click on the keypad button makes a new choice window. Its ticks are read from
    // KeypadSelected, which still holds the close-box round's 1.
    ASSERT_NE(again, choice);
    EXPECT_TRUE(again->CheckBoxes[0]->isChecked());
    again->CheckBoxes[4]->setChecked(false);
    again->BitBtn5->click();
    EXPECT_FALSE(again->isVisible());
    // OK applies the ticks at once, so keypad 5 (index 4) is deselected before Write is pressed.
    EXPECT_EQ(DeviceImage.KeypadSelected[4], 0);

    dialog->BitBtn5->click();
    // Twelve keypads less the unticked one give 11 records. Column 3 of a record holds the
    // keypad's id: record 3 is keypad 4, and record 4 is keypad 6.
    ASSERT_EQ(DeviceImage.KeypadRecordCount, 11);
    EXPECT_EQ(DeviceImage.KeypadRecords[3][3], 4);
    EXPECT_EQ(DeviceImage.KeypadRecords[4][3], 6) << "keypad 5 is left out without a gap";
}

TEST_F(WriteDialogTest, OpeningAgainSelectsEveryKeypadAgain) {
    sql("INSERT INTO KB_Table VALUES('1','A1')");
    openWindow();
    // Clearing the selection first shows that opening the dialog ticks every keypad again and
    // reloads the keypad names from the table.
    DeviceImage.KeypadSelected[0] = 0;
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DeviceImage.KeypadSelected[0], 1);
    EXPECT_EQ(DeviceImage.Download.KeypadCount, 1);
    EXPECT_EQ(DeviceImage.Download.KeypadNames[0], "A1");
}

// A store edited by other means may hold more rows than the tables carry;
// the dialogs read no more rows than their tables hold, and Write refuses a
// wristband whose callers do not all fit its pairing records.
TEST_F(WriteDialogTest, RowsBeyondTheTablesAreNotReadAndCallersBeyondTheRecordsRefuseTheWrite) {
    addWangFang();
    // The recursive query inserts 51 keypads, K1 to K51, one more than the 50 the choice can show.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 51) "
        "INSERT INTO KB_Table SELECT i, 'K' || i FROM n");
    // This inserts 501 callers for pager 12, each with its number as eight hex digits, so caller
    // 500 gets 000001F4.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 501) "
        "INSERT INTO Call_Table SELECT 'R' || i, printf('%08X', i), '王芳', '12' FROM n");
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    // Only 50 of the 51 keypad rows are taken, and the choice keeps the same bound.
    EXPECT_EQ(DeviceImage.Download.KeypadCount, 50);
    dialog->BitBtn2->click();
    EXPECT_EQ(DeviceImage.KeypadChoiceCount, 50);
    TForm12* choice = shownDialog<TForm12>();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->CheckBoxes[49]->isVisibleTo(choice));
    choice->BitBtn5->click();
    dialog->BitBtn5->click();
    // 500 of the 501 callers are read. The last one read, 500 = 0x1F4, shows the rows were taken
    // in order.
    EXPECT_EQ(DeviceImage.Download.CallerCount, 500);
    EXPECT_EQ(DeviceImage.Download.CallerIds[499], "000001F4");
    EXPECT_EQ(DeviceImage.KeypadRecordCount, 50);
    // The box counts the callers beyond the room in the pairing records. The write is refused and
    // NextCommand stays 0.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"50 of 500 caller area names do not fit on the wristband"});
    EXPECT_EQ(DeviceImage.NextCommand, 0);
}

// Pairs a LanguageFlag value with the refusal text expected in that language.
struct OverflowCase {
    uint8_t language;
    std::string text;
};

// The full ward: 50 callers labelled 三楼病房 and 50 keypads named 护士键盘
// need 28,800 bytes of glyphs where 19,968 are usable. Write refuses before
// anything goes out and leaves the choice open; another staff member with
// fewer callers can then be written.
TEST_F(WriteDialogTest, AnImageThatDoesNotFitIsRefusedBeforeAnythingIsSent) {
    // By the counts the comment gives, a glyph takes 72 bytes (28,800 over 400 characters), so
    // 19,968 bytes hold 277 glyphs. The 50 labels take 200 of them, leaving room for 19
    // four-character keypad names, so 31 are refused.
    const OverflowCase cases[] = {{1, "31 of 50 keypad names do not fit on the wristband"},
                                  {0, "50个键盘名称中有31个无法写入手环"}};
    addWangFang();
    // 李四 has pager id 7 and no callers, so her image carries only the keypads.
    sql("INSERT INTO STUFF_Table VALUES('李四','7','B02','男','','')");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO Call_Table SELECT '三楼病房', printf('%08X', i), '王芳', '12' FROM n");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO KB_Table SELECT i, '护士键盘' FROM n");
    openWindow();
    fixtures::SimulatedWristband band(line);
    for (const OverflowCase& c : cases) {
        LanguageFlag = c.language;
        TForm11* dialog = openWriteDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->BitBtn5->click();

        // The refusal is a single box with no caption, an OK button and the information icon. The
        // dialog stays open with the main window disabled and no progress bar.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const ui::MessageBoxCall& box = boxes.boxes[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.buttons, ui::Buttons::Ok);
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(form->isEnabled());
        EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));
        EXPECT_EQ(DeviceImage.NextCommand, 0);

        // The link goes on polling and sends nothing of the image.
        for (int tick = 0; tick < 60; ++tick) {
            form->Timer7Timer();
            if (DataLinkWait == 10) band.serviceOnce();
        }
        EXPECT_EQ(DataLinkBusy, 0);
        ASSERT_FALSE(band.received().empty());
        for (const fixtures::Bytes& frame : band.received())
            EXPECT_TRUE(frame[1] == CmdPoll || frame[1] == CmdSetClock) << int(frame[1]);
        // The received frames and the boxes are cleared so the second language's round starts
        // empty.
        band.clearReceived();
        boxes.boxes.clear();

        // Choosing 李四 in the same dialog passes the check. Her write starts with the pairing
        // clear, and the dialog closes.
        dialog->ComboBox1->setCurrentIndex(1);
        dialog->BitBtn5->click();
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(DeviceImage.NextCommand, CmdClearPairing) << "李四 gets the keypads alone";
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(form->isEnabled());
        // NextCommand is zeroed and the bar hidden so the next language's round starts as the
        // first did.
        DeviceImage.NextCommand = 0;  // that write is not run here
        form->PB1->hide();
    }
}

// A name stored by other means may be longer than its area holds glyphs for;
// that matters only when the name is written.
TEST_F(WriteDialogTest, AStaffNameWithoutRoomIsRefusedOnlyWhenTheNameIsWritten) {
    std::string name;
    // At 72 bytes a glyph, 400 characters need 28,800 bytes, more than the 19,968 usable.
    for (int i = 0; i < 400; ++i) name += "王";  // 28,800 bytes of glyphs
    sql("INSERT INTO STUFF_Table VALUES('" + name + "','12','A07','女','','')");
    openWindow();
    // With the name ticked, the write is refused and the dialog stays. Unticked, nothing else is
    // to be paired, so the write begins at CmdWritePagerId and the dialog closes.
    for (bool withName : {true, false}) {
        TForm11* dialog = openWriteDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->CheckBox5->setChecked(withName);
        dialog->BitBtn5->click();
        const std::vector<std::string> expected =
            withName ? std::vector<std::string>{"The staff name does not fit on the wristband"}
                     : std::vector<std::string>{};
        EXPECT_EQ(boxes.texts(), expected) << withName;
        EXPECT_EQ(DeviceImage.NextCommand, withName ? 0 : CmdWritePagerId) << withName;
        EXPECT_EQ(dialog->isVisible(), withName);
        boxes.boxes.clear();
    }
}

TEST_F(WriteDialogTest, MainWindowIsDisabledUntilCancelOrTheCloseBox) {
    addWangFang();
    openWindow();
    TForm11* first = openWriteDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(form->isEnabled());
    // The QPointer turns null once the dialog object is destroyed.
    QPointer<TForm11> watched(first);
    first->BitBtn1->click();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(first->isVisible());
    // Cancel hands the dialog to deferred deletion. Spinning the loop and sending posted
    // DeferredDelete events carries that deletion out before the check.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "Cancel releases the dialog";

    TForm11* second = openWriteDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(form->isEnabled());
    // The title bar's close enables the main window as Cancel does, and starts no write.
    second->close();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(DeviceImage.NextCommand, 0) << "closing writes nothing";
}

// One case: the rows put into the store, whether a custom key is typed into the main window, and
// the first command Write should set.
struct FirstStageCase {
    const char* name;
    std::vector<std::string> rows;  // statements run on the store
    bool keyInBoxes;
    uint8_t stage;
};

TEST_F(WriteDialogTest, FirstStageFollowsWhatTheWristbandGets) {
    // A caller of another pager is ignored. Custom keys alone start by clearing the keys, and any
    // caller or keypad of this wristband starts with the pairing clear, even with keys present.
    const FirstStageCase cases[] = {
        {"nothing to pair", {}, false, CmdWritePagerId},
        {"a caller of another wristband",
         {"INSERT INTO Call_Table VALUES('3楼','1234ABC0','x','7')"},
         false,
         CmdWritePagerId},
        {"custom keys only", {}, true, CmdClearCustomKeys},
        {"a caller", {"INSERT INTO Call_Table VALUES('ROOM1','00001230','王芳','12')"}, true, CmdClearPairing},
        {"a keypad", {"INSERT INTO KB_Table VALUES('3','Desk')"}, false, CmdClearPairing},
    };
    addWangFang();
    openWindow();
    for (const FirstStageCase& c : cases) {
        sql("DELETE FROM Call_Table");
        sql("DELETE FROM KB_Table");
        for (const std::string& statement : c.rows) sql(statement);
        // Custom keys come from the main window's second name and value boxes, not from the store.
        form->KeyNameEdits[1]->setText(c.keyInBoxes ? "Help" : "");
        form->KeyValueEdits[1]->setText(c.keyInBoxes ? "3" : "");
        // The previous case's write is never run, so its stage is cleared before Write is pressed
        // again.
        DeviceImage.NextCommand = 0;
        TForm11* dialog = openWriteDialog();
        ASSERT_NE(dialog, nullptr) << c.name;
        dialog->BitBtn5->click();
        EXPECT_EQ(DeviceImage.NextCommand, c.stage) << c.name;
        EXPECT_EQ(DeviceImage.TargetPagerId, 12) << c.name;
        EXPECT_FALSE(dialog->isVisible()) << c.name;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WriteDialogTest, WriteZeroesTheIndexesAndShowsTheProgressOverAllRecordsAndBlocks) {
    addWangFang();
    // Three callers have Chinese labels and two have ASCII ones. The test expects them split into
    // 3 glyph pairings and 2 text pairings.
    for (const char* caller :
         {"'一','00000001'", "'二','00000002'", "'三','00000003'", "'A','00000004'", "'B','00000005'"})
        sql(std::string("INSERT INTO Call_Table VALUES(") + caller + ",'王芳','12')");
    sql("INSERT INTO KB_Table VALUES('9','Desk')");
    openWindow();
    form->KeyNameEdits[0]->setText("呼");
    form->KeyValueEdits[0]->setText("1");
    form->KeyNameEdits[4]->setText("Help");
    form->KeyValueEdits[4]->setText("E");
    QZ274_info_class& d = DeviceImage;
    // Every index and ReadDone is set to a stale value first, so the checks below show that Write
    // resets them.
    d.GlyphPairingIndex = d.TextPairingIndex = d.KeypadIndex = d.CustomKeyIndex = 7;
    d.LabelGlyphIndex = d.KeyGlyphIndex = d.StaffGlyphIndex = 7;
    d.ReadDone = 1;

    // The dialog is used unchecked; a null here would crash the test rather than fail it.
    openWriteDialog()->BitBtn5->click();
    EXPECT_EQ(d.GlyphPairingCount, 3);
    EXPECT_EQ(d.TextPairingCount, 2);
    EXPECT_EQ(d.KeypadRecordCount, 1);
    EXPECT_EQ(d.CustomKeyCount, 2);
    EXPECT_EQ(d.LabelGlyphBlocks, 2);
    EXPECT_EQ(d.KeyGlyphBlocks, 2);
    // 3 + 2 + 1 + 2 records and 2 + 2 blocks written, the 8 records read
    // back, and the slot past each pairing list.
    EXPECT_EQ(form->PB1->maximum(), 12 + 8 + 2);
    EXPECT_EQ(form->PB1->value(), 0);
    EXPECT_TRUE(form->PB1->isVisibleTo(form.get()));
    for (int32_t index : {d.GlyphPairingIndex, d.TextPairingIndex, d.KeypadIndex, d.CustomKeyIndex, d.LabelGlyphIndex,
                          d.KeyGlyphIndex, d.StaffGlyphIndex})
        EXPECT_EQ(index, 0);
    EXPECT_EQ(d.ReadDone, 0);
    // The name box is ticked when the dialog opens, so Write takes the staff name to write.
    EXPECT_EQ(WriteNameFlag, 1);
    EXPECT_EQ(StaffNameToWrite, "王芳");
}

TEST_F(WriteDialogTest, TheNameIsWrittenOnlyWhenItsBoxIsTicked) {
    addWangFang();
    openWindow();
    for (bool withName : {false, true}) {
        TForm11* dialog = openWriteDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->CheckBox5->setChecked(withName);
        dialog->BitBtn5->click();
        EXPECT_EQ(WriteNameFlag, withName ? 1 : 0);

        // A new simulated wristband for each round, so received() holds only that round's frames.
        fixtures::SimulatedWristband band(line);
        boxes.boxes.clear();
        runWriteToTheEnd(band);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"}) << withName;
        std::vector<int> commands;
        // Keeps the command byte of every frame except polls and clock sets.
        for (const fixtures::Bytes& f : band.received())
            if (f[1] != CmdPoll && f[1] != CmdSetClock) commands.push_back(f[1]);
        // Without the name only the first command is sent. With it, three more follow.
        const std::vector<int> expected = withName ? std::vector<int>{0x26, 0x36, 0x34, 0x34} : std::vector<int>{0x26};
        EXPECT_EQ(commands, expected) << withName;
    }
}

TEST_F(WriteDialogTest, WithTheDataPortClosedWriteStartsNothingAndTheDialogStays) {
    addWangFang();
    openWindow(false);
    ASSERT_EQ(DataPortOpen, 0);
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    // With the port closed, Write still builds the image, but it sets no command and shows no box,
    // and the dialog stays open.
    dialog->BitBtn5->click();
    EXPECT_EQ(DeviceImage.NextCommand, 0);
    EXPECT_EQ(DeviceImage.TargetPagerId, 12) << "the image is built all the same";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));
    EXPECT_TRUE(boxes.boxes.empty());

    // Once the port is open the same dialog can start the write.
    DataPortName = "ttyUSB0";
    // Once the port is open, the same dialog's Write starts the write and re-enables the main
    // window.
    ASSERT_TRUE(OpenDataPortQuietly(DataPortName));
    dialog->BitBtn5->click();
    EXPECT_EQ(DeviceImage.NextCommand, CmdWritePagerId);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(WriteDialogTest, APagerIdThatIsNoNumberShowsTheConversionErrorAndStartsNothing) {
    sql("INSERT INTO STUFF_Table VALUES('王芳','x','A07','女','','')");
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    // A pager id that does not parse shows the conversion message, and nothing starts.
    dialog->BitBtn5->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"'x' is not a valid integer value"});
    EXPECT_EQ(DeviceImage.NextCommand, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));
}

TEST_F(WriteDialogTest, WriteWithNoStaffDoesNothing) {
    openWindow();
    TForm11* dialog = openWriteDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ComboBox1->count(), 0);
    // With no staff in the combo, Write shows nothing, starts nothing and leaves the dialog open.
    dialog->BitBtn5->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(DeviceImage.NextCommand, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(form->isEnabled());
}

}  // namespace
