// The timer service on virtual time: the 50 ms tick, periods with remainders, one-shot entries,
// restarting, removal from inside a callback and the hour wrap of its time base.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/comm/CommFixture.h"

namespace {

using commtest::CommWorld;

class Recorder final : public Timer::ITimerListener {
  public:
    explicit Recorder(kit::VirtualHost& host) : host_(host) {}
    void OnTimerElapsed(int id) override {
        fired.push_back({id, host_.Now()});
        if (onFire) onFire(id);
    }
    struct Firing {
        int id;
        std::int64_t at;
        bool operator==(const Firing&) const = default;
    };
    std::vector<Firing> fired;
    std::function<void(int)> onFire;

  private:
    kit::VirtualHost& host_;
};

class TimerServiceTest : public ::testing::Test {
  protected:
    TimerServiceTest() { EXPECT_TRUE(world.timer.EnsureWindow(&world.main)); }
    CommWorld world;
    Recorder a{world.host};
};

TEST_F(TimerServiceTest, PeriodFiresOnTheFirstTickPastItAndKeepsTheRemainder) {
    // Ticks at 50, 100, 150, ...: 120 ms is due at 150 (remainder 30), then at 250 (30 + 100
    // = 130, remainder 10), then at 400 (10 + 150 = 160; at 350 it was only 110).
    world.timer.AddTimer(&a, 120, 7, false);
    world.host.Advance(400);
    EXPECT_EQ(a.fired, (std::vector<Recorder::Firing>{{7, 150}, {7, 250}, {7, 400}}));
}

TEST_F(TimerServiceTest, OneShotFiresOnceAndAddingAgainRestartsFromZero) {
    world.timer.AddTimer(&a, 100, 0, true);
    world.host.Advance(60);
    world.timer.AddTimer(&a, 100, 0, true);  // restarts at the 50 ms tick's base
    world.host.Advance(500);
    EXPECT_EQ(a.fired, (std::vector<Recorder::Firing>{{0, 150}}));
    EXPECT_EQ(world.timer.Count(), 0U);
}

TEST_F(TimerServiceTest, EntriesAreKeptPerListenerAndId) {
    Recorder b{world.host};
    world.timer.AddTimer(&a, 100, 1, false);
    world.timer.AddTimer(&a, 200, 2, true);
    world.timer.AddTimer(&b, 100, 1, true);
    EXPECT_EQ(world.timer.Count(), 3U);
    world.timer.RemoveTimer(&a, 3);  // not registered: nothing changes
    world.timer.RemoveTimer(&b, 2);
    EXPECT_EQ(world.timer.Count(), 3U);
    world.host.Advance(200);
    EXPECT_EQ(a.fired, (std::vector<Recorder::Firing>{{1, 100}, {1, 200}, {2, 200}}));
    EXPECT_EQ(b.fired, (std::vector<Recorder::Firing>{{1, 100}}));
}

TEST_F(TimerServiceTest, ACallbackMayRemoveEntriesDueInTheSameTickAndAddNewOnes) {
    Recorder b{world.host};
    world.timer.AddTimer(&a, 100, 1, true);
    world.timer.AddTimer(&b, 100, 1, true);
    a.onFire = [&](int id) {
        if (id != 1) return;
        world.timer.RemoveTimer(&b, 1);         // due in this tick, after a
        world.timer.AddTimer(&a, 50, 2, true);  // a new one-shot from inside the tick
    };
    world.host.Advance(300);
    EXPECT_EQ(a.fired, (std::vector<Recorder::Firing>{{1, 100}, {2, 150}}));
    EXPECT_TRUE(b.fired.empty());
    EXPECT_EQ(world.timer.Count(), 0U);
}

TEST(TimerServiceHourTest, TheTimeBaseCrossesTheFullHour) {
    // First entry at 08:59:59.980; the ticks at 09:00:00.030 and .080 are 50 ms each, although
    // the minutes-and-seconds clock went back to zero.
    CommWorld world({2026, 1, 5, 8, 59, 59, 1, 980});
    ASSERT_TRUE(world.timer.EnsureWindow(&world.main));
    Recorder a{world.host};
    world.timer.AddTimer(&a, 100, 0, false);
    world.host.Advance(50);
    EXPECT_TRUE(a.fired.empty());
    world.host.Advance(50);
    EXPECT_EQ(a.fired, (std::vector<Recorder::Firing>{{0, 100}}));
    world.host.Advance(100);
    EXPECT_EQ(a.fired.size(), 2U);
}

TEST(TimerServiceWindowTest, WithoutAMainWindowThereIsNoWindowAndNoTick) {
    CommWorld world;
    EXPECT_FALSE(world.timer.EnsureWindow(nullptr));
    Recorder a{world.host};
    world.timer.AddTimer(&a, 50, 0, true);
    world.host.Advance(500);
    EXPECT_TRUE(a.fired.empty());
    // Once the window exists, a waiting entry runs.
    ASSERT_TRUE(world.timer.EnsureWindow(&world.main));
    world.host.Advance(50);
    EXPECT_EQ(a.fired.size(), 1U);
}

}  // namespace
