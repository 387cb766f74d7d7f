// The calibration dialog's link to the measuring device, against the simulated meter on
// loopback under the virtual host: both packets byte for byte as the protocol tables give them,
// the device addresses, the readings following the simulated module's outputs, the texts, and
// the meter's faults.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dialogs/calibration/CMeterLink.h"
#include "dialogs/calibration/MeterProtocol.h"
#include "sim/Meter.h"
#include "sim/Module.h"
#include "tests/comm/CommFixture.h"
#include "tests/sim/ReferenceCrc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using calibration::OutputType;
using simtest::WithCrc;

class Events final : public calibration::MeterLinkEvents {
  public:
    void ShowInformation(const std::string& text) override { information.push_back(text); }
    void ShowReadings(const std::array<std::string, 2>& r) override { readings.push_back(r); }
    void OnMeterTimeout() override { ++timeouts; }
    void OnMeterAddressInvalid(const std::string& problem) override {
        addressProblems.push_back(problem);
    }

    std::vector<std::string> information;
    std::vector<std::string> addressProblems;
    std::vector<std::array<std::string, 2>> readings;
    int timeouts = 0;
};

struct MeterFaultCase {
    const char* what;
    sim::MeterFaults faults;
    std::int64_t replyAfterMs;  // -1: no reply taken, the link times out after 1000 ms
    bool shown;
};

class MeterLinkTest : public ::testing::Test {
  protected:
    MeterLinkTest() {
        currentMeter->ServeOn(world.host);
        settings.mip = currentMeter->AddressText();
        settings.vip = settings.mip;  // one instrument, switched between current and voltage
        module.parameters().SetAqFlags(0x03);  // both outputs current, factory points
        module.parameters().SetAq0Zero(1250);
        module.parameters().SetAq0Full(3875);
        module.parameters().SetAq1Zero(1250);
        module.parameters().SetAq1Full(3875);
    }

    // The I/O panel's output write, as the module gets it on its line.
    void DriveAq(std::uint16_t aq0, std::uint16_t aq1) {
        const Bytes request =
            WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00,
                     static_cast<std::uint8_t>(aq0 >> 8), static_cast<std::uint8_t>(aq0 & 0xFF),
                     static_cast<std::uint8_t>(aq1 >> 8), static_cast<std::uint8_t>(aq1 & 0xFF)});
        ASSERT_FALSE(module.Handle(request).empty());
    }

    // Switches the meter to current and reads it: the readings shown.
    std::array<std::string, 2> ReadCurrent() {
        link.SetMeasuringMode(calibration::kMeasureCurrent);
        link.SwitchMeasuringMode();
        world.host.RunPending();
        link.ReadInputs(OutputType::Current);
        world.host.RunPending();
        EXPECT_FALSE(events.readings.empty());
        return events.readings.empty() ? std::array<std::string, 2>{} : events.readings.back();
    }

    // One read at the current meter under each case's faults, followed for three seconds.
    void ExpectReadsUnder(std::span<const MeterFaultCase> cases) {
        for (const MeterFaultCase& c : cases) {
            SCOPED_TRACE(c.what);
            events = Events();
            currentMeter->faults() = c.faults;
            link.ReadInputs(OutputType::Current);
            world.host.RunPending();
            if (c.replyAfterMs > 0) {
                world.host.Advance(c.replyAfterMs - 1);
                EXPECT_TRUE(events.readings.empty());
                world.host.Advance(1);
            }
            EXPECT_EQ(!events.readings.empty(), c.shown);
            EXPECT_EQ(events.information.empty(), !c.shown);
            // A reply that is none of the protocol's ends the request, so it fails at once.
            const int failedAtOnce = c.faults.wrongFirstByte ? 1 : 0;
            world.host.Advance(999 - std::max<std::int64_t>(c.replyAfterMs, 0));
            EXPECT_EQ(events.timeouts, failedAtOnce);
            world.host.Advance(1);
            EXPECT_EQ(events.timeouts, c.replyAfterMs < 0 ? 1 : failedAtOnce);
            world.host.Advance(2000);
        }
    }

    commtest::CommWorld world;
    sim::Module module{sim::Model::RAZ6100, 1};
    std::unique_ptr<sim::Meter> currentMeter = sim::Meter::OnFreeLoopback(module);
    app::AppSettings settings;
    Events events;
    calibration::CMeterLink link{world.context, settings, events};
};

