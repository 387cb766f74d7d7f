// The I/O panel's requests on the simulated module: output image write, AQ points and
// calibration values, high-speed start, stop and values.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ReferenceCrc.h"
#include "sim/Module.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

// Writes four words at register 0x2714 and reads them back through the poll of the same register,
// where they follow two other words.
TEST(ModuleOutputWriteTest, StoresTheFourOutputWordsAndThePollReportsThem) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // Input 3 is bit 3 of the first polled word, hence the 0x0008 expected below. The write must
    // leave it alone.
    module.io().SetInput(3, true);
    // After the byte count 0x08 come the words, high byte first: 0x8021 sets Q0, Q5 and Q15,
    // 0x0014 sets Q18 and Q20, and 5000 and 3125 follow.
    const Bytes write = WithCrc(
        {0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0x80, 0x21, 0x00, 0x14, 0x13, 0x88, 0x0C, 0x35});
    // The answer repeats the register and the word count but not the data.
    EXPECT_EQ(module.Handle(write), WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04}));
    EXPECT_TRUE(module.io().Output(0));
    EXPECT_TRUE(module.io().Output(5));
    EXPECT_TRUE(module.io().Output(15));
    EXPECT_TRUE(module.io().Output(18));  // Q18: bit 2 of outputs 1
    EXPECT_TRUE(module.io().Output(20));  // Q20: bit 4
    EXPECT_FALSE(module.io().Output(16));

    const Bytes poll = module.Handle(WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C}));
    // Twelve words make 24 bytes, plus three in front and two of CRC. The assertion also keeps the
    // iterators below within the answer.
    ASSERT_EQ(poll.size(), 29U);
    EXPECT_EQ(Bytes(poll.begin() + 3, poll.begin() + 15),
              (Bytes{0x00, 0x08, 0x00, 0x00, 0x80, 0x21, 0x00, 0x14, 0x13, 0x88, 0x0C, 0x35}));
}

TEST(ModuleOutputWriteTest, RefusesOtherRegistersAndMalformedWrites) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // A refusal returns the function code with its top bit set, 0x90, and a reason: 0x02 for
    // another register, 0x03 when the byte count is not 8 or data bytes are missing.
    const struct {
        Bytes request;
        Bytes answer;
    } cases[] = {
        {WithCrc({0x01, 0x10, 0x27, 0x15, 0x00, 0x04, 0x08, 0, 1, 0, 1, 0, 1, 0, 1}),
         WithCrc({0x01, 0x90, 0x02})},
        {WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x06, 0, 1, 0, 1, 0, 1, 0, 1}),
         WithCrc({0x01, 0x90, 0x03})},
        {WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 1, 0, 1}),
         WithCrc({0x01, 0x90, 0x03})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.request));
        EXPECT_EQ(module.Handle(c.request), c.answer);
        // The first data word of every request here is 1, so a zero proves that nothing was
        // stored.
        EXPECT_EQ(module.io().outputs0, 0);
    }
}

TEST(ModuleAqPointTest, DrivesPointsAndStoresCalibrationValuesEchoingTheRequest) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // Byte 3 selects the channel and byte 5 the point to drive; a channel that is not driven stays
    // at -1.
    const Bytes drive = WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x01});
    EXPECT_EQ(module.Handle(drive), drive);
    EXPECT_EQ(module.io().aqDrivenPoint[1], 1);
    EXPECT_EQ(module.io().aqDrivenPoint[0], -1);

    // The rows build on each other, since one module takes them all. Item 0x10 writes a zero point
    // and 0x11 a full point, for example 0x1388 = 5000. The last row writes the 10000 already
    // held, so it proves the echo only.
    const struct {
        Bytes request;
        std::uint16_t aq0Zero, aq0Full, aq1Zero, aq1Full;
    } writes[] = {
        {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x0D}), 13, 10000, 20, 10000},
        {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x13, 0x88}), 13, 5000, 20, 10000},
        {WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0xE8}), 13, 5000, 1000, 10000},
        {WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x27, 0x10}), 13, 5000, 1000, 10000},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(testing::PrintToString(w.request));
        // Byte 3 (channel) and byte 5 (item) of the answer tell the write-all sequence which
        // point was written.
        EXPECT_EQ(module.Handle(w.request), w.request);
        const sim::ParameterBlock& block = module.parameters();
        EXPECT_EQ(block.aq0Zero(), w.aq0Zero);
        EXPECT_EQ(block.aq0Full(), w.aq0Full);
        EXPECT_EQ(block.aq1Zero(), w.aq1Zero);
        EXPECT_EQ(block.aq1Full(), w.aq1Full);
    }
}

