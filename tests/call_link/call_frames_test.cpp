/*
 * Checks the fixed frames the call link writes and which serial error bits count as a
 * communication error on the call port.
 */
#include <gtest/gtest.h>

#include <string>

#include "bandcall/call_link.h"

namespace {

// Copies each byte into a string; the frames carry no terminator, so the text is exactly N
// characters long.
template <size_t N>
std::string AsText(const std::array<uint8_t, N>& frame) {
    return std::string(frame.begin(), frame.end());
}

TEST(CallFrames, CallCommandCarriesThePagerIdAsThreeDigits) {
    struct Case {
        uint16_t pagerId;
        const char* frame;
    };
    // The pager ID is written as three digits after "AT+CALL=999+": 5 becomes "005", 40 "040", and
    // 0 "000".
    for (const Case& c : {Case{0, "AT+CALL=999+000"}, Case{5, "AT+CALL=999+005"}, Case{7, "AT+CALL=999+007"},
                          Case{40, "AT+CALL=999+040"}, Case{123, "AT+CALL=999+123"}, Case{999, "AT+CALL=999+999"}}) {
        EXPECT_EQ(AsText(CallCommandFrame(c.pagerId)), c.frame) << c.pagerId;
    }
}

TEST(CallFrames, TestCommandIsSevenBytesWithoutTerminator) { EXPECT_EQ(AsText(TestCommandFrame()), "AT+TEST"); }

TEST(CallFrames, FramingErrorAloneIsNoCommError) {
    struct Case {
        uint32_t errors;
        bool commError;
    };
    // A framing error by itself is tolerated, but framing with overrun or break, a receive
    // overflow, a parity error or a broken line each count.
    for (const Case& c :
         {Case{0, false}, Case{serial::CE_FRAME, false}, Case{serial::CE_FRAME | serial::CE_OVERRUN, true},
          Case{serial::CE_FRAME | serial::CE_BREAK, true}, Case{serial::CE_RXOVER, true},
          Case{serial::CE_RXPARITY, true}, Case{serial::LineBroken, true}}) {
        EXPECT_EQ(IsCallPortCommError(c.errors), c.commError) << std::hex << c.errors;
    }
}

}  // namespace
