// Reading a wristband back through the main window's hidden read button: the
// real link on a pseudo-terminal with the simulated wristband answering each
// frame, the status display's read-done step filling the pairing grid, the
// keypad grid and the older key panel, and the link's abort.

#include <algorithm>
#include <string>
#include <vector>

#include "bandcfg/pairing_grids.h"
#include "platform/text/gbk.h"
#include "tests/write_dialog/write_fixture.h"

namespace {

using fixtures::Bytes;
using Row = std::pair<std::string, std::string>;

class ReadBack : public writetest::WriteFixture {
protected:
    void setRow(ui::StringGrid& grid, int row, const std::string& number, const std::string& text) {
        grid.setCell(GridNumberColumn, row, number);
        grid.setCell(GridTextColumn, row, text);
    }
    // Number and text of one row; an empty pair means both cells are empty.
    Row rowOf(const ui::StringGrid& grid, int row) const {
        return {grid.cell(GridNumberColumn, row), grid.cell(GridTextColumn, row)};
    }
    // Every pairing row 1..500 and keypad row 1..50 holds something, and the key panel too.
    void fillEditors() {
        // Every row gets a distinct marker, so a test can tell which rows a read empties and which
        // it leaves.
        for (int r = 1; r <= 500; ++r) setRow(*form->StringGrid2, r, "OLD" + std::to_string(r), "旧");
        for (int r = 1; r <= 50; ++r) setRow(*form->StringGrid4, r, std::to_string(r), "旧键盘");
        for (int k = 0; k < CustomKeySlots; ++k) {
            form->KeyPanelNameEdits[k]->setText("旧");
            form->KeyPanelValueEdits[k]->setText("7");
        }
    }
    long framesOf(const fixtures::SimulatedWristband& band, uint8_t command) const {
        // Counts received frames whose byte 1 equals `command`; clearReceived in bringOnLine keeps
        // these counts to the read alone.
        return std::count_if(band.received().begin(), band.received().end(),
                             [&](const Bytes& f) { return f[1] == command; });
    }
    std::vector<std::string> keyPanel() const {
        std::vector<std::string> texts;
        for (int k = 0; k < CustomKeySlots; ++k) {
            texts.push_back(form->KeyPanelNameEdits[k]->text());
            texts.push_back(form->KeyPanelValueEdits[k]->text());
        }
        return texts;
    }
    // The key panel's names and values: those of the first slots, then an
    // empty name and "0" in every other slot.
    static std::vector<std::string> keyPanelOf(std::vector<std::string> firstSlots) {
        while (firstSlots.size() < 2u * CustomKeySlots) firstSlots.insert(firstSlots.end(), {"", "0"});
        // With five slots, keyPanelOf({"加水", "3", "B", "9"}) fills the last three slots with ""
        // and "0", ten entries in all.
        return firstSlots;
    }
    // Timer7 ticks, the wristband answering each frame sent.
    void tickLink(fixtures::SimulatedWristband& band, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            const int32_t waitBefore = DataLinkWait;
            form->Timer7Timer();
            // The band answers only when the wait was at most 1 before the tick and is above 0
            // after it, e.g. 1 then 3, so it answers once per frame the tick just sent.
            if (DataLinkWait > 0 && waitBefore <= 1) band.serviceOnce();
        }
    }
    // The link answers until the button may be pressed.
    void bringOnLine(fixtures::SimulatedWristband& band) {
        // Eleven ticks of answered frames, then Timer1Timer refreshes the on-line state that
        // enables the read button.
        tickLink(band, 11);
        form->Timer1Timer();
        ASSERT_TRUE(form->SpeedButton4->isEnabled()) << "on line";
        // Frames from coming on line are dropped, so framesOf counts only the read's own frames.
        band.clearReceived();
    }
    void startRead(fixtures::SimulatedWristband& band) {
        bringOnLine(band);
        form->SpeedButton4->click();
    }
};

// A row's name names its test case, the same from build to build.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        // Uses the case's own name field as the test name suffix.
        return info.param.name;
    }
};

struct EmptyWristbandCase {
    const char* name;
    uint8_t language;
    bool customKeys;
    // frames counts only commands 0x02, 0x12 and 0x22, the three framesOf sums below.
    long frames;  // with five custom key slots; a read of the keys reads one frame more for each further slot
};

class ReadBackOfNothing : public ReadBack, public ::testing::WithParamInterface<EmptyWristbandCase> {};

