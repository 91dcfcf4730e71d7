// bandcall's main window: start-up with the stored ports, texts in both
// languages, calling the ticked staff, and the close.

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/store/program_folder.h"
#include "tests/support/store_lock.h"

#include "bandcall_window_fixture.h"

namespace {

using testsupport::queryRows;

// --- Start-up with the ports named in the store

struct StoredPorts {
    const char* label;
    const char* comTable;      // nullptr: no row
    const char* callComTable;  // nullptr: no row
    bool holdDataLineElsewhere;
    bool dataPortOpen;
    bool callPortOpen;
    const char* dataPortName;
    const char* callPortName;
    std::vector<std::string> boxes;
};

std::ostream& operator<<(std::ostream& out, const StoredPorts& c) { return out << c.label; }

class StartUpPorts : public BandcallWindowFixture, public testing::WithParamInterface<StoredPorts> {};

TEST_P(StartUpPorts, OpensTheStoredPortsAndHoldsTheDataCablePort) {
    const StoredPorts& c = GetParam();
    std::vector<std::string> rows;
    if (c.comTable) rows.push_back(std::string("insert into COM_Table values('") + c.comTable + "')");
    if (c.callComTable) rows.push_back(std::string("insert into CALL_COM_Table values('") + c.callComTable + "')");
    createStore(rows);
    serial::Port elsewhere;
    if (c.holdDataLineElsewhere) {
        ASSERT_TRUE(elsewhere.open("ttyDATA0"));
    }

    startProgram();

    EXPECT_EQ(boxes_.texts(), c.boxes);
    EXPECT_EQ(DataPortOpen, c.dataPortOpen);
    EXPECT_EQ(CallPortOpen, c.callPortOpen);
    EXPECT_EQ(DataPortName, c.dataPortName);
    EXPECT_EQ(CallPortName, c.callPortName);
    EXPECT_EQ(MultimediaTimerRunning, 1u);
    EXPECT_FALSE(form_->BitBtn24->isEnabled());
    if (c.dataPortOpen) {
        serial::Port another;
        EXPECT_FALSE(another.open("ttyDATA0")) << "the data cable port must stay held while bandcall runs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpPorts,
    testing::Values(
        StoredPorts{"SamePortInBothTablesOpensOnlyTheDataCablePort",
                    "ttyDATA0",
                    "ttyDATA0",
                    false,
                    true,
                    false,
                    "ttyDATA0",
                    "",
                    {}},
        StoredPorts{"EmptyComTableLetsTheCallPortOpen", nullptr, "ttyCALL0", false, false, true, "", "ttyCALL0", {}},
        StoredPorts{"DifferentPortsBothOpen", "ttyDATA0", "ttyCALL0", false, true, true, "ttyDATA0", "ttyCALL0", {}},
        StoredPorts{"UnlistedNamesAreSkippedSilently", "ttyGONE0", "ttyGONE1", false, false, false, "", "", {}},
        StoredPorts{"BusyDataCablePortIsReportedAndTheCallPortStillOpens",
                    "ttyDATA0",
                    "ttyCALL0",
                    true,
                    false,
                    true,
                    "ttyDATA0",
                    "ttyCALL0",
                    {"Com port does not exist or occupied!"}}),
    [](const testing::TestParamInfo<StoredPorts>& ports) { return std::string(ports.param.label); });

using BandcallStartUp = BandcallWindowFixture;

TEST_F(BandcallStartUp, FirstStartCreatesTheStoreWithNoStaffAndNoPort) {
    startProgram();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_.store()));
    EXPECT_EQ(form_->ListView1->rowCount(), 0);
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(CallPortOpen, 0);
    EXPECT_TRUE(boxes_.boxes.empty());
}

