#pragma once
// How long the module's answer to a request is, where its layout fixes that: the reader then
// ends the answer as soon as its bytes are there and their CRC checks, instead of waiting for
// the line to go quiet.

#include <cstddef>
#include <cstdint>
#include <span>

namespace devlink {

// The length in bytes, CRC included, of the answer to `request` (a whole frame with its CRC);
// 0 when it is not known: requests with answers of more than one form (identify, the
// hardware-version frame), acknowledgements whose length no table gives, and frames too short
// to be requests.
std::size_t ExpectedReplyLength(std::span<const std::uint8_t> request);

}  // namespace devlink
