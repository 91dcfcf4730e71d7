#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/globals.h"
#include "bandcfg/link/receipt.h"
#include "bandcfg/link/sequence.h"
#include "common/data_port.h"
#include "common/language.h"
#include "data_link_fixture.h"
#include "platform/text/gbk.h"
#include "platform/ui/message_box.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace linktest;

TEST_F(DataLinkTest, IdleSendsFivePollsThenTheClockEveryTenTicks) {
    for (int i = 0; i < 70; ++i) tick();

    EXPECT_EQ(sendTicks, (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));
    const Bytes clock = dataFrame(0x28, {0x08, 0x05, 0x30, 0x09, 0x03, 0x25, 0x00});
    EXPECT_EQ(clock, (Bytes{0xA5, 0x28, 0x00, 0x07, 0x08, 0x05, 0x30, 0x09, 0x03, 0x25, 0x00, 0x42}));
    EXPECT_EQ(sim.received(), (std::vector<Bytes>{kPoll, kPoll, kPoll, kPoll, kPoll, clock, kPoll}));
    EXPECT_EQ(DataLinkAliveCount, 3);
}

TEST_F(DataLinkTest, PollReplyCarriesTheLastCallerCode) {
    for (int i = 0; i < 21; ++i) tick();  // FF FF FF FF: nothing heard yet
    EXPECT_EQ(DataLinkAliveCount, 3);
    EXPECT_EQ(LastReceivedCode, 0u);
    EXPECT_EQ(LastReportedId, 0xFFFFFFFFu);
    EXPECT_TRUE(display.codes.empty());

    sim.reportCode(0x1234567B);
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(LastReceivedCode, 0x1234567Bu);
    EXPECT_EQ(LastReportedId, 0x1234567Bu);
    EXPECT_EQ(LastKeyNumber, 0xB);
    ASSERT_FALSE(display.codes.empty());
    EXPECT_EQ(display.codes.back(), std::make_pair(0x1234567Bu, uint8_t{0xB}));
}

TEST_F(DataLinkTest, WriteWithRecordsSendsEveryStageInOrder) {
    QZ274_info_class& d = DeviceImage;
    fillPattern();
    d.GlyphPairingCount = 2;
    d.TextPairingCount = 2;
    d.LabelGlyphBlocks = 2;
    d.KeypadRecordCount = 1;
    d.CustomKeyCount = 2;
    d.KeyValues = {0, 7, 0, 0, 0};
    d.KeyGlyphBlocks = 1;
    d.StaffGlyphBlocks = 2;
    d.TargetPagerId = 0x0123;
    WriteNameFlag = 1;
    StaffNameToWrite = "张三";
    sim.setClearBusyReplies(1);  // the first clear is answered "not yet"
    StartImageWrite();

    tickUntil([&] { return d.WriteDone == 1; }, 2000);
    ASSERT_EQ(d.WriteDone, 1);

    const Bytes clear = {0xA5, 0x10, 0x00, 0x00, 0xB5};
    std::vector<Bytes> expected = {clear, clear};
    for (uint8_t i = 0; i < 2; ++i)
        expected.push_back(dataFrame(0x03, withIndex(0, i, d.GlyphPairingRecords[i].data(), 32)));
    for (uint8_t i = 0; i < 2; ++i)
        expected.push_back(dataFrame(0x03, withIndex(0, i, d.TextPairingRecords[i].data(), 14)));
    for (uint8_t b = 0; b < 2; ++b) expected.push_back(glyphBlock(0x14, d.LabelGlyphArea, b));
    expected.push_back(dataFrame(0x16, withIndex(0, 0, d.KeypadRecords[0].data(), 32)));
    expected.push_back(dataFrame(0x26, {0x01, 0x23}));
    // key 0 has value 0, which goes out as 0xFE
    expected.push_back(dataFrame(0x23, customKeyData(0, 0xFE)));
    expected.push_back(dataFrame(0x23, customKeyData(1, 0x07)));
    expected.push_back(glyphBlock(0x24, d.KeyGlyphArea, 0));
    expected.push_back(dataFrame(0x36, {0xD5, 0xC5, 0xC8, 0xFD, 0, 0, 0, 0, 0, 0}));
    Bytes staffBlock0 = withIndex(0, 0, d.StaffGlyphArea.data(), 256);
    Bytes staffBlock1 = withIndex(1, 0, d.StaffGlyphArea.data() + 256, 256);
    expected.push_back(dataFrame(0x34, staffBlock0));
    expected.push_back(dataFrame(0x34, staffBlock1));
    // The check: each pairing list's slots and the slot past it, the keypad and the key slots.
    for (uint8_t slot = 0; slot < 3; ++slot) expected.push_back(dataFrame(0x02, {0x80, slot, 0x00, 0x01}));
    for (uint8_t slot = 0; slot < 3; ++slot) expected.push_back(dataFrame(0x02, {0x00, slot, 0x00, 0x01}));
    expected.push_back(dataFrame(0x12, {0x00, 0x00, 0x00, 0x01}));
    for (uint8_t slot = 0; slot < 2; ++slot) expected.push_back(dataFrame(0x22, {0x00, slot, 0x00, 0x01}));

    EXPECT_EQ(sequenceFrames(), expected);
    EXPECT_EQ(d.ClearDone, 1);
    EXPECT_EQ(d.PairingDone, 1);
    EXPECT_EQ(d.LabelGlyphsDone, 1);
    EXPECT_EQ(DataLinkBusy, 0);
    // short progress after pairing records and label glyphs, full afterwards
    EXPECT_EQ(display.progress, (std::vector<int>{2, 4, 6, 7, 10, 12}));

    // polling resumes in the step that finished the write
    const size_t before = sim.received().size();
    tick();
    EXPECT_EQ(sim.received().size(), before);
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(sim.received().back(), kPoll);
}

