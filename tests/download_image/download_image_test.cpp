/*
 * Checks how the download image is built: BuildDownloadImage and BuildImageFromGrids turn caller,
 * keypad, custom-key and staff rows into fixed-layout records, rendered glyphs and block counts in
 * the global DeviceImage, and return an ImageOverflow that counts what did not fit. The fixture
 * replaces DeviceImage before each test, fills its Download rows through addCaller and addKeypad,
 * then calls build. Some tests build twice on purpose, to show what a second build clears or
 * keeps. Helpers cut records into byte vectors and encode expected text as GBK, so records can be
 * compared byte by byte. Hex parsing, block rounding and the overflow texts are also checked on
 * their own.
 */
#include "bandcfg/download_image.h"

#include "bandcfg/device_image.h"
#include "bandcfg/glyphs.h"
#include "platform/text/gbk.h"
#include "platform/ui/conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::array<std::string, CustomKeySlots>;

// Copies count bytes starting at from. Nothing checks that from + count stays inside the record.
std::vector<uint8_t> bytes(const Record32& record, size_t from, size_t count) {
    return {record.begin() + from, record.begin() + from + count};
}

// Narrows each int to a byte, so expected records can mix numbers and character literals.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

// The form of a text field as the builder writes it: the GBK bytes followed by one zero
// terminator.
std::vector<uint8_t> gbkWithNul(const std::string& utf8) {
    std::string gbk = text::toGbk(utf8);
    std::vector<uint8_t> out(gbk.begin(), gbk.end());
    out.push_back(0);
    return out;
}

// Gives an empty string when times is zero or less.
std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

class DownloadImage : public testing::Test {
protected:
    // make_unique value-initializes the struct, so copying it into the global clears every count,
    // area and flag an earlier test left behind.
    void SetUp() override { DeviceImage = *std::make_unique<QZ274_info_class>(); }

    // The input table lives inside the same global that the build writes its output to.
    download_class& rows() { return DeviceImage.Download; }

    // Appends at CallerCount and then raises it. Nothing checks it against the array size.
    void addCaller(const std::string& id, const std::string& label) {
        int i = rows().CallerCount++;
        rows().CallerIds[i] = id;
        rows().CallerAreas[i] = label;
    }

    // KeypadSelected belongs to the image, not to Download. Resetting rows() therefore leaves
    // earlier selection flags in place.
    void addKeypad(const std::string& id, const std::string& name, bool selected = true) {
        int i = rows().KeypadCount++;
        rows().KeypadIds[i] = id;
        rows().KeypadNames[i] = name;
        DeviceImage.KeypadSelected[i] = selected ? 1 : 0;
    }

    // With the defaults there are no custom key names or values, the key switch is on and the
    // staff name is empty.
    ImageOverflow build(const Keys& names = {}, const Keys& values = {}, bool keysChecked = true,
                        const std::string& staff = "") {
        return BuildDownloadImage(names, values, keysChecked, staff);
    }

    // Refers to the same global; it is only a shorter name for reading results.
    QZ274_info_class& image = DeviceImage;
};

}  // namespace

// The fill is rounded up to a multiple of 512, and blocks equal the rounded size / 256. For
// example, 72 gives 512 and 2 blocks, 513 gives 1024 and 4, and 19968 (39 × 512) stays as it is
// with 78 blocks.
TEST(RoundToGlyphBlocks, RoundsUpTo512AndCounts256ByteBlocks) {
    const std::pair<uint16_t, std::pair<uint16_t, uint16_t>> cases[] = {
        {72, {512, 2}}, {512, {512, 2}}, {513, {1024, 4}}, {0, {0, 0}}, {19968, {19968, 78}}};
    for (auto [fill, expected] : cases) {
        uint16_t f = fill;
        uint16_t blocks = RoundToGlyphBlocks(f);
        EXPECT_EQ(std::pair(f, blocks), expected) << fill;
    }
}

