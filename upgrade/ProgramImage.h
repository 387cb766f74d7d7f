#pragma once
// A user-program image as the boot loader takes it: 512-byte packets in file order, the last
// one filled up with 0xFF. The packet count travels in 16 bits, so an image has at most 65535
// packets (33,553,920 bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace upgrade {

constexpr std::size_t kPacketSize = 512;
constexpr std::size_t kMostPackets = 65535;
constexpr std::size_t kLargestImage = kPacketSize * kMostPackets;
constexpr std::uint8_t kPacketFill = 0xFF;

using ProgramPacket = std::array<std::uint8_t, kPacketSize>;
using ProgramPackets = std::vector<ProgramPacket>;

// Cuts `image` into packets; an empty image gives none.
ProgramPackets CutIntoPackets(std::span<const std::uint8_t> image);

enum class ImageRead { Read, CannotOpen, Empty, TooLarge };

// Reads the file named `utf8Path` whole and cuts it into `packets`, which are replaced only
// when the result is Read. A file that cannot be read counts as CannotOpen; one longer than
// kLargestImage is TooLarge, and is not read beyond that length.
ImageRead ReadProgramImage(const std::string& utf8Path, ProgramPackets& packets);

}  // namespace upgrade
