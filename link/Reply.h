#pragma once
// Recognising replies before they are dispatched, and choosing how long to wait for one.

#include <cstdint>
#include <span>
#include <string>

namespace devlink {

// Replies longer than this are not CRC-checked; they pass only as the long answer awaited.
constexpr std::size_t kCrcCheckedLength = 300;
// The one long answer a request has: the SM retention area (0xA4) comes back in 516 bytes.
constexpr std::size_t kRetentionAnswerLength = 516;

// The hardware-version frame: starts with 0x55 and its third byte is 0x15.
bool IsHardwareVersionFrame(std::span<const std::uint8_t> reply);
// Its text in UTF-8: the module's code page 936 bytes from the fourth byte up to a zero byte or
// the end, at most 16 bytes.
std::string HardwareVersionText(std::span<const std::uint8_t> reply);

// The boot loader's identify answer: exactly 5 bytes, function 0x11, byte 2 0xFF.
bool IsBootLoaderAnswer(std::span<const std::uint8_t> reply);
// "%d.%d" of the high and low half of a version byte.
std::string BootVersionText(std::uint8_t version);

enum class ReplyCheck {
    Intact,    // dispatch it
    CrcError,  // up to 300 bytes and its CRC fails
    Corrupt,   // longer than 300 bytes and not the long answer of the request in flight
};

// Checks a received block against `request`, the frame in flight (empty when none is).
// Blocks of up to 300 bytes must carry a valid CRC. A longer block is taken without its CRC
// only when it is exactly the long answer of the request in flight: its function byte and
// length match. Anything else that long is noise on the line (a long block carries no
// check, so taking it on its function byte alone turns noise into answers).
ReplyCheck CheckReply(std::span<const std::uint8_t> reply, std::span<const std::uint8_t> request);

// Reply time-out in milliseconds for the request in flight.
unsigned ReplyTimeoutMs(int currentTag, int pendingOperation);

}  // namespace devlink
