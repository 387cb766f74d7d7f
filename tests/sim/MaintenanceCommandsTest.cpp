// The module's maintenance requests: its running clock, the state commands, restoring the
// defaults, and saving and restoring parameters.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ReferenceCrc.h"
#include "sim/Module.h"

namespace {

using sim::ParameterGroup;
using simtest::Bytes;
using simtest::WithCrc;

TEST(ModuleClockTest, RunsWithTheTimeSourceFromTheTimeItWasSetTo) {
    struct Case {
        const char* name;
        Bytes setting;  // 0x7A payload: year (2 bytes), month, day, hour, minute, second, weekday
        std::int64_t elapsedMs;
        Bytes reading;  // 0x7B answer payload
    };
    // The years are high byte first: 0x07EA is 2026. Weekdays run from 1 for Monday to 7 for
    // Sunday. In the last row 36 hours from noon on Sunday pass midnight twice, so the weekday
    // goes from 7 through 1 to 2.
    const Case cases[] = {
        {"less than a second", {0x07, 0xEA, 1, 5, 8, 0, 0, 1}, 999, {0x07, 0xEA, 1, 5, 8, 0, 0, 1}},
        {"into the new year",
         {0x07, 0xDD, 12, 31, 23, 59, 30, 2},
         45'000,
         {0x07, 0xDE, 1, 1, 0, 0, 15, 3}},
        {"leap day", {0x07, 0xE8, 2, 28, 23, 59, 59, 3}, 1'000, {0x07, 0xE8, 2, 29, 0, 0, 0, 4}},
        {"Sunday wraps to Monday",
         {0x07, 0xEA, 1, 4, 12, 0, 0, 7},
         36 * 3'600'000LL,
         {0x07, 0xEA, 1, 6, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start other than zero shows that the module counts from the moment it was set;
        // counting from the time source's zero would put the reading five seconds ahead.
        std::int64_t now = 5'000;
        sim::Module module(sim::Model::RAZ6100, 1);
        module.SetTimeSource([&now] { return now; });
        Bytes write{0x01, 0x7A};
        write.insert(write.end(), c.setting.begin(), c.setting.end());
        // The answer to a setting is the bare command, without the time.
        ASSERT_EQ(module.Handle(WithCrc(write)), WithCrc({0x01, 0x7A}));
        now += c.elapsedMs;
        Bytes expected{0x01, 0x7B};
        expected.insert(expected.end(), c.reading.begin(), c.reading.end());
        EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7B})), WithCrc(expected));
    }
}

TEST(ModuleClockTest, RefusesATimeThatIsNoCalendarTime) {
    // Each payload breaks one rule: month 13, 29 February in 2013, which is no leap year, hour 24,
    // minute 60, weekdays 0 and 8, and a payload one byte short.
    const Bytes payloads[] = {
        {0x07, 0xDD, 13, 1, 0, 0, 0, 1}, {0x07, 0xDD, 2, 29, 0, 0, 0, 1},
        {0x07, 0xDD, 1, 1, 24, 0, 0, 1}, {0x07, 0xDD, 1, 1, 0, 60, 0, 1},
        {0x07, 0xDD, 1, 1, 0, 0, 0, 0},  {0x07, 0xDD, 1, 1, 0, 0, 0, 8},
        {0x07, 0xDD, 1, 1, 0, 0, 0},
    };
    sim::Module module(sim::Model::RAZ6100, 1);
    const Bytes before = module.Handle(WithCrc({0x01, 0x7B}));
    for (const Bytes& payload : payloads) {
        SCOPED_TRACE(testing::PrintToString(payload));
        Bytes write{0x01, 0x7A};
        write.insert(write.end(), payload.begin(), payload.end());
        EXPECT_EQ(module.Handle(WithCrc(write)), WithCrc({0x01, 0xFA, 0x03}));
    }
    // The same reading as before the loop shows that no refused setting was taken over, not even
    // in part.
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x7B})), before);
}

