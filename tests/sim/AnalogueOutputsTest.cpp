// What the simulated unit's analogue outputs really put out: its own gain and offset error,
// corrected through the calibration points it stores, driven points and switched levels.

#include <gtest/gtest.h>

#include "sim/Module.h"

namespace {

constexpr std::uint8_t kBothCurrent = 0x03;
constexpr std::uint8_t kBothVoltage = 0x33;
constexpr std::uint8_t kBothSwitched = 0x00;
constexpr double kTolerance = 0.0005;

struct OutputSetup {
    std::uint8_t flags;
    std::uint16_t zero0, full0;  // AQ0's calibration points in the block
    int drivenPoint;             // -1: the count below
    std::uint16_t count;
    std::uint16_t switchedBits;  // outputs1
};

TEST(AnalogueOutputsTest, FollowTheCountThroughTheUnitsErrorAndItsCalibrationPoints) {
    const struct {
        const char* what;
        OutputSetup setup;
        sim::Quantity quantity;
        double aq0;
        double aq1;
    } cases[] = {
        // Factory points are the design values: the unit's own error shows.
        {"20 mA uncalibrated",
         {kBothCurrent, 1250, 3875, -1, 5000, 0},
         sim::Quantity::Current,
         1.0125 * 20 + 0.05,
         0.99 * 20 - 0.02},
        {"0 mA cannot go below zero",
         {kBothCurrent, 1250, 3875, -1, 0, 0},
         sim::Quantity::Current,
         0.05,
         0.0},
        {"full point driven",
         {kBothCurrent, 1250, 3875, 1, 0, 0},
         sim::Quantity::Current,
         1.0125 * 15.5 + 0.05,
         0.99 * 15.5 - 0.02},
        {"zero point driven",
         {kBothCurrent, 1250, 3875, 0, 0, 0},
         sim::Quantity::Current,
         1.0125 * 5 + 0.05,
         0.99 * 5 - 0.02},
        // AQ0 calibrated with what it measured at its points (5.1125 and 15.74375 mA): exact.
        {"20 mA calibrated",
         {kBothCurrent, 1278, 3936, -1, 5000, 0},
         sim::Quantity::Current,
         20.0 + 0.0158,
         0.99 * 20 - 0.02},
        {"10 V uncalibrated",
         {kBothVoltage, 6000, 17000, -1, 10000, 0},
         sim::Quantity::Voltage,
         1.008 * 10 + 0.03,
         0.993 * 10 - 0.04},
        {"switched high",
         {kBothSwitched, 0, 0, -1, 0, 3},
         sim::Quantity::Voltage,
         1.008 * 20 + 0.03,
         0.993 * 20 - 0.04},
        {"switched low",
         {kBothSwitched, 0, 0, -1, 0, 0},
         sim::Quantity::Voltage,
         1.008 * -2 + 0.03,
         0.993 * -2 - 0.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Module module(sim::Model::RAZ6100, 1);
        sim::ParameterBlock& block = module.parameters();
        block.SetAqFlags(c.setup.flags);
        block.SetAq0Zero(c.setup.zero0);
        block.SetAq0Full(c.setup.full0);
        const bool voltage = c.setup.flags == kBothVoltage;
        block.SetAq1Zero(voltage ? 6000 : 1250);
        block.SetAq1Full(voltage ? 17000 : 3875);
        module.io().aqDrivenPoint = {c.setup.drivenPoint, c.setup.drivenPoint};
        module.io().aq0Value = c.setup.count;
        module.io().aq1Value = c.setup.count;
        module.io().outputs1 = c.setup.switchedBits;
        const sim::AnalogueOutput aq0 = module.AnalogueOutputNow(0);
        const sim::AnalogueOutput aq1 = module.AnalogueOutputNow(1);
        EXPECT_EQ(aq0.quantity, c.quantity);
        EXPECT_EQ(aq1.quantity, c.quantity);
        // The calibrated case is off by the resolution of the stored points only.
        EXPECT_NEAR(aq0.value, c.aq0, c.setup.zero0 == 1278 ? 0.02 : kTolerance);
        EXPECT_NEAR(aq1.value, c.aq1, kTolerance);
    }
}

}  // namespace
