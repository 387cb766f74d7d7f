#include "sim/Frame.h"

#include <algorithm>
#include <array>

#include "link/Crc.h"

namespace sim {

void AppendCrc(Reply& frame) {
    const std::uint16_t crc = devlink::Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFFU));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

Reply MakeFrame(std::uint8_t address, std::uint8_t function,
                std::span<const std::uint8_t> payload) {
    // Sized once for the whole frame: one allocation, and no growth path in which GCC 12's
    // optimiser reports a false out-of-bounds copy.
    Reply frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(address);
    frame.push_back(function);
    frame.insert(frame.end(), payload.begin(), payload.end());
    AppendCrc(frame);
    return frame;
}

Reply MakeException(std::uint8_t address, std::uint8_t function, std::uint8_t code) {
    const std::array<std::uint8_t, 1> payload{code};
    return MakeFrame(address, static_cast<std::uint8_t>(function | 0x80U), payload);
}

bool IsHardwareVersionRequest(std::span<const std::uint8_t> request) {
    // The CRC bytes 7E 8F belong to the single byte 0x15; the frame is fixed.
    static constexpr std::array<std::uint8_t, 7> kRequest{0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA};
    return std::ranges::equal(request, kRequest);
}

}  // namespace sim