TEST_F(MeterLinkTest, BothPacketsGoOutByteForByteToTheirDevices) {
    RAZ_SKIP_WITHOUT_LOOPBACK_ALIASES();
    const std::unique_ptr<sim::Meter> voltageMeter = sim::Meter::OnFreeLoopback(module);
    voltageMeter->ServeOn(world.host);
    settings.vip = voltageMeter->AddressText();
    link.SetMeasuringMode(calibration::kMeasureCurrent);
    link.SwitchMeasuringMode();  // always at vip
    world.host.RunPending();
    EXPECT_EQ(voltageMeter->LastRequest(),
              (Bytes{0x0D, 0, 0, 0, 19, 0, 1, 0, 0, 0, 0x13, 0x27, 0x0E, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(voltageMeter->mode(), sim::MeterMode::Current);
    EXPECT_EQ(events.information, std::vector<std::string>{"转换电流电压检测设备成功"});

    link.ReadInputs(OutputType::Current);  // a current type reads at mip
    world.host.RunPending();
    EXPECT_EQ(currentMeter->LastRequest(),
              (Bytes{0x0C, 0, 0, 0, 16, 0, 2, 0, 0, 0, 0x6E, 0, 0, 0, 0, 0}));
    EXPECT_EQ(events.information.back(), "读AI成功");
    EXPECT_EQ(events.readings.size(), 1U);

    link.ReadInputs(OutputType::Switched);  // voltage and switched types read at vip
    world.host.RunPending();
    EXPECT_EQ(voltageMeter->LastRequest(),
              (Bytes{0x0C, 0, 0, 0, 16, 0, 3, 0, 0, 0, 0x6E, 0, 0, 0, 0, 0}));
    link.ReadInputs(OutputType::None);  // no type: where the previous request went
    world.host.RunPending();
    EXPECT_EQ(voltageMeter->RequestCount(), 3U);
    EXPECT_EQ(currentMeter->RequestCount(), 1U);
}

TEST_F(MeterLinkTest, ReadingsFollowTheModulesOutputsThroughTheUnitsError) {
    DriveAq(5000, 5000);  // 20 mA each: the uncalibrated unit puts out 20.3 and 19.78 mA
    EXPECT_EQ(ReadCurrent(), (std::array<std::string, 2>{"20.300", "19.780"}));
    DriveAq(3000, 0);  // AQ0 changed to 12 mA, AQ1 to 0
    EXPECT_EQ(ReadCurrent(), (std::array<std::string, 2>{"12.200", "0.000"}));

    // AQ0's points written as measured at the driven points (5.112 and 15.744 mA): the same
    // 20 mA now reads 20 mA.
    for (const Bytes& write : {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x04, 0xFE}),
                               WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x0F, 0x60})}) {
        ASSERT_FALSE(module.Handle(write).empty());
    }
    DriveAq(5000, 5000);
    EXPECT_EQ(ReadCurrent()[0], "20.000");

    // Measuring voltage, the meter sees nothing of a current output.
    link.SetMeasuringMode(calibration::kMeasureVoltage);
    link.SwitchMeasuringMode();
    world.host.RunPending();
    link.ReadInputs(OutputType::Voltage);
    world.host.RunPending();
    EXPECT_EQ(events.readings.back(), (std::array<std::string, 2>{"0.000", "0.000"}));
}

TEST_F(MeterLinkTest, MeterFaults) {
    const MeterFaultCase cases[] = {
        {"silent", {true, false, false, 0}, -1, false},
        // Not shown: the transport took it as the answer, so the request fails at once.
        {"wrong first byte", {false, false, true, 0}, 0, false},
        {"late", {false, false, false, 300}, 300, true},
    };
    ExpectReadsUnder(cases);
    EXPECT_EQ(link.LastReply().size(), 16U);
}

TEST_F(MeterLinkTest, AnAnswerFromAForeignAddressIsNotTaken) {
    RAZ_SKIP_WITHOUT_LOOPBACK_ALIASES();
    const MeterFaultCase foreign{"from a foreign address", {false, true, false, 0}, -1, false};
    ExpectReadsUnder({&foreign, 1});
}

TEST(MeterProtocolTest, ReadingsAndRepliesAsTheDeviceSendsThem) {
    EXPECT_EQ(calibration::ReadingText(-5), "-0.010");
    EXPECT_EQ(calibration::ReadingText(10000), "20.000");
    EXPECT_EQ(calibration::ReadingText(-32768), "-65.536");
    const Bytes reply{'L', 0, 0, 0, 0, 0, 0, 0, 0x6E, 0, 0, 0, 0xFB, 0xFF, 0x10, 0x27};
    const auto parsed = calibration::ParseMeterReply(reply);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->command, 110);
    EXPECT_EQ(parsed->raw, (std::array<std::int16_t, 2>{-5, 10000}));
    EXPECT_FALSE(calibration::ParseMeterReply(Bytes(reply.begin(), reply.end() - 1)));
    Bytes other = reply;
    other[0] = 'K';
    EXPECT_FALSE(calibration::ParseMeterReply(other));
}

}  // namespace
