// Dotted IPv4 texts: read as four decimal fields, written back without leading zeros.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/UdpSocket.h"

namespace {

TEST(Ipv4Text, DottedAddressesAreReadAsDecimal) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> address;
    };
    // A field has one to three digits and a value up to 255. So 001 is accepted, while 0010 is
    // refused for its length although its value would fit.
    const Case cases[] = {
        {"192.168.1.10", platform::Ipv4(192, 168, 1, 10)},
        {"192.168.001.010", platform::Ipv4(192, 168, 1, 10)},  // never octal 8
        {"127.0.0.008", platform::Ipv4(127, 0, 0, 8)},
        {"0.0.0.0", platform::Ipv4(0, 0, 0, 0)},
        {"255.255.255.255", platform::Ipv4(255, 255, 255, 255)},
        {"192.168.1", std::nullopt},
        {"192.168.1.10.", std::nullopt},
        {"192.168.1.256", std::nullopt},
        {"192.168.1.0010", std::nullopt},
        {"192.168..10", std::nullopt},
        {" 192.168.1.10", std::nullopt},
        {"192.168.1.10 ", std::nullopt},
        {"192.168.1.+1", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"meter.local", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ParseDottedIpv4(c.text), c.address) << c.text;
    }
    // Dereferenced without a check, so this text must parse. 010 comes back as 10; read as octal
    // it would be 8.
    EXPECT_EQ(platform::DottedText(*platform::ParseDottedIpv4("010.001.000.100")), "10.1.0.100");
}

}  // namespace
