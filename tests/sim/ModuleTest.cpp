/*
 * Sends request frames to a simulated module and compares each whole answer, byte by byte, with a
 * frame written by hand. A test usually builds its own module, puts state in through setters and
 * then asks, so no test depends on what another left behind. Expected CRCs come from WithCrc,
 * which works without the simulator and is itself checked against fixed frames. An empty answer
 * stands for silence, which keeps an ignored request apart from one refused with an exception
 * frame. The fault tests also use the module's received and answered counts.
 */
#include "sim/Module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ReferenceCrc.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

Bytes Ask(sim::Module& module, const Bytes& request) {
    return module.Handle(request);
}

// Carries no address and must not go through WithCrc: 0x7E 0x8F is already the CRC, taken over the
// single byte 0x15 and not over the 0x55 bytes before it.
const Bytes kHardwareVersionRequest{0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA};

TEST(ReferenceCrcTest, MatchesTheWorkedExamples) {
    // The CRC travels low byte first, so the trailing 0x84, 0x0A is the value 0x0A84.
    EXPECT_EQ(WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}),
              (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
    EXPECT_EQ(WithCrc({0x00, 0x87}), (Bytes{0x00, 0x87, 0x41, 0xD2}));
    EXPECT_EQ(WithCrc({0x15}), (Bytes{0x15, 0x7E, 0x8F}));
}

struct IdentifyCase {
    sim::Model model;
    std::uint8_t address;
    // Address 0 reaches the module whatever its own address is; the reply still carries the
    // module's own.
    std::uint8_t pollAddress;
    Bytes expected;  // without CRC
};

TEST(ModuleIdentifyTest, AnswersWithItsOwnAddressAndModelName) {
    // Byte 2 counts what follows it up to the CRC: 0x0F is 15, made of six bytes, the
    // eight-character name and a closing zero. The address appears twice, at bytes 0 and 8.
    const Bytes raz{0x01, 0x11, 0x0F, 0x00, 0xFF, 0x50, 0x06, 0x21, 0x01,
                    ' ',  'R',  'A',  'Z',  '6',  '1',  '0',  '0',  0x00};
    const Bytes mxlw{0x07, 0x11, 0x0F, 0x01, 0xFF, 0x50, 0x06, 0x21, 0x07,
                     'M',  'X',  'L',  'W',  '6',  '1',  '0',  '0',  0x00};
    const IdentifyCase cases[] = {
        {sim::Model::RAZ6100, 1, 1, raz},
        {sim::Model::RAZ6100, 1, 0, raz},
        {sim::Model::MXLW6100, 7, 7, mxlw},
        {sim::Model::MXLW6100, 7, 0, mxlw},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "address " << int{c.address} << " polled at " << int{c.pollAddress});
        sim::Module module(c.model, c.address);
        const Bytes reply = Ask(module, WithCrc({c.pollAddress, 0x11}));
        EXPECT_EQ(reply, WithCrc(c.expected));
    }
}

TEST(ModuleIdentifyTest, ModelNameSitsAtBytesNineToSixteen) {
    sim::Module raz(sim::Model::RAZ6100, 1);
    sim::Module mxlw(sim::Model::MXLW6100, 1);
    const Bytes a = Ask(raz, WithCrc({0x00, 0x11}));
    const Bytes b = Ask(mxlw, WithCrc({0x00, 0x11}));
    // Stops the test on a short answer, since building the strings below reads up to byte 16. The
    // name always fills eight characters here, so RAZ6100 gets a leading space.
    ASSERT_GE(a.size(), 17U);
    ASSERT_GE(b.size(), 17U);
    EXPECT_EQ(std::string(a.begin() + 9, a.begin() + 17), " RAZ6100");
    EXPECT_EQ(std::string(b.begin() + 9, b.begin() + 17), "MXLW6100");
}

