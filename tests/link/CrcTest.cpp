/*
 * Pins the byte order and limits of the CRC helpers and of RoundTenths with fixed values.
 * ComputeCrc covers the given number of bytes and stores its result in the two bytes behind them,
 * so a buffer needs that room beyond the counted length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "link/Crc.h"

namespace {

TEST(ComputeCrc, WritesWireOrderAndReturnsZeroOverAnIntactFrame) {
    std::vector<std::uint8_t> frame = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(devlink::ComputeCrc(frame, 6), 0x840A);
    EXPECT_EQ(frame[6], 0x84);
    EXPECT_EQ(frame[7], 0x0A);

    // A run over all 8 bytes takes in the stored CRC and comes out 0; its own result lands in
    // indexes 8 and 9, hence ten bytes.
    std::vector<std::uint8_t> whole = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A, 0, 0};
    EXPECT_EQ(devlink::ComputeCrc(whole, 8), 0);
    EXPECT_TRUE(devlink::CrcValid(std::span(whole).first(8)));
    whole[3] = 0x01;
    EXPECT_FALSE(devlink::CrcValid(std::span(whole).first(8)));
}

TEST(ComputeCrc, BootVersionRequest) {
    std::vector<std::uint8_t> frame = {0x00, 0x87, 0x00, 0x00};
    devlink::ComputeCrc(frame, 2);
    EXPECT_EQ(frame[2], 0x41);
    EXPECT_EQ(frame[3], 0xD2);
}

TEST(CrcValid, TooShortFramesAreNeverValid) {
    EXPECT_FALSE(devlink::CrcValid({}));
    const std::uint8_t one[] = {0x00};
    EXPECT_FALSE(devlink::CrcValid(one));
}

TEST(RoundTenths, RoundsOnTheTenthsDigit) {
    const struct {
        double in;
        std::uint16_t out;
    } cases[] = {{0, 0},     {0.4, 0},         {0.5, 1},     {2.49, 2}, {2.5, 3},      {12.45, 12},
                 {12.5, 13}, {65535.4, 65535}, {65535.5, 0}, {-1.0, 0}, {1000.0, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(devlink::RoundTenths(c.in), c.out);
    }
}

}  // namespace