// The current directory holds no store file and none can be made there (a
// folder has its name), while the program folder holds a complete store that
// names ports and staff: start-up ends with the store step, and nothing of
// the program folder's store is used.
TEST_F(BandcallStartUp, StoreThatCannotBeHadEndsStartUpWithNoListAndNoPort) {
    createStore({"insert into COM_Table values('ttyDATA0')", "insert into CALL_COM_Table values('ttyCALL0')",
                 "insert into STUFF_Table values('Ann','7','S1','F','','')"});
    const std::filesystem::path programFolder = folder_.path() / "program";
    std::filesystem::create_directory(programFolder);
    std::filesystem::rename(folder_.store(), programFolder / "datarecord.mdb");
    std::filesystem::create_directory(folder_.store());
    store::setProgramFolderForTests(programFolder.string());

    startProgram();
    form_->Timer3Timer();  // a start-up that ended on such an error is not tried again

    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_NE(boxes_.boxes[0].text.find((programFolder / "datarecord.mdb").string()), std::string::npos)
        << boxes_.boxes[0].text;
    EXPECT_EQ(form_->ListView1->rowCount(), 0);
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(CallPortOpen, 0);
    EXPECT_EQ(MultimediaTimerRunning, 0u);
    EXPECT_TRUE(form_->Timer3->enabled());
    EXPECT_TRUE(form_->Timer5->enabled());
}

// A store of the Windows programs: one box that names the file, which stays
// as it was; start-up ends there, with no list and no port.
TEST_F(BandcallStartUp, FileThatIsNotADatabaseIsReportedAndStartUpEndsThere) {
    const std::string bytes = testsupport::windowsStoreBytes();
    testsupport::writeFileBytes(folder_.store(), bytes);

    startProgram();

    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(
        boxes_.boxes[0].text.starts_with("The records store " + folder_.store().string() + " is not a database"))
        << boxes_.boxes[0].text;
    EXPECT_EQ(boxes_.boxes[0].caption, "Error");
    EXPECT_EQ(testsupport::fileBytes(folder_.store()), bytes);
    EXPECT_EQ(form_->ListView1->rowCount(), 0);
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(CallPortOpen, 0);
    EXPECT_EQ(MultimediaTimerRunning, 0u);
    EXPECT_TRUE(form_->Timer3->enabled());
}

// --- Start-up while another program holds the store locked

class BusyStoreStartUp : public BandcallWindowFixture {
protected:
    void SetUp() override {
        BandcallWindowFixture::SetUp();
        createStore({"insert into COM_Table values('ttyDATA0')", "insert into CALL_COM_Table values('ttyCALL0')",
                     "insert into STUFF_Table values('Ann','7','S1','F','','')",
                     "insert into STUFF_Table values('Bob','123','S2','M','','')",
                     "insert into STUFF_Table values('Cai','5','S3','M','','')"});
    }

    // One link step, then the transmitter takes the frame and answers it.
    void step() {
        form_->Timer3Timer();
        transmitter_.service();
    }

    std::vector<std::string> calls() const {
        std::vector<std::string> sent;
        for (const std::string& frame : transmitter_.received())
            if (frame.starts_with("AT+CALL=")) sent.push_back(frame);
        return sent;
    }
};

// Start-up waits for the store as a statement does, then leaves it be without
// a word; the steps meanwhile ask the store without waiting. The first step
// that finds it free reads the list and opens the stored ports, and the
// ticked staff are paged, without a restart.
TEST_F(BusyStoreStartUp, StartedUnderALockItPagesOnceTheLockHasGone) {
    {
        testsupport::StoreLock lock(folder_.store());
        startProgram();
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{});
        EXPECT_EQ(form_->ListView1->rowCount(), 0);
        EXPECT_EQ(CallPortOpen, 0);
        const auto stepStart = std::chrono::steady_clock::now();
        step();
        step();
        EXPECT_LT(std::chrono::steady_clock::now() - stepStart, std::chrono::seconds(1))
            << "a step does not wait for the store";
        EXPECT_EQ(form_->ListView1->rowCount(), 0);
    }
    step();
    EXPECT_EQ(form_->ListView1->rowCount(), 3);
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_EQ(MultimediaTimerRunning, 1u);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{});

    step();
    step();
    ASSERT_TRUE(form_->BitBtn24->isEnabled());
    form_->ListView1->setRowSelected(0, true);
    form_->ListView1->setRowSelected(2, true);
    form_->BitBtn24->click();
    step();
    step();
    EXPECT_EQ(calls(), (std::vector<std::string>{"AT+CALL=999+007", "AT+CALL=999+005"}));
}