// The text must be one to eight bare hex digits. A prefix, a space, an empty string and a ninth
// digit all throw.
TEST(ParseHex, KeepsAll32BitsAndRejectsOtherText) {
    EXPECT_EQ(ParseHexText("1234ABC0"), 0x1234ABC0u);
    EXPECT_EQ(ParseHexText("FFFFFFF0"), 0xFFFFFFF0u);
    EXPECT_EQ(ParseHexText("00001230"), 0x1230u);
    for (const char* bad : {"", "12G4", "0x12", "123456789", " 12"})
        EXPECT_THROW(ParseHexText(bad), ui::ConversionError) << bad;

    EXPECT_EQ(ParseHexDigit("0"), 0);
    EXPECT_EQ(ParseHexDigit("9"), 9);
    EXPECT_EQ(ParseHexDigit("A"), 10);
    EXPECT_EQ(ParseHexDigit("F"), 15);
    EXPECT_THROW(ParseHexDigit("G"), ui::ConversionError);
}

// A label holding a double-byte character becomes a glyph pairing record; a Latin-only one becomes
// a text pairing record. A glyph record holds the four ID bytes, the 0x80 mark, a two-byte offset
// into the label glyph area and then the GBK text. A text record puts its text right after the ID.
TEST_F(DownloadImage, ChineseAndLatinLabelsMakeGlyphAndTextRecords) {
    addCaller("1234ABC0", "3楼");
    addCaller("00001230", "ROOM1");
    build();

    EXPECT_EQ(image.GlyphPairingCount, 1);
    EXPECT_EQ(image.TextPairingCount, 1);
    EXPECT_EQ(image.KeypadRecordCount, 0);
    EXPECT_EQ(image.CustomKeyCount, 0);
    EXPECT_EQ(bytes(image.GlyphPairingRecords[0], 0, 11),
              bytesOf({0x12, 0x34, 0xAB, 0xC0, 0x80, 0x00, 0x00, 0x33, 0xC2, 0xA5, 0x00}));
    EXPECT_EQ(bytes(image.TextPairingRecords[0], 0, 10),
              bytesOf({0x00, 0x00, 0x12, 0x30, 'R', 'O', 'O', 'M', '1', 0x00}));

    // One character renders to 72 bytes at the start of the label area. Those 72 bytes round up to
    // 512 bytes, which is 2 blocks.
    std::array<uint8_t, 72> glyph{};
    ASSERT_EQ(RenderGlyphs("\xC2\xA5", glyph.data()), 72u);
    EXPECT_TRUE(std::equal(glyph.begin(), glyph.end(), image.LabelGlyphArea.begin()));
    EXPECT_EQ(image.LabelGlyphBytes, 512);
    EXPECT_EQ(image.LabelGlyphBlocks, 2);
    EXPECT_EQ(image.KeyGlyphBlocks, 0);
    EXPECT_EQ(image.StaffGlyphBlocks, 0);
}

// Labels and keypads share one running fill. 一楼 starts at 0, 二楼 at 0x0090 = 144 = 2 × 72, and the
// keypad at 0x0120 = 288. Keypad IDs are decimal here: "7" ends as byte 7.
TEST_F(DownloadImage, OffsetsFollowTheFillAcrossLabelsAndKeypads) {
    addCaller("00000001", "一楼");
    addCaller("00000002", "二楼");
    addKeypad("7", "大厅");
    build();

    EXPECT_EQ(bytes(image.GlyphPairingRecords[0], 5, 2), bytesOf({0x00, 0x00}));
    EXPECT_EQ(bytes(image.GlyphPairingRecords[1], 5, 2), bytesOf({0x00, 0x90}));
    EXPECT_EQ(bytes(image.KeypadRecords[0], 0, 7), bytesOf({0, 0, 0, 7, 0x80, 0x01, 0x20}));
    EXPECT_EQ(bytes(image.KeypadRecords[0], 7, 5), gbkWithNul("大厅"));
    EXPECT_EQ(image.LabelGlyphBytes, 512);
}

