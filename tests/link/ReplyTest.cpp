/*
 * Checks how a received reply is judged and read, and how long the link waits for it. CheckReply
 * weighs a reply against the request in flight, and ExpectedReplyLength derives the answer's
 * length from the request alone. The boot-loader and hardware-version answers have forms of their
 * own, so separate functions recognise them and extract their text. Every function here is called
 * directly with byte vectors; no port is opened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/Crc.h"
#include "link/Reply.h"
#include "link/ReplyLength.h"
#include "link/Tags.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Up to 300 bytes the CRC decides, whatever the request was. From 301 bytes on, the reply passes
// only as the 516-byte answer to a 0xA4 request; one byte more or less, another request or none in
// flight makes it Corrupt instead of CrcError.
TEST(CheckReply, ShortRepliesNeedTheirCrcLongOnesMustBeTheAwaitedLongAnswer) {
    using devlink::ReplyCheck;
    const Bytes retentionRead = {0x01, 0xA4, 0x00, 0x00};  // CRC bytes do not matter here
    const Bytes saveRequest = {0x01, 0x95, 0x00, 0x00};
    // Fills everything behind address and function with 0x33, the last two bytes included. No CRC
    // is computed for these blocks, so the long cases turn on length, function and request.
    const auto block = [](std::size_t length, std::uint8_t function) {
        Bytes b(length, 0x33);
        b[0] = 0x01;
        b[1] = function;
        return b;
    };
    Bytes wrongCrc300 = block(300, 0x95);
    // Indexes 298 and 299 are the last two of 300 bytes, the place of the CRC. The frame sits on
    // the upper edge of the short replies, so it must give CrcError and not Corrupt.
    wrongCrc300[298] = wrongCrc300[299] = 0;
    const Bytes intact = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    const struct {
        const char* name;
        Bytes reply;
        Bytes request;
        ReplyCheck expected;
    } cases[] = {
        {"intact short", intact, saveRequest, ReplyCheck::Intact},
        {"intact short, nothing in flight", intact, {}, ReplyCheck::Intact},
        {"300 bytes, wrong CRC", wrongCrc300, saveRequest, ReplyCheck::CrcError},
        {"empty", {}, saveRequest, ReplyCheck::CrcError},
        {"516-byte retention answer", block(516, 0xA4), retentionRead, ReplyCheck::Intact},
        {"retention answer one byte long", block(517, 0xA4), retentionRead, ReplyCheck::Corrupt},
        {"retention answer one byte short", block(515, 0xA4), retentionRead, ReplyCheck::Corrupt},
        {"retention answer to another request", block(516, 0xA4), saveRequest, ReplyCheck::Corrupt},
        {"retention answer, nothing in flight", block(516, 0xA4), {}, ReplyCheck::Corrupt},
        {"301 bytes on a function with a short answer", block(301, 0x95), saveRequest,
         ReplyCheck::Corrupt},
        {"640 bytes of noise", block(640, 0x7E), saveRequest, ReplyCheck::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(devlink::CheckReply(c.reply, c.request), c.expected);
    }
}

TEST(BootLoaderAnswer, ExactlyFiveBytesWithFunction11AndFF) {
    EXPECT_TRUE(devlink::IsBootLoaderAnswer(Bytes{0x00, 0x11, 0xFF, 0x12, 0x00}));
    EXPECT_FALSE(devlink::IsBootLoaderAnswer(Bytes{0x00, 0x11, 0xFF, 0x12, 0x00, 0x00}));
    EXPECT_FALSE(devlink::IsBootLoaderAnswer(Bytes{0x00, 0x11, 0xFE, 0x12, 0x00}));
    // Each half of the byte is one decimal number: 0x12 gives 1 and 2, 0xAF gives 10 and 15.
    EXPECT_EQ(devlink::BootVersionText(0x12), "1.2");
    EXPECT_EQ(devlink::BootVersionText(0xAF), "10.15");
}

// The text starts at index 3, behind 0x55 0x00 0x15. The 'X' after the zero must not show, and of
// twenty 'A's sixteen remain. A frame of just the three header bytes gives empty text.
TEST(HardwareVersionFrame, TextStopsAtZeroOrSixteenCharacters) {
    const Bytes frame = {0x55, 0x00, 0x15, 'H', 'W', '1', '.', '0', 0x00, 'X'};
    EXPECT_TRUE(devlink::IsHardwareVersionFrame(frame));
    EXPECT_EQ(devlink::HardwareVersionText(frame), "HW1.0");
    Bytes longText = {0x55, 0x00, 0x15};
    for (int i = 0; i < 20; ++i) longText.push_back('A');
    EXPECT_EQ(devlink::HardwareVersionText(longText), std::string(16, 'A'));
    EXPECT_FALSE(devlink::IsHardwareVersionFrame(Bytes{0x55, 0x00}));
    EXPECT_EQ(devlink::HardwareVersionText(Bytes{0x55, 0x00, 0x15}), "");
}

// The module keeps the hardware version in code page 936, as the identity write sends it: the
// text read back is the program's UTF-8, so writing it again gives the module the same bytes.
TEST(HardwareVersionFrame, TextComesFromCodePage936) {
    const Bytes chinese = {0x55, 0x00, 0x15, 0xD3, 0xB2, 0xBC, 0xFE, 'V', '2', 0x00};
    EXPECT_EQ(devlink::HardwareVersionText(chinese), "硬件V2");
    // A character cut by the sixteenth byte is no character.
    Bytes cut = {0x55, 0x00, 0x15};
    // Fifteen 'A's leave room for one more byte, so 0xD3 is taken and its partner 0xB2 is cut off.
    // The lone lead byte turns into U+FFFD, which is EF BF BD in UTF-8.
    for (int i = 0; i < 15; ++i) cut.push_back('A');
    cut.insert(cut.end(), {0xD3, 0xB2});
    EXPECT_EQ(devlink::HardwareVersionText(cut), std::string(15, 'A') + "\xEF\xBF\xBD");
}

TEST(ReplyTimeout, LongerForSlaveWritesRestoreAndRamTestInThatOrder) {
    namespace tag = devlink::tag;
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kSlaveWrite, 0), 10000U);
    // Both a restore and a RAM test apply here. The result of 15000 ms shows that the restore is
    // looked at first, since the RAM test alone gives 10000 ms, as the next line shows.
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kRestoreDefaults, tag::kRamTest), 15000U);
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kIoPoll, tag::kRamTest), 10000U);
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kIoPoll, 0), 2000U);
}

}  // namespace

namespace {

// Appends the two CRC bytes to a frame given without them. The resize must come first because
// ComputeCrc writes behind the bytes it covers; the count passed on is therefore the original
// size. The frame is taken by value, so the caller's bytes stay as they were.
Bytes Framed(Bytes frame) {
    frame.resize(frame.size() + 2);
    devlink::ComputeCrc(frame, static_cast<std::uint16_t>(frame.size() - 2));
    return frame;
}

// Answer lengths with their CRC, counted from the answers' layouts: the envelope of address,
// function and CRC (4 bytes) around the payload.
TEST(ExpectedReplyLength, KnownAnswersByFunctionAndRequestUnknownOnesZero) {
    // A register read answers with a byte count and two bytes a register: 12 registers give 4 + 1
    // + 24 = 29. Counts of 0 and 126 give 0, as Modbus allows 1 to 125 registers in one read. A
    // length of 0 means that no single length can be told from the request, as for identify with
    // its two answer forms. Echoed commands come back as long as they were sent, and the retention
    // answer is 4 + 512 = 516.
    const struct {
        const char* name;
        Bytes request;
        std::size_t length;
    } cases[] = {
        {"I/O image, 12 registers", Framed({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C}), 29},
        {"device version, 1 register", Framed({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01}), 7},
        {"register read of 0 registers", Framed({0x01, 0x03, 0x04, 0x8C, 0x00, 0x00}), 0},
        {"register read of 126 registers", Framed({0x01, 0x03, 0x00, 0x00, 0x00, 0x7E}), 0},
        {"output write", Framed({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0, 0, 0}),
         8},
        {"AQ point, echoed", Framed({0x01, 0x02, 0x00, 0x01, 0x00, 0x01}), 8},
        {"AQ calibration value, echoed", Framed({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x12, 0x34}),
         10},
        {"clock read", Framed({0x01, 0x7B}), 12},
        {"parameter block read", Framed({0x01, 0x7F}), 57},
        {"parameter block write", Framed(Bytes(50, 0x00)), 0},  // function 0x00: unknown
        {"slave read", Framed({0x01, 0x7D, 0x00, 0x03, 0x01}), 23},
        {"slave write", Framed({0x01, 0x7D, 0x01, 0x03, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0},
        {"ZigBee configuration read", Framed({0x01, 0x98}), 38},
        {"packet count", Framed({0x00, 0x85, 0x10, 0x00}), 6},
        {"boot-loader version", Framed({0x00, 0x87}), 5},
        {"SM retention read", Framed({0x01, 0xA4}), 516},
        {"identify: two answer forms", Framed({0x00, 0x11}), 0},
        {"hardware-version frame", {0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA}, 0},
        {"save system parameters", Framed({0x01, 0x95}), 0},
        {"too short to be a request", {0x01, 0x03, 0x00}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devlink::ExpectedReplyLength(c.request), c.length) << c.name;
    }
    // These two requests need a function byte set inside a long block, so they are built outside
    // the table. Both answers are short although the requests are long: the parameter write is
    // answered by the bare 4-byte envelope, the 516-byte packet by 6 bytes.
    Bytes write(50, 0x00);
    write[0] = 0x01;
    write[1] = 0x7E;
    EXPECT_EQ(devlink::ExpectedReplyLength(Framed(write)), 4U) << "parameter block write";
    Bytes packet(514, 0x5A);
    packet[0] = 0x00;
    packet[1] = 0x86;
    EXPECT_EQ(devlink::ExpectedReplyLength(Framed(packet)), 6U) << "program packet";
}

}  // namespace
