// Trouble with the records store that starts while bandcfg runs: each command
// that meets it says which file, what happened and what to do, in the
// window's language; the store keeps every byte, what the user typed stays
// in the dialog, and the same command once the trouble has gone stores its
// change once.

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/forms/area_dialog.h"
#include "bandcfg/forms/caller_dialog.h"
#include "bandcfg/forms/keypad_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/port_dialog.h"
#include "bandcfg/forms/staff_dialog.h"
#include "bandcfg/globals.h"
#include "bandcfg/key_values.h"
#include "common/data_port.h"
#include "common/language.h"
#include "forms_test_support.h"
#include "platform/ui/event_loop.h"
#include "store_troubles.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/record_dialogs/record_dialogs_fixture.h"

using namespace bandcfg;
using storetrouble::Kind;
using storetrouble::StartedTrouble;
using storetrouble::TellsTrouble;
using storetrouble::Trouble;
using storetrouble::TroubleInLanguage;

namespace {

// The record dialogs' window fixture, whose program starts when a test has
// made its store.
class BandcfgStoreTrouble : public RecordDialogsTest {
protected:
    void SetUp() override { bandcfg::ResetProgramState(); }

    // A store as a first start leaves it, in the given language, with the
    // given rows; then the program starts on it.
    void start(bool english, const std::vector<std::string>& statements = {}) {
        { TForm1 first; }  // makes the store
        bandcfg::ResetProgramState();
        testsupport::execSql(folder.store(),
                             std::string("update Language_Table set 语言='") + (english ? "English" : "中文") + "'");
        for (const std::string& sql : statements) testsupport::execSql(folder.store(), sql);
        form = std::make_unique<TForm1>();
        // Shown, the window paints its texts in the language of the moment.
        form->show();
        testsupport::processEvents();
        boxes.boxes.clear();
    }

