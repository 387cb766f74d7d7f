/*
 * Checks the choice of traffic entries by function and direction, and the saving of entries as
 * text lines. The filter is tried on one small list of entries, the saving on a temporary file
 * that is read back and compared with FormatTrafficLine's output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "link/TrafficFilter.h"
#include "tests/support/TempPath.h"

namespace devlink {
namespace {

// Sets just what the filter looks at; tag, times and decoding keep their defaults until a test
// fills them in.
TrafficEntry Entry(TrafficDirection direction, std::vector<std::uint8_t> bytes) {
    TrafficEntry entry;
    entry.link = "COM3";
    entry.direction = direction;
    entry.bytes = std::move(bytes);
    return entry;
}

TEST(TrafficFilterTest, KeepsWhatMatchesBothTheFunctionAndTheDirection) {
    using D = TrafficDirection;
    const std::vector<TrafficEntry> entries{
        Entry(D::Sent, {0x05, 0x86, 0x00, 0x12, 0x34}),  // 0: function 0x86
        Entry(D::Received, {0x05, 0x86, 0x01, 0xAB}),    // 1: function 0x86
        Entry(D::Sent, {0x05, 0x7F, 0x00, 0x11}),        // 2: function 0x7F
        Entry(D::Event, {}),                             // 3: a time-out, no function
        Entry(D::Received, {0x05}),                      // 4: too short for a function
    };
    struct Case {
        TrafficFilter filter;
        std::vector<int> shown;
    };
    // Each case pairs a filter with the indexes it must let through. An unset half accepts
    // anything, so the empty filter also shows entries 3 and 4, which have no function byte. A set
    // function excludes both, even 0x00: a missing byte does not count as zero.
    const Case cases[] = {
        {{}, {0, 1, 2, 3, 4}},           {{0x86, std::nullopt}, {0, 1}},
        {{0x86, D::Received}, {1}},      {{std::nullopt, D::Sent}, {0, 2}},
        {{std::nullopt, D::Event}, {3}}, {{0x7F, D::Received}, {}},
        {{0x00, std::nullopt}, {}},  // a function byte of 0 is still a function, not "any"
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (c.filter.Matches(entries[i])) shown.push_back(static_cast<int>(i));
        }
        // In the message -1 stands for an unset half of the filter.
        EXPECT_EQ(shown, c.shown) << "function " << (c.filter.function ? *c.filter.function : -1)
                                  << ", direction "
                                  << (c.filter.direction ? static_cast<int>(*c.filter.direction)
                                                         : -1);
    }
}

TEST(TrafficFilterTest, SavesOneLineAnItemAndReportsAFileItCannotWrite) {
    TrafficEntry sent = Entry(TrafficDirection::Sent, {0x05, 0x7F, 0x00, 0x11});
    sent.timeUs = 1'500'000;
    sent.tag = 7;
    sent.decoding = "读模块参数";
    TrafficEntry timeout = Entry(TrafficDirection::Event, {});
    timeout.timeUs = 2'000'000;
    timeout.gapUs = 500'000;
    timeout.decoding = "超时";
    const auto path = testsupport::TempPath("traffic.txt");
    ASSERT_TRUE(SaveTrafficLines(path.string(), {sent, timeout}));
    // Binary mode keeps line ends as they are in the file, so a carriage return written before the
    // newline would fail the comparison.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Windows does not remove a file that is still open, so the stream is closed first.
    in.close();
    std::filesystem::remove(path);
    // The expected text comes from FormatTrafficLine itself, so this pins the order of the lines
    // and the newline after each, the last included, but not the layout of a line.
    EXPECT_EQ(text, FormatTrafficLine(sent) + "\n" + FormatTrafficLine(timeout) + "\n");
    EXPECT_NE(text.find("超时"), std::string::npos);

    EXPECT_FALSE(SaveTrafficLines("/nonexistent/dir/traffic.txt", {sent}));
}

}  // namespace
}  // namespace devlink