// GATE has no glyphs. It still gets the mark and the current fill, 0x0090 after the one label, so
// 大厅 receives the same offset.
TEST_F(DownloadImage, LatinKeypadNameGetsTheMarkAndTheFillButNoGlyphs) {
    addCaller("00000001", "一楼");
    addKeypad("12", "GATE");
    addKeypad("13", "大厅");
    build();

    ASSERT_EQ(image.KeypadRecordCount, 2);
    EXPECT_EQ(bytes(image.KeypadRecords[0], 0, 12), bytesOf({0, 0, 0, 12, 0x80, 0x00, 0x90, 'G', 'A', 'T', 'E', 0}));
    EXPECT_EQ(bytes(image.KeypadRecords[1], 4, 3), bytesOf({0x80, 0x00, 0x90}));
}

// A deselected keypad is skipped, and the later records move up to close the gap.
TEST_F(DownloadImage, DeselectedKeypadLeavesNoGap) {
    addKeypad("1", "K1");
    addKeypad("2", "K2", false);
    addKeypad("3", "K3");
    build();

    ASSERT_EQ(image.KeypadRecordCount, 2);
    EXPECT_EQ(bytes(image.KeypadRecords[0], 0, 4), bytesOf({0, 0, 0, 1}));
    EXPECT_EQ(bytes(image.KeypadRecords[1], 0, 4), bytesOf({0, 0, 0, 3}));
}

// Only slot 1 has both a name and a value, so it alone is packed, into record 0. The record starts
// with a two-byte offset into the key glyph area and the GBK name follows at byte 2. Its 144 glyph
// bytes round up to 512.
TEST_F(DownloadImage, CustomKeysArePackedAndCarryTheirValues) {
    build({"", "呼叫", "加水", "", ""}, {"", "5", "", "", ""});

    ASSERT_EQ(image.CustomKeyCount, 1);
    EXPECT_EQ(image.KeyValues[0], 5);
    EXPECT_EQ(bytes(image.CustomKeyRecords[0], 0, 7), bytesOf({0x00, 0x00, 0xBA, 0xF4, 0xBD, 0xD0, 0x00}));
    EXPECT_STREQ(image.KeyNameTexts[0].data(), text::toGbk("呼叫").c_str());
    EXPECT_EQ(image.KeyGlyphBytes, 512);
    EXPECT_EQ(image.KeyGlyphBlocks, 2);
}

// With the switch off, the count and the key blocks stay at zero. Record 0 and its value ("A"
// gives 10) are still filled in.
TEST_F(DownloadImage, ClearedKeySwitchSendsNoKeysButBuildsThem) {
    build({"呼叫", "", "", "", ""}, {"A", "", "", "", ""}, false);

    EXPECT_EQ(image.CustomKeyCount, 0);
    EXPECT_EQ(image.KeyGlyphBlocks, 0);
    EXPECT_EQ(image.KeyValues[0], 10);
    EXPECT_EQ(bytes(image.CustomKeyRecords[0], 2, 5), gbkWithNul("呼叫"));
}

// A preset index of 3 is reset to 0 by the build. Two characters make 144 bytes, which round up to
// 512 bytes and 2 blocks.
TEST_F(DownloadImage, StaffNameIsRenderedIntoItsOwnArea) {
    image.StaffGlyphIndex = 3;
    build({}, {}, true, "王芳");

    EXPECT_EQ(image.StaffGlyphBytes, 512);
    EXPECT_EQ(image.StaffGlyphBlocks, 2);
    EXPECT_EQ(image.StaffGlyphIndex, 0);
    std::array<uint8_t, 144> glyphs{};
    ASSERT_EQ(RenderGlyphs(text::toGbk("王芳").c_str(), glyphs.data()), 144u);
    EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), image.StaffGlyphArea.begin()));
}

