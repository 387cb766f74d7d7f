// The transports' configuration strings: what is accepted, what is refused, what is stored.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/UdpSocket.h"
#include "transport/CommConfig.h"

namespace {

using platform::Ipv4;

TEST(SerialConfigTest, AcceptsExactlyTheListedFields) {
    struct Case {
        const char* text;
        bool valid;
        int port = 0, baud = 0;
        char parity = 0;
        int dataBits = 0, stopBits = 0;
    } cases[] = {
        {"COM1:9600:N:8:1", true, 1, 9600, 'N', 8, 1},
        {"COM4:256000:M:7:2", true, 4, 256000, 'M', 7, 2},
        {"COM2:1200:奇校验:8:1", true, 2, 1200, 'O', 8, 1},
        {"COM3:115200:偶校验:8:2", true, 3, 115200, 'E', 8, 2},
        {"COM3:4800:0校验:8:1", true, 3, 4800, 'S', 8, 1},
        {"COM3:4800:1校验:8:1", true, 3, 4800, 'M', 8, 1},
        {"COM1:9600:无校验:8:1", true, 1, 9600, 'N', 8, 1},
        {"COM5:9600:N:8:1", false},    // only COM1 to COM4
        {"COM1:14400:N:8:1", false},   // not in the baud list
        {"COM1:9600:n:8:1", false},    // parity letters are upper case
        {"com1:9600:N:8:1", false},    // so are port names
        {"COM1:9600:N:6:1", false},    // 8 or 7 data bits
        {"COM1:9600:N:8:1.5", false},  // 1 or 2 stop bits
        {"COM1:9600:N:8", false},      // four fields
        {"COM1:9600:N:8:1:", false},   // six fields
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Comm::SerialConfig> config = Comm::ParseSerialConfig(c.text);
        ASSERT_EQ(config.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(config->PortNumber(), c.port);
        EXPECT_EQ(config->Baud(), c.baud);
        EXPECT_EQ(config->ParityLetter(), c.parity);
        EXPECT_EQ(config->DataBits(), c.dataBits);
        EXPECT_EQ(config->StopBits(), c.stopBits);
    }
}

TEST(UdpConfigTest, NeedsAFourPartHostAndAPort) {
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t address = 0;
        std::uint16_t port = 0;
    } cases[] = {
        {"192.168.1.20:11000", true, Ipv4(192, 168, 1, 20), 11000},
        {"127.0.0.5:11000", true, Ipv4(127, 0, 0, 5), 11000},
        {"10.0.0.300:7", true, Ipv4(10, 0, 0, 44), 7},  // each number kept as one byte
        {"a.b.c.d:x", true, 0, 0},                      // numbers read the C way: 0
        {"192.168.1.20", false},                        // no port
        {"192.168.1:11000", false},                     // three dotted parts
        {"1.2.3.4.5:11000", false},
        {"1.2.3.4:11000:1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Comm::UdpConfig> config = Comm::ParseUdpConfig(c.text);
        ASSERT_EQ(config.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(config->address, c.address);
        EXPECT_EQ(config->port, c.port);
    }
    EXPECT_EQ(Comm::ParseWatchPort("11000"), 11000);
    EXPECT_EQ(Comm::ParseWatchPort("none"), 0);
}

}  // namespace
