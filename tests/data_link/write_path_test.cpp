// The way a write goes, from its record counts: where it starts and the
// stages it passes, in order.

#include "bandcfg/link/write_path.h"
#include "bandcfg/data_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datalink::WriteCounts;
using datalink::WriteRoute;

// One case: the record counts handed to writePathOf, and the route and ordered stage list it must
// return; the name becomes the test's name.
struct WayOfAWrite {
    const char* name;
    WriteCounts counts;
    WriteRoute route;
    std::vector<uint8_t> stages;
};

// Lets GoogleTest print a failing case by its name rather than as the raw bytes of the struct.
void PrintTo(const WayOfAWrite& c, std::ostream* os) { *os << c.name; }

// Every route ends with these six stages: the staff name, its glyphs, then the four checks that
// read back what was written.
const std::vector<uint8_t> kNameAndCheck = {CmdWriteStaffName,   CmdWriteStaffGlyphs, CmdCheckGlyphPairing,
                                            CmdCheckTextPairing, CmdCheckKeypads,     CmdCheckCustomKeys};

// Takes the first list by value and appends the rest, so then({a, b}, {c}) gives {a, b, c}.
std::vector<uint8_t> then(std::vector<uint8_t> first, const std::vector<uint8_t>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Clearing the pairings comes first, then seven record and glyph stages, then the six shared ones:
// fourteen stages in all.
const std::vector<uint8_t> kRecordsWay =
    then({CmdClearPairing, CmdWriteGlyphPairing, CmdWritePairing, CmdWriteLabelGlyphs, CmdWriteKeypadInfo,
          CmdWritePagerId, CmdWriteCustomKey, CmdWriteKeyGlyphs},
         kNameAndCheck);

class WritePaths : public ::testing::TestWithParam<WayOfAWrite> {};

TEST_P(WritePaths, FollowFromTheCounts) {
    const datalink::WritePath path = datalink::writePathOf(GetParam().counts);
    EXPECT_EQ(path.route, GetParam().route);
    EXPECT_EQ(path.stages, GetParam().stages);
}

// A nonzero glyph pairing, text pairing or keypad count takes the Records route. Custom keys alone
// take a shorter route that clears only the custom keys. All zero still writes the pager ID,
// custom key and key glyphs before the name and check.
INSTANTIATE_TEST_SUITE_P(
    Write, WritePaths,
    ::testing::Values(WayOfAWrite{"AGlyphPairing", {1, 0, 0, 0}, WriteRoute::Records, kRecordsWay},
                      WayOfAWrite{"ATextPairing", {0, 1, 0, 0}, WriteRoute::Records, kRecordsWay},
                      WayOfAWrite{"AKeypadAndKeys", {0, 0, 1, 5}, WriteRoute::Records, kRecordsWay},
                      WayOfAWrite{"CustomKeysOnly",
                                  {0, 0, 0, 1},
                                  WriteRoute::CustomKeysOnly,
                                  then({CmdClearCustomKeys, CmdWritePagerId, CmdWriteCustomKey, CmdWriteKeyGlyphs},
                                       kNameAndCheck)},
                      WayOfAWrite{"Nothing",
                                  {0, 0, 0, 0},
                                  WriteRoute::PagerIdOnly,
                                  then({CmdWritePagerId, CmdWriteCustomKey, CmdWriteKeyGlyphs}, kNameAndCheck)}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
