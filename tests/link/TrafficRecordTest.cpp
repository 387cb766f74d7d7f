/*
 * Tests the path of a traffic item from the record to its text. The record numbers and times each
 * item as it is added, keeps the latest ones up to its capacity and tells its listeners; a trace
 * writes the items added during its lifetime to a file, one line each. FormatTrafficLine lays out
 * such a line, and DescribeFrame supplies the words on a frame's content. The record takes its
 * time from a clock function, so the tests set every moment themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/FrameDecoding.h"
#include "link/TrafficRecord.h"
#include "link/TrafficTrace.h"
#include "tests/support/TempPath.h"

namespace devlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Record : public ::testing::Test {
  protected:
    // The clock below reads this member through the fixture, so it is declared before the record
    // and has its value when the record is built.
    std::int64_t nowUs = 1'000'000;
    TrafficRecord record{3, [this] { return nowUs; }};

    // The speed stays empty, the CRC unchecked and the text a mere "x": these tests look at
    // numbering, gaps and tags.
    void Add(const std::string& link, TrafficDirection direction, int tag = 0) {
        record.Add({link, "", direction, {}, CrcVerdict::NotChecked, tag, "x"});
    }
    std::vector<std::uint64_t> Sequences() const {
        std::vector<std::uint64_t> sequences;
        for (const TrafficEntry& entry : record.Snapshot()) sequences.push_back(entry.sequence);
        return sequences;
    }
};

// Numbers start at 1 and are never reused: of items 1 to 5 a capacity of 3 keeps 3, 4 and 5.
// Growing to 4 brings nothing back; it only makes room for item 6.
TEST_F(Record, KeepsTheLastNItemsAndCapacityCanShrinkOrGrow) {
    for (int i = 0; i < 5; ++i) Add("COM9 9600", TrafficDirection::Sent);
    EXPECT_EQ(Sequences(), (std::vector<std::uint64_t>{3, 4, 5}));
    record.SetCapacity(2);
    EXPECT_EQ(Sequences(), (std::vector<std::uint64_t>{4, 5}));
    record.SetCapacity(4);
    Add("COM9 9600", TrafficDirection::Received);
    EXPECT_EQ(Sequences(), (std::vector<std::uint64_t>{4, 5, 6}));
    record.SetCapacity(0);  // at least one item stays
    EXPECT_EQ(Sequences(), (std::vector<std::uint64_t>{6}));
}

// Two links take turns. COM9 sends at 1,000,000 and receives at 1,057,250 microseconds, a gap of
// 57,250; the UDP link goes from 1,007,000 to 1,058,250, a gap of 51,250. The first item on each
// link has -1. The answer on COM9 carries a speed and the request none, yet both count as one
// link.
TEST_F(Record, GapIsMeasuredPerLinkWhateverItsSpeedAndClearingStartsAgain) {
    record.SetCapacity(10);
    Add("COM9", TrafficDirection::Sent);
    nowUs += 7'000;
    Add("UDP 10.0.0.2:11000", TrafficDirection::Sent);
    nowUs += 50'250;
    record.Add({"COM9", "115200", TrafficDirection::Received, {}, CrcVerdict::Good, 0, "x"});
    nowUs += 1'000;
    Add("UDP 10.0.0.2:11000", TrafficDirection::Received);
    std::vector<std::int64_t> gaps;
    for (const TrafficEntry& entry : record.Snapshot()) gaps.push_back(entry.gapUs);
    EXPECT_EQ(gaps, (std::vector<std::int64_t>{-1, -1, 57'250, 51'250}));

    record.Clear();
    EXPECT_TRUE(record.Snapshot().empty());
    Add("COM9 9600", TrafficDirection::Event);
    ASSERT_EQ(record.Snapshot().size(), 1u);
    EXPECT_EQ(record.Snapshot()[0].gapUs, -1);
    EXPECT_EQ(record.Snapshot()[0].sequence, 5u);  // numbering goes on
}

TEST_F(Record, ListenersHearEveryLaterItemUntilRemoved) {
    std::vector<std::string> heard;
    // The listener writes to a local vector through a reference, while the record belongs to the
    // fixture and outlives it. It must be removed before the vector goes if items are still to be
    // added.
    const int id = record.AddListener([&](const TrafficEntry& entry) {
        heard.push_back(entry.link + "/" + std::to_string(entry.tag));
    });
    Add("COM9 9600", TrafficDirection::Sent, 10003);
    Add("COM9 9600", TrafficDirection::Received, 10003);
    record.RemoveListener(id);
    Add("COM9 9600", TrafficDirection::Sent, 10002);
    EXPECT_EQ(heard, (std::vector<std::string>{"COM9 9600/10003", "COM9 9600/10003"}));
}

// Times are kept in microseconds but shown as seconds with six decimals and gaps as milliseconds
// with three: 12'345'678 gives 12.345678 and 50'123 gives +50.123 ms.
TEST(TrafficLine, CarriesTimeGapLinkDirectionTagCrcBytesAndDecoding) {
    TrafficEntry entry;
    entry.link = "COM9";
    entry.speed = "9600";
    entry.direction = TrafficDirection::Sent;
    entry.bytes = {0x05, 0x7F, 0x41, 0xF2};
    entry.crc = CrcVerdict::Good;
    entry.tag = 10003;
    entry.decoding = "0x7F 读模块参数, 地址 5";
    entry.timeUs = 12'345'678;
    entry.gapUs = 50'123;
    EXPECT_EQ(FormatTrafficLine(entry),
              "     12.345678     +50.123 ms  COM9 9600   ->  tag 10003  crc ok   05 7F 41 F2  | "
              "0x7F 读模块参数, 地址 5");
    // The same entry turns into an event, so link, speed and tag carry over. A gap of -1 reads
    // "first", an unchecked CRC "-", and missing bytes "(no bytes)", with the columns kept in
    // line.
    entry.direction = TrafficDirection::Event;
    entry.bytes.clear();
    entry.crc = CrcVerdict::NotChecked;
    entry.gapUs = -1;
    entry.timeUs = 5;
    entry.decoding = "超时: 2000 ms 内无应答";
    EXPECT_EQ(FormatTrafficLine(entry),
              "      0.000005          first  COM9 9600   **  tag 10003  crc -    (no bytes)  | "
              "超时: 2000 ms 内无应答");
}

TEST_F(Record, TraceWritesEachLaterItemAsOneLine) {
    const auto path = testsupport::TempPath("trace.txt");
    Add("COM9 9600", TrafficDirection::Event);  // before the trace: not written
    {
        // The enclosing block ends the trace before the last item is added and before the file is
        // read.
        TrafficTrace trace(record, path.string());
        ASSERT_TRUE(trace.IsOpen());
        Add("COM9 9600", TrafficDirection::Sent, 10001);
        Add("COM9 9600", TrafficDirection::Received, 10001);
    }
    Add("COM9 9600", TrafficDirection::Sent, 10002);  // after: not written
    std::vector<std::string> lines;
    {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
    }
    std::filesystem::remove(path);  // closed first: Windows keeps an open file
    // Four items were added but the record holds three, so the event from before the trace has
    // dropped out. Items 0 and 1 are thus the two traced ones, and item 2 came after the trace.
    const std::vector<TrafficEntry> items = record.Snapshot();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(lines,
              (std::vector<std::string>{FormatTrafficLine(items[0]), FormatTrafficLine(items[1])}));
    EXPECT_FALSE(TrafficTrace(record, "/nonexistent/dir/trace.txt").IsOpen());
}

struct DecodingCase {
    Bytes frame;  // CRC bytes are not looked at
    // The same function byte reads as a request when true and as an answer when false.
    bool fromTool;
    const char* expected;
};

// Numbers in the text come straight from the bytes: 0x000C gives 12 registers, high byte first,
// while the packet count 0x03 0x00 is low byte first and gives 3. For 0x11, 0xFF as third byte
// marks the boot-loader form. Model names and hardware versions are code page 936: 0xD0 0xCD
// becomes one character and the stray 0xFF becomes U+FFFD. That literal is split before "6100"
// because a hex escape would swallow the digits behind it.
const DecodingCase kDecodingCases[] = {
    {{0x05, 0x7F, 0, 0}, true, "0x7F 读模块参数, 地址 5"},
    {{0x00, 0x11, 0, 0}, true, "0x11 扫描模块, 地址 0"},
    {{0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0, 0},
     true,
     "0x03 读保持寄存器, 地址 1, 寄存器 0x2714, 数量 12"},
    {{0x01, 0x03, 0x02, 0x13, 0x89, 0, 0}, false, "0x03 读保持寄存器应答, 地址 1, 数据 2 字节"},
    {{0x01, 0x11, 0x0F, 1, 0xFF, 0x50, 0x06, 0x21, 0x01, ' ', 'R', 'A', 'Z', '6', '1', '0', '0', 0,
      0},
     false,
     "0x11 扫描模块应答, 地址 1, 型号 RAZ6100"},
    {{0x00, 0x11, 0xFF, 0x21, 0x00}, false, "0x11 Boot扫描应答, 版本 2.1"},
    {{0x00, 0x85, 0x03, 0x00, 0, 0}, true, "0x85 程序包数, 地址 0, 3 包"},
    {{0x01, 0x96, 0xA5, 0x5A, 0xDF, 0, 0}, true, "0x96 恢复参数, 地址 1, 选中, 掩码 0xDF"},
    {{0x01, 0x7D, 0x01, 0x0F, 0x01, 0, 0}, true, "0x7D 从设备参数, 地址 1, 写 第 15 项"},
    {{0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x0C, 0x35, 0, 0},
     true,
     "0x02 模拟量输出命令, 地址 1, AQ1 项 0x11"},
    {{0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA}, true, "读硬件版号"},
    {{0x55, 0x00, 0x15, 'H', 'W', '2', 0}, false, "硬件版号应答 \"HW2\""},
    {{0x55, 0x00, 0x15, 0xD3, 0xB2, 0xBC, 0xFE, 0}, false, "硬件版号应答 \"硬件\""},
    {{0x01, 0x11, 0x0F, 1, 0xFF, 0x50, 0x06, 0x21, 0x01, 'X', 0xD0, 0xCD, 0xFF, '6', '1', '0', '0',
      0, 0},
     false,
     "0x11 扫描模块应答, 地址 1, 型号 X型\xEF\xBF\xBD"
     "6100"},
    {{0x01, 0xEE, 0, 0}, false, "0xEE 未知功能码应答, 地址 1"},
    {{0x01}, false, "1 字节, 不足一帧"},
};

TEST(FrameDecoding, NamesTheFunctionAndWhatThePayloadSays) {
    for (const DecodingCase& c : kDecodingCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DescribeFrame(c.frame, c.fromTool), c.expected);
    }
}

}  // namespace
}  // namespace devlink