TEST(ModuleBootLoaderTest, AnswersOnlyBootLoaderRequests) {
    sim::Module module(sim::Model::RAZ6100, 3);
    module.SetBootLoader(true);
    module.SetBootLoaderVersion(0x23);

    // In boot loader mode the identify answer is five bare bytes with no CRC, with 0xFF where the
    // normal answer has its length and the version after it. The 0x87 answer below keeps its CRC.
    EXPECT_EQ(Ask(module, WithCrc({0x00, 0x11})), (Bytes{0x03, 0x11, 0xFF, 0x23, 0x00}));
    EXPECT_EQ(Ask(module, WithCrc({0x03, 0x11})), (Bytes{0x03, 0x11, 0xFF, 0x23, 0x00}));
    EXPECT_EQ(Ask(module, WithCrc({0x00, 0x87})), WithCrc({0x03, 0x87, 0x23}));
    EXPECT_TRUE(Ask(module, WithCrc({0x03, 0x7F})).empty());
    EXPECT_TRUE(Ask(module, WithCrc({0x03, 0x7B})).empty());
    EXPECT_TRUE(Ask(module, WithCrc({0x03, 0x03, 0x04, 0x8C, 0x00, 0x01})).empty());
    EXPECT_TRUE(Ask(module, kHardwareVersionRequest).empty());

    module.SetBootLoader(false);
    // Back in normal operation the identify answer is 20 bytes again: 18 of content plus the CRC.
    EXPECT_EQ(Ask(module, WithCrc({0x03, 0x11})).size(), 20U);
}

TEST(ModuleParameterBlockTest, FieldsAnswerAtTheirPositions) {
    sim::Module module(sim::Model::RAZ6100, 2);
    sim::ParameterBlock& p = module.parameters();
    // The soft address is only a stored field: the module is still asked, and still answers, at
    // address 2.
    p.SetSoftAddress(0x0A);
    p.SetSerialNumber(0x12345678);
    p.SetProductionYear(2024);
    p.SetProductionMonth(11);
    p.SetProductionDay(30);
    p.SetProductionHour(23);
    p.SetProductionMinute(59);
    p.SetProductionSecond(58);
    p.SetPort1Format(0x47);
    p.SetPort1Protocol(0x12);
    p.SetPort2Format(0x25);
    p.SetPort2Protocol(0x04);
    p.SetPort1Role(1);
    p.SetPort2Role(0);
    p.SetAqFlags(0x21);
    p.SetHardwareAddress(0x05);
    // Two-byte values get a different high and low byte, so a swapped byte order shows up in the
    // comparison.
    p.SetAq0Zero(0x0102);
    p.SetAq0Full(0x0304);
    p.SetAq1Zero(0x0506);
    p.SetAq1Full(0x0708);
    p.SetPort1ErrorCount(0x09);
    p.SetPort1TimeInterval(0x0A0B);
    p.SetPort1WaitTime(0x0C0D);
    p.SetSelfRecoveryControl(0x0E0F);
    p.SetSelfRecoveryScanInterval(0x1011);
    p.SetPort1IntervalTime(0x12);
    p.SetPort2IntervalTime(0x13);
    p.SetDiDebounce(0x1415);
    p.SetForceRun(true);
    p.SetPort2ErrorCount(0x16);
    p.SetPort2TimeInterval(0x1718);
    p.SetPort2WaitTime(0x191A);
    p.SetFlashFlags(0x1B1C);

    // Positions count from the start of the frame, so a field at position n is byte n - 2 of the
    // raw block. Words go low byte first: the year 2024 is 0x07E8 and is sent as 0xE8, 0x07.
    const Bytes expected = WithCrc({
        0x02, 0x7F,                    // address, function
        0x0A,                          // 2 soft address
        0x78, 0x56, 0x34, 0x12,        // 3-6 serial number
        0xE8, 0x07,                    // 7-8 year 2024
        0x0B, 0x1E, 0x17, 0x3B, 0x3A,  // 9-13 month, day, hour, minute, second
        0x47, 0x12, 0x25, 0x04,        // 14-17 port formats and protocols
        0x01, 0x00,                    // 18-19 roles
        0x21, 0x05,                    // 20 aqFlags, 21 hardware address
        0x02, 0x01, 0x04, 0x03,        // 22-25 AQ0 zero, full scale
        0x06, 0x05, 0x08, 0x07,        // 26-29 AQ1 zero, full scale
        0x00, 0x00,                    // 30-31 unused
        0x09, 0x0B, 0x0A, 0x0D, 0x0C,  // 32 error count, 33-34 interval, 35-36 wait
        0x0F, 0x0E, 0x11, 0x10,        // 37-38 self-recovery word, 39-40 scan interval
        0x12, 0x13,                    // 41-42 port interval times
        0x15, 0x14,                    // 43-44 DI debounce
        0x01, 0x00, 0x00,              // 45 force run, 46-47 unused
        0x16, 0x18, 0x17, 0x1A, 0x19,  // 48 port 2 error count, 49-50 interval, 51-52 wait
        0x1C, 0x1B,                    // 53-54 flash flags
    });
    EXPECT_EQ(Ask(module, WithCrc({0x02, 0x7F})), expected);
}