// Another program that takes the store's lock at the moment bandcall starts
// to read its staff list, after the store step has opened and checked the
// store: the file system layer every connection of this process goes
// through passes every call on, and takes the lock at the first opening of
// the file once the staff list's watch has been given it.
class LockWhenTheListIsRead {
public:
    explicit LockWhenTheListIsRead(const std::filesystem::path& store) : store_(store) {
        instance_ = this;
        real_ = sqlite3_vfs_find(nullptr);
        passingOn_ = *real_;
        passingOn_.zName = "lock-when-the-list-is-read";
        passingOn_.pNext = nullptr;
        passingOn_.xOpen = open;
        sqlite3_vfs_register(&passingOn_, 1);
    }
    ~LockWhenTheListIsRead() {
        lock.reset();
        sqlite3_vfs_unregister(&passingOn_);
        sqlite3_vfs_register(real_, 1);
        instance_ = nullptr;
    }
    LockWhenTheListIsRead(const LockWhenTheListIsRead&) = delete;
    LockWhenTheListIsRead& operator=(const LockWhenTheListIsRead&) = delete;

    std::unique_ptr<testsupport::StoreLock> lock;
    // What the window showed when the lock was taken.
    int rowsWhenLocked = -1;

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        LockWhenTheListIsRead& self = *instance_;
        const int rc = self.real_->xOpen(self.real_, name, file, flags, outFlags);
        const bool listRead = Form1 && Form1->StoreWatch.watching();
        if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && listRead && !self.taken_) {
            // Taken first: the lock's own connection opens the file too.
            self.taken_ = true;
            self.rowsWhenLocked = Form1->ListView1->rowCount();
            self.lock = std::make_unique<testsupport::StoreLock>(self.store_);
        }
        return rc;
    }

    static inline LockWhenTheListIsRead* instance_ = nullptr;
    std::filesystem::path store_;
    bool taken_ = false;
    sqlite3_vfs* real_;
    sqlite3_vfs passingOn_{};
};

// The lock comes between the store step and the reading of the list: the
// window opens without a word and with no list, and the first step that
// finds the store free reads the list and opens the ports; Call then pages.
TEST_F(BusyStoreStartUp, LockedJustBeforeItsListIsReadItShowsTheListAndPagesOnceTheLockHasGone) {
    {
        LockWhenTheListIsRead other(folder_.store());
        startProgram();
        ASSERT_NE(other.lock, nullptr);
        EXPECT_EQ(other.rowsWhenLocked, 0);
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{});
        EXPECT_EQ(form_->ListView1->rowCount(), 0);
        step();
        EXPECT_EQ(form_->ListView1->rowCount(), 0);
        EXPECT_EQ(CallPortOpen, 0);
    }
    step();
    EXPECT_EQ(form_->ListView1->rowCount(), 3);
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(CallPortOpen, 1);
    step();
    step();
    ASSERT_TRUE(form_->BitBtn24->isEnabled());
    form_->ListView1->setRowSelected(1, true);
    form_->BitBtn24->click();
    step();
    EXPECT_EQ(calls(), std::vector<std::string>{"AT+CALL=999+123"});
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{});
}