// The second build has no double-byte text, so it must zero the block counts and the fill that the
// first build left.
TEST_F(DownloadImage, BuildWithoutChineseAfterOneWithManyHasNoBlocks) {
    for (int i = 0; i < 30; ++i) addCaller("0000000" + std::to_string(i % 10), "病房四楼");
    addKeypad("1", "护士站");
    build({"呼叫", "", "", "", ""}, {"1", "", "", "", ""}, true, "王芳");
    ASSERT_GT(image.LabelGlyphBlocks, 2);

    rows() = download_class{};
    addCaller("00000001", "ROOM1");
    addKeypad("1", "DESK");
    build({"CALL", "", "", "", ""}, {"1", "", "", "", ""}, true, "Wang");

    EXPECT_EQ(image.LabelGlyphBlocks, 0);
    EXPECT_EQ(image.KeyGlyphBlocks, 0);
    EXPECT_EQ(image.StaffGlyphBlocks, 0);
    EXPECT_EQ(image.LabelGlyphBytes, 0);
    EXPECT_EQ(image.GlyphPairingCount, 0);
    EXPECT_EQ(image.TextPairingCount, 1);
}

// The IDs are the loop index in hex, so record 49 carries ID 49. The 51st Chinese label is left
// out. The total of 52 includes the Latin one, which still goes into a text record.
TEST_F(DownloadImage, FiftyFirstChineseLabelIsLeftOutAndReported) {
    for (int i = 0; i < 51; ++i) {
        char id[9];
        std::snprintf(id, sizeof id, "%08X", i);
        addCaller(id, "房");
    }
    addCaller("000000FF", "ROOM1");
    const ImageOverflow overflow = build();

    EXPECT_EQ(overflow.callerAreaNames.count, 1);
    EXPECT_EQ(overflow.callerAreaNames.of, 52);
    EXPECT_EQ(image.GlyphPairingCount, 50);
    EXPECT_EQ(image.TextPairingCount, 1);
    EXPECT_EQ(bytes(image.GlyphPairingRecords[49], 0, 4), bytesOf({0, 0, 0, 49}));
    // 50 × 72 = 3600, which rounds up to 4096: 3600 / 512 = 7 in integer division, then × 512 +
    // 512.
    EXPECT_EQ(image.LabelGlyphBytes, 50 * 72 / 512 * 512 + 512);
}

// A caller ID that is not hex stops the build with an exception. A keypad ID with a letter does
// too, since keypad IDs are decimal.
TEST_F(DownloadImage, BadIdsStopTheBuildWithAConversionError) {
    addCaller("12XY", "ROOM1");
    EXPECT_THROW(build(), ui::ConversionError);

    rows() = download_class{};
    addKeypad("1A", "DESK");
    EXPECT_THROW(build(), ui::ConversionError);
}

TEST_F(DownloadImage, RecordsThatWouldOverflowTheLabelAreaAreLeftOutAndReported) {
    // 50 labels of four Chinese characters fill 14,400 bytes; each keypad name
    // of four adds 288, and the area holds 19,968 bytes in whole 512-byte steps.
    for (int i = 0; i < 50; ++i) addCaller("00000001", "一二三四A");
    for (int i = 0; i < 25; ++i) addKeypad(std::to_string(i), "五六七八");
    addKeypad("99", "DESK");
    // 14,400 + 19 × 288 = 19,872, so keypads 0 to 18 fit. A 20th would reach 20,160, so 19 to 24
    // are left out. DESK adds no glyphs and gets offset 0x4DA0. 19,872 then rounds up to 19,968.
    const ImageOverflow overflow = build();

    EXPECT_EQ(overflow.callerAreaNames.count, 0);
    EXPECT_EQ(overflow.keypadNames.count, 6);
    EXPECT_EQ(overflow.keypadNames.of, 26);
    EXPECT_FALSE(overflow.staffName);
    EXPECT_EQ(image.GlyphPairingCount, 50);
    ASSERT_EQ(image.KeypadRecordCount, 20);
    EXPECT_EQ(bytes(image.KeypadRecords[18], 0, 4), bytesOf({0, 0, 0, 18}));
    EXPECT_EQ(bytes(image.KeypadRecords[19], 0, 12),
              bytesOf({0, 0, 0, 99, 0x80, 0x4D, 0xA0, 'D', 'E', 'S', 'K', 0}));  // 19,872
    EXPECT_EQ(image.LabelGlyphBytes, 19968);
    EXPECT_LE(image.LabelGlyphBlocks * 256u, image.LabelGlyphArea.size());
}