TEST(ModuleParameterBlockTest, RawBytesAreAnsweredAsSetAndReadByTheFields) {
    sim::Module module(sim::Model::MXLW6100, 4);
    sim::ParameterBlock::Bytes raw{};
    // Byte i holds i + 1, so a field's value tells where it was read. The hardware address at
    // frame position 21 is raw byte 19 and must read 0x14.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i + 1);
    module.parameters().SetRaw(raw);

    Bytes expected{0x04, 0x7F};
    expected.insert(expected.end(), raw.begin(), raw.end());
    EXPECT_EQ(Ask(module, WithCrc({0x04, 0x7F})), WithCrc(expected));

    const sim::ParameterBlock& p = module.parameters();
    EXPECT_EQ(p.softAddress(), 0x01);
    EXPECT_EQ(p.serialNumber(), 0x05040302);
    EXPECT_EQ(p.productionYear(), 0x0706);
    EXPECT_EQ(p.hardwareAddress(), 0x14);
    EXPECT_EQ(p.aq1Full(), 0x1C1B);
    EXPECT_EQ(p.diDebounce(), 0x2B2A);
    // The byte behind this flag holds 0x2C, so a value other than 1 also reads as true.
    EXPECT_TRUE(p.forceRun());
    EXPECT_EQ(p.port2WaitTime(), 0x3332);
    EXPECT_EQ(p.flashFlags(), 0x3534);
}

TEST(ModuleParameterBlockTest, NegativeSerialNumberIsTwosComplement) {
    sim::ParameterBlock p;
    p.SetSerialNumber(-2);
    // -2 is 0xFFFFFFFE, stored low byte first in raw bytes 1 to 4.
    EXPECT_EQ(p.raw()[1], 0xFE);
    EXPECT_EQ(p.raw()[4], 0xFF);
    EXPECT_EQ(p.serialNumber(), -2);
}

TEST(ModuleRegistersTest, DeviceVersion) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.SetDeviceVersion(0x1101);
    // Registers go high byte first, unlike the words of the parameter block: 0x1101 is answered as
    // 0x11, 0x01.
    EXPECT_EQ(Ask(module, WithCrc({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01})),
              WithCrc({0x01, 0x03, 0x02, 0x11, 0x01}));
}

TEST(ModuleRegistersTest, IoImage) {
    sim::Module module(sim::Model::RAZ6100, 1);
    sim::IoImage& io = module.io();
    // Each group of 16 points fills one register, with the lowest point in bit 0. Inputs 0 and 5
    // give 0x0021; inputs 16 and 23 are bits 0 and 7 of the next one, 0x0081.
    for (int input : {0, 5, 16, 23}) io.SetInput(input, true);
    for (int output : {3, 15, 16, 20}) io.SetOutput(output, true);
    io.aq0Value = 5000;
    io.aq1Value = 3000;
    io.di22Count = 0x0102;
    io.di23Count = 0x0304;
    io.di21Count = 0x0506;
    io.di20Count = 0x0708;
    io.batteryTenths = 37;
    // The I/O image repeats the hardware address from the parameter block. It takes a single byte,
    // so the counters after it straddle register boundaries.
    module.parameters().SetHardwareAddress(9);

    const Bytes expected = WithCrc({
        0x01, 0x03, 0x18,        // address, function, 24 data bytes
        0x00, 0x21, 0x00, 0x81,  // inputs: I00, I05; I16, I23
        0x80, 0x08, 0x00, 0x11,  // outputs: Q03, Q15; AQ0 as output, Q20
        0x13, 0x88, 0x0B, 0xB8,  // AQ0 5000, AQ1 3000
        0x09,                    // hardware address
        0x01, 0x02, 0x03, 0x04,  // DI22, DI23
        0x05, 0x06, 0x07, 0x08,  // DI21, DI20
        0x25, 0x00, 0x00,        // battery 3.7 V, two spare bytes
    });
    // Asks for 12 registers from 0x2714, which makes the 24 data bytes announced by 0x18.
    EXPECT_EQ(Ask(module, WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C})), expected);
}