TEST(ModuleStateCommandsTest, ChangeTheStateAndRepeatItInTheAnswer) {
    struct Case {
        Bytes request;  // without CRC
        Bytes answer;   // without CRC; empty: no answer
        std::function<bool(const sim::Module&)> holds;
    };
    // The order of the rows matters, because one module runs them all and each check sees what
    // earlier rows left. The two short requests at the end must change nothing: a short 0x7C is
    // refused with 0x03, a short 0x83 is not answered at all.
    const Case cases[] = {
        {{0x01, 0x7C, 0x01, 0x00},
         {0x01, 0x7C, 0x01},
         [](const sim::Module& m) { return m.maintenance().runLedTest; }},
        {{0x01, 0x7C, 0x00, 0x00},
         {0x01, 0x7C, 0x00},
         [](const sim::Module& m) { return !m.maintenance().runLedTest; }},
        {{0x01, 0x82},
         {0x01, 0x82, 0x01},
         [](const sim::Module& m) { return !m.maintenance().runEnabled; }},
        {{0x01, 0x83, 0x00},
         {0x01, 0x83, 0x00},
         [](const sim::Module& m) { return !m.maintenance().ledBoardDetection; }},
        {{0x01, 0x83, 0x01},
         {0x01, 0x83, 0x01},
         [](const sim::Module& m) { return m.maintenance().ledBoardDetection; }},
        {{0x00, 0x88, 0x01},
         {0x01, 0x88, 0x01},
         [](const sim::Module& m) { return m.parameters().forceRun(); }},
        {{0x01, 0x88, 0x00},
         {0x01, 0x88, 0x00},
         [](const sim::Module& m) { return !m.parameters().forceRun(); }},
        {{0x01, 0x7C, 0x01},
         {0x01, 0xFC, 0x03},
         [](const sim::Module& m) { return !m.maintenance().runLedTest; }},
        {{0x01, 0x83}, {}, [](const sim::Module& m) { return m.maintenance().ledBoardDetection; }},
    };
    sim::Module module(sim::Model::RAZ6100, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.request));
        // Silence has to be compared with an empty answer as it is, since WithCrc would append a
        // checksum to it.
        EXPECT_EQ(module.Handle(WithCrc(c.request)),
                  c.answer.empty() ? Bytes{} : WithCrc(c.answer));
        EXPECT_TRUE(c.holds(module));
    }
    EXPECT_TRUE(module.Handle(WithCrc({0x00, 0x82})).empty()) << "0x82 is not taken at address 0";
}

// A module whose every group left the factory as {group number} and now holds 0xEE, with a
// changed system parameter.
class ModuleRestoreTest : public ::testing::Test {
  protected:
    sim::Module module{sim::Model::RAZ6100, 1};

    void SetUp() override {
        for (std::uint8_t g = 0; g < sim::kParameterGroupCount; ++g) {
            // The factory contents are the group's number, below 8, and so cannot be mistaken for
            // the 0xEE of a changed group.
            module.maintenance().groups.SetFactory(static_cast<ParameterGroup>(g), {g});
            module.maintenance().groups.Stored(static_cast<ParameterGroup>(g)) = {0xEE};
        }
        module.parameters().SetDiDebounce(77);
    }

    // The groups still holding 0xEE, as mask bits; the system group by its debounce time.
    std::uint8_t ChangedGroups() const {
        // Bit 4 stands for the system group. Its content is the live parameter block, so the
        // debounce time decides and its entry among the stored groups is passed over below.
        unsigned mask = module.parameters().diDebounce() == 77 ? 1U << 4 : 0U;
        for (unsigned g = 0; g < sim::kParameterGroupCount; ++g) {
            const auto group = static_cast<ParameterGroup>(g);
            if (group != ParameterGroup::System &&
                module.maintenance().groups.Stored(group) == Bytes{0xEE}) {
                mask |= 1U << g;
            }
        }
        return static_cast<std::uint8_t>(mask);
    }
};