// The lock comes while start-up shows a box (the data cable port is taken):
// the call port's read then meets it. Start-up goes on from that read once
// the store is free; the data cable port is not tried again.
TEST_F(BusyStoreStartUp, StartUpGoesOnFromTheReadThatMetTheLock) {
    serial::Port elsewhere;
    ASSERT_TRUE(elsewhere.open("ttyDATA0"));
    std::unique_ptr<testsupport::StoreLock> lock;
    boxes_.whileOpen = [&](const ui::MessageBoxCall&) {
        if (!lock) lock = std::make_unique<testsupport::StoreLock>(folder_.store());
    };
    startProgram();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(form_->ListView1->rowCount(), 3);
    EXPECT_EQ(CallPortOpen, 0);
    step();
    EXPECT_EQ(CallPortOpen, 0);

    lock.reset();
    step();
    EXPECT_EQ(CallPortOpen, 1);
    EXPECT_EQ(MultimediaTimerRunning, 1u);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Com port does not exist or occupied!"});
}

// --- Texts

void expectTexts(const TForm1& f, bool english) {
    auto t = [english](const char* chinese, const char* inEnglish) {
        return std::string(english ? inEnglish : chinese);
    };
    EXPECT_EQ(f.caption(), t("科维乐呼叫软件V1.2", "Corvale Call Software V1.2"));
    EXPECT_EQ(f.SpeedButton1->caption(), t("通讯设置", "COM PORT"));
    EXPECT_EQ(f.SpeedButton6->caption(), t("退出", "Quit"));
    EXPECT_EQ(f.BitBtn24->caption(), t("呼叫", "Call"));
    EXPECT_EQ(ui::toUtf8(f.CheckBox4->text()), t("全选", "All"));
    EXPECT_EQ(f.Label29->caption(), t("呼叫指令已发送", "Call instruction sent complete"));
    const char* zh[] = {"序号", "姓名", "手环ID", "员工编号", "性别", "备注", "其它"};
    const char* en[] = {"Serial NO", "Name", "Pager ID", "Staff Code", "Gender", "Remark", "Other"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f.ListView1->columnTitle(i), t(zh[i], en[i])) << "column " << i;
    EXPECT_EQ(ui::toUtf8(f.RadioButton7->text()), "English");
    EXPECT_EQ(ui::toUtf8(f.RadioButton8->text()), "简体中文");
}

using BandcallTexts = BandcallWindowFixture;

TEST_F(BandcallTexts, EnglishAtStartAndChineseAtOnceWhenChosen) {
    createStore();
    startProgram();
    // Start-up sets the English texts; the caption and "All" follow at the first paint.
    EXPECT_EQ(form_->SpeedButton1->caption(), "COM PORT");
    EXPECT_EQ(form_->Label29->caption(), "Call instruction sent complete");
    EXPECT_EQ(ui::toUtf8(form_->CheckBox4->text()), "全选");
    form_->show();
    testsupport::processEvents();
    expectTexts(*form_, true);

    form_->RadioButton8->click();

    EXPECT_EQ(LanguageFlag, 0);
    expectTexts(*form_, false);
    EXPECT_EQ(queryRows(folder_.store(), "select * from Language_Table"),
              (std::vector<std::vector<std::string>>{{"中文"}}));
}

TEST_F(BandcallTexts, StoredChineseStartsInChinese) {
    createStore({"delete from Language_Table", "insert into Language_Table values('中文')"});
    startProgram();
    form_->FormPaint();
    EXPECT_EQ(LanguageFlag, 0);
    EXPECT_TRUE(form_->RadioButton8->isChecked());
    EXPECT_FALSE(form_->RadioButton7->isChecked());
    expectTexts(*form_, false);
}

// The call-sent note shows whole in its place beside the Call button, within
// the window, in either language and after switching to and fro.
TEST_F(BandcallTexts, TheCallSentNoteShowsWholeBesideTheCallButton) {
    createStore();
    startProgram();
    form_->show();
    const ui::Label& note = *form_->Label29;
    const int gap = note.x() - (form_->BitBtn24->x() + form_->BitBtn24->width());
    auto expectWhole = [&](const char* language) {
        SCOPED_TRACE(language);
        form_->Label29->show();
        testsupport::processEvents();
        EXPECT_EQ(note.pos(), QPoint(535, 490));
        EXPECT_GE(note.width(), note.fontMetrics().horizontalAdvance(note.text()));
        EXPECT_LE(note.x() + note.width() + gap, note.parentWidget()->width()) << note.caption();
        form_->Label29->hide();
    };
    expectWhole("English");
    EXPECT_LT(note.font().pixelSize(), 21);
    form_->RadioButton8->click();
    expectWhole("Chinese");
    EXPECT_EQ(note.font().pixelSize(), 21);
    form_->RadioButton7->click();
    expectWhole("English again");
}