TEST(ModuleRegistersTest, OtherRangesGetAnException) {
    struct Case {
        Bytes request;  // without CRC
        std::uint8_t code;
    };
    // A known start with the wrong count is refused just like an unknown start, with code 0x02. A
    // request one byte short gets 0x03.
    const Case cases[] = {
        {{0x01, 0x03, 0x04, 0x8C, 0x00, 0x02}, 0x02}, {{0x01, 0x03, 0x04, 0x8D, 0x00, 0x01}, 0x02},
        {{0x01, 0x03, 0x27, 0x14, 0x00, 0x04}, 0x02}, {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x02},
        {{0x01, 0x03, 0x04, 0x8C, 0x00}, 0x03},
    };
    sim::Module module(sim::Model::RAZ6100, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.request));
        // An exception answers with the function's top bit set: 0x03 becomes 0x83.
        EXPECT_EQ(Ask(module, WithCrc(c.request)), WithCrc({0x01, 0x83, c.code}));
    }
}

TEST(ModuleClockTest, AnswersTheTimeItWasGiven) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.clock() = {2013, 12, 31, 23, 59, 30, 2};
    // The year goes high byte first here, 2013 as 0x07, 0xDD, the opposite of the production year
    // in the parameter block.
    const Bytes expected = WithCrc({0x01, 0x7B, 0x07, 0xDD, 0x0C, 0x1F, 0x17, 0x3B, 0x1E, 0x02});
    EXPECT_EQ(Ask(module, WithCrc({0x01, 0x7B})), expected);
    // Asking again gives the same second: answering does not move the clock on.
    EXPECT_EQ(Ask(module, WithCrc({0x01, 0x7B})), expected);
}

TEST(ModuleVersionTest, BootLoaderVersionAtAddressZero) {
    sim::Module module(sim::Model::MXLW6100, 5);
    module.SetBootLoaderVersion(0x13);
    EXPECT_EQ(Ask(module, WithCrc({0x00, 0x87})), WithCrc({0x05, 0x87, 0x13}));
}

TEST(ModuleVersionTest, HardwareVersionFraming) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.SetHardwareVersion("HV1.2");
    // The answer's CRC covers the whole frame, leading 0x55 bytes and closing zero included,
    // unlike the one inside the request.
    EXPECT_EQ(Ask(module, kHardwareVersionRequest),
              WithCrc({0x55, 0x55, 0x15, 'H', 'V', '1', '.', '2', 0x00}));
}

TEST(ModuleSilenceTest, FramesNotForItGetNoAnswer) {
    Bytes badCrc = WithCrc({0x01, 0x7F});
    // Flips one bit in the CRC's high byte, leaving a frame that is wrong only there.
    badCrc.back() ^= 0x01;
    const Bytes cases[] = {
        badCrc,
        WithCrc({0x02, 0x7F}),                          // another address
        WithCrc({0x00, 0x7F}),                          // address 0 only for the marked requests
        WithCrc({0x00, 0x03, 0x04, 0x8C, 0x00, 0x01}),  // the same for a register read
        WithCrc({0x01, 0x42}),                          // unknown function
        {0x01, 0x7F},                                   // no CRC
        {},
        {0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA},  // truncated hardware-version request
    };
    sim::Module module(sim::Model::RAZ6100, 1);
    for (const Bytes& request : cases) {
        SCOPED_TRACE(testing::PrintToString(request));
        EXPECT_TRUE(Ask(module, request).empty());
    }
    // Unanswered frames still count as received, even the empty one.
    EXPECT_EQ(module.ReceivedCount(), std::size(cases));
    EXPECT_EQ(module.AnsweredCount(), 0U);
}