// The field limits are 24 bytes for a glyph label, 9 for a text label, 24 for a keypad name and 8
// for a key name, each followed by a terminator. A character is dropped whole if it would not fit.
// Filling with 0x55 shows which bytes after the terminator are left alone.
TEST_F(DownloadImage, LongTextsAreCutAtACharacterBoundaryToFitWhatIsSent) {
    addCaller("00000001", repeat("中", 30));   // glyph label: 24 bytes + NUL
    addCaller("00000002", "ROOM-1234567890");  // text label: 9 bytes + NUL are sent
    addKeypad("1", repeat("K", 23) + "中");    // 25 bytes: the 中 does not fit whole
    image.TextPairingRecords[0].fill(0x55);
    build({"ABCDEFGH中", "", "", "", ""}, {"1", "", "", "", ""});

    EXPECT_EQ(bytes(image.GlyphPairingRecords[0], 7, 25), gbkWithNul(repeat("中", 12)));
    EXPECT_EQ(bytes(image.TextPairingRecords[0], 4, 11),
              bytesOf({'R', 'O', 'O', 'M', '-', '1', '2', '3', '4', 0, 0x55}));
    EXPECT_EQ(bytes(image.KeypadRecords[0], 7, 24), gbkWithNul(repeat("K", 23)));
    EXPECT_EQ(bytes(image.CustomKeyRecords[0], 2, 9), gbkWithNul("ABCDEFGH"));
    EXPECT_EQ(image.LabelGlyphOffsets[0], 0);
    // Only the 12 characters that were kept count toward the fill: 12 × 72 = 864 = 0x0360. The K
    // name adds nothing.
    EXPECT_EQ(bytes(image.KeypadRecords[0], 5, 2), bytesOf({0x03, 0x60}));  // 12 glyphs, then nothing
}

// The wristband reads every byte of 0x80 or more as the first of two, the euro
// sign's one byte 0x80 too: a field never ends in such a byte without its second.
TEST_F(DownloadImage, NoRecordFieldEndsInHalfACharacter) {
    addCaller("00000001", "ROOM€");         // text label: 0x80 last
    addCaller("00000002", "一楼€");         // glyph label: 0x80 last
    addKeypad("1", repeat("K", 23) + "€");  // 24 bytes, 0x80 last
    build({"五个汉字五", "一二三四€", "", "", ""}, {"1", "2", "", "", ""});

    // ROOM€, 一楼€ and the 24 bytes of K and € each lose only their trailing 0x80. 五个汉字五 is 10
    // bytes; cutting it to 9 would end on the lead byte of 五, so it stops at 8.
    EXPECT_EQ(bytes(image.TextPairingRecords[0], 4, 5), gbkWithNul("ROOM"));
    EXPECT_EQ(bytes(image.GlyphPairingRecords[0], 7, 5), gbkWithNul("一楼"));
    EXPECT_EQ(bytes(image.KeypadRecords[0], 7, 24), gbkWithNul(repeat("K", 23)));
    ASSERT_EQ(image.CustomKeyCount, 2);
    EXPECT_EQ(bytes(image.CustomKeyRecords[0], 2, 9), gbkWithNul("五个汉字"));  // 10 bytes cut to 9
    EXPECT_EQ(bytes(image.CustomKeyRecords[1], 2, 9), gbkWithNul("一二三四"));  // 9 bytes, 0x80 last
    EXPECT_STREQ(image.KeyNameTexts[0].data(), text::toGbk("五个汉字").c_str());
    EXPECT_STREQ(image.KeyNameTexts[1].data(), text::toGbk("一二三四").c_str());
}

