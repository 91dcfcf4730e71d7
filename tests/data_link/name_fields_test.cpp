// Names travel in fixed fields: nine bytes in what a wristband reports, ten
// in the staff name the link sends. A name cut to its field keeps whole
// characters only: the first half of one that does not fit is dropped, never
// shown as a stray character or sent as half of one.

#include "data_link_fixture.h"
#include "platform/text/gbk.h"

#include <string>

namespace {

using namespace linktest;

struct ReportedName {
    const char* name;
    std::string held;      // UTF-8 of the GBK bytes the wristband holds (at most nine are reported)
    std::string readBack;  // what the read-back list shows
};

class ReadBackNames : public DataLinkTest, public ::testing::WithParamInterface<ReportedName> {};

TEST_P(ReadBackNames, EndOnAWholeCharacter) {
    const std::string gbk = text::toGbk(GetParam().held);
    sim.setGlyphPairing(0, 0x01020304, gbk);
    sim.setKeypad(0, 7, gbk);
    sim.setCustomKey(0, 3, gbk);
    StartWristbandRead();
    tickUntil([] { return DeviceImage.ReadDone == 1; }, 2000);
    ASSERT_EQ(DeviceImage.ReadDone, 1);
    const QZ274_info_class& d = DeviceImage;
    EXPECT_EQ(d.ReadBackGlyphList[0][1], GetParam().readBack);
    EXPECT_EQ(d.ReadBackKeypadList[0][1], GetParam().readBack);
    EXPECT_EQ(d.ReadBackKeyList[0][1], GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Link, ReadBackNames,
    ::testing::Values(ReportedName{"NineBytesEndingInHalfACharacter", "五个汉字五", "五个汉字"},
                      ReportedName{"FourCharactersAndALetter", "五个汉字A", "五个汉字A"},
                      ReportedName{"NineLetters", "ABCDEFGHI", "ABCDEFGHI"},
                      ReportedName{"LettersThenHalfACharacter", "ABCDEFGH五", "ABCDEFGH"},
                      ReportedName{"Short", "前台", "前台"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataLinkTest, TheStaffNameFieldEndsOnAWholeCharacter) {
    WriteNameFlag = 1;
    StaffNameToWrite = "A张三李四王";  // 11 GBK bytes: 王 would start in the tenth
    StartImageWrite();
    tickUntil([] { return DeviceImage.WriteDone == 1; }, 500);
    ASSERT_EQ(DeviceImage.WriteDone, 1);
    Bytes field;
    const std::string kept = text::toGbk("A张三李四");
    field.assign(kept.begin(), kept.end());
    field.push_back(0);
    ASSERT_TRUE(sim.held().staffName.has_value());
    EXPECT_EQ(*sim.held().staffName, field);
}

}  // namespace