TEST_F(DataLinkTest, WriteWithOnlyCustomKeysSendsThePagerIdAfterTheKeyClear) {
    QZ274_info_class& d = DeviceImage;
    fillPattern();
    d.CustomKeyCount = 1;
    d.KeyValues = {5, 0, 0, 0, 0};
    d.KeyGlyphBlocks = 2;
    d.TargetPagerId = 0x0123;
    StartImageWrite();

    tickUntil([&] { return d.WriteDone == 1; }, 500);
    ASSERT_EQ(d.WriteDone, 1);

    EXPECT_EQ(sequenceFrames(), (std::vector<Bytes>{{0xA5, 0x20, 0x00, 0x00, 0xC5},
                                                    dataFrame(0x26, {0x01, 0x23}),
                                                    dataFrame(0x23, customKeyData(0, 0x05)),
                                                    glyphBlock(0x24, d.KeyGlyphArea, 0),
                                                    glyphBlock(0x24, d.KeyGlyphArea, 1),
                                                    dataFrame(0x22, {0x00, 0x00, 0x00, 0x01})}));
}

TEST_F(DataLinkTest, PagerIdOnlyWriteWithALongNameSendsTenBytesAndOneGlyphBlock) {
    QZ274_info_class& d = DeviceImage;
    fillPattern();
    d.TargetPagerId = 999;
    d.StaffGlyphBlocks = 0;
    WriteNameFlag = 1;
    StaffNameToWrite = "张三李四王五六";  // 14 GBK bytes
    StartImageWrite();

    tickUntil([&] { return d.WriteDone == 1; }, 500);
    ASSERT_EQ(d.WriteDone, 1);

    const std::string gbk = text::toGbk(StaffNameToWrite);
    const Bytes firstTen(gbk.begin(), gbk.begin() + 10);
    EXPECT_EQ(sequenceFrames(), (std::vector<Bytes>{dataFrame(0x26, {0x03, 0xE7}), dataFrame(0x36, firstTen),
                                                    dataFrame(0x34, withIndex(0, 0, d.StaffGlyphArea.data(), 256))}));
    EXPECT_EQ(sequenceFrames()[1].size(), 15u);
}

struct AbortCase {
    bool silent;  // otherwise answers with a bad checksum
    uint8_t language;
    const char* text;
    const char* caption;
};

void PrintTo(const AbortCase& c, std::ostream* out) { *out << (c.silent ? "no reply" : "bad checksum"); }