TEST_F(ModuleRestoreTest, RestoringTheDefaultsResetsEveryGroupAndAnswersWhenDone) {
    module.faults().replyDelayMs = 5;
    // The time the restore takes is added to the usual reply delay: 14000 + 5 = 14005 ms. The
    // groups themselves are already reset when Handle returns.
    module.maintenance().restoreDefaultsMs = 14'000;
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x92})), WithCrc({0x01, 0x92}));
    EXPECT_EQ(module.ReplyDelayMs(), 14'005U);
    EXPECT_EQ(ChangedGroups(), 0);
    EXPECT_EQ(module.parameters().raw(), module.maintenance().factoryParameters.raw());
    // The module still has the address it was created with, so it can be reached after the
    // restore.
    EXPECT_EQ(module.parameters().softAddress(), 1);
    // Any later request is answered with the normal delay again; the long one belonged to the
    // restore alone.
    module.Handle(WithCrc({0x01, 0x7B}));
    EXPECT_EQ(module.ReplyDelayMs(), 5U);
}

TEST_F(ModuleRestoreTest, SavedSystemParametersComeBackWithTheShortRestore) {
    const std::uint16_t factoryDebounce = module.maintenance().factoryParameters.diDebounce();
    // Nothing has been saved yet, so the short restore brings back the factory values.
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x96})), WithCrc({0x01, 0x96}));
    EXPECT_EQ(module.parameters().diDebounce(), factoryDebounce) << "the factory backup";

    module.parameters().SetDiDebounce(11);
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x95})), WithCrc({0x01, 0x95}));
    // A third value, so that the 11 found afterwards can only come from the save.
    module.parameters().SetDiDebounce(22);
    module.Handle(WithCrc({0x01, 0x96}));
    EXPECT_EQ(module.parameters().diDebounce(), 11);
    // 0xEF is every bit but bit 4: the other seven groups still hold 0xEE.
    EXPECT_EQ(ChangedGroups(), 0xEF) << "only the system parameters";
}

TEST_F(ModuleRestoreTest, TheLongRestoreResetsTheSelectedGroupsWithTheAgreedGuardOnly) {
    struct Case {
        const char* name;
        std::uint16_t configuredGuard;
        Bytes request;  // without CRC
        Bytes answer;   // without CRC; empty: refused, no answer
        std::uint8_t changedAfter;
    };
    // The guard goes high byte first, then the mask of the groups to reset, and the answer repeats
    // the mask alone. Mask 0x11 resets groups 0 and 4, leaving 0xFF - 0x11 = 0xEE changed. Without
    // its mask the request is ignored; it is not taken for the short restore, which would have
    // cleared bit 4.
    const Case cases[] = {
        {"control and system", 0xA55A, {0x01, 0x96, 0xA5, 0x5A, 0x11}, {0x01, 0x96, 0x11}, 0xEE},
        {"every group", 0xA55A, {0x01, 0x96, 0xA5, 0x5A, 0xFF}, {0x01, 0x96, 0xFF}, 0x00},
        {"no group", 0xA55A, {0x01, 0x96, 0xA5, 0x5A, 0x00}, {0x01, 0x96, 0x00}, 0xFF},
        {"bytes swapped", 0xA55A, {0x01, 0x96, 0x5A, 0xA5, 0xFF}, {}, 0xFF},
        {"configured guard", 0x1234, {0x01, 0x96, 0x12, 0x34, 0x80}, {0x01, 0x96, 0x80}, 0x7F},
        {"default guard not configured", 0x1234, {0x01, 0x96, 0xA5, 0x5A, 0xFF}, {}, 0xFF},
        {"mask missing", 0xA55A, {0x01, 0x96, 0xA5, 0x5A}, {}, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One module serves all rows, so every group has to be marked as changed again; otherwise
        // a row would start with groups that an earlier one had already reset.
        SetUp();
        module.maintenance().restoreGuard = c.configuredGuard;
        EXPECT_EQ(module.Handle(WithCrc(c.request)),
                  c.answer.empty() ? Bytes{} : WithCrc(c.answer));
        EXPECT_EQ(ChangedGroups(), c.changedAfter);
    }
}

}  // namespace
