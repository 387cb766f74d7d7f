/*
 * Compares the frames built for fixed requests byte for byte with hand-written ones, and the hex
 * text of a byte run with a fixed string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Frames.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected frames written down from the protocol tables, CRC bytes in wire order.
TEST(Frames, RequestsOfTheEngineMatchTheProtocolTables) {
    // The I/O poll asks for 0x000C = 12 registers from 0x2714, high byte first. The
    // hardware-version request has a form of its own, opening with 0x55 0x55 and closing with 0xAA
    // 0xAA.
    const struct {
        const char* name;
        devlink::Frame built;
        Bytes expected;
    } cases[] = {
        {"identify at 0", devlink::IdentifyPoll(0), {0x00, 0x11, 0xC1, 0xBC}},
        {"identify at 5", devlink::IdentifyPoll(5), {0x05, 0x11, 0xC2, 0xEC}},
        {"I/O poll", devlink::IoPoll(1), {0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0x0F, 0x7F}},
        {"device version",
         devlink::DeviceVersionRead(1),
         {0x01, 0x03, 0x04, 0x8C, 0x00, 0x01, 0x44, 0xD1}},
        {"parameter read", devlink::ParameterRead(1), {0x01, 0x7F, 0x41, 0xC0}},
        {"clock read", devlink::ClockRead(1), {0x01, 0x7B, 0x40, 0x03}},
        {"boot version", devlink::BootVersionRead(), {0x00, 0x87, 0x41, 0xD2}},
        {"hardware version",
         devlink::HardwareVersionRequest(),
         {0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built, c.expected);
    }
}

TEST(HexText, UpperCaseDigitsEachFollowedByASpace) {
    const Bytes bytes = {0x00, 0x11, 0xAB, 0x0F};
    // The last byte gets its space too, so four bytes give 12 characters; empty input gives empty
    // text.
    EXPECT_EQ(devlink::HexText(bytes), "00 11 AB 0F ");
    EXPECT_EQ(devlink::HexText({}), "");
}

}  // namespace