// --- Calling the ticked staff

class BandcallCalling : public BandcallWindowFixture {
protected:
    void SetUp() override {
        BandcallWindowFixture::SetUp();
        createStore({"insert into CALL_COM_Table values('ttyCALL0')",
                     "insert into STUFF_Table values('Ann','7','S1','F','','')",
                     "insert into STUFF_Table values('Bob','123','S2','M','','')",
                     "insert into STUFF_Table values('Cai','5','S3','M','','')"});
        startProgram();
        ASSERT_EQ(CallPortOpen, 1);
        ASSERT_EQ(form_->ListView1->rowCount(), 3);
    }

    // A click on a row flips its tick.
    void clickRow(int row) { form_->ListView1->setRowSelected(row, true); }

    // One link step, then the transmitter takes the frame and answers it.
    void step() {
        form_->Timer3Timer();
        transmitter_.service();
    }
};

TEST_F(BandcallCalling, CallPagesTheTickedRowsInRowOrder) {
    clickRow(2);
    clickRow(0);
    form_->BitBtn24Click();

    EXPECT_EQ(CallQueueCount, 2);
    EXPECT_EQ(CallQueueNext, 0);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(transmitter_.received(), (std::vector<std::string>{"AT+CALL=999+007", "AT+CALL=999+005", "AT+TEST"}));
}

TEST_F(BandcallCalling, UntickedRowIsLeftOut) {
    clickRow(0);
    clickRow(1);
    clickRow(0);  // unticks it again
    form_->BitBtn24Click();
    step();
    EXPECT_EQ(transmitter_.received(), std::vector<std::string>{"AT+CALL=999+123"});
}

TEST_F(BandcallCalling, TransmitterAnswersDriveTheButtonTheNoteAndThePictures) {
    clickRow(1);
    form_->BitBtn24Click();
    step();                // the call goes out; "SEND OK" comes back
    form_->Timer3Timer();  // reads it, sends a test command
    EXPECT_TRUE(form_->BitBtn24->isEnabled());
    EXPECT_FALSE(form_->Label29->isHidden());
    EXPECT_TRUE(form_->Timer4->enabled());
    form_->Timer4Timer();
    EXPECT_TRUE(form_->Label29->isHidden());
    EXPECT_FALSE(form_->Timer4->enabled());

    transmitter_.service();  // "ON LINE" to the test command
    form_->Timer3Timer();
    form_->Timer5Timer();
    EXPECT_FALSE(form_->Image4->isHidden());
    EXPECT_TRUE(form_->Image3->isHidden());
    for (int i = 0; i < kCallLinkAliveTicks - 1; ++i) form_->Timer5Timer();
    EXPECT_TRUE(form_->Image4->isHidden());
    EXPECT_FALSE(form_->Image3->isHidden());
    EXPECT_FALSE(form_->BitBtn24->isEnabled());
}

// --- Close

using BandcallClose = BandcallWindowFixture;

TEST_F(BandcallClose, CancelKeepsEverythingAndOkReleasesTheDataCablePort) {
    createStore({"insert into COM_Table values('ttyDATA0')"});
    startProgram();
    form_->show();
    ASSERT_EQ(DataPortOpen, 1);

    boxes_.answer = ui::Result::Cancel;
    form_->SpeedButton6->click();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(MultimediaTimerRunning, 1u);

    boxes_.answer = ui::Result::Ok;
    form_->SpeedButton6->click();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(MultimediaTimerRunning, 0u);
    serial::Port bandcfgSide;
    EXPECT_TRUE(bandcfgSide.open("ttyDATA0"));
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, "Press OK Exit ");
}

}  // namespace
