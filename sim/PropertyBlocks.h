#pragma once
// The three blocks the tool edits as property pages: control parameters (0xA6 read, 0xA7
// write), redundancy (0xA2, 0xA3) and the SM retention area (0xA4, 0xA5). Each is a parameter
// group, so that the restore commands bring it back like the others.

#include <cstddef>

namespace sim {

// Bytes between the function byte and the CRC, the same in the read answer and the write.
constexpr std::size_t kControlBlockSize = 242;
constexpr std::size_t kRedundancyBlockSize = 208;
constexpr std::size_t kRetentionBlockSize = 512;  // 128 values of 32 bits, low byte first

}  // namespace sim
