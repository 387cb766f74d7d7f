#pragma once
// One line in plain words for a module-link frame, by its function code, for the traffic
// record, in Chinese as the tool's other texts: "0x7F 读模块参数, 地址 5".

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace devlink {

// `fromTool`: a request the tool sent (true) or a block the module sent (false). Blocks too
// short for a function byte, and unknown function codes, are still described.
std::string DescribeFrame(std::span<const std::uint8_t> frame, bool fromTool);

// The function byte a frame carries for filtering by function; nullopt for the
// hardware-version framing and for blocks shorter than two bytes.
std::optional<std::uint8_t> FrameFunction(std::span<const std::uint8_t> frame);

// Every function code of the module protocol with its name, in code order.
struct KnownFunction {
    std::uint8_t code;
    const char* name;
};
std::span<const KnownFunction> KnownFunctions();

}  // namespace devlink