TEST_P(ReadBackOfNothing, WalksEverySlotAndEmptiesTheEditorsWithTheChineseSuccessBox) {
    const EmptyWristbandCase& c = GetParam();
    openWindow();
    LanguageFlag = c.language;
    form->CheckBox1->setChecked(c.customKeys);
    fillEditors();
    fixtures::SimulatedWristband band(line);
    // Before any answered frame the read button stays disabled.
    form->Timer1Timer();
    ASSERT_FALSE(form->SpeedButton4->isEnabled()) << "off line before the first good frame";
    bringOnLine(band);
    DeviceImage.ReadDone = 1;  // left over: the new read clears it
    form->SpeedButton4->click();
    EXPECT_EQ(DeviceImage.ReadDone, 0);
    EXPECT_TRUE(form->PB1->isVisibleTo(form.get()));
    // The bar's range is 500 and it starts at 0.
    EXPECT_EQ(form->PB1->maximum(), 500);
    EXPECT_EQ(form->PB1->value(), 0);
    // The grids are emptied on the click, before the wristband answers anything.
    EXPECT_EQ(rowOf(*form->StringGrid2, 450), Row()) << "emptied at once";
    EXPECT_EQ(rowOf(*form->StringGrid4, 50), Row());
    form->Edit1->show();  // the current cell is at row 0, column 0 already

    runWriteToTheEnd(band);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"对码读取成功"});
    EXPECT_EQ(boxes.boxes.at(0).caption, "系统提示");
    EXPECT_EQ(boxes.boxes.at(0).icon, ui::Icon::None);
    // English with keys on and seven slots would expect 555 + 2 = 557 frames; without keys no
    // extra frames are counted.
    EXPECT_EQ(framesOf(band, 0x02) + framesOf(band, 0x12) + framesOf(band, 0x22),
              c.frames + (c.customKeys ? CustomKeySlots - 5 : 0));
    EXPECT_EQ(framesOf(band, 0x22), c.customKeys ? CustomKeySlots : 0);
    for (int r = 1; r <= 450; ++r) ASSERT_EQ(rowOf(*form->StringGrid2, r), Row()) << r;
    // The marker set by fillEditors proves the read empties only rows 1 to 450.
    EXPECT_EQ(rowOf(*form->StringGrid2, 451), Row("OLD451", "旧")) << "rows beyond 450 are not emptied";
    for (int r = 1; r <= 50; ++r) ASSERT_EQ(rowOf(*form->StringGrid4, r), Row()) << r;
    // Every slot ends with an empty name and "0".
    EXPECT_EQ(keyPanel(), keyPanelOf({}));
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get()));
}

INSTANTIATE_TEST_SUITE_P(LanguageAndKeys, ReadBackOfNothing,
                         ::testing::Values(EmptyWristbandCase{"EnglishWithCustomKeys", 1, true, 555},
                                           EmptyWristbandCase{"ChineseWithoutCustomKeys", 0, false, 550}),
                         CaseName());

TEST_F(ReadBack, EntriesLandPackedInOrderWithTheTextCodeTurnedBack) {
    fixtures::SimulatedWristband band(line);
    // Glyph slots 0 and 7, then text slots 0 and 449, become rows 1 to 4 in that order with the
    // gaps closed; keypad slots 2 and 49 likewise become rows 1 and 2.
    band.setGlyphPairing(0, 0x0A0B0C0D, text::toGbk("一楼"));
    band.setGlyphPairing(7, 0xFFEE0011, text::toGbk("急诊"));
    band.setTextPairing(0, 0x00000123, "1234");
    band.setTextPairing(449, 0x00000456, "56");
    band.setKeypad(2, 300, text::toGbk("前台"));
    band.setKeypad(49, 7, "Desk");
    band.setCustomKey(0, 3, text::toGbk("加水"));
    band.setCustomKey(4, 9, "B");
    openWindow();
    fillEditors();
    startRead(band);
    // Mid-read the current cell moves to row 2 and the editor opens, so the test can check that
    // the read's end closes it and returns to the origin.
    tickLink(band, 20);
    form->StringGrid2->moveCurrentCell(2, 2);
    form->Edit1->show();
    ASSERT_EQ(SelectedPairingRow, 2);

    runWriteToTheEnd(band);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"对码读取成功"});
    const ui::StringGrid& pairing = *form->StringGrid2;
    EXPECT_EQ(rowOf(pairing, 1), Row("0A0B0C0D", "一楼"));
    EXPECT_EQ(rowOf(pairing, 2), Row("FFEE0011", "急诊"));
    EXPECT_EQ(rowOf(pairing, 3), Row("00000123", "1234")) << "the code comes back in its own order";
    EXPECT_EQ(rowOf(pairing, 4), Row("00000456", "56"));
    EXPECT_EQ(rowOf(pairing, 5), Row());
    EXPECT_EQ(rowOf(*form->StringGrid4, 1), Row("300", "前台"));
    EXPECT_EQ(rowOf(*form->StringGrid4, 2), Row("7", "Desk"));
    EXPECT_EQ(rowOf(*form->StringGrid4, 3), Row());
    // Custom key slots 0 and 4 land in panel slots 1 and 2, packed.
    EXPECT_EQ(keyPanel(), keyPanelOf({"加水", "3", "B", "9"}));
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get()));
    EXPECT_EQ(form->StringGrid2->selectedCell(), std::make_pair(0, 0));
    EXPECT_EQ(SelectedPairingRow, 0);
}

