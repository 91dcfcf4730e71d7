#pragma once
// The state record of bandcfg's work with a wristband, and of the hand-over
// between the main window and its dialogs. There is exactly one instance,
// DeviceImage, living from program start to exit. It has no operations:
// every user reads and writes the fields directly, on the window thread.
//
// Text fields hold UTF-8 as the rest of the program does; record tables and
// glyph areas hold the bytes the wristband takes (GBK text, big-endian numbers).

#include <array>
#include <cstdint>
#include <string>

#include "bandcfg/wristband_capacity.h"

// The caller row a record dialog edits.
class call_class {
public:
    std::string AreaName;   // 区域名称
    std::string CallerId;   // 呼叫器ID
    std::string StaffName;  // 员工
    std::string PagerId;    // 手环ID
};

// The rows gathered from the records store for one write.
class download_class {
public:
    int32_t CallerCount = 0;
    std::array<std::string, GatheredCallerRows> CallerIds{};    // 8 hexadecimal digits
    std::array<std::string, GatheredCallerRows> CallerAreas{};  // label the wristband shows
    int32_t KeypadCount = 0;
    std::array<std::string, KeypadSlots> KeypadIds{};  // decimal text, at most 3 digits
    std::array<std::string, KeypadSlots> KeypadNames{};
};

using Record32 = std::array<uint8_t, 32>;
using ReadBackList = std::array<std::array<std::string, 3>, TextPairingSlots>;
using RecordTable = std::array<Record32, RecordTableSlots>;

class QZ274_info_class {
public:
    // Link command state
    uint8_t NextCommand = 0;
    uint8_t CurrentCommand = 0;

    // Read-back slots
    uint16_t ReadGlyphSlot = 0;
    uint16_t ReadTextSlot = 0;
    uint16_t ReadKeypadSlot = 0;
    uint16_t ReadKeySlot = 0;
    uint16_t ReadPhase = 0;

    // Write counts
    uint16_t GlyphPairingCount = 0;
    uint16_t TextPairingCount = 0;
    uint16_t KeypadRecordCount = 0;
    uint16_t CustomKeyCount = 0;
    uint16_t LabelGlyphBlocks = 0;
    uint16_t KeyGlyphBlocks = 0;
    uint16_t StaffGlyphBlocks = 0;

    // Write indexes
    int32_t GlyphPairingIndex = 0;
    int32_t TextPairingIndex = 0;
    int32_t KeypadIndex = 0;
    int32_t LabelGlyphIndex = 0;
    int32_t KeyGlyphIndex = 0;
    int32_t StaffGlyphIndex = 0;
    int32_t CustomKeyIndex = 0;

    // Done flags and failure counter
    uint8_t WriteDone = 0;
    int8_t FailCount = 0;
    uint8_t ReadDone = 0;
    uint8_t PairingDone = 0;
    uint8_t LabelGlyphsDone = 0;
    uint8_t ClearDone = 0;

    // Read-back lists (column 2 stays empty)
    ReadBackList ReadBackGlyphList{};
    ReadBackList ReadBackTextList{};
    ReadBackList ReadBackKeypadList{};
    ReadBackList ReadBackKeyList{};

    // Build work fields (copies, so they cannot dangle)
    std::array<std::string, GlyphPairingSlots> LabelTextRefs{};
    std::array<std::string, KeypadSlots> KeypadTextRefs{};
    std::array<std::array<char, 100>, CustomKeySlots> KeyNameTexts{};  // GBK, NUL-terminated

    // Download image
    std::array<uint8_t, CustomKeySlots> KeyValues{};
    std::array<uint16_t, GlyphPairingSlots> LabelGlyphOffsets{};
    std::array<uint16_t, CustomKeySlots> KeyGlyphOffsets{};
    uint16_t LabelGlyphBytes = 0;
    uint16_t KeyGlyphBytes = 0;
    uint16_t StaffGlyphBytes = 0;
    std::array<uint8_t, LabelGlyphAreaBytes> LabelGlyphArea{};
    std::array<uint8_t, KeyGlyphAreaBytes> KeyGlyphArea{};
    std::array<uint8_t, StaffGlyphAreaBytes> StaffGlyphArea{};
    RecordTable GlyphPairingRecords{};
    RecordTable TextPairingRecords{};
    RecordTable KeypadRecords{};
    RecordTable CustomKeyRecords{};
    uint16_t TargetPagerId = 0;

    // Dialog hand-over
    uint8_t DialogMode = 0;  // 0 add, 1 edit
    uint8_t BatchEdit = 0;
    std::array<std::string, 6> EditedStaffRow{};  // name, pager ID, code, gender, remark, other
    std::string EditedAreaName;
    call_class EditedCaller;

    // Keypad choice of the write dialog
    std::array<std::string, KeypadSlots> KeypadChoiceNames{};
    std::array<uint8_t, KeypadSlots> KeypadSelected{};
    int32_t KeypadChoiceCount = 0;

    // Gathered rows
    download_class Download;
};

// The one device image of the process (see InitializeGlobals).
extern QZ274_info_class DeviceImage;