class DataLinkAbortTest : public DataLinkTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(DataLinkAbortTest, FiveFailedStepsEndTheSequenceWithOneBoxWhilePollingGoesOn) {
    const AbortCase c = GetParam();
    LanguageFlag = c.language;
    sim.setSilent(c.silent);
    sim.setBadChecksum(!c.silent);
    DeviceImage.TargetPagerId = 7;
    DeviceImage.NextCommand = CmdWritePagerId;

    size_t framesInBox = 0;
    duringBox = [&] {
        EXPECT_EQ(DataLinkBusy, 0);
        sim.setSilent(false);
        sim.setBadChecksum(false);
        const size_t before = sim.received().size();
        for (int i = 0; i < 35; ++i) tick();  // Timer7 keeps firing under the box
        framesInBox = sim.received().size() - before;
    };
    for (int i = 0; i < 40; ++i) tick();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(framesInBox, 4u);  // idle polls under the box
    const Bytes pager = dataFrame(0x26, {0x00, 0x07});
    EXPECT_EQ(std::count(sim.received().begin(), sim.received().end(), pager), 5);
    EXPECT_EQ(sim.received().back(), kPoll);
    EXPECT_EQ(DeviceImage.WriteDone, 0);
    EXPECT_EQ(DeviceImage.FailCount, 0);
    EXPECT_EQ(DeviceImage.CurrentCommand, CmdWritePagerId);
}

INSTANTIATE_TEST_SUITE_P(Failures, DataLinkAbortTest,
                         ::testing::Values(AbortCase{true, 0, "数据写入失败", "通讯错误"},
                                           AbortCase{false, 1, "Data  write failed", "Communication error"}),
                         [](const ::testing::TestParamInfo<AbortCase>& abort) {
                             return std::string(abort.param.silent ? "NoReply" : "BadChecksum") +
                                    (abort.param.language == 1 ? "English" : "Chinese");
                         });

