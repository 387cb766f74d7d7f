#include "sim/AnalogueOutputs.h"

#include <algorithm>

#include "sim/ModuleState.h"

namespace sim {
namespace {

// An output stage cannot drive below zero nor beyond its supply.
constexpr double kMostMilliamps = 24.0;
constexpr double kMostVolts = 24.0;

struct Design {
    double zero;
    double full;
    double countsPerUnit;
    double most;
};

constexpr Design kCurrentDesign{kDesignZeroMilliamps, kDesignFullMilliamps, kCountsPerMilliamp,
                                kMostMilliamps};
constexpr Design kVoltageDesign{kDesignZeroVolts, kDesignFullVolts, kCountsPerVolt, kMostVolts};

bool IsAnalogue(std::uint8_t aqFlags, int channel) {
    return (static_cast<unsigned>(aqFlags) >> channel & 1U) != 0;
}

bool IsVoltage(std::uint8_t aqFlags, int channel) {
    return (static_cast<unsigned>(aqFlags) >> (channel + 4) & 1U) != 0;
}

double Real(const StageError& error, double design) {
    return error.gain * design + error.offset;
}

// The design output that the firmware sets for `count`: the count placed between the measured
// values of the two calibration points, mapped onto the design values of those points.
double DesignFor(const Design& design, std::uint16_t count, const AqPoints& points) {
    const double wanted = count / design.countsPerUnit;
    const double zero = points.zero / design.countsPerUnit;
    const double full = points.full / design.countsPerUnit;
    if (full == zero) return wanted;  // no usable points: the count as it is
    return design.zero + (wanted - zero) * (design.full - design.zero) / (full - zero);
}

AqPoints PointsOf(const ModuleState& state, int channel) {
    const ParameterBlock& block = state.parameters;
    return channel == 0 ? AqPoints{block.aq0Zero(), block.aq0Full()}
                        : AqPoints{block.aq1Zero(), block.aq1Full()};
}

}  // namespace

AnalogueOutput OutputOf(const ModuleState& state, int channel) {
    const UnitErrors& errors = state.unitErrors;
    const std::uint8_t flags = state.parameters.aqFlags();
    const auto c = static_cast<std::size_t>(channel);
    if (!IsAnalogue(flags, channel)) {
        const bool on = state.io.Output(16 + channel);  // AQ0 and AQ1 as outputs: bits 16, 17
        return {Quantity::Voltage,
                Real(errors.voltage[c], on ? kSwitchedHighVolts : kSwitchedLowVolts)};
    }
    const bool voltage = IsVoltage(flags, channel);
    const Design& design = voltage ? kVoltageDesign : kCurrentDesign;
    const StageError& error = voltage ? errors.voltage[c] : errors.current[c];
    const int point = state.io.aqDrivenPoint[c];
    const std::uint16_t count = channel == 0 ? state.io.aq0Value : state.io.aq1Value;
    const double set = point == 0   ? design.zero
                       : point == 1 ? design.full
                                    : DesignFor(design, count, PointsOf(state, channel));
    return {voltage ? Quantity::Voltage : Quantity::Current,
            std::clamp(Real(error, set), 0.0, design.most)};
}

}  // namespace sim