    // The staff dialog, opened by Add and filled in; nullptr when it did not open.
    TForm4* staffMemberTypedIn() {
        form->BitBtn1->click();
        TForm4* dialog = shownDialog<TForm4>();
        if (!dialog) return nullptr;
        dialog->Edit1->setText("Ann");
        dialog->Edit2->setText("12");
        dialog->Edit3->setText("C9");
        return dialog;
    }
};

// --- every kind of trouble, in both languages, met by a record dialog's OK

class EveryTrouble : public BandcfgStoreTrouble, public testing::WithParamInterface<TroubleInLanguage> {};

TEST_P(EveryTrouble, AStaffMemberAddedMeanwhileStaysInTheDialogAndIsStoredOnceAfter) {
    const TroubleInLanguage& c = GetParam();
    if (const auto why = storetrouble::whyItCannotStart(c.trouble.kind)) GTEST_SKIP() << *why;
    start(c.english);
    TForm4* dialog = staffMemberTypedIn();
    ASSERT_NE(dialog, nullptr);

    StartedTrouble trouble(c.trouble.kind, folder.path());
    const std::string bytes = trouble.storeBytes();
    dialog->BitBtn5->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(TellsTrouble(boxes.boxes[0], c.trouble, folder.store(), c.english));
    EXPECT_EQ(trouble.storeBytes(), bytes);
    ASSERT_EQ(shownDialog<TForm4>(), dialog);
    EXPECT_EQ(dialog->Edit1->text(), "Ann");
    EXPECT_EQ(dialog->Edit2->text(), "12");
    EXPECT_EQ(dialog->Edit3->text(), "C9");

    trouble.end();
    boxes.boxes.clear();
    dialog->BitBtn5->click();
    EXPECT_TRUE(boxes.boxes.empty()) << testing::PrintToString(boxes.texts());
    testsupport::processEvents();
    EXPECT_EQ(shownDialog<TForm4>(), nullptr);
    EXPECT_EQ(rows("select 姓名, 手环ID from STUFF_Table where 员工编号='C9'"), (Rows{{"Ann", "12"}}));
    EXPECT_EQ(form->ListView1->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Store, EveryTrouble, testing::ValuesIn(storetrouble::everyTroubleInBothLanguages()),
                         testing::PrintToStringParamName());

// --- at start

// bandcfg started while another program holds the store locked: start-up
// ends there with the box, which says to start the program again once the
// other program is done, and the window opens without lists.
TEST_F(BandcfgStoreTrouble, StartedWhileAnotherProgramHoldsTheStoreItSaysSoAndToStartAgain) {
    start(false, {"insert into Area_Table values('HALL')"});
    form.reset();
    bandcfg::ResetProgramState();
    {
        StartedTrouble trouble(Kind::Locked, folder.path());
        form = std::make_unique<TForm1>();
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const Trouble& locked = storetrouble::troubleOf(Kind::Locked);
    EXPECT_TRUE(TellsTrouble(boxes.boxes[0], {locked.name, locked.kind, {"is held by another program"}, {}},
                             folder.store(), true));
    EXPECT_NE(boxes.boxes[0].text.find("Close the program, wait until the other program has finished (or close "
                                       "it) and start the program again."),
              std::string::npos)
        << boxes.boxes[0].text;
    EXPECT_EQ(form->ListView4->rowCount(), 0);
}

// A first start on a disk too full for the store: the start-up box, and no
// file left behind, whether the disk had no room for the file or room for
// the file and not for its tables. Once there is room, a start makes it.
class FirstStartOnAFullDisk : public BandcfgStoreTrouble, public testing::WithParamInterface<uintmax_t> {};

TEST_P(FirstStartOnAFullDisk, SaysSoAndLeavesNoFileBehind) {
    if (const auto why = storetrouble::whyItCannotStart(Kind::DiskFull)) GTEST_SKIP() << *why;
    {
        StartedTrouble full(Kind::DiskFull, folder.path());
        full.leaveRoom(GetParam());
        form = std::make_unique<TForm1>();
        ASSERT_EQ(boxes.boxes.size(), 1u) << testing::PrintToString(boxes.texts());
        EXPECT_TRUE(TellsTrouble(boxes.boxes[0], storetrouble::DiskFullAtAFirstStart(), folder.store(), true));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        EXPECT_EQ(form->ListView1->rowCount(), 0);
    }
    form.reset();
    bandcfg::ResetProgramState();
    boxes.boxes.clear();
    form = std::make_unique<TForm1>();
    EXPECT_TRUE(boxes.boxes.empty()) << testing::PrintToString(boxes.texts());
    EXPECT_EQ(rows("select * from Language_Table"), (Rows{{"English"}}));
}

INSTANTIATE_TEST_SUITE_P(Store, FirstStartOnAFullDisk, testing::Values(0u, 12u * 1024u),
                         [](const testing::TestParamInfo<uintmax_t>& c) {
                             return c.param == 0 ? std::string("NoRoom") : "RoomForTheFileOnly";
                         });

// The program folder moved or renamed while the program runs, with the
// program file in it, as a user's is: the program goes on naming the file it
// started with, now gone, and nothing is changed; once the folder is back,
// the staff member typed meanwhile is stored once.
TEST_F(BandcfgStoreTrouble, AFolderMovedWithTheProgramInItIsToldAsTheStoreGone) {
    if (!storetrouble::RunsFromItsOwnFolder()) {
        EXPECT_TRUE(storetrouble::PassesRunFromItsOwnFolder());
        return;
    }
    const storetrouble::OwnFolder own = storetrouble::BackInItsOwnFolder();
    form = std::make_unique<TForm1>();
    ASSERT_TRUE(std::filesystem::exists(own.store));
    TForm4* dialog = staffMemberTypedIn();
    ASSERT_NE(dialog, nullptr);

    std::filesystem::rename(own.folder, own.moved);
    const std::string bytes = testsupport::fileBytes(own.moved / "datarecord.mdb");
    dialog->BitBtn5->click();
    std::filesystem::rename(own.moved, own.folder);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(TellsTrouble(boxes.boxes[0], storetrouble::troubleOf(Kind::FolderMoved), own.store, true));
    EXPECT_EQ(testsupport::fileBytes(own.store), bytes);
    ASSERT_EQ(shownDialog<TForm4>(), dialog);
    EXPECT_EQ(dialog->Edit1->text(), "Ann");

    boxes.boxes.clear();
    dialog->BitBtn5->click();
    EXPECT_TRUE(boxes.boxes.empty()) << testing::PrintToString(boxes.texts());
    EXPECT_EQ(testsupport::queryRows(own.store, "select 姓名, 手环ID from STUFF_Table where 员工编号='C9'"),
              (Rows{{"Ann", "12"}}));
}

// --- every command that reads or writes the store

void selectOnly(ui::ListView& list, int row) {
    for (int r = 0; r < list.rowCount(); ++r) list.setRowSelected(r, r == row);
}

// A command of the window, met by troubles one after another: what is set
// up before the troubles start (a dialog opened and filled in, say), the
// command itself, what the user still sees as it was after the command
// failed, and what the store holds after the same command once the troubles
// have gone.
struct Command {
    const char* name;
    std::vector<Kind> troubles;
    std::vector<std::string> rows;  // in the store before the program starts
    std::function<void(TForm1&)> prepare;
    std::function<void(TForm1&)> run;
    std::function<void(TForm1&)> expectAsItWas;
    const char* storedRead;
    Rows storedAfter;
};

std::ostream& operator<<(std::ostream& out, const Command& c) { return out << c.name; }

const char* const AnnAndBob = "insert into STUFF_Table values('Ann','3','C1','男','',''),('Bob','5','C2','男','','')";
const char* const TwoCallers =
    "insert into Call_Table values('HALL','11111110','Ann','3'),('HALL','22222220','Ann','3')";

template <class T>
T& dialog() {
    T* shown = shownDialog<T>();
    if (!shown) throw std::runtime_error("the dialog is not shown");
    return *shown;
}

void chooseStaff(TForm6& d, int index) {
    d.ComboBox2->setCurrentIndex(index);
    emit d.ComboBox2->activated(index);
}

// The key value timer's tick, run as the window runs it.
void keyValueTick(TForm1& f) {
    ui::dispatch(f.Timer6, [&f] { f.Timer6Timer(); });
}

const Command Commands[] = {
    {"AreaAdded",
     {Kind::FileReadOnly, Kind::DiskFull},
     {},
     [](TForm1& f) {
         f.BitBtn13->click();
         dialog<TForm5>().Edit1->setText("HALL");
     },
     [](TForm1&) { dialog<TForm5>().BitBtn5->click(); },
     [](TForm1&) { EXPECT_EQ(dialog<TForm5>().Edit1->text(), "HALL"); },
     "select * from Area_Table",
     Rows{{"HALL"}}},
    {"AreaRenamed",
     {Kind::Damaged, Kind::Emptied},
     {"insert into Area_Table values('HALL')"},
     [](TForm1& f) {
         selectOnly(*f.ListView4, 0);
         f.BitBtn14->click();
         dialog<TForm5>().Edit1->setText("WARD");
     },
     [](TForm1&) { dialog<TForm5>().BitBtn5->click(); },
     [](TForm1&) { EXPECT_EQ(dialog<TForm5>().Edit1->text(), "WARD"); },
     "select * from Area_Table",
     Rows{{"WARD"}}},
    {"StaffEdited",
     {Kind::FolderReadOnly, Kind::JournalInTheWay},
     {AnnAndBob},
     [](TForm1& f) {
         f.ListView1->setTicked(0, true);
         f.BitBtn2->click();
         dialog<TForm4>().Edit4->setText("night");
     },
     [](TForm1&) { dialog<TForm4>().BitBtn5->click(); },
     [](TForm1&) { EXPECT_EQ(dialog<TForm4>().Edit4->text(), "night"); },
     "select 姓名, 备注 from STUFF_Table",
     Rows{{"Ann", "night"}, {"Bob", ""}}},
    {"CallerAdded",
     {Kind::FileReadOnly, Kind::WritesRefusedByATrigger},
     {"insert into Area_Table values('HALL')", AnnAndBob},
     [](TForm1& f) {
         f.BitBtn5->click();
         TForm6& d = dialog<TForm6>();
         d.Edit1->setText("12345670");
         chooseStaff(d, 1);
     },
     [](TForm1&) { dialog<TForm6>().BitBtn5->click(); },
     [](TForm1&) { EXPECT_EQ(dialog<TForm6>().Edit1->text(), "12345670"); },
     "select 呼叫器ID, 员工, 手环ID from Call_Table",
     Rows{{"12345670", "Bob", "5"}}},
    {"CallersBatchEdited",
     {Kind::Locked, Kind::Replaced},
     {"insert into Area_Table values('HALL')", AnnAndBob, TwoCallers},
     [](TForm1& f) {
         f.ListView2->setRowSelected(0, true);
         f.ListView2->setRowSelected(1, true);
         f.BitBtn21->click();
         chooseStaff(dialog<TForm6>(), 1);
     },
     [](TForm1&) { dialog<TForm6>().BitBtn5->click(); },
     [](TForm1& f) {
         ASSERT_NE(shownDialog<TForm6>(), nullptr);
         EXPECT_EQ(f.ListView2->subItem(0, 2), "Ann");
     },
     "select 呼叫器ID, 员工 from Call_Table",
     Rows{{"11111110", "Bob"}, {"22222220", "Bob"}}},
    {"KeypadAdded",
     {Kind::FileReadOnly, Kind::FolderNotEnterable},
     {},
     [](TForm1& f) {
         f.BitBtn9->click();
         dialog<TForm8>().Edit1->setText("7");
         dialog<TForm8>().Edit2->setText("DESK");
     },
     [](TForm1&) { dialog<TForm8>().BitBtn5->click(); },
     [](TForm1&) { EXPECT_EQ(dialog<TForm8>().Edit2->text(), "DESK"); },
     "select * from KB_Table",
     Rows{{"7", "DESK"}}},
    {"AreaDeleted",
     {Kind::FileMoved, Kind::DiskFull, Kind::FolderNotEnterable},
     {"insert into Area_Table values('HALL'),('WARD')"},
     [](TForm1& f) { selectOnly(*f.ListView4, 0); },
     [](TForm1& f) { f.BitBtn15->click(); },
     [](TForm1& f) { EXPECT_EQ(f.ListView4->rowCount(), 2); },
     "select * from Area_Table",
     Rows{{"WARD"}}},
    {"CallersCleared",
     {Kind::FolderMoved, Kind::Emptied},
     {TwoCallers},
     nullptr,
     [](TForm1& f) { f.BitBtn8->click(); },
     [](TForm1& f) { EXPECT_EQ(f.ListView2->rowCount(), 2); },
     "select * from Call_Table",
     Rows{}},
    {"KeyValueLearnt",
     {Kind::FileMoved, Kind::DiskFull, Kind::WritesRefusedByATrigger},
     {},
     nullptr,
     [](TForm1& f) {
         f.KeySlotRadios[1]->click();
         LastReceivedCode = 0x12345677;
         keyValueTick(f);
     },
     [](TForm1& f) {
         EXPECT_EQ(f.KeyValueEdits[1]->text(), "");
         EXPECT_EQ(SelectedKeySlot, 0) << "a slot whose value the store refused is let go";
     },
     "select * from Key_Table where 键号='B'",
     Rows{{"B", "", "7"}}},
    {"KeySlotCleared",
     {Kind::Damaged, Kind::JournalInTheWay},
     {"update Key_Table set 键名='BED', 键值='1' where 键号='B'"},
     nullptr,
     [](TForm1& f) { f.KeyClearButtons[1]->click(); },
     [](TForm1& f) {
         EXPECT_EQ(f.KeyNameEdits[1]->text(), "BED");
         EXPECT_EQ(f.KeyValueEdits[1]->text(), "1");
     },
     "select * from Key_Table where 键号='B'",
     Rows{{"B", "", ""}}},
    {"LanguageChosen",
     {Kind::FileReadOnly, Kind::Replaced, Kind::DiskFull},
     {},
     nullptr,
     [](TForm1& f) { f.RadioButton8->click(); },
     [](TForm1& f) {
         EXPECT_EQ(LanguageFlag, 1);
         EXPECT_TRUE(f.RadioButton7->isChecked());
         EXPECT_EQ(f.SpeedButton6->caption(), "Quit");
     },
     "select * from Language_Table",
     Rows{{"中文"}}},
    {"DataPortChosen",
     {Kind::FileMoved, Kind::FolderNotEnterable, Kind::JournalInTheWay},
     {},
     [](TForm1&) { new TForm7; },
     [](TForm1&) { dialog<TForm7>().SpeedButton1->click(); },
     [](TForm1&) {
         EXPECT_NE(shownDialog<TForm7>(), nullptr);
         EXPECT_EQ(DataPortOpen, 0) << "the port that ran runs on";
     },
     "select * from COM_Table",
     Rows{{"ttyDATA0"}}},
    // Reading the store to count its rows before the dialog opens.
    {"StaffAddCountsTheRows",
     {Kind::FileMoved, Kind::Emptied, Kind::JournalInTheWay},
     {},
     nullptr,
     [](TForm1& f) { f.BitBtn1->click(); },
     [](TForm1&) { EXPECT_EQ(shownDialog<TForm4>(), nullptr); },
     "select count(*) from STUFF_Table",
     Rows{{"0"}}},
};

class EveryCommand : public BandcfgStoreTrouble, public testing::WithParamInterface<Command> {
protected:
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal dataLine{devices, "ttyDATA0"};
};

TEST_P(EveryCommand, TellsTheTroubleChangesNothingAndWorksOnceItHasGone) {
    const Command& c = GetParam();
    start(true, c.rows);
    if (c.prepare) c.prepare(*form);
    const std::string storedBefore = testsupport::fileBytes(folder.store());
    std::vector<std::string> notStarted;
    for (Kind kind : c.troubles) {
        const Trouble& told = storetrouble::troubleOf(kind);
        SCOPED_TRACE(told.name);
        if (const auto why = storetrouble::whyItCannotStart(kind)) {
            notStarted.push_back(std::string(told.name) + ": " + *why);
            continue;
        }
        {
            StartedTrouble trouble(kind, folder.path());
            const std::string bytes = trouble.storeBytes();
            boxes.boxes.clear();
            c.run(*form);
            ASSERT_FALSE(boxes.boxes.empty());
            // A delete's confirmation comes first.
            EXPECT_TRUE(TellsTrouble(boxes.boxes.back(), told, folder.store(), true));
            for (size_t i = 0; i + 1 < boxes.boxes.size(); ++i) EXPECT_NE(boxes.boxes[i].caption, "Error");
            EXPECT_EQ(trouble.storeBytes(), bytes);
            c.expectAsItWas(*form);
        }
        EXPECT_EQ(testsupport::fileBytes(folder.store()), storedBefore);
    }

    boxes.boxes.clear();
    c.run(*form);
    for (const ui::MessageBoxCall& box : boxes.boxes) EXPECT_NE(box.caption, "Error") << box.text;
    EXPECT_EQ(rows(c.storedRead), c.storedAfter);
    if (!notStarted.empty()) GTEST_SKIP() << testing::PrintToString(notStarted);
}

INSTANTIATE_TEST_SUITE_P(Window, EveryCommand, testing::ValuesIn(Commands), testing::PrintToStringParamName());

}  // namespace
