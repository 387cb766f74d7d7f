/*
 * Compares the numbers taken from the form with the largest value each may have, by walking a
 * table and returning the message of the first one that is too large.
 */
#include "module/parameters/ParameterChecks.h"

#include <cstdint>

namespace module {
namespace {

constexpr std::uint32_t kMaxWord = 65535;
constexpr std::uint32_t kMaxErrorCount = 255;  // one byte

struct Check {
    std::uint32_t ParameterNumbers::*field;
    std::uint32_t limit;
    std::string_view message;
};

// The row order decides which message appears first. Both ports use the same texts, so a message
// does not tell which port is meant.
constexpr Check kChecks[] = {
    {&ParameterNumbers::debounce, kMaxWord, "\"DI防抖时间\"错误，请检查"},
    {&ParameterNumbers::port1ErrorCount, kMaxErrorCount, "\"通信最大错误次数\"错误，请检查"},
    {&ParameterNumbers::port1TimeInterval, kMaxWord, "\"从设备通信间隔时间\"错误，请检查"},
    {&ParameterNumbers::port1WaitTime, kMaxWord, "\"从设备通信等待时间\"错误，请检查"},
    {&ParameterNumbers::recoveryWord, kMaxWord, "\"从设备自恢复控制字\"错误，请检查"},
    {&ParameterNumbers::recoveryScan, kMaxWord, "\"从设备自恢复扫描时间\"错误，请检查"},
    {&ParameterNumbers::port2ErrorCount, kMaxErrorCount, "\"通信最大错误次数\"错误，请检查"},
    {&ParameterNumbers::port2TimeInterval, kMaxWord, "\"从设备通信间隔时间\"错误，请检查"},
    {&ParameterNumbers::port2WaitTime, kMaxWord, "\"从设备通信等待时间\"错误，请检查"},
};

}  // namespace

std::optional<std::string_view> FirstRefusal(const ParameterNumbers& numbers) {
    for (const Check& check : kChecks) {
        // The numbers are unsigned, so a typed -1 arrives as 4294967295 and fails the upper limit;
        // no lower check is needed.
        if (numbers.*check.field > check.limit) return check.message;
    }
    return std::nullopt;
}

}  // namespace module
