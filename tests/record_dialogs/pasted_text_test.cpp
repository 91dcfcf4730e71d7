// Text that reaches a box without being typed (pasted, dropped, committed by
// an input method, set by an accessibility client) obeys the box's rules as
// typed text does: a pager ID or a keypad ID holds one to three digits before
// it can be stored, and a name box with the name key filter takes pasted
// names upper case and without punctuation. No box, with a rule or without,
// takes a control or invisible character by any way in (a line break would
// reach the list and the wristband), nor keeps half a character, and a box
// that is read-only to the user takes nothing from outside. A stored ID that
// breaks the rule is corrected as its edit dialog opens, while the lists show
// exactly what the store holds.

#include <QAccessible>

#include <functional>

#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "record_dialogs_fixture.h"

namespace {

using testsupport::Arrival;

// A dialog whose ID box a text is brought into, and where OK stores it.
struct IdBox {
    const char* name;
    const char* table;
    std::function<ui::Edit*(TForm1&)> openAdd;  // gives the ID box of a new add dialog
    const char* storedIds;
};

const IdBox IdBoxes[] = {
    {"the staff pager ID", "STUFF_Table",
     [](TForm1& f) -> ui::Edit* {
         f.BitBtn1->click();
         TForm4* d = shownDialog<TForm4>();
         return d ? d->Edit2 : nullptr;
     },
     "select 手环ID from STUFF_Table"},
    {"the keypad ID", "KB_Table",
     [](TForm1& f) -> ui::Edit* {
         f.BitBtn9->click();
         TForm8* d = shownDialog<TForm8>();
         return d ? d->Edit1 : nullptr;
     },
     "select 键盘ID from KB_Table"},
};

// The OK button of the dialog that holds `box`.
void pressOk(ui::Edit* box) {
    if (auto* staff = dynamic_cast<TForm4*>(box->window())) staff->BitBtn5->click();
    if (auto* keypad = dynamic_cast<TForm8*>(box->window())) keypad->BitBtn5->click();
}

TEST_F(RecordDialogsTest, IdsBroughtInWithoutTypingHoldOneToThreeDigitsBeforeTheyAreStored) {
    struct Case {
        const char* brought;
        const char* kept;
        bool limitBox;
    };
    const Case cases[] = {{"8 ", "8", false}, {"1a", "1", false}, {" 7", "7", false}, {"0012", "001", true}};
    LanguageFlag = 1;
    for (const IdBox& box : IdBoxes) {
        for (const Arrival& arrival : testsupport::Arrivals) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << box.name << ", " << arrival.name << " '" << c.brought << "'");
                prepare(std::string("delete from ") + box.table);
                boxes.boxes.clear();
                ui::Edit* id = box.openAdd(*form);
                ASSERT_NE(id, nullptr);
                arrival.bring(id, c.brought);
                EXPECT_EQ(id->text(), c.kept);
                if (c.limitBox) {
                    ASSERT_EQ(boxes.boxes.size(), 1u);
                    expectBox(0, "1-999 only", "输入限制", ui::Buttons::Ok, ui::Icon::None);
                } else {
                    EXPECT_TRUE(boxes.boxes.empty());
                }
                pressOk(id);
                EXPECT_EQ(rows(box.storedIds), Rows{{c.kept}});
            }
        }
    }
}