TEST(ModuleFaultTest, SilentModuleLogsButDoesNotAnswer) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.faults().silent = true;
    EXPECT_TRUE(Ask(module, WithCrc({0x01, 0x7F})).empty());
    ASSERT_EQ(module.ReceivedFrames().size(), 1U);
    // The log keeps the frame as it arrived, CRC included.
    EXPECT_EQ(module.ReceivedFrames().front(), WithCrc({0x01, 0x7F}));

    module.faults().silent = false;
    EXPECT_FALSE(Ask(module, WithCrc({0x01, 0x7F})).empty());
    EXPECT_EQ(module.ReceivedCount(), 2U);
}

TEST(ModuleFaultTest, CorruptCrcInvertsTheLastByte) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.faults().corruptCrc = true;
    Bytes expected = WithCrc({0x01, 0x87, 0x21});
    // Only the last byte, the CRC's high one, is inverted; the low byte and the content stay
    // right.
    expected.back() = static_cast<std::uint8_t>(~expected.back());
    EXPECT_EQ(Ask(module, WithCrc({0x00, 0x87})), expected);
}

TEST(ModuleFaultTest, StopsAnsweringAfterTheGivenNumberOfFrames) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // The limit counts answers, not arrivals. Of the four frames below, the first and third are
    // answered, the second is for another address, and the fourth comes after the limit is used
    // up.
    module.faults().stopAfterFrames = 2;
    const Bytes poll = WithCrc({0x00, 0x11});
    EXPECT_FALSE(Ask(module, poll).empty());
    EXPECT_TRUE(Ask(module, WithCrc({0x02, 0x11})).empty());  // not for it: not counted
    EXPECT_FALSE(Ask(module, poll).empty());
    EXPECT_TRUE(Ask(module, poll).empty());
    EXPECT_EQ(module.AnsweredCount(), 2U);
    EXPECT_EQ(module.ReceivedCount(), 4U);
}

}  // namespace

namespace {

// The next unit of a batch: same firmware, a serial number one higher, factory state.
TEST(ModuleNextUnitTest, KeepsTheFirmwareAndStartsFromTheFactory) {
    sim::Module module(sim::Model::RAZ6100, 3);
    module.SetDeviceVersion(0x5101);
    module.SetBootLoaderVersion(0x22);
    // Read before the change, so the test does not depend on which serial number a new module
    // starts with.
    const std::int32_t serial = module.parameters().serialNumber();
    module.parameters().SetAq0Full(4000);
    module.io().aq0Value = 5000;
    module.faults().replyDelayMs = 7;
    module.NextUnit();
    EXPECT_EQ(module.parameters().serialNumber(), serial + 1);
    EXPECT_EQ(module.deviceVersion(), 0x5101);
    EXPECT_EQ(module.bootLoaderVersion(), 0x22);
    EXPECT_EQ(module.address(), 3);
    // A fresh module of the same model and address supplies the factory value, so it need not be
    // spelled out here.
    EXPECT_EQ(module.parameters().aq0Full(),
              sim::Module(sim::Model::RAZ6100, 3).parameters().aq0Full());
    EXPECT_EQ(module.io().aq0Value, 0);
    EXPECT_EQ(module.faults().replyDelayMs, 7U);  // the line, not the unit
    // It answers at its address as before, with its own serial number in its block.
    EXPECT_EQ(Ask(module, WithCrc({0x03, 0x11})).at(0), 0x03);
    const Bytes block = Ask(module, WithCrc({0x03, 0x7F}));
    ASSERT_GT(block.size(), 6U);
    // Compares just the low two bytes of the serial number, which is enough while it stays below
    // 65536. The shift binds tighter than the OR.
    EXPECT_EQ(block[3] | block[4] << 8, serial + 1);
}

}  // namespace