TEST(ModuleAqPointTest, RefusesUnknownChannelsItemsAndLengths) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // An unknown channel or item is refused with 0x02, a request of the wrong length with 0x03.
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x02, 0x00, 0x02, 0x00, 0x00})),
              WithCrc({0x01, 0x82, 0x02}));
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x12, 0x00, 0x01})),
              WithCrc({0x01, 0x82, 0x02}));
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x02, 0x00, 0x00, 0x00})), WithCrc({0x01, 0x82, 0x03}));
    EXPECT_EQ(module.io().aqDrivenPoint[0], -1);
}

TEST(ModuleHighSpeedTest, TakesTheStartFormOfItsFirmwareVersion) {
    // The version decides which length is taken: 0x5006 wants the form of eight bytes before the
    // CRC, while 0x2511 and 0x1101 take six. The wrong form gets silence instead of a refusal and
    // leaves all the flags clear.
    const struct {
        std::uint16_t version;
        Bytes request;
        bool answered;
        bool di20, di21, di22, q01;
    } cases[] = {
        {0x5006, {0x01, 0xA0, 0x01, 0x00, 0x01, 0x01, 0x00, 0x01}, true, true, true, true, true},
        {0x5006, {0x01, 0xA0, 0x01, 0x00, 0x00, 0x01}, false, false, false, false, false},
        {0x2511, {0x01, 0xA0, 0x01, 0x00, 0x00, 0x01}, true, false, false, true, true},
        {0x1101, {0x01, 0xA0, 0x00, 0x00, 0x00, 0x01}, true, false, false, false, true},
        {0x1101,
         {0x01, 0xA0, 0x01, 0x00, 0x01, 0x01, 0x00, 0x01},
         false,
         false,
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.request));
        sim::Module module(sim::Model::RAZ6100, 1);
        module.SetDeviceVersion(c.version);
        const Bytes request = WithCrc(c.request);
        EXPECT_EQ(module.Handle(request), c.answered ? request : Bytes{});
        const sim::HighSpeedState& hs = module.io().highSpeed;
        EXPECT_EQ(hs.di20, c.di20);
        EXPECT_EQ(hs.di21, c.di21);
        EXPECT_EQ(hs.di22, c.di22);
        // No row asks for DI23 or Q00, so a flag set here would mean that bytes were assigned to
        // the wrong channel.
        EXPECT_FALSE(hs.di23);
        EXPECT_FALSE(hs.q00);
        EXPECT_EQ(hs.q01, c.q01);
    }
}

TEST(ModuleHighSpeedTest, StoresTheOutputValues) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // Two words, high byte first, Q00 before Q01: 0x03E8 is 1000.
    const Bytes request = WithCrc({0x01, 0xA1, 0x03, 0xE8, 0x11, 0x70});
    EXPECT_EQ(module.Handle(request), request);
    EXPECT_EQ(module.io().highSpeed.q00Value, 1000);
    EXPECT_EQ(module.io().highSpeed.q01Value, 0x1170);
    // With the second word missing there is no answer, and the first word is not taken over on its
    // own: Q00 stays at 1000 instead of becoming 1.
    EXPECT_TRUE(module.Handle(WithCrc({0x01, 0xA1, 0x00, 0x01})).empty());
    EXPECT_EQ(module.io().highSpeed.q00Value, 1000);
}

}  // namespace