TEST_F(ReadBack, AGlyphEntryWithoutItsNameMarkKeepsTheNameTheListHeld) {
    fixtures::SimulatedWristband band(line);
    // The last argument leaves out the name mark, so "JUNK" must not be taken as a name.
    band.setGlyphPairing(0, 0x11111111, "JUNK", false);
    openWindow();
    startRead(band);
    runWriteToTheEnd(band);
    EXPECT_EQ(rowOf(*form->StringGrid2, 1), Row("11111111", "")) << "the first read of a run: no name";

    fixtures::SimulatedWristband named(line);
    // A named entry read between the two unnamed reads sets row 1's name.
    named.setGlyphPairing(0, 0x22222222, text::toGbk("一楼"));
    boxes.boxes.clear();
    startRead(named);
    runWriteToTheEnd(named);
    fixtures::SimulatedWristband unnamed(line);
    unnamed.setGlyphPairing(3, 0x33333333, "JUNK", false);
    boxes.boxes.clear();
    startRead(unnamed);
    runWriteToTheEnd(unnamed);
    // The third read's unnamed entry at slot 3 takes row 1 and keeps the name the second read left
    // there.
    EXPECT_EQ(rowOf(*form->StringGrid2, 1), Row("33333333", "一楼"));
}

struct AbortCase {
    const char* name;
    uint8_t language;
    const char* text;
    const char* caption;
};

class ReadBackAbort : public ReadBack, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(ReadBackAbort, FiveFailedStepsEndTheReadWithTheLinksMessageAndNoSuccess) {
    const AbortCase& c = GetParam();
    openWindow();
    LanguageFlag = c.language;
    fillEditors();
    fixtures::SimulatedWristband band(line);
    band.setGlyphPairing(0, 0x0A0B0C0D, text::toGbk("一楼"));
    startRead(band);
    tickLink(band, 40);
    // More than five glyph slots have been walked before the band falls silent, so the abort comes
    // mid-read.
    ASSERT_GT(DeviceImage.ReadGlyphSlot, 5);
    band.setSilent(true);
    // With the band silent, runWriteToTheEnd goes on until the link gives up.
    runWriteToTheEnd(band);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.text});
    EXPECT_EQ(boxes.boxes.at(0).caption, c.caption);
    EXPECT_EQ(DeviceImage.ReadDone, 0);
    EXPECT_EQ(rowOf(*form->StringGrid2, 1), Row()) << "the emptied rows stay empty";
    EXPECT_EQ(form->KeyPanelNameEdits[0]->text(), "旧");
    EXPECT_TRUE(form->PB1->isVisibleTo(form.get())) << "the bar stays shown";
}

INSTANTIATE_TEST_SUITE_P(Language, ReadBackAbort,
                         ::testing::Values(AbortCase{"English", 1, "Data  write failed", "Communication error"},
                                           AbortCase{"Chinese", 0, "数据写入失败", "通讯错误"}),
                         CaseName());

TEST_F(ReadBack, WithTheDataPortClosedTheButtonDoesNothing) {
    openWindow(false);
    fillEditors();
    form->SpeedButton4->click();
    EXPECT_EQ(rowOf(*form->StringGrid2, 1).first, "OLD1");
    // NextCommand still 0: no frame was queued, and the grids kept their markers.
    EXPECT_EQ(DeviceImage.NextCommand, 0);
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));
}

}  // namespace
