// The property-page blocks: control parameters (0xA6/0xA7), redundancy (0xA2/0xA3) and the SM
// retention area (0xA4/0xA5).

#include <gtest/gtest.h>

#include "ReferenceCrc.h"
#include "sim/Module.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

struct Block {
    std::uint8_t read;
    std::uint8_t write;
    std::size_t size;   // bytes between the function and the CRC
    std::uint8_t mask;  // its bit in the long restore request
};

const Block kBlocks[] = {{0xA6, 0xA7, 242, 0x01}, {0xA2, 0xA3, 208, 0x80}, {0xA4, 0xA5, 512, 0x02}};

Bytes Frame(std::uint8_t function, const Bytes& payload) {
    Bytes frame{0x01, function};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return WithCrc(frame);
}

Bytes Sample(std::size_t size) {
    Bytes block(size);
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return block;
}

TEST(PropertyCommandsTest, EachBlockKeepsWhatWasWrittenUntilItsGroupIsRestored) {
    for (const Block& b : kBlocks) {
        SCOPED_TRACE(b.read);
        sim::Module module(sim::Model::RAZ6100, 1);
        EXPECT_EQ(module.Handle(WithCrc({0x01, b.read})), Frame(b.read, Bytes(b.size, 0)));
        EXPECT_EQ(module.Handle(Frame(b.write, Sample(b.size))), WithCrc({0x01, b.write}));
        EXPECT_EQ(module.Handle(WithCrc({0x01, b.read})), Frame(b.read, Sample(b.size)));

        // Wrong lengths are not taken.
        EXPECT_TRUE(module.Handle(Frame(b.write, Bytes(b.size - 1, 0xEE))).empty());
        EXPECT_TRUE(module.Handle(Frame(b.write, Bytes(b.size + 1, 0xEE))).empty());
        EXPECT_TRUE(module.Handle(WithCrc({0x01, b.read, 0x00})).empty());

        // Restoring every other group keeps it; restoring its own group blanks it.
        const auto others = static_cast<std::uint8_t>(~b.mask);
        ASSERT_FALSE(module.Handle(WithCrc({0x01, 0x96, 0xA5, 0x5A, others})).empty());
        EXPECT_EQ(module.Handle(WithCrc({0x01, b.read})), Frame(b.read, Sample(b.size)));
        ASSERT_FALSE(module.Handle(WithCrc({0x01, 0x96, 0xA5, 0x5A, b.mask})).empty());
        EXPECT_EQ(module.Handle(WithCrc({0x01, b.read})), Frame(b.read, Bytes(b.size, 0)));
    }
}

}  // namespace
