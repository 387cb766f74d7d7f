#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "TestDialog.h"
#include "kit/PostedTasks.h"
#include "kit/VirtualHost.h"

namespace {

using kittest::TestDialog;

// A clock moved by hand, and the wakes the tasks asked for.
class PostedTasksTest : public ::testing::Test {
  protected:
    std::atomic<std::int64_t> now{1000};
    std::vector<std::optional<unsigned>> wakes;
    kit::PostedTasks tasks{[this] { return now.load(); },
                           [this](std::optional<unsigned> delay) { wakes.push_back(delay); }};
    std::vector<int> ran;

    void Post(int n, unsigned delayMs, const kit::Dialog* target = nullptr) {
        tasks.Add(
            target, [this, n] { ran.push_back(n); }, delayMs);
    }
};

TEST_F(PostedTasksTest, DueTasksRunInTimeOrderThenPostingOrderAndTheNextWakeIsAskedFor) {
    Post(1, 30);
    Post(2, 10);
    Post(3, 0);
    Post(4, 10);
    tasks.Reschedule();
    EXPECT_EQ(wakes.back(), 0u);

    tasks.RunDue();
    EXPECT_EQ(ran, (std::vector<int>{3}));
    EXPECT_EQ(wakes.back(), 10u);

    now += 9;
    tasks.RunDue();  // a wake a little early runs nothing and asks again
    EXPECT_EQ(ran, (std::vector<int>{3}));
    EXPECT_EQ(wakes.back(), 1u);

    now += 25;  // late: everything due runs in one go
    tasks.RunDue();
    EXPECT_EQ(ran, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(wakes.back(), std::nullopt);
}

TEST_F(PostedTasksTest, ATaskPostedWhileTasksRunWaitsForTheNextWake) {
    tasks.Add(
        nullptr,
        [this] {
            ran.push_back(1);
            Post(3, 0);
        },
        0);
    Post(2, 0);
    tasks.RunDue();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(wakes.back(), 0u);
    tasks.RunDue();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// A task that runs a modal loop returns late: the wake for the tasks behind it is asked for
// before it starts, so that the loop runs them meanwhile.
TEST_F(PostedTasksTest, TheWakeForTheRestIsAskedForBeforeEachTaskRuns) {
    std::vector<std::optional<unsigned>> seenByFirst;
    tasks.Add(
        nullptr, [&] { seenByFirst = wakes; }, 0);
    Post(2, 5);
    tasks.RunDue();
    ASSERT_FALSE(seenByFirst.empty());
    EXPECT_EQ(seenByFirst.back(), 5u);
}

TEST_F(PostedTasksTest, ForgettingADialogDropsOnlyItsTasks) {
    kit::VirtualHost host;
    TestDialog gone(host);
    TestDialog kept(host);
    Post(1, 0, &gone);
    Post(2, 0, &kept);
    Post(3, 5, &gone);
    Post(4, 0);
    tasks.Forget(gone);
    now += 10;
    tasks.RunDue();
    EXPECT_EQ(ran, (std::vector<int>{2, 4}));
}

TEST_F(PostedTasksTest, TasksPostedFromOtherThreadsAllRunInEachThreadsOrder) {
    constexpr int kPerThread = 500;
    std::vector<int> first;
    std::vector<int> second;
    auto poster = [this](std::vector<int>& into) {
        for (int i = 0; i < kPerThread; ++i) {
            tasks.Add(
                nullptr, [&into, i] { into.push_back(i); }, 0);
        }
    };
    std::thread a(poster, std::ref(first));
    std::thread b(poster, std::ref(second));
    // Runs while the others post; what they post after a pass starts waits for the next one.
    while (first.size() + second.size() < 2 * kPerThread) tasks.RunDue();
    a.join();
    b.join();
    std::vector<int> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

}  // namespace
