// The simulated module's parameter-block write (0x7E) and identity write (0x91), with
// requests written down by hand from the protocol tables.

#include <gtest/gtest.h>

#include <string>

#include "ReferenceCrc.h"
#include "sim/Module.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

// A 0x7E request to address 1: soft address 7, serial 56789, 2024-02-09 13:05:07; port 1 at
// 500K, 2 stop bits, 7 data bits, Mark parity, ZigBee, master; port 2 at 38400, even parity,
// USS, slave; AQ0 current, AQ1 voltage; debounce 300, port-1 error count 256 (sent as 0),
// time interval 65535, wait 1500, self-recovery word 0x1234 and scan 2000, interval times 32
// and 16; the port-2 extension with error count 7, time interval 250 and wait 3000.
Bytes ParameterWrite(bool withPort2) {
    Bytes frame = {0x01, 0x7E, 0x07, 0xD5, 0xDD, 0x00, 0x00, 0xE8, 0x07, 0x02, 0x09, 0x0D, 0x05,
                   0x07, 0xF8, 0x13, 0x85, 0x04, 0x01, 0x00, 0x23, 0x2C, 0x01, 0x00, 0xFF, 0xFF,
                   0xDC, 0x05, 0x34, 0x12, 0xD0, 0x07, 0x20, 0x10, 0x55, 0xAA, 0x07, 0xFA, 0x00,
                   0xB8, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    if (!withPort2) {
        frame[34] = 0x00;
        frame[35] = 0x00;
    }
    return WithCrc(frame);
}

TEST(ParameterWriteTest, StoresEveryFieldWhereTheReadAnswerCarriesIt) {
    sim::Module module(sim::Model::RAZ6100, 1);
    EXPECT_EQ(module.Handle(ParameterWrite(true)), WithCrc({0x01, 0x7E}));
    const sim::ParameterBlock& p = module.parameters();
    EXPECT_EQ(p.softAddress(), 7);
    EXPECT_EQ(p.serialNumber(), 56789);
    EXPECT_EQ(p.productionYear(), 2024);
    EXPECT_EQ(p.productionMonth(), 2);
    EXPECT_EQ(p.productionDay(), 9);
    EXPECT_EQ(p.productionHour(), 13);
    EXPECT_EQ(p.productionMinute(), 5);
    EXPECT_EQ(p.productionSecond(), 7);
    EXPECT_EQ(p.port1Format(), 0xF8);
    EXPECT_EQ(p.port1Protocol(), 0x13);
    EXPECT_EQ(p.port2Format(), 0x85);
    EXPECT_EQ(p.port2Protocol(), 0x04);
    EXPECT_EQ(p.port1Role(), 1);
    EXPECT_EQ(p.port2Role(), 0);
    EXPECT_EQ(p.aqFlags(), 0x23);
    EXPECT_EQ(p.diDebounce(), 300);
    EXPECT_EQ(p.port1ErrorCount(), 0);
    EXPECT_EQ(p.port1TimeInterval(), 65535);
    EXPECT_EQ(p.port1WaitTime(), 1500);
    EXPECT_EQ(p.selfRecoveryControl(), 0x1234);
    EXPECT_EQ(p.selfRecoveryScanInterval(), 2000);
    EXPECT_EQ(p.port1IntervalTime(), 32);
    EXPECT_EQ(p.port2IntervalTime(), 16);
    EXPECT_EQ(p.port2ErrorCount(), 7);
    EXPECT_EQ(p.port2TimeInterval(), 250);
    EXPECT_EQ(p.port2WaitTime(), 3000);
    // The module keeps answering at the address it started with.
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7F})).size(), 57U);
}

TEST(ParameterWriteTest, PortTwoFieldsNeedTheirMarker) {
    sim::Module module(sim::Model::RAZ6100, 1);
    const sim::ParameterBlock before = module.parameters();
    module.Handle(ParameterWrite(false));
    EXPECT_EQ(module.parameters().port2ErrorCount(), before.port2ErrorCount());
    EXPECT_EQ(module.parameters().port2TimeInterval(), before.port2TimeInterval());
    EXPECT_EQ(module.parameters().port2WaitTime(), before.port2WaitTime());
    EXPECT_EQ(module.parameters().port2IntervalTime(), 16);
}

TEST(ParameterWriteTest, EachOutputKeepsItsPointsPerAnalogueMode) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.parameters().SetAq0Zero(11);
    module.parameters().SetAq0Full(9911);
    module.parameters().SetAq1Full(9922);
    module.otherModeAqPoints()[0] = {1001, 5001};

    module.Handle(ParameterWrite(true));  // AQ0 to current, AQ1 stays in voltage mode
    EXPECT_EQ(module.parameters().aq0Zero(), 1001);
    EXPECT_EQ(module.parameters().aq0Full(), 5001);
    EXPECT_EQ(module.parameters().aq1Full(), 9922);

    Bytes back = ParameterWrite(true);
    back[20] = 0x33;  // both in voltage mode again
    module.Handle(WithCrc(Bytes(back.begin(), back.end() - 2)));
    EXPECT_EQ(module.parameters().aq0Zero(), 11);
    EXPECT_EQ(module.parameters().aq0Full(), 9911);
    EXPECT_EQ(module.otherModeAqPoints()[0].full, 5001);
}

TEST(ParameterWriteTest, ARequestOfAnotherLengthIsRefused) {
    sim::Module module(sim::Model::RAZ6100, 1);
    Bytes shortWrite = ParameterWrite(true);
    shortWrite.resize(shortWrite.size() - 3);
    EXPECT_EQ(module.Handle(WithCrc(shortWrite)), WithCrc({0x01, 0xFE, 0x03}));
    EXPECT_EQ(module.parameters().softAddress(), 1);
}

TEST(IdentityWriteTest, StoresHardwareVersionAndDeviceNumberAndReadsTheVersionBack) {
    sim::Module module(sim::Model::MXLW6100, 4);
    Bytes request = {0x00, 0x91};
    for (char c : std::string("006100HW21202506") + "0000009120250618") {
        request.push_back(static_cast<std::uint8_t>(c));
    }
    EXPECT_EQ(module.Handle(WithCrc(request)), WithCrc({0x04, 0x91}));
    EXPECT_EQ(module.hardwareVersion(), "006100HW21202506");
    EXPECT_EQ(module.deviceNumber(), "0000009120250618");

    Bytes expected = {0x55, 0x55, 0x15};
    for (char c : std::string("006100HW21202506")) expected.push_back(static_cast<std::uint8_t>(c));
    expected.push_back(0x00);
    EXPECT_EQ(module.Handle(Bytes{0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA}), WithCrc(expected));

    request.pop_back();
    EXPECT_EQ(module.Handle(WithCrc(request)), WithCrc({0x04, 0x91 | 0x80, 0x03}));
}

}  // namespace
