#pragma once
// A main window on a temporary store and a pseudo-terminal data port, with its
// timers stopped so the test drives the link and the status display itself;
// helpers to find the dialogs it opens and to run a write to its end.

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bandcfg/data_link.h"
#include "bandcfg/device_image.h"
#include "bandcfg/forms/keypad_choice_dialog.h"
#include "bandcfg/forms/main_window.h"
#include "bandcfg/forms/write_dialog.h"
#include "bandcfg/globals.h"
#include "bandcfg/link/write_path.h"
#include "common/data_port.h"
#include "common/language.h"
#include "forms_test_support.h"
#include "tests/fixtures/pseudo_terminal.h"
#include "tests/fixtures/simulated_wristband.h"

using namespace bandcfg;

namespace writetest {

using fixtures::Bytes;
using fixtures::dataFrame;

// A record or block index (two bytes) followed by n bytes of a table or area.
inline Bytes indexed(uint8_t first, uint8_t second, const uint8_t* bytes, size_t n) {
    Bytes data = {first, second};
    data.insert(data.end(), bytes, bytes + n);
    return data;
}

// A read request for one slot of the check that ends a write.
inline Bytes checkRequest(uint8_t command, int slot, uint8_t high = 0) {
    return dataFrame(command, {static_cast<uint8_t>(slot >> 8 | high), static_cast<uint8_t>(slot), 0x00, 0x01});
}

// The slots of a pairing list the check reads: those filled and, after the
// pairing clear, the slot past them unless the list is full.
inline int checkedPairingSlots(int filled, int listSlots, const datalink::WritePath& path) {
    return path.passes(CmdClearPairing) && filled < listSlots ? filled + 1 : filled;
}

// The frames one stage of a write of the image sends, as the image says they
// must go out: its records, blocks or read requests, or its one frame. A
// stage not known here fails the test that expects the write's frames.
inline void appendFramesOf(uint8_t stage, const QZ274_info_class& d, const datalink::WritePath& path,
                           const std::optional<Bytes>& staffNameField, std::vector<Bytes>& frames) {
    switch (stage) {
    case CmdClearPairing: frames.push_back({0xA5, 0x10, 0x00, 0x00, 0xB5}); break;
    case CmdClearCustomKeys: frames.push_back({0xA5, 0x20, 0x00, 0x00, 0xC5}); break;
    case CmdWriteGlyphPairing:
        for (uint8_t i = 0; i < d.GlyphPairingCount; ++i)
            frames.push_back(dataFrame(0x03, indexed(0, i, d.GlyphPairingRecords[i].data(), 32)));
        break;
    case CmdWritePairing:
        for (uint8_t i = 0; i < d.TextPairingCount; ++i)
            frames.push_back(dataFrame(0x03, indexed(0, i, d.TextPairingRecords[i].data(), 14)));
        break;
    case CmdWriteLabelGlyphs:
        for (uint8_t b = 0; b < d.LabelGlyphBlocks; ++b)
            frames.push_back(dataFrame(0x14, indexed(b, 0, d.LabelGlyphArea.data() + 256 * b, 256)));
        break;
    case CmdWriteKeypadInfo:
        for (uint8_t i = 0; i < d.KeypadRecordCount; ++i)
            frames.push_back(dataFrame(0x16, indexed(0, i, d.KeypadRecords[i].data(), 32)));
        break;
    case CmdWritePagerId:
        frames.push_back(
            dataFrame(0x26, {static_cast<uint8_t>(d.TargetPagerId >> 8), static_cast<uint8_t>(d.TargetPagerId)}));
        break;
    case CmdWriteCustomKey:
        for (uint8_t n = 0; n < d.CustomKeyCount; ++n) {
            const uint8_t value = d.KeyValues[n] == 0 ? 0xFE : d.KeyValues[n];
            Bytes data = indexed(0, n, &value, 1);
            data.insert(data.end(), d.CustomKeyRecords[n].begin(), d.CustomKeyRecords[n].begin() + 12);
            frames.push_back(dataFrame(0x23, data));
        }
        break;
    case CmdWriteKeyGlyphs:  // only after the keys
        for (uint8_t b = 0; d.CustomKeyCount > 0 && b < d.KeyGlyphBlocks; ++b)
            frames.push_back(dataFrame(0x24, indexed(b, 0, d.KeyGlyphArea.data() + 256 * b, 256)));
        break;
    case CmdWriteStaffName:
        if (staffNameField) frames.push_back(dataFrame(0x36, *staffNameField));
        break;
    case CmdWriteStaffGlyphs:  // at least block 0
        for (uint8_t b = 0; staffNameField && b < std::max<uint16_t>(d.StaffGlyphBlocks, 1); ++b)
            frames.push_back(dataFrame(0x34, indexed(b, 0, d.StaffGlyphArea.data() + 256 * b, 256)));
        break;
    case CmdCheckGlyphPairing:
        for (int i = 0; i < checkedPairingSlots(d.GlyphPairingCount, GlyphPairingSlots, path); ++i)
            frames.push_back(checkRequest(0x02, i, 0x80));
        break;
    case CmdCheckTextPairing:
        for (int i = 0; i < checkedPairingSlots(d.TextPairingCount, TextPairingSlots, path); ++i)
            frames.push_back(checkRequest(0x02, i));
        break;
    case CmdCheckKeypads:
        for (int i = 0; i < d.KeypadRecordCount; ++i) frames.push_back(checkRequest(0x12, i));
        break;
    case CmdCheckCustomKeys:
        for (int i = 0; i < d.CustomKeyCount; ++i) frames.push_back(checkRequest(0x22, i));
        break;
    default: ADD_FAILURE() << "no frames are known here for write stage " << int{stage};
    }
}

// Every frame of one write of the image, stage by stage along the path its
// counts decide: the staff name's frames when a name field is given, and
// the read requests of the check at the end.
inline std::vector<Bytes> framesOfImage(const QZ274_info_class& d, const std::optional<Bytes>& staffNameField) {
    const datalink::WritePath path = datalink::writePathOf(datalink::writeCountsOf(d));
    std::vector<Bytes> frames;
    for (uint8_t stage : path.stages) appendFramesOf(stage, d, path, staffNameField, frames);
    return frames;
}

// The visible dialog of the class opened last, or nullptr.
template <class Dialog>
Dialog* shownDialog() {
    Dialog* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<Dialog*>(w); d && d->isVisible()) found = d;
    return found;
}

class WriteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bandcfg::ResetProgramState();
        bandcfg::ResetStaffComboNames();
        {
            TForm1 first;  // makes the store
        }
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TForm11*>(w) || dynamic_cast<TForm12*>(w)) delete w;
        form.reset();
        testsupport::processEvents();
        bandcfg::ResetProgramState();
    }

    void sql(const std::string& statement) { testsupport::execSql(folder.store(), statement); }

    // The main window over the store as the test left it, with the data port
    // open unless told otherwise. Its timers are stopped: the test ticks them.
    void openWindow(bool withPort = true) {
        if (withPort) sql("INSERT INTO COM_Table VALUES('ttyUSB0')");
        form = std::make_unique<TForm1>();
        for (ui::Timer* t : {form->Timer1, form->Timer2, form->Timer6, form->Timer7}) t->setEnabled(false);
        boxes.boxes.clear();
    }

    TForm11* openWriteDialog() {
        form->SpeedButton5->click();
        return shownDialog<TForm11>();
    }

    // Timer7 ticks with the wristband answering every frame before the next
    // tick, and a Timer1 tick every 200 ms, until the success message is shown
    // (and a second longer, to see that it shows once).
    void runWriteToTheEnd(fixtures::SimulatedWristband& band) {
        int ticksAfterSuccess = -1;
        for (int tick = 0; tick < 3000 && ticksAfterSuccess < 40; ++tick) {
            const int32_t waitBefore = DataLinkWait;
            form->Timer7Timer();
            if (DataLinkWait > 0 && waitBefore <= 1) band.serviceOnce();
            if (tick % 7 == 6) form->Timer1Timer();
            if (ticksAfterSuccess >= 0)
                ++ticksAfterSuccess;
            else if (!boxes.boxes.empty())
                ticksAfterSuccess = 0;
        }
    }

    testsupport::ProgramFolder folder;
    testsupport::MessageBoxRecorder boxes;
    fixtures::DeviceFolder devices;
    fixtures::PseudoTerminal line{devices, "ttyUSB0"};
    std::unique_ptr<TForm1> form;
};

}  // namespace writetest