// The staff member keeps the callers bound to the ID as it was stored.
TEST_F(RecordDialogsTest, AStoredIdThatBreaksTheRuleIsCorrectedAsItsEditDialogOpens) {
    prepare(
        "insert into STUFF_Table values('Ann','8 ','C1','男','','');"
        "insert into Call_Table values('HALL','11110000','Ann','8 ');"
        "insert into KB_Table values(' 7','Desk')");
    EXPECT_EQ(form->ListView1->subItem(0, 1), "8 ") << "the list shows what the store holds";
    EXPECT_EQ(form->ListView2->subItem(0, 3), "8 ");
    EXPECT_EQ(form->ListView3->subItem(0, 0), " 7");

    form->ListView1->setTicked(0, true);
    form->BitBtn2->click();
    TForm4* staff = shownDialog<TForm4>();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->Edit2->text(), "8");
    staff->BitBtn5->click();
    EXPECT_EQ(rows("select 手环ID from STUFF_Table"), Rows{{"8"}});
    EXPECT_EQ(rows("select 手环ID from Call_Table"), Rows{{"8"}});

    form->ListView3->setRowSelected(0, true);
    form->BitBtn10->click();
    TForm8* keypad = shownDialog<TForm8>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->Edit1->text(), "7");
    keypad->BitBtn5->click();
    EXPECT_EQ(rows("select * from KB_Table"), (Rows{{"7", "Desk"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RecordDialogsTest, NamesBroughtInWithoutTypingPassTheNameKeyFilter) {
    for (const Arrival& arrival : testsupport::Arrivals) {
        SCOPED_TRACE(arrival.name);
        form->BitBtn13->click();
        TForm5* area = shownDialog<TForm5>();
        ASSERT_NE(area, nullptr);
        arrival.bring(area->Edit1, "a-b c'1");
        EXPECT_EQ(area->Edit1->text(), "AB C1");
        area->BitBtn5->click();
        EXPECT_EQ(rows("select * from Area_Table"), Rows{{"AB C1"}});
        prepare("delete from Area_Table");

        for (ui::Edit* keyName : {form->KeyNameEdits[0], form->KeyPanelNameEdits[0]}) {
            keyName->setText("");
            arrival.bring(keyName, "x!y\r中");
            EXPECT_EQ(keyName->text(), "XY中");
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Every box of the staff dialog, with each kind of rule or none: the name
// (length rule), the pager ID (key filter and ID rule), the staff code (a key
// handler that changes nothing), the remark and "other" (no rule at all); and
// a key name on the key value tab (name key filter), stored when its slot
// learns a key. Neither control characters nor the invisible ones (line and
// paragraph separators, format characters) reach them by any way in: a name
// with a zero width space would look like one without it, a direction
// override would show "12" as "21", and none has a GBK code for the wristband.
TEST_F(RecordDialogsTest, ControlAndInvisibleCharactersReachNoBoxAndNoStoreByAnyWayIn) {
    struct Case {
        const char* name;
        const char* leading;
        const char* between;
        const char* trailing;
    };
    const Case cases[] = {
        {"LF", "", "\n", ""},
        {"CR", "", "\r", ""},
        {"CR LF", "", "\r\n", ""},
        {"TAB", "", "\t", ""},
        {"DEL", "", "\x7f", ""},
        {"ESC", "", "\x1b", ""},
        {"NEL (C1)", "", "\u0085", ""},
        {"leading LF", "\n", "", ""},
        {"trailing TAB", "", "", "\t"},
        {"leading CSI (C1)", "\u009b", "", ""},
        {"line separator", "", "\u2028", ""},
        {"paragraph separator", "", "\u2029", ""},
        {"zero width space", "", "\u200b", ""},
        {"zero width joiner", "", "\u200d", ""},
        {"left-to-right mark", "", "\u200e", ""},
        {"right-to-left override", "", "\u202e", ""},
        {"byte order mark", "", "\ufeff", ""},
        {"soft hyphen", "", "\u00ad", ""},
        {"Arabic letter mark", "", "\u061c", ""},
        {"word joiner", "", "\u2060", ""},
        {"leading override", "\u202e", "", ""},
        {"trailing zero width space", "", "", "\u200b"},
    };
    LanguageFlag = 1;
    for (const Arrival& arrival : testsupport::EveryWayIn) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << arrival.name << ", " << c.name);
            const auto bring = [&](ui::Edit* box, const std::string& first, const std::string& second) {
                arrival.bring(box, c.leading + first + c.between + second + c.trailing);
            };
            prepare("delete from STUFF_Table");
            form->BitBtn1->click();
            TForm4* d = shownDialog<TForm4>();
            ASSERT_NE(d, nullptr);
            bring(d->Edit1, "A", "B");
            bring(d->Edit2, "1", "2");
            bring(d->Edit3, "C", "1");
            bring(d->Edit4, "早", "班");
            bring(d->Edit5, "x", "y");
            EXPECT_EQ(d->Edit1->text(), "AB");
            EXPECT_EQ(d->Edit2->text(), "12");
            EXPECT_EQ(d->Edit3->text(), "C1");
            EXPECT_EQ(d->Edit4->text(), "早班");
            EXPECT_EQ(d->Edit5->text(), "xy");
            d->BitBtn5->click();
            EXPECT_EQ(rows("select * from STUFF_Table"), (Rows{{"AB", "12", "C1", "Male", "早班", "xy"}}));

            ui::Edit* keyName = form->KeyNameEdits[0];
            keyName->setText("");
            bring(keyName, "k", "1");
            EXPECT_EQ(keyName->text(), "K1");
            form->KeySlotRadios[0]->click();
            LastReceivedCode = 0x00ABCDE5;
            form->Timer6Timer();
            EXPECT_EQ(rows("select 键名, 键值 from Key_Table where 键号='A'"), (Rows{{"K1", "5"}}));
            form->KeyClearButtons[0]->click();
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Whatever an accessibility client or the user brings into a read-only box,
// whole or in part, the box keeps what it held.
void expectTakesNothingFromOutside(ui::Edit* box) {
    const std::string held = box->text();
    const QString overriding = QString::fromUtf8("GHIJ\u202eKLMN");
    int changes = 0;
    box->onChange = [&] { ++changes; };
    for (const Arrival& arrival : testsupport::EveryWayIn) {
        arrival.bring(box, "GHIJ\u202eKLMN");
        EXPECT_EQ(box->text(), held) << arrival.name;
    }
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(client && client->editableTextInterface());
    const int length = static_cast<int>(box->QLineEdit::text().size());
    client->setText(QAccessible::Value, overriding);
    client->setText(QAccessible::Value, QString(10000, u'F'));
    client->setText(QAccessible::Value, QString());
    client->editableTextInterface()->insertText(0, overriding);
    client->editableTextInterface()->replaceText(0, length, overriding);
    client->editableTextInterface()->deleteText(0, length);
    EXPECT_EQ(box->text(), held);
    EXPECT_EQ(changes, 0) << "nothing changed";
    box->onChange = nullptr;
}

// A box the user cannot type into (the caller dialog's caller ID, the key
// value boxes) takes no text from outside, an accessibility client's
// included, so no such text is stored; the program still sets them.
TEST_F(RecordDialogsTest, ReadOnlyBoxesTakeNoTextFromOutside) {
    prepare("insert into Area_Table values('HALL');insert into STUFF_Table values('Ann','3','C1','男','','')");
    LanguageFlag = 1;
    form->BitBtn5Click();
    TForm6* caller = shownDialog<TForm6>();
    ASSERT_NE(caller, nullptr);
    LastReceivedCode = 0x12345675;  // a caller's code, held whole
    caller->Timer1Timer();
    ASSERT_EQ(caller->Edit1->text(), "12345670");
    expectTakesNothingFromOutside(caller->Edit1);
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(caller->Edit1);
    client->setText(QAccessible::Value, "GHIJ");
    LastReceivedCode = 0x22220001;
    caller->Timer1Timer();
    EXPECT_EQ(caller->Edit1->text(), "22220000") << "the capture still sets it";
    // Nor does the text the box held when it refused one come back from outside.
    client->editableTextInterface()->replaceText(0, 8, "12345670");
    EXPECT_EQ(caller->Edit1->text(), "22220000");
    caller->BitBtn5->click();
    EXPECT_EQ(rows("select * from Call_Table"), (Rows{{"HALL", "22220000", "Ann", "3"}}));

    for (ui::Edit* value : form->KeyValueEdits) expectTakesNothingFromOutside(value);
    for (ui::Edit* value : form->KeyPanelValueEdits) expectTakesNothingFromOutside(value);
    QAccessible::queryAccessibleInterface(form->KeyValueEdits[1])->setText(QAccessible::Value, "5");
    form->KeyNameEdits[0]->setText("TEA");
    form->KeySlotRadios[0]->click();
    LastReceivedCode = 0x00ABCDE5;
    form->Timer6Timer();
    EXPECT_EQ(form->KeyValueEdits[0]->text(), "5") << "no other box holds the key number";
    EXPECT_EQ(rows("select 键号, 键名, 键值 from Key_Table where 键值 <> ''"), (Rows{{"A", "TEA", "5"}}));
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.texts().front();
}

// A character of two UTF-16 units replaced by one that shares its first unit
// (U+1F600 by U+1F601), or half of it replaced, leaves no half behind in the
// box or in the store.
TEST_F(RecordDialogsTest, AReplacedCharacterLeavesNoHalfInTheStore) {
    form->BitBtn1->click();
    TForm4* d = shownDialog<TForm4>();
    ASSERT_NE(d, nullptr);
    d->Edit2->setText("1");
    const std::pair<ui::Edit*, int> replaced[] = {{d->Edit1, 2}, {d->Edit4, 1}, {d->Edit5, 2}};
    for (auto [box, length] : replaced) {
        box->setText("a😀b");
        box->setSelection(1, length);
        testsupport::pasteText(box, "😁");
        EXPECT_EQ(box->text(), "a😁b");
    }
    d->BitBtn5->click();
    EXPECT_EQ(rows("select 姓名, 备注, 其它 from STUFF_Table"), (Rows{{"a😁b", "a😁b", "a😁b"}}));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
