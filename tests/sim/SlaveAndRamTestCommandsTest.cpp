// The module's slave entries (0x7D) and its RAM test (0x80).

#include <gtest/gtest.h>

#include <cstdint>

#include "ReferenceCrc.h"
#include "sim/Module.h"
#include "sim/SlaveTable.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

// Record bytes 5-20 of a read answer: two spare, address, protocol, type (2), period (2),
// command, seven spare.
Bytes Record(std::uint8_t address, std::uint8_t protocol, std::uint16_t type, std::uint16_t period,
             std::uint8_t command) {
    Bytes record{0x00, 0x00, address, protocol};
    // Both words go low byte first: a period of 0x1170 becomes 0x70, 0x11.
    for (std::uint16_t word : {type, period}) {
        record.push_back(static_cast<std::uint8_t>(word & 0xFF));
        record.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    record.push_back(command);
    // Nine bytes are set so far; growing to 16 fills the seven spare ones with zeros.
    record.resize(16);
    return record;
}

Bytes ReadAnswer(std::uint8_t handle, const Bytes& record) {
    // The third byte is 0x00 for a read and 0x01 for a write. These five bytes put the record at
    // bytes 5 to 20 of the answer.
    Bytes answer{0x01, 0x7D, 0x00, handle, 0x01};
    answer.insert(answer.end(), record.begin(), record.end());
    return WithCrc(answer);
}

TEST(SlaveCommandsTest, EntriesStartWithTheirDefaultsAndKeepWhatIsWritten) {
    sim::Module module(sim::Model::RAZ6100, 1);
    const Bytes defaults = Record(0, 1, 7, 1, 0x11);
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7D, 0x00, 0x00, 0x01})), ReadAnswer(0, defaults));

    // Entry 9: address 0x2C, ASCII, type 254, period 0x1170, command 0xFF.
    const Bytes write = WithCrc(
        {0x01, 0x7D, 0x01, 0x09, 0x01, 0x00, 0x00, 0x2C, 0x02, 0xFE, 0x00, 0x70, 0x11, 0xFF, 0x00});
    // A write carries ten record bytes, against 16 in a read answer, and is confirmed by its first
    // five bytes alone.
    EXPECT_EQ(module.Handle(write), WithCrc({0x01, 0x7D, 0x01, 0x09, 0x01}));
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7D, 0x00, 0x09, 0x01})),
              ReadAnswer(9, Record(0x2C, 2, 254, 0x1170, 0xFF)));
    // The same entry seen from inside, which shows that the write reached the stored groups and
    // not just the answer.
    EXPECT_EQ((sim::SlaveEntryAt(module.maintenance().groups, 9)),
              (sim::SlaveEntry{0x2C, 2, 254, 0x1170, 0xFF}));
    // The others keep their defaults; restoring the slave group brings entry 9's back.
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7D, 0x00, 0x0F, 0x01})), ReadAnswer(15, defaults));
    // 0x04 selects the slave group alone, and the answer repeats that mask.
    ASSERT_EQ(module.Handle(WithCrc({0x01, 0x96, 0xA5, 0x5A, 0x04})), WithCrc({0x01, 0x96, 0x04}));
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7D, 0x00, 0x09, 0x01})), ReadAnswer(9, defaults));
}

TEST(SlaveCommandsTest, RefusesMissingHandlesAndMalformedRequests) {
    // Handles run from 0 to 15. One beyond them gives code 0x02, a wrong length or an unknown
    // operation 0x03, both under 0xFD, which is 0x7D with its top bit set.
    const struct {
        const char* name;
        Bytes request;  // without CRC
        Bytes answer;   // without CRC
    } cases[] = {
        {"read of handle 16", {0x01, 0x7D, 0x00, 0x10, 0x01}, {0x01, 0xFD, 0x02}},
        {"write of handle 255",
         {0x01, 0x7D, 0x01, 0xFF, 0x01, 0, 0, 1, 1, 7, 0, 1, 0, 0x11, 0},
         {0x01, 0xFD, 0x02}},
        {"write one byte short",
         {0x01, 0x7D, 0x01, 0x00, 0x01, 0, 0, 1, 1, 7, 0, 1, 0, 0x11},
         {0x01, 0xFD, 0x03}},
        {"read with a record", {0x01, 0x7D, 0x00, 0x00, 0x01, 0, 0}, {0x01, 0xFD, 0x03}},
        {"neither read nor write", {0x01, 0x7D, 0x02, 0x00, 0x01}, {0x01, 0xFD, 0x03}},
        {"no handle", {0x01, 0x7D, 0x00}, {0x01, 0xFD, 0x03}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new module for each case, so that an entry found stored below could only come from
        // this request.
        sim::Module module(sim::Model::RAZ6100, 1);
        EXPECT_EQ(module.Handle(WithCrc(c.request)), WithCrc(c.answer));
        EXPECT_TRUE(module.maintenance().groups.Stored(sim::ParameterGroup::Slaves).empty());
    }
}

TEST(RamTestCommandTest, ReportsTheFailedAreasAfterTheTestsDuration) {
    sim::Module module(sim::Model::RAZ6100, 3);
    module.faults().replyDelayMs = 5;
    // The byte to be reported, then the duration in milliseconds.
    module.ramTest() = {0x81, 2500};
    EXPECT_EQ(module.Handle(WithCrc({0x03, 0x80})), WithCrc({0x03, 0x80, 0x81}));
    // The delay belongs to the request handled last, so it is read after Handle: 5 ms of line
    // delay plus 2500 ms of test.
    EXPECT_EQ(module.ReplyDelayMs(), 2505U);
    // A request with a payload gets no answer, and no test runs.
    EXPECT_TRUE(module.Handle(WithCrc({0x03, 0x80, 0x00})).empty());
    // Back to the line delay alone, so the earlier test's duration does not carry over.
    EXPECT_EQ(module.ReplyDelayMs(), 5U);
}

}  // namespace
