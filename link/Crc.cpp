/*
 * Computes the frame checksum from a table built at compile time and rounds analogue values to
 * 16-bit counts. Crc16 does the work; ComputeCrc appends its result to a buffer and CrcValid runs
 * it over a whole frame.
 */
#include "link/Crc.h"

#include <array>
#include <cmath>

namespace devlink {
namespace {

// The usual pair of tables: high and low byte of the CRC for each index.
struct CrcTables {
    std::array<std::uint8_t, 256> high{};
    std::array<std::uint8_t, 256> low{};
};

constexpr CrcTables MakeTables() {
    CrcTables t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            // One division step on the reflected polynomial; eight of them fold a whole byte into
            // the table entry.
            crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0xA001U : crc >> 1;
        }
        t.low[i] = static_cast<std::uint8_t>(crc & 0xFFU);
        t.high[i] = static_cast<std::uint8_t>(crc >> 8);
    }
    return t;
}

constexpr CrcTables kTables = MakeTables();

}  // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
    unsigned crc = 0xFFFF;
    for (std::uint8_t b : bytes) {
        const unsigned index = (crc ^ b) & 0xFFU;
        crc = (crc >> 8) ^ (static_cast<unsigned>(kTables.high[index]) << 8 | kTables.low[index]);
    }
    return static_cast<std::uint16_t>(crc);
}

std::uint16_t ComputeCrc(std::span<std::uint8_t> buffer, std::uint16_t n) {
    const std::uint16_t crc = Crc16(buffer.first(n));
    const auto lowByte = static_cast<std::uint8_t>(crc & 0xFFU);
    const auto highByte = static_cast<std::uint8_t>(crc >> 8);
    // The low byte goes first: with this order, running Crc16 on over the two check bytes brings
    // the remainder to 0, which CrcValid relies on.
    buffer[n] = lowByte;
    buffer[n + 1U] = highByte;
    return static_cast<std::uint16_t>(lowByte << 8 | highByte);
}

bool CrcValid(std::span<const std::uint8_t> frame) {
    return frame.size() >= 2 && Crc16(frame) == 0;
}

std::uint16_t RoundTenths(double x) {
    // Negative, NaN and huge inputs have no 16-bit count; they give 0 or wrap, never UB.
    if (!(x >= 0.0)) return 0;
    x = std::fmod(x, 65536.0);
    const double tenths = std::trunc(x * 10.0);
    const auto lastDigit = static_cast<long long>(std::fmod(tenths, 10.0));
    // Looks at the first decimal only: 2.47 has 24 tenths and gives 2, while 2.5 has 25 and gives
    // 3. 65535.5 rounds to 65536, which the mask turns into 0.
    const double whole = lastDigit > 4 ? std::trunc(x + 1.0) : std::trunc(x);
    return static_cast<std::uint16_t>(static_cast<unsigned long long>(whole) & 0xFFFFU);
}

}  // namespace devlink
