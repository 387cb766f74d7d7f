#pragma once
// Recognising replies before they are dispatched, and choosing how long to wait for one.

#include <cstdint>
#include <span>
#include <string>

namespace devlink {

// Replies longer than this are dispatched without a CRC check.
constexpr std::size_t kCrcCheckedLength = 300;

// The hardware-version frame: starts with 0x55 and its third byte is 0x15.
bool IsHardwareVersionFrame(std::span<const std::uint8_t> reply);
// Its text: from the fourth byte up to a zero byte or the end, at most 16 characters.
std::string HardwareVersionText(std::span<const std::uint8_t> reply);

// The boot loader's identify answer: exactly 5 bytes, function 0x11, byte 2 0xFF.
bool IsBootLoaderAnswer(std::span<const std::uint8_t> reply);
// "%d.%d" of the high and low half of a version byte.
std::string BootVersionText(std::uint8_t version);

// False when a reply of at most 300 bytes fails its CRC; longer replies always pass.
bool ReplyCrcAccepted(std::span<const std::uint8_t> reply);

// Reply time-out in milliseconds for the request in flight.
unsigned ReplyTimeoutMs(int currentTag, int pendingOperation);

}  // namespace devlink
