/*
 * Turns the transports' configuration strings into values. Both struct parsers split their text at
 * ':' and give nullopt when the field count is wrong. The serial parser looks its fields up in the
 * tables below and stores positions, which Baud and ParityLetter later turn back into values; the
 * UDP parser and the watch port read leading digits instead, so odd numbers are accepted there.
 */
#include "transport/CommConfig.h"

#include <array>
#include <vector>

namespace Comm {
namespace {

constexpr std::array<std::string_view, 4> kPorts{"COM1", "COM2", "COM3", "COM4"};
constexpr std::array<std::string_view, 10> kBauds{"1200",  "2400",  "4800",   "9600",   "19200",
                                                  "38400", "57600", "115200", "128000", "256000"};
// Same order as kBauds: the position found there is used here, so "9600" gives index 3 and Baud()
// returns 9600.
constexpr std::array<int, 10> kBaudRates{1200,  2400,  4800,   9600,   19200,
                                         38400, 57600, 115200, 128000, 256000};
constexpr std::array<std::string_view, 5> kParityWords{"无校验", "奇校验", "偶校验", "0校验",
                                                       "1校验"};
// Same order as kParityWords, so both spellings share an index: "E" and "偶校验" give 2.
constexpr std::array<std::string_view, 5> kParityLetters{"N", "O", "E", "S", "M"};
constexpr std::array<std::string_view, 2> kDataBits{"8", "7"};
constexpr std::array<std::string_view, 2> kStopBits{"1", "2"};

// Empty fields are kept, so there is one more field than separators: "a::b" gives three, an empty
// text one. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == field) return static_cast<int>(i);
    }
    return -1;
}

// The number at the start of `text` as the C library's atoi reads it: white space, an
// optional sign, digits; 0 without digits. Wraps like the byte or word it is stored in.
std::int64_t LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // The remainder keeps long digit runs from overflowing, and leaves the low 8 or 16 bits
        // the callers keep unchanged: 65537 becomes port 1.
        value = (value * 10 + (text[at] - '0')) % (std::int64_t{1} << 32);
    }
    return negative ? -value : value;
}

}  // namespace

int SerialConfig::Baud() const {
    // Needs an index from 0 to 9, which ParseSerialConfig ensures by rejecting -1.
    return kBaudRates[static_cast<std::size_t>(baudIndex)];
}

char SerialConfig::ParityLetter() const {
    return kParityLetters[static_cast<std::size_t>(parityIndex)][0];
}

std::optional<SerialConfig> ParseSerialConfig(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text, ':');
    if (fields.size() != 5) return std::nullopt;
    SerialConfig config;
    config.portIndex = IndexOf(kPorts, fields[0]);
    config.baudIndex = IndexOf(kBauds, fields[1]);
    config.parityIndex = IndexOf(kParityWords, fields[2]);
    if (config.parityIndex < 0) config.parityIndex = IndexOf(kParityLetters, fields[2]);
    config.dataBitsIndex = IndexOf(kDataBits, fields[3]);
    config.stopBitsIndex = IndexOf(kStopBits, fields[4]);
    if (config.portIndex < 0 || config.baudIndex < 0 || config.parityIndex < 0 ||
        config.dataBitsIndex < 0 || config.stopBitsIndex < 0) {
        return std::nullopt;
    }
    return config;
}

std::optional<UdpConfig> ParseUdpConfig(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text, ':');
    if (fields.size() != 2) return std::nullopt;
    const std::vector<std::string_view> bytes = Split(fields[0], '.');
    if (bytes.size() != 4) return std::nullopt;
    std::uint32_t address = 0;
    for (const std::string_view b : bytes) {
        // The first number ends up in the highest byte: 1, 2, 3 and 4 give 0x01020304.
        address = address << 8 | static_cast<std::uint8_t>(LeadingNumber(b));
    }
    return UdpConfig{std::string(fields[0]), address,
                     static_cast<std::uint16_t>(LeadingNumber(fields[1]))};
}

std::uint16_t ParseWatchPort(std::string_view text) {
    return static_cast<std::uint16_t>(LeadingNumber(text));
}

}  // namespace Comm
