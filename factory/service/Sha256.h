#pragma once
// SHA-256 of a byte string, as 64 lower-case hexadecimal digits: the name the factory store
// gives an image's bytes, so that what a unit received can be told from what the store holds.

#include <cstdint>
#include <span>
#include <string>

namespace factory {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace factory