// The wristband stops reading and the line towards it is full for good. The
// kernel moves bytes on towards the device a while after they are written,
// which makes room again; on a loaded machine that can come after the fill
// has given up waiting for it, and a frame meant to be held back goes out.
// Once the device side holds bytes, that room has come and is filled too.
void fillLineForGood(fixtures::SimulatedWristband& sim, const fixtures::PseudoTerminal& line) {
    sim.setReading(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int held = 0;
    while ((::ioctl(line.master(), FIONREAD, &held) != 0 || held == 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sim.setReading(false);
}

// The wristband stops reading and the line fills up: no frame goes out whole,
// each reply that falls due is a failed step, and the write ends after five
// with its one box while the link goes on polling.
TEST_F(DataLinkTest, OnAFullLineAWriteAbortsAfterFiveFailedStepsWithOneBox) {
    fillLineForGood(sim, line);
    DeviceImage.TargetPagerId = 7;
    DeviceImage.NextCommand = CmdWritePagerId;
    int boxTick = -1;
    duringBox = [&] {
        boxTick = ticks;
        EXPECT_EQ(DataLinkBusy, 0);
        for (int i = 0; i < 35; ++i) tick();
    };
    std::vector<int> failCounts;
    for (int i = 0; i < 40; ++i) {
        tick();
        failCounts.push_back(DeviceImage.FailCount);
        // Bytes that look like the answer are no answer to a frame held back.
        if (i == 0) sim.sendRaw(dataFrame(0x26, {0x00}));
    }

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Data  write failed");
    EXPECT_EQ(boxTick, 10) << "replies due at ticks 2, 4, 6, 8 and 10";
    EXPECT_EQ(std::vector<int>(failCounts.begin(), failCounts.begin() + 9),
              (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(DataPortOpen, 1) << "a full line is not a broken one";
    EXPECT_GT(DataPortHandle.pendingBytes(), 0u);
    EXPECT_EQ(DeviceImage.WriteDone, 0);
    EXPECT_TRUE(sim.received().empty());

    // Reading again, the wristband gets the one frame held back, whole, and
    // then the idle polls.
    sim.setReading(true);
    for (int i = 0; i < 25; ++i) tick();
    ASSERT_GE(sim.received().size(), 2u);
    EXPECT_EQ(sim.received()[0], dataFrame(0x26, {0x00, 0x07}));
    EXPECT_EQ(sim.received()[1], kPoll);
    EXPECT_EQ(boxes.size(), 1u);
}

// A line that frees up while the write waits for a reply: the frame held back
// goes out on the next tick, before its reply falls due again; the wristband
// answers it once, and the write goes on to its end without a box.
TEST_F(DataLinkTest, AFrameHeldBackGoesOutWhenTheLineFreesAndTheWriteEnds) {
    sim.setReading(false);
    DeviceImage.TargetPagerId = 7;
    DeviceImage.NextCommand = CmdWritePagerId;
    for (int i = 0; i < 5; ++i) tick();
    ASSERT_EQ(DeviceImage.FailCount, 2);

    sim.setReading(true);
    int mostFailed = 0;
    for (int i = 0; i < 20 && DeviceImage.WriteDone == 0; ++i) {
        StepDataLink();
        sim.serviceOnce(20);
        mostFailed = std::max<int>(mostFailed, DeviceImage.FailCount);
    }
    EXPECT_EQ(DeviceImage.WriteDone, 1);
    EXPECT_EQ(mostFailed, 2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sim.received(), (std::vector<Bytes>{dataFrame(0x26, {0x00, 0x07}), kPoll}));
}

TEST_F(DataLinkTest, FailedStepsWhileIdleAreNotCounted) {
    sim.setSilent(true);
    for (int i = 0; i < 100; ++i) tick();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(DeviceImage.FailCount, 0);
    EXPECT_EQ(sim.received().size(), 10u);
}

TEST_F(DataLinkTest, VanishedDeviceIsReopenedSilentlyWhenItComesBack) {
    for (int i = 0; i < 15; ++i) tick();
    line.vanish();
    const size_t before = sim.received().size();
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_EQ(DataPortReopenRequest, 1);
    EXPECT_EQ(sim.received().size(), before);

    line.comeBack();
    tick();
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_EQ(DataPortReopenRequest, 0);
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(sim.received().size(), before + 2);
    EXPECT_EQ(sim.received().back(), kPoll);
    EXPECT_EQ(DataLinkAliveCount, 3);
    EXPECT_TRUE(boxes.empty());
}

// A child process that holds the port until told to let go.
class PortHolder {
public:
    explicit PortHolder(const std::string& name) {
        if (pipe(ready_) != 0 || pipe(release_) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            serial::Port port;
            char ok = port.open(name) ? 1 : 0;
            (void)!write(ready_[1], &ok, 1);
            char c;
            (void)!read(release_[0], &c, 1);
            _exit(0);
        }
        char ok = 0;
        (void)!read(ready_[0], &ok, 1);
        holding_ = ok == 1;
    }
    ~PortHolder() { release(); }
    bool holding() const { return holding_; }
    void release() {
        if (pid_ <= 0) return;
        char c = 0;
        (void)!write(release_[1], &c, 1);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
    }

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

TEST_F(DataLinkTest, PortHeldElsewhereShowsTheBoxAndIsTakenOnceFree) {
    CloseDataPort();
    PortHolder other("ttyUSB0");
    ASSERT_TRUE(other.holding());
    LanguageFlag = 0;

    duringBox = [] { EXPECT_EQ(DataPortOpen, 0); };
    OpenDataPort("ttyUSB0");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "该串口不存在或串口被占用!请检查...");
    EXPECT_EQ(boxes[0].caption, "系统错误");
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_FALSE(DataPortHandle.isOpen());

    for (int i = 0; i < 20; ++i) tick();  // retries silently
    EXPECT_EQ(DataPortOpen, 0);
    EXPECT_TRUE(sim.received().empty());

    other.release();
    tick();
    EXPECT_EQ(DataPortOpen, 1);
    ASSERT_EQ(sim.received().size(), 1u);
    EXPECT_EQ(sim.received()[0], kPoll);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DataLinkTest, OpenDataPortReplacesTheOpenPortAndKnowsOnlyListedNames) {
    fixtures::PseudoTerminal second(folder, "ttyUSB1");
    EXPECT_TRUE(SerialPortExists("ttyUSB1"));
    EXPECT_FALSE(SerialPortExists("ttyusb1"));
    OpenDataPort("ttyUSB1");
    EXPECT_EQ(DataPortOpen, 1);
    EXPECT_TRUE(boxes.empty());
    serial::Port first;
    EXPECT_TRUE(first.open("ttyUSB0")) << "the replaced port was not released";
}

// While a write runs, a step whose reply does not acknowledge the frame in
// flight counts towards ending it, whatever came: the same frame goes again,
// and the fifth such step in a row ends the write with the failure box. A
// good frame still shows the link on line.
struct UnansweredStep {
    const char* name;
    Bytes bytes;  // what the line brings in place of the acknowledgement
    int32_t alive;
};

class UnansweredSteps : public DataLinkTest, public ::testing::WithParamInterface<UnansweredStep> {};

TEST_P(UnansweredSteps, CountTowardsEndingTheWrite) {
    sim.setSilent(true);
    DeviceImage.TargetPagerId = 7;
    DeviceImage.NextCommand = CmdWritePagerId;
    tick();  // the pager ID frame goes out
    DeviceImage.FailCount = 3;
    sim.sendRaw(GetParam().bytes);
    tick();
    tick();  // the reply falls due; the frame goes again in the same step

    EXPECT_EQ(line.queuedAtPort(), 0u);
    EXPECT_EQ(DeviceImage.FailCount, 4);
    EXPECT_EQ(DataLinkAliveCount, GetParam().alive);
    EXPECT_EQ(DataLinkBusy, 1);
    EXPECT_EQ(sim.received(), (std::vector<Bytes>(2, dataFrame(0x26, {0x00, 0x07}))));

    sim.sendRaw(GetParam().bytes);
    tick();
    tick();
    EXPECT_EQ(DataLinkBusy, 0);
    EXPECT_EQ(DeviceImage.WriteDone, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Data  write failed");
}

INSTANTIATE_TEST_SUITE_P(
    Write, UnansweredSteps,
    ::testing::Values(UnansweredStep{"OneZeroByte", {0x00}, 3},  // passes the checksum: the sum of nothing
                      UnansweredStep{"ReplyOfAnotherCommand", dataFrame(0x01, {0xFF, 0xFF, 0xFF, 0xFF}), 3},
                      UnansweredStep{"TwoRepliesAtOnce", [] {
                                         Bytes two = dataFrame(0x26, {0x00});
                                         const Bytes second = dataFrame(0x26, {0x00});
                                         two.insert(two.end(), second.begin(), second.end());
                                         return two;
                                     }(),
                                     0},
                      UnansweredStep{"MoreThanAReplyHolds", Bytes(600, 0x00), 0}),  // purged unread
    [](const auto& row) { return std::string(row.param.name); });

// The replies to the clears, each read while the clear is in flight after
// three failed steps, with the wait for a wristband still erasing already
// running as long as the case says, or not yet begun. The pairing clear's
// status 0 moves the write on; any other status is a wristband still
// erasing its lists: an answer, the first of which begins the wait, and the
// clear goes again. A pairing clear reply without a status says nothing and
// is a failed step. Whatever the reply, the write ends with the failure box
// at the step a minute of ticks into the wait; a clear that comes done then
// still moves it on. The custom key clear reports no status: any reply of
// its command moves the write on.
struct ClearReply {
    const char* name;
    uint16_t textPairings;            // otherwise a write of one custom key
    std::optional<int> waitedBefore;  // ticks into the wait as the clear goes out
    Bytes reply;
    uint8_t stageAfter;
    int8_t failCount;
    std::optional<int> waitedAfter;
    bool ends;  // with the failure box
};

void PrintTo(const ClearReply& c, std::ostream* os) { *os << c.name; }

class ClearReplies : public DataLinkTest, public ::testing::WithParamInterface<ClearReply> {};

TEST_P(ClearReplies, MoveTheWriteOnOrKeepItWaiting) {
    const ClearReply& c = GetParam();
    DeviceImage.TextPairingCount = c.textPairings;
    DeviceImage.CustomKeyCount = c.textPairings == 0 ? 1 : 0;
    sim.setSilent(true);
    StartImageWrite();
    tick();  // the clear goes out
    DeviceImage.FailCount = 3;
    datalink::memory().stillBusyTicks = c.waitedBefore;
    sim.sendRaw(c.reply);
    for (int i = 0; i < 20; ++i) tick();  // its reply falls due

    EXPECT_EQ(DeviceImage.CurrentCommand, c.stageAfter);
    EXPECT_EQ(DeviceImage.FailCount, c.failCount);
    EXPECT_EQ(datalink::memory().stillBusyTicks, c.waitedAfter);
    EXPECT_EQ(DataLinkBusy, c.ends ? 0 : 1);
    EXPECT_EQ(boxes.size(), c.ends ? 1u : 0u);
    if (c.ends && !boxes.empty()) {
        EXPECT_EQ(boxes[0].text, "Data  write failed");
    }
}

constexpr int kMinute = datalink::MostStillBusyTicks;
const Bytes kCleared = dataFrame(0x10, {0x00});
const Bytes kNotCleared = dataFrame(0x10, {0x01});
const Bytes kNoStatus = dataFrame(0x10, {});

INSTANTIATE_TEST_SUITE_P(
    Write, ClearReplies,
    ::testing::Values(
        ClearReply{"PairingCleared", 1, 100, kCleared, CmdWritePairing, 0, std::nullopt, false},
        ClearReply{"PairingStillErasingBeginsTheWait", 1, std::nullopt, kNotCleared, CmdClearPairing, 0, 0, false},
        ClearReply{"PairingStillErasing", 1, 100, kNotCleared, CmdClearPairing, 0, 120, false},
        ClearReply{"PairingStillErasingOtherStatus", 1, 100, dataFrame(0x10, {0xFF, 0x00}), CmdClearPairing, 0, 120,
                   false},
        ClearReply{"PairingReplyWithoutStatus", 1, 100, kNoStatus, CmdClearPairing, 4, 120, false},
        ClearReply{"PairingReplyWithoutStatusBeginsNoWait", 1, std::nullopt, kNoStatus, CmdClearPairing, 4,
                   std::nullopt, false},
        ClearReply{"PairingStillErasingJustShortOfAMinute", 1, kMinute - 21, kNotCleared, CmdClearPairing, 0,
                   kMinute - 1, false},
        ClearReply{"PairingStillErasingAtAMinute", 1, kMinute - 20, kNotCleared, CmdClearPairing, 0, std::nullopt,
                   true},
        ClearReply{"PairingReplyWithoutStatusAtAMinute", 1, kMinute - 20, kNoStatus, CmdClearPairing, 0, std::nullopt,
                   true},
        ClearReply{"PairingClearedAtAMinute", 1, kMinute - 20, kCleared, CmdWritePairing, 0, std::nullopt, false},
        // Custom keys alone: the pager ID follows the key clear.
        ClearReply{"CustomKeysWithAnyStatus", 0, std::nullopt, dataFrame(0x20, {0x01}), CmdWritePagerId, 0,
                   std::nullopt, false}),
    [](const auto& row) { return std::string(row.param.name); });

// A late repeat of the acknowledgement before, then the real one: the write
// goes on, and ends done.
TEST_F(DataLinkTest, AStepWithoutTheAcknowledgementThenTheAcknowledgementGoesOn) {
    DeviceImage.TargetPagerId = 7;
    DeviceImage.KeypadRecordCount = 1;
    StartImageWrite();
    sim.loseFrameForALateRepeat({0x26}, fixtures::FrameMatch{0x16});
    int mostFailed = 0;
    for (int i = 0; i < 200 && DeviceImage.WriteDone == 0 && boxes.empty(); ++i) {
        tick();
        mostFailed = std::max<int>(mostFailed, DeviceImage.FailCount);
    }
    EXPECT_EQ(DeviceImage.WriteDone, 1);
    EXPECT_EQ(mostFailed, 1) << "the late repeat is a step without the acknowledgement";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sim.held().pagerId, 7);
}

class DataLinkReadTest : public DataLinkTest {
protected:
    void startRead() { EXPECT_EQ(StartWristbandRead(), 500); }
    void runRead() {
        tickUntil([] { return DeviceImage.ReadDone == 1; }, 2000);
        ASSERT_EQ(DeviceImage.ReadDone, 1);
    }
    long framesOf(uint8_t command) const {
        return std::count_if(sim.received().begin(), sim.received().end(),
                             [&](const Bytes& f) { return f[1] == command; });
    }
};

TEST_F(DataLinkReadTest, ReadFillsTheReadBackLists) {
    sim.setGlyphPairing(0, 0x0A0B0C0D, text::toGbk("一楼"));
    sim.setGlyphPairing(7, 0xFFEE0011, text::toGbk("急诊室三号病房"));  // cut at 9 bytes
    sim.setTextPairing(0, 0x00000123, "1234");
    sim.setTextPairing(449, 0x00000456, "56");
    sim.setKeypad(2, 300, text::toGbk("前台"));
    sim.setCustomKey(0, 3, text::toGbk("加水"));
    sim.setCustomKey(4, 9, "B");
    startRead();
    runRead();

    const QZ274_info_class& d = DeviceImage;
    EXPECT_EQ(d.GlyphPairingIndex, 2);
    EXPECT_EQ(d.ReadBackGlyphList[0][0], "0A0B0C0D");
    EXPECT_EQ(d.ReadBackGlyphList[0][1], "一楼");
    EXPECT_EQ(d.ReadBackGlyphList[1][0], "FFEE0011");
    EXPECT_EQ(d.ReadBackGlyphList[1][1], "急诊室三");  // the half character of the ninth byte dropped
    EXPECT_EQ(d.TextPairingIndex, 2);
    EXPECT_EQ(d.ReadBackTextList[0][0], "00000123");
    EXPECT_EQ(d.ReadBackTextList[0][1], "1234");
    EXPECT_EQ(d.ReadBackTextList[1][1], "56");
    EXPECT_EQ(d.KeypadIndex, 1);
    EXPECT_EQ(d.ReadBackKeypadList[0][0], "300");
    EXPECT_EQ(d.ReadBackKeypadList[0][1], "前台");
    EXPECT_EQ(d.CustomKeyIndex, 2);
    EXPECT_EQ(d.KeyValues[0], 3);
    EXPECT_EQ(d.ReadBackKeyList[0][1], "加水");
    EXPECT_EQ(d.KeyValues[1], 9);
    EXPECT_EQ(d.ReadBackKeyList[1][1], "B");

    // 555 frames with five custom key slots, the last for slot 4.
    const std::vector<Bytes>& frames = sim.received();
    const size_t lastKeyFrame = 549 + CustomKeySlots;
    ASSERT_GT(frames.size(), lastKeyFrame);
    EXPECT_EQ(frames[0], dataFrame(0x02, {0x80, 0x00, 0x00, 0x01}));
    EXPECT_EQ(frames[49], dataFrame(0x02, {0x80, 0x31, 0x00, 0x01}));
    EXPECT_EQ(frames[50], dataFrame(0x02, {0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(frames[499], dataFrame(0x02, {0x01, 0xC1, 0x00, 0x01}));
    EXPECT_EQ(frames[500], dataFrame(0x12, {0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(frames[lastKeyFrame], dataFrame(0x22, {0x00, static_cast<uint8_t>(CustomKeySlots - 1), 0x00, 0x01}));
    EXPECT_EQ(framesOf(0x22), CustomKeySlots);
}

TEST_F(DataLinkReadTest, WithoutCustomKeysTheReadEndsAfterTheKeypads) {
    display.customKeys = false;
    startRead();
    runRead();
    EXPECT_EQ(framesOf(0x02), 500);
    EXPECT_EQ(framesOf(0x12), 50);
    EXPECT_EQ(framesOf(0x22), 0);
    EXPECT_EQ(DeviceImage.GlyphPairingIndex + DeviceImage.TextPairingIndex + DeviceImage.KeypadIndex, 0);
}

}  // namespace