// The first build has no overflow and sets the staff area. The 400-character build reports the
// name, and it also clears the 512 bytes and 2 blocks left by the earlier build.
TEST_F(DownloadImage, StaffNameTooLongForItsAreaGetsNoGlyphs) {
    EXPECT_FALSE(build({}, {}, true, "王芳").any());
    EXPECT_TRUE(build({}, {}, true, repeat("王", 400)).staffName);  // 28,800 bytes of glyphs

    EXPECT_EQ(image.StaffGlyphBytes, 0);
    EXPECT_EQ(image.StaffGlyphBlocks, 0);
}

// The second build writes only R1 and its terminator, so M12 and the old terminator from ROOM12
// remain behind it.
TEST_F(DownloadImage, BytesBehindATerminatorKeepEarlierContent) {
    addCaller("00000001", "ROOM12");
    build();
    rows() = download_class{};
    addCaller("00000001", "R1");
    build();

    EXPECT_EQ(bytes(image.TextPairingRecords[0], 4, 7), bytesOf({'R', '1', 0, 'M', '1', '2', 0}));
}

// The pairing rows stop at the first empty text, so 二楼 after it is never read. The grid build
// takes no staff name and leaves the staff area from the first build alone. 大厅 gets 0x0090, the
// fill after 一楼, because DESK adds none.
TEST_F(DownloadImage, GridBuildTakesRowsUpToTheFirstEmptyTextAndLeavesTheStaffArea) {
    build({}, {}, true, "王芳");
    ASSERT_EQ(image.StaffGlyphBlocks, 2);

    const GridRow pairing[] = {{"00000001", "一楼"}, {"00000002", "ROOM2"}, {"00000003", ""}, {"00000004", "二楼"}};
    const GridRow keypads[] = {{"5", "DESK"}, {"6", "大厅"}};
    const ImageOverflow overflow =
        BuildImageFromGrids(pairing, keypads, {"", "呼叫", "", "", ""}, {"", "12", "", "", ""}, true);

    EXPECT_EQ(image.GlyphPairingCount, 1);
    EXPECT_EQ(image.TextPairingCount, 1);
    EXPECT_EQ(image.KeypadRecordCount, 2);
    EXPECT_EQ(bytes(image.KeypadRecords[1], 0, 7), bytesOf({0, 0, 0, 6, 0x80, 0x00, 0x90}));
    EXPECT_EQ(image.CustomKeyCount, 1);
    EXPECT_EQ(image.KeyValues[0], 12);
    EXPECT_EQ(image.StaffGlyphBlocks, 2);
    EXPECT_EQ(image.StaffGlyphBytes, 512);
    EXPECT_FALSE(overflow.any());
}

// 50 labels × 288 = 14,400 bytes, so only 50 of the 52 get glyph records. 19 keypads then reach
// 19,872, which leaves 31 of the 50 without room.
TEST_F(DownloadImage, GridBuildReportsWhatDoesNotFit) {
    std::vector<GridRow> pairing, keypads;
    for (int i = 0; i < 52; ++i) pairing.push_back({"00000001", "三楼病房"});
    for (int i = 0; i < 50; ++i) keypads.push_back({std::to_string(i), "护士键盘"});
    const ImageOverflow overflow = BuildImageFromGrids(pairing, keypads, {}, {}, true);

    EXPECT_EQ(overflow.callerAreaNames.count, 2);
    EXPECT_EQ(overflow.callerAreaNames.of, 52);
    EXPECT_EQ(overflow.keypadNames.count, 31);
    EXPECT_EQ(overflow.keypadNames.of, 50);
    EXPECT_FALSE(overflow.staffName);
}

