// The older write through the hidden 写入键值 button: the image built from the
// pairing and keypad grids and the older key panel goes to a simulated
// wristband on a pseudo-terminal, byte for byte, with the band number of Edit8.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bandcfg/pairing_grids.h"
#include "tests/write_dialog/write_fixture.h"

namespace {

using fixtures::Bytes;

// framesWritten drops trailing copies of this frame, so only the frames of the write itself are
// compared.
const Bytes kPoll = {0xA5, 0x01, 0x00, 0x00, 0xA6};

class GridWrite : public writetest::WriteFixture {
protected:
    void setRow(ui::StringGrid& grid, int row, const std::string& number, const std::string& text) {
        grid.setCell(GridNumberColumn, row, number);
        grid.setCell(GridTextColumn, row, text);
    }
    // Slots are counted from 1, the edit arrays from 0.
    void setKey(int slot, const std::string& name, const std::string& value) {
        form->KeyPanelNameEdits[slot - 1]->setText(name);
        form->KeyPanelValueEdits[slot - 1]->setText(value);
    }
    std::vector<Bytes> framesWritten(const fixtures::SimulatedWristband& band) {
        std::vector<Bytes> frames = band.received();
        while (!frames.empty() && frames.back() == kPoll) frames.pop_back();
        return frames;
    }
};

TEST_F(GridWrite, WritesTheGridsAndTheKeyPanelToTheBandNumberedInEdit8) {
    openWindow();
    ui::StringGrid& pairing = *form->StringGrid2;
    setRow(pairing, 1, "1234ABC0", "3楼");
    setRow(pairing, 2, "00001230", "ROOM1");
    setRow(pairing, 3, "00A1B2C3", "病房");
    setRow(pairing, 5, "00000005", "AFTER");  // after the first empty label: not written
    setRow(*form->StringGrid4, 1, "7", "前台");
    setRow(*form->StringGrid4, 2, "12", "Desk");
    setKey(2, "呼叫", "11");
    setKey(4, "HELP", "3");
    // This name has an empty value; the image counts two custom keys, so this slot is left out.
    setKey(5, "NOVALUE", "");
    // Read as band number 12, which is sent below as the bytes 0x00 0x0C of the 0x26 frame.
    form->Edit8->setText("012");
    // Shown only so the test can check that the click closes it.
    form->Edit1->show();

    form->SpeedButton10->click();
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.texts().front();
    // The image as the click built it, kept apart before the write runs.
    const auto image = std::make_unique<QZ274_info_class>(DeviceImage);
    EXPECT_EQ(image->TargetPagerId, 12);
    // The two labels that hold Chinese (3楼, 病房) count as glyph pairings, and ROOM1 is the one text
    // pairing.
    EXPECT_EQ(image->GlyphPairingCount, 2);
    EXPECT_EQ(image->TextPairingCount, 1);
    EXPECT_EQ(image->KeypadRecordCount, 2);
    EXPECT_EQ(image->CustomKeyCount, 2);
    EXPECT_EQ(image->KeyValues[0], 11);
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get())) << "the in-place editor closes";
    EXPECT_TRUE(form->PB1->isVisibleTo(form.get()));
    // 2 glyph pairings + 1 text pairing + 2 keypads + 2 keys = 7.
    const int records = 2 + 1 + 2 + 2;  // written, then read back
    const int slotsPastThePairings = 2;
    EXPECT_EQ(form->PB1->maximum(),
              records + image->LabelGlyphBlocks + image->KeyGlyphBlocks + records + slotsPastThePairings);

    fixtures::SimulatedWristband band(line);
    runWriteToTheEnd(band);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Write Watch succeeded"});
    const std::vector<Bytes> frames = framesWritten(band);
    // The frame with command byte 0x26 carries the band number.
    const auto pagerId = std::find_if(frames.begin(), frames.end(), [](const Bytes& f) { return f.at(1) == 0x26; });
    ASSERT_NE(pagerId, frames.end());
    EXPECT_EQ(*pagerId, (Bytes{0xA5, 0x26, 0x00, 0x02, 0x00, 0x0C, 0xD9}));
    EXPECT_EQ(frames, writetest::framesOfImage(*image, std::nullopt)) << "no staff name: the dialog never chose one";
}

TEST_F(GridWrite, AnImageThatDoesNotFitIsRefusedAndNothingIsSent) {
    openWindow();
    // Fifty-one pairings labelled 三楼; the refusal reports 1 of the 51 as not fitting, and no byte
    // is sent.
    for (int row = 1; row <= 51; ++row) setRow(*form->StringGrid2, row, "0000" + std::to_string(1000 + row), "三楼");
    form->SpeedButton10->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"1 of 51 caller area names does not fit on the wristband"});
    EXPECT_EQ(boxes.boxes.at(0).icon, ui::Icon::Information);
    // NextCommand is still 0, so no command was started.
    EXPECT_EQ(DeviceImage.NextCommand, 0);
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));
}

TEST_F(GridWrite, NothingStartsWithoutRecordsOrWithTheDataPortClosed) {
    openWindow();
    // Set so the test can see whether the click clears it.
    DeviceImage.ReadDone = 1;
    form->Edit1->show();
    form->SpeedButton10->click();
    EXPECT_EQ(DeviceImage.NextCommand, 0) << "empty grids and key panel: not even the pager ID";
    EXPECT_EQ(DeviceImage.ReadDone, 0);
    EXPECT_FALSE(form->Edit1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->PB1->isVisibleTo(form.get()));

    // With the data port closed the image is still built, but nothing starts: ReadDone, the editor
    // and the message boxes stay as they were.
    CloseDataPort();
    setRow(*form->StringGrid2, 1, "00001230", "ROOM1");
    DeviceImage.ReadDone = 1;
    form->Edit1->show();
    form->SpeedButton10->click();
    EXPECT_EQ(DeviceImage.TextPairingCount, 1) << "the image is built all the same";
    EXPECT_EQ(DeviceImage.NextCommand, 0);
    EXPECT_EQ(DeviceImage.ReadDone, 1);
    EXPECT_TRUE(form->Edit1->isVisibleTo(form.get()));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
