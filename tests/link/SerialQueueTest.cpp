/*
 * Exercises the queue of frames waiting to be sent: which additions it drops as duplicates, the
 * order in which it hands frames out, and the tag it remembers after a removal. An entry pairs
 * bytes with a tag, and both count in the comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/SerialQueue.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Size 1 means that the second entry was dropped, 2 that both wait. Frames of 512 bytes are still
// compared; at 516 bytes even identical ones are both kept. Two empty entries with one tag count
// as equal.
TEST(SerialQueue, SuppressesOnlyEqualBytesWithEqualTagUpTo512Bytes) {
    const Bytes poll = {0x00, 0x11, 0xC1, 0xBC};
    const Bytes longFrame(516, 0x5A);
    const Bytes limitFrame(512, 0x5A);
    const struct {
        const char* name;
        Bytes first;
        int firstTag;
        Bytes second;
        int secondTag;
        int expectedSize;
    } cases[] = {
        {"same poll twice", poll, 10001, poll, 10001, 1},
        {"same bytes, other tag", poll, 10002, poll, 10014, 2},
        {"other bytes", poll, 10001, Bytes{0x01, 0x11, 0xC0, 0x2C}, 10001, 2},
        {"prefix is not equal", poll, 10001, Bytes{0x00, 0x11, 0xC1}, 10001, 2},
        {"512 bytes suppressed", limitFrame, 10018, limitFrame, 10018, 1},
        {"516 bytes both kept", longFrame, 10018, longFrame, 10018, 2},
        {"empty markers", Bytes{}, 10019, Bytes{}, 10019, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh queue for each case, so that nothing left waiting can suppress a later entry.
        devlink::CSerialQueue queue;
        queue.Add(c.first, c.firstTag);
        queue.Add(c.second, c.secondTag);
        EXPECT_EQ(queue.Size(), c.expectedSize);
    }
}

TEST(SerialQueue, KeepsOrderAndRemembersTheTagRemovedLast) {
    devlink::CSerialQueue queue;
    queue.Add(Bytes{1}, 10003);
    queue.Add(Bytes{2}, 10014);
    queue.Add(Bytes{1}, 10003);  // still waiting: suppressed
    ASSERT_EQ(queue.Size(), 2);
    EXPECT_EQ(queue.Head().tag, 10003);
    queue.RemoveHead();
    // The tag stays readable after its entry has gone, while Head already gives the next one.
    EXPECT_EQ(queue.LastRemovedTag(), 10003);
    EXPECT_EQ(queue.Head().data, Bytes{2});
    queue.Add(Bytes{1}, 10003);  // no longer waiting: queued again
    EXPECT_EQ(queue.Size(), 2);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
}

}  // namespace