// The case of a full ward: 50 callers and 50 keypads, each name within the
// typing limits, need 28,800 bytes of glyphs where 19,968 are usable; one
// keypad name fewer of four characters and one of a single character fit.
TEST_F(DownloadImage, LabelAreaJustFullFitsAndOneGlyphMoreIsReported) {
    for (int i = 0; i < 50; ++i) addCaller("00000001", "三楼病房");
    for (int i = 0; i < 19; ++i) addKeypad(std::to_string(i), "护士键盘");
    addKeypad("19", "站");
    // The 19 four-character keypads reach 19,872, and 站 adds 72 to reach 19,944. That rounds up to
    // 19,968 = 78 blocks.
    EXPECT_FALSE(build().any());
    EXPECT_EQ(image.KeypadRecordCount, 20);
    EXPECT_EQ(image.LabelGlyphBytes, 19968);
    EXPECT_EQ(image.LabelGlyphBlocks, 78);

    // A two-character name would end at 20,016 and is left out.
    rows().KeypadNames[19] = "护士";
    const ImageOverflow overflow = build();
    EXPECT_EQ(overflow.keypadNames.count, 1);
    EXPECT_EQ(overflow.keypadNames.of, 20);
    EXPECT_EQ(image.KeypadRecordCount, 19);

    // Every one of the 30 added names is left out as well, making 31.
    for (int i = 20; i < 50; ++i) addKeypad(std::to_string(i), "护士键盘");
    EXPECT_EQ(build().keypadNames.count, 31);
}

// Only slots with both a name and a value count, here 呼叫 and Help. When the switch is off, none
// count.
TEST_F(DownloadImage, KeyNamesCountOnlyWhenTheKeysGoIntoTheImage) {
    const Keys names = {"呼叫", "", "加水", "Help", ""};
    const Keys values = {"1", "2", "", "A", ""};
    EXPECT_EQ(build(names, values, true).keyNames.of, 2);
    EXPECT_EQ(build(names, values, false).keyNames.of, 0);
}

// Each kind with a nonzero count gives one line, in the order caller areas, keypads, keys, staff.
// The lines are joined by newlines with no trailing one. The English text uses "does" for a count
// of 1.
TEST(DescribeOverflow, SaysPerKindHowManyOfHowManyDoNotFit) {
    struct Case {
        ImageOverflow overflow;
        std::string chinese, english;
    };
    const Case cases[] = {
        {{{}, {12, 50}, {}, false},
         "50个键盘名称中有12个无法写入手环",
         "12 of 50 keypad names do not fit on the wristband"},
        {{{1, 51}, {}, {}, false},
         "51个呼叫器区域名称中有1个无法写入手环",
         "1 of 51 caller area names does not fit on the wristband"},
        {{{2, 60}, {31, 50}, {1, 5}, true},
         "60个呼叫器区域名称中有2个无法写入手环\n50个键盘名称中有31个无法写入手环\n5个按键名称中有1个无法写入手环\n"
         "员工姓名无法写入手环",
         "2 of 60 caller area names do not fit on the wristband\n31 of 50 keypad names do not fit on the wristband\n"
         "1 of 5 key names does not fit on the wristband\nThe staff name does not fit on the wristband"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.overflow.any());
        const OverflowTexts texts = DescribeOverflow(c.overflow);
        EXPECT_EQ(texts.chinese, c.chinese);
        EXPECT_EQ(texts.english, c.english);
    }
    // any() looks only at the counts and the staff flag, so nonzero totals alone give false.
    EXPECT_FALSE(ImageOverflow{}.any());
    EXPECT_FALSE((ImageOverflow{{0, 50}, {0, 50}, {0, 5}, false}.any()));
}
