// Requests of the I/O panel: the output image write, the analogue outputs' calibration
// points, and the high-speed inputs and outputs.

#include <algorithm>
#include <array>

#include "sim/Commands.h"

namespace sim {
namespace {

constexpr std::uint8_t kAqPoint = 0x02;
constexpr std::uint8_t kWriteRegisters = 0x10;
constexpr std::uint8_t kHighSpeedStart = 0xA0;
constexpr std::uint8_t kHighSpeedValues = 0xA1;

constexpr std::uint16_t kOutputRegister = 0x2714;
constexpr std::uint16_t kOutputCount = 4;
constexpr std::size_t kWriteHeader = 5;  // start, count, byte count

constexpr std::uint8_t kZeroValue = 0x10;
constexpr std::uint8_t kFullValue = 0x11;

// Firmware versions whose 0xA0 request has no DI20 and DI21 bytes.
constexpr std::array<std::uint16_t, 2> kShortHighSpeedVersions{0x2511, 0x1101};

std::uint16_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

Reply Echo(const ModuleState& state, std::uint8_t function, std::span<const std::uint8_t> payload) {
    return MakeFrame(state.address, function, payload);
}

void StoreCalibrationValue(ParameterBlock& block, int channel, bool full, std::uint16_t value) {
    if (channel == 0 && full) {
        block.SetAq0Full(value);
    } else if (channel == 0) {
        block.SetAq0Zero(value);
    } else if (full) {
        block.SetAq1Full(value);
    } else {
        block.SetAq1Zero(value);
    }
}

}  // namespace

// Only the four output words at 0x2714 can be written.
Reply WriteHoldingRegisters(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != kWriteHeader + 2 * kOutputCount || payload[4] != 2 * kOutputCount) {
        return MakeException(state.address, kWriteRegisters, kIllegalDataValue);
    }
    if (BigEndian(payload, 0) != kOutputRegister || BigEndian(payload, 2) != kOutputCount) {
        return MakeException(state.address, kWriteRegisters, kIllegalDataAddress);
    }
    IoImage& io = state.io;
    io.outputs0 = BigEndian(payload, kWriteHeader);
    io.outputs1 = BigEndian(payload, kWriteHeader + 2);
    io.aq0Value = BigEndian(payload, kWriteHeader + 4);
    io.aq1Value = BigEndian(payload, kWriteHeader + 6);
    // Written values take over from a driven calibration point.
    io.aqDrivenPoint = {-1, -1};
    return Echo(state, kWriteRegisters, payload.first(4));
}

// [0, channel, 0, point] drives a point; [0, channel, 0, item, value] stores a calibration
// value. The answer echoes the request, so its byte 3 names the channel and byte 5 the point
// or item.
Reply AqPoint(ModuleState& state, std::span<const std::uint8_t> payload) {
    const bool drive = payload.size() == 4;
    if ((!drive && payload.size() != 6) || payload[0] != 0 || payload[2] != 0) {
        return MakeException(state.address, kAqPoint, kIllegalDataValue);
    }
    const int channel = payload[1];
    const std::uint8_t item = payload[3];
    const bool known = drive ? item <= 1 : item == kZeroValue || item == kFullValue;
    if (channel > 1 || !known) return MakeException(state.address, kAqPoint, kIllegalDataAddress);
    if (drive) {
        state.io.aqDrivenPoint[static_cast<std::size_t>(channel)] = item;
    } else {
        StoreCalibrationValue(state.parameters, channel, item == kFullValue, BigEndian(payload, 4));
    }
    return Echo(state, kAqPoint, payload);
}

// One byte per function, nonzero to start: DI22, DI23, [DI21, DI20,] Q0.0, Q0.1; the bracketed
// bytes are missing for the firmware versions that have no DI20 and DI21 counters. The
// module's own functions have no exception answer: a request of the other form goes
// unanswered.
Reply HighSpeedStart(ModuleState& state, std::span<const std::uint8_t> payload) {
    const bool shortForm = std::ranges::find(kShortHighSpeedVersions, state.deviceVersion) !=
                           kShortHighSpeedVersions.end();
    if (payload.size() != (shortForm ? 4U : 6U)) return {};
    HighSpeedState& hs = state.io.highSpeed;
    hs.di22 = payload[0] != 0;
    hs.di23 = payload[1] != 0;
    if (!shortForm) {
        hs.di21 = payload[2] != 0;
        hs.di20 = payload[3] != 0;
    }
    hs.q00 = payload[payload.size() - 2] != 0;
    hs.q01 = payload[payload.size() - 1] != 0;
    return Echo(state, kHighSpeedStart, payload);
}

// Q0.0 and Q0.1 values, big-endian; a request of another length goes unanswered.
Reply HighSpeedValues(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != 4) return {};
    state.io.highSpeed.q00Value = BigEndian(payload, 0);
    state.io.highSpeed.q01Value = BigEndian(payload, 2);
    return Echo(state, kHighSpeedValues, payload);
}

}  // namespace sim
