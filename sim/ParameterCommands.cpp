// Writes of the module's identity and system parameters: the parameter block (0x7E) and the
// hardware version with the device number (0x91).

#include <algorithm>
#include <string>
#include <utility>

#include "sim/Commands.h"

namespace sim {
namespace {

constexpr std::uint8_t kWriteParameters = 0x7E;
constexpr std::uint8_t kWriteIdentity = 0x91;

constexpr std::size_t kParameterPayload = 48;  // frame bytes 2 to 49
constexpr std::size_t kIdentityText = 16;      // each of the two 0x91 texts

// The write request's fields by their position in the request frame (the payload starts at
// frame byte 2); 16- and 32-bit fields are little-endian. Its layout is not the read answer's.
class WriteRequest {
  public:
    explicit WriteRequest(std::span<const std::uint8_t> payload) : payload_(payload) {}

    std::uint8_t U8(std::size_t at) const { return payload_[at - 2]; }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8);
    }
    std::int32_t I32(std::size_t at) const {
        const auto bits =
            static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
        return static_cast<std::int32_t>(bits);
    }
    // Bytes 34 and 35 are 55 AA when the port-2 fields follow.
    bool HasPort2() const { return U8(34) == 0x55 && U8(35) == 0xAA; }

  private:
    std::span<const std::uint8_t> payload_;
};

// Analogue mode of output `channel` as the block's flags give it: voltage, or current.
bool InVoltageMode(std::uint8_t aqFlags, std::size_t channel) {
    return ((static_cast<unsigned>(aqFlags) >> (channel + 4)) & 1U) != 0;
}

AqPoints BlockPoints(const ParameterBlock& block, std::size_t channel) {
    return channel == 0 ? AqPoints{block.aq0Zero(), block.aq0Full()}
                        : AqPoints{block.aq1Zero(), block.aq1Full()};
}

void SetBlockPoints(ParameterBlock& block, std::size_t channel, const AqPoints& points) {
    if (channel == 0) {
        block.SetAq0Zero(points.zero);
        block.SetAq0Full(points.full);
    } else {
        block.SetAq1Zero(points.zero);
        block.SetAq1Full(points.full);
    }
}

// The module keeps calibration points per analogue mode: an output that changes between
// voltage and current puts its present points away and brings out those of its new mode.
void SetAqFlags(ModuleState& state, std::uint8_t flags) {
    ParameterBlock& block = state.parameters;
    for (std::size_t channel = 0; channel < 2; ++channel) {
        if (InVoltageMode(block.aqFlags(), channel) == InVoltageMode(flags, channel)) continue;
        const AqPoints present = BlockPoints(block, channel);
        SetBlockPoints(block, channel, state.otherModeAqPoints[channel]);
        state.otherModeAqPoints[channel] = present;
    }
    block.SetAqFlags(flags);
}

void WriteIdentityFields(ParameterBlock& block, const WriteRequest& r) {
    block.SetSoftAddress(r.U8(2));
    block.SetSerialNumber(r.I32(3));
    block.SetProductionYear(r.U16(7));
    block.SetProductionMonth(r.U8(9));
    block.SetProductionDay(r.U8(10));
    block.SetProductionHour(r.U8(11));
    block.SetProductionMinute(r.U8(12));
    block.SetProductionSecond(r.U8(13));
}

void WritePortFields(ParameterBlock& block, const WriteRequest& r) {
    block.SetPort1Format(r.U8(14));
    block.SetPort1Protocol(r.U8(15));
    block.SetPort2Format(r.U8(16));
    block.SetPort2Protocol(r.U8(17));
    block.SetPort1Role(r.U8(18));
    block.SetPort2Role(r.U8(19));
    block.SetDiDebounce(r.U16(21));
    block.SetPort1ErrorCount(r.U8(23));
    block.SetPort1TimeInterval(r.U16(24));
    block.SetPort1WaitTime(r.U16(26));
    block.SetSelfRecoveryControl(r.U16(28));
    block.SetSelfRecoveryScanInterval(r.U16(30));
    block.SetPort1IntervalTime(r.U8(32));
    block.SetPort2IntervalTime(r.U8(33));
    if (!r.HasPort2()) return;
    block.SetPort2ErrorCount(r.U8(36));
    block.SetPort2TimeInterval(r.U16(37));
    block.SetPort2WaitTime(r.U16(39));
}

// The text up to its first zero byte.
std::string TextField(std::span<const std::uint8_t> bytes) {
    const auto end = std::ranges::find(bytes, std::uint8_t{0});
    return {bytes.begin(), end};
}

}  // namespace

// Stores the request field by field. The soft address is kept in the block only: the module
// goes on answering at the address it started with.
Reply WriteParameterBlock(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != kParameterPayload) {
        return MakeException(state.address, kWriteParameters, kIllegalDataValue);
    }
    const WriteRequest request(payload);
    WriteIdentityFields(state.parameters, request);
    WritePortFields(state.parameters, request);
    SetAqFlags(state, request.U8(20));
    return MakeFrame(state.address, kWriteParameters, {});
}

// Sixteen bytes of hardware version, then sixteen of device number, each ASCII.
Reply WriteHardwareIdentity(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != 2 * kIdentityText) {
        return MakeException(state.address, kWriteIdentity, kIllegalDataValue);
    }
    state.hardwareVersion = TextField(payload.first(kIdentityText));
    state.deviceNumber = TextField(payload.subspan(kIdentityText));
    return MakeFrame(state.address, kWriteIdentity, {});
}

}  // namespace sim
