// Line settings into termios flags, checked against the flag values each setting stands for.

#include "platform/posix/TermiosLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Runs serial line settings through EncodeLine and DecodeLine on termios records held in memory,
// so no device is opened. One test encodes over a record full of old flags, compares the flags
// with a table and decodes the record back. The other passes settings that must be refused and
// checks that speed and character size stay as they were. Each case builds its own record, so
// order does not matter.
TEST(TermiosLineTest, SettingsBecomeSpeedParitySizeAndStopFlags) {
    struct Case {
        platform::SerialLineSettings line;
        speed_t speed;
        tcflag_t parity;
        tcflag_t size;
        bool twoStopBits;
    };
    // Space and mark parity both need CMSPAR, and PARODD tells them apart: 'S' leaves it clear,
    // 'M' sets it.
    const Case cases[] = {
        {{9600, 'N', 8, 1}, B9600, 0, CS8, false},
        {{19200, 'E', 7, 2}, B19200, PARENB, CS7, true},
        {{115200, 'o', 8, 1}, B115200, PARENB | PARODD, CS8, false},
        {{4800, 'S', 6, 1}, B4800, PARENB | CMSPAR, CS6, false},
        {{1200, 'M', 5, 2}, B1200, PARENB | PARODD | CMSPAR, CS5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line.baud) + c.line.parity);
        termios settings{};
        // Flags of a previous setting must not survive.
        settings.c_cflag = CS5 | PARENB | PARODD | CMSPAR | CSTOPB;
        ASSERT_TRUE(platform::posix::EncodeLine(settings, c.line));
        EXPECT_EQ(cfgetospeed(&settings), c.speed);
        EXPECT_EQ(cfgetispeed(&settings), c.speed);
        EXPECT_EQ(settings.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
        EXPECT_EQ(settings.c_cflag & CSIZE, c.size);
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.twoStopBits);

        platform::SerialLineSettings decoded = platform::posix::DecodeLine(settings);
        // The 'o' case may come back as 'O', so both sides are raised to upper case before
        // comparing.
        decoded.parity = static_cast<char>(std::toupper(decoded.parity));
        platform::SerialLineSettings expected = c.line;
        expected.parity = static_cast<char>(std::toupper(expected.parity));
        EXPECT_EQ(decoded, expected);
    }
}

TEST(TermiosLineTest, SettingsTheSystemCannotExpressLeaveTheRecordAlone) {
    const platform::SerialLineSettings cases[] = {
        {12345, 'N', 8, 1}, {9600, 'X', 8, 1}, {9600, 'N', 4, 1},
        {9600, 'N', 9, 1},  {9600, 'N', 8, 0}, {9600, 'N', 8, 3},
    };
    for (const platform::SerialLineSettings& line : cases) {
        SCOPED_TRACE(std::to_string(line.baud) + line.parity + std::to_string(line.dataBits) +
                     std::to_string(line.stopBits));
        termios settings{};
        // No case below asks for 2400 baud or 7 data bits, so a partial write before the refusal
        // would show.
        cfsetospeed(&settings, B2400);
        settings.c_cflag |= CS7;
        EXPECT_FALSE(platform::posix::EncodeLine(settings, line));
        EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B2400));
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    }
}

}  // namespace
