// The slave-configuration dialog opened from the main window's button 1012, against the
// simulated module's slave entries.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/slave/SlaveConfigTemplate.h"
#include "kit/Types.h"
#include "sim/SlaveTable.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using simtest::WithCrc;

constexpr int kSlaveButton = 1012;
constexpr int kReadAll = 1093;
constexpr int kRestoreDefaults = 1094;
constexpr int kStatus = 1130;
constexpr int kClose = 1131;
// The write buttons run on from here by handle: entry 9 is written by 1157.
constexpr int kFirstWrite = 1148;
// Tells the dialog to take the answer lying in the link's receive buffer.
constexpr unsigned kSlaveReply = kit::kWmUser + 10;
constexpr int kIoPollTimer = 5;

// First control of each entry: address edit, then period, command, type list, protocol list.
constexpr std::array<int, 16> kBase{1087, 1095, 1100, 1105, 1110, 1115, 1120, 1125,
                                    1170, 1175, 1180, 1185, 1190, 1195, 1200, 1205};
// Offsets from an entry's base: the command edit of entry 5 is 1115 + 2 = 1117. The bases are not
// evenly spaced, so they are looked up in kBase and not calculated.
constexpr int kPeriod = 1;
constexpr int kCommand = 2;
constexpr int kType = 3;
constexpr int kProtocol = 4;

// The third byte is 0x00 for a read and 0x01 for a write; the handle follows it in both.
Bytes ReadFrame(std::uint8_t handle) {
    return WithCrc({0x01, 0x7D, 0x00, handle, 0x01});
}

class SlaveConfigTest : public MainWindowFixture {
  protected:
    // The module found and its first requests answered.
    void Ready() {
        StartAndFindModule();
        host.Advance(1000);
        host.answers().ClearLog();
    }

    // The entry's values stand in the order address, protocol, type, period, command: {9, 2, 3,
    // 500, 3} shows as address 9, Modbus ACSII, GLY5600, period 500, command 3. Seed before
    // opening, because the dialog reads the entries as it opens.
    void SeedEntry(std::size_t handle, const sim::SlaveEntry& entry) {
        sim::SetSlaveEntry(module.maintenance().groups, handle, entry);
    }

    // Presses 1012 with `script` run in the dialog once the module's answers have arrived;
    // returns the 0x7D frames the module received meanwhile.
    std::vector<Bytes> Open(const std::function<void(kit::Dialog&)>& script) {
        // Taken before the click, so the sixteen reads sent on opening are part of the result.
        // Tests that want only later frames take their own count inside the script.
        const std::size_t before = module.ReceivedCount();
        host.PushModal([&](kit::Dialog& d) {
            host.Advance(1000);
            script(d);
        });
        EXPECT_TRUE(window->UserClick(kSlaveButton));
        return SlaveFramesSince(before);
    }

    std::vector<Bytes> SlaveFramesSince(std::size_t receivedCount) const {
        const auto all = Received();
        std::vector<Bytes> frames;
        // Goes back from the end of the log by the number of frames received since the count was
        // taken, then keeps those with function byte 0x7D, so other traffic of the main window
        // does not disturb the comparisons.
        std::copy_if(all.end() - static_cast<long>(module.ReceivedCount() - receivedCount),
                     all.end(), std::back_inserter(frames),
                     [](const Bytes& f) { return f.size() > 1 && f[1] == 0x7D; });
        return frames;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(SlaveConfigTest, OpeningReadsTheSixteenEntriesWhileTheIoPollWaits) {
    Ready();
    SeedEntry(5, {9, 2, 3, 500, 3});
    // The upper limits: period 65535 fills 16 bits and command 0xFF must show as 255, not as -1.
    // Type 254 is the code of the "other device" item.
    SeedEntry(15, {200, 1, 254, 65535, 0xFF});
    const auto frames = Open([&](kit::Dialog& d) {
        EXPECT_EQ(d.Title(), "从设备配置");
        EXPECT_FALSE(host.IsTimerRunning(*window, kIoPollTimer));
        // The status names the last answer handled, so 15 here means that the reads ran through to
        // the end.
        EXPECT_EQ(d.Text(kStatus), "读取15从设备配置成功！");
        const struct {
            // Entry 0 was not seeded and shows the simulated module's defaults.
            std::size_t handle;
            const char *address, *period, *command, *type, *protocol;
        } shown[] = {
            {0, "0", "1", "17", "RAZ6100", "Modbus RTU"},
            {5, "9", "500", "3", "GLY5600", "Modbus ACSII"},
            {15, "200", "65535", "255", "其它设备", "Modbus RTU"},
        };
        for (const auto& s : shown) {
            SCOPED_TRACE(s.handle);
            const int base = kBase[s.handle];
            EXPECT_EQ(d.Text(base), s.address);
            EXPECT_EQ(d.Text(base + kPeriod), s.period);
            EXPECT_EQ(d.Text(base + kCommand), s.command);
            EXPECT_EQ(d.SelectedText(base + kType), s.type);
            EXPECT_EQ(d.SelectedText(base + kProtocol), s.protocol);
        }
        EXPECT_TRUE(d.UserClick(kClose));
    });
    std::vector<Bytes> expected;
    // The comparison covers the order too: one read per handle, ascending, with no repeats.
    for (std::uint8_t handle = 0; handle < 16; ++handle) expected.push_back(ReadFrame(handle));
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(host.IsTimerRunning(*window, kIoPollTimer));

    // Opened again: the lists are filled once, in their order; the entries are read again.
    const std::vector<std::string> types{"SPJ5600",  "MXL7200",   "GLY5600", "MXL9300", "WFD7200",
                                         "VOD6100",  "RAZ6100",   "KVR4800", "KVR2900", "KVR6500",
                                         "KVR6400",  "KVR8100",   "QBN8100", "MXL6500", "HZT7200",
                                         "其它设备", "未配置设备"};
    const auto again = Open([&](kit::Dialog& d) {
        for (int base : kBase) {
            // A second filling would give 34 items. ASSERT leaves only this lambda, which is
            // enough to keep the loop below from asking for items that are not there.
            ASSERT_EQ(d.ItemCount(base + kType), 17);
            for (std::size_t i = 0; i < types.size(); ++i) {
                EXPECT_EQ(d.Item(base + kType, static_cast<int>(i)), types[i]);
            }
            EXPECT_EQ(d.ItemCount(base + kProtocol), 3);
        }
    });
    EXPECT_EQ(again, expected);
    EXPECT_EQ(host.ModalLog().size(), 2U);
}

TEST_F(SlaveConfigTest, ReadCodesSelectTheirListItems) {
    Ready();
    // Types 1 to 15 select the item one below their code, 254 selects item 15, and the other codes
    // tried here fall to the last item, "not configured". 0x0107 checks that the full 16 bits
    // count: its low byte alone would be 7, RAZ6100. Protocols 1 and 2 select items 0 and 1, while
    // 0 and 3 show the data-error item.
    const struct {
        std::uint16_t type;
        std::uint8_t protocol;
        const char* typeShown;
        const char* protocolShown;
    } cases[] = {
        {0, 0, "未配置设备", "数据错误"},        {200, 3, "未配置设备", "数据错误"},
        {1, 1, "SPJ5600", "Modbus RTU"},         {15, 2, "HZT7200", "Modbus ACSII"},
        {14, 1, "MXL6500", "Modbus RTU"},        {254, 1, "其它设备", "Modbus RTU"},
        {255, 1, "未配置设备", "Modbus RTU"},    {16, 1, "未配置设备", "Modbus RTU"},
        {0x0107, 1, "未配置设备", "Modbus RTU"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Case i occupies entry i, so the table can grow to sixteen cases at most.
        SeedEntry(i, {1, cases[i].protocol, cases[i].type, 1, 1});
    }
    Open([&](kit::Dialog& d) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].type);
            EXPECT_EQ(d.SelectedText(kBase[i] + kType), cases[i].typeShown);
            EXPECT_EQ(d.SelectedText(kBase[i] + kProtocol), cases[i].protocolShown);
        }
    });
}

TEST_F(SlaveConfigTest, WritingAnEntrySendsItsLowBitsAndTypeCode) {
    Ready();
    // After the handle and three fixed bytes come address, protocol, type (low byte first), period
    // (low byte first), command and a zero. Values are cut to their field: 300 is 0x12C and goes
    // out as 0x2C, 70000 is 0x11170 and goes out as 0x70 0x11, 257 becomes 0x01 and -1 becomes
    // 0xFF. The protocol sent is the selection plus one; type selections 0 and 14 send 1 and 15,
    // but selection 15 sends 254 (0xFE).
    const struct {
        const char* name;
        std::uint8_t handle;
        std::array<const char*, 3> edits;  // address, period, command
        std::array<int, 2> selections;     // type, protocol
        Bytes frame;                       // without CRC
    } cases[] = {
        {"address 300 as 44, period above 16 bits, other device",
         9,
         {"300", "70000", "257"},
         {15, 1},
         {0x01, 0x7D, 0x01, 0x09, 0x01, 0x00, 0x00, 0x2C, 0x02, 0xFE, 0x00, 0x70, 0x11, 0x01,
          0x00}},
        {"negative command, last numbered type",
         3,
         {"17", "1", "-1"},
         {14, 0},
         {0x01, 0x7D, 0x01, 0x03, 0x01, 0x00, 0x00, 0x11, 0x01, 0x0F, 0x00, 0x01, 0x00, 0xFF,
          0x00}},
        {"largest values, first type, unknown protocol",
         15,
         {"255", "65535", "0"},
         {0, 2},
         {0x01, 0x7D, 0x01, 0x0F, 0x01, 0x00, 0x00, 0xFF, 0x03, 0x01, 0x00, 0xFF, 0xFF, 0x00,
          0x00}},
    };
    Open([&](kit::Dialog& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const int base = kBase[c.handle];
            // Counted anew for each case, so neither the opening reads nor the previous case's
            // write enters the comparison.
            const std::size_t before = module.ReceivedCount();
            EXPECT_TRUE(d.UserEdit(base, c.edits[0]));
            EXPECT_TRUE(d.UserEdit(base + kPeriod, c.edits[1]));
            EXPECT_TRUE(d.UserEdit(base + kCommand, c.edits[2]));
            EXPECT_TRUE(d.UserSelect(base + kType, c.selections[0]));
            EXPECT_TRUE(d.UserSelect(base + kProtocol, c.selections[1]));
            EXPECT_TRUE(d.UserClick(kFirstWrite + c.handle));
            host.Advance(100);
            EXPECT_EQ(SlaveFramesSince(before), std::vector<Bytes>{WithCrc(c.frame)});
            EXPECT_EQ(d.Text(kStatus), "设置" + std::to_string(c.handle) + "从设备配置成功！");
        }
    });
}

TEST_F(SlaveConfigTest, AWriteBeforeTheEntryWasReadSendsTypeCode255) {
    Ready();
    // Open is not used here, as it lets a second pass before the script runs and the entries would
    // then have been read. The click must come while the edits and lists still have their initial
    // state.
    host.PushModal([&](kit::Dialog& d) {
        EXPECT_TRUE(d.UserClick(kFirstWrite));
        host.Advance(1000);
    });
    const std::size_t before = module.ReceivedCount();
    EXPECT_TRUE(window->UserClick(kSlaveButton));
    const auto frames = SlaveFramesSince(before);
    // Sixteen reads and one write. The write comes last although it was clicked before any answer
    // arrived: it waits behind the reads already asked for.
    ASSERT_EQ(frames.size(), 17U);
    // Nothing selected in either list: protocol 0, type 255; the edits hold 0.
    EXPECT_EQ(frames.back(), WithCrc({0x01, 0x7D, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF,
                                      0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(SlaveConfigTest, AnEditThatIsNoNumberStopsTheRequest) {
    Ready();
    // Reading all entries is tried as well as writing one: it too is refused while an edit holds
    // no number, even though it would overwrite that edit.
    for (int button : {kFirstWrite + 2, kReadAll}) {
        SCOPED_TRACE(button);
        // Without this the second pass would also find the first one's box, and the check for
        // exactly one would fail.
        host.answers().ClearLog();
        const auto frames = Open([&](kit::Dialog& d) {
            const std::size_t before = module.ReceivedCount();
            EXPECT_TRUE(d.UserEdit(kBase[2] + kPeriod, "12a"));
            EXPECT_TRUE(d.UserClick(button));
            host.Advance(1000);
            EXPECT_TRUE(SlaveFramesSince(before).empty());
        });
        // Just the reads from opening; the refused click added none.
        EXPECT_EQ(frames.size(), 16U);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请输入一个正整数。"});
    }
}

TEST_F(SlaveConfigTest, RestoringDefaultsAcknowledgesEachEntryAndLeavesTheEdits) {
    Ready();
    // Differs from the defaults in each field, so a kept edit can be told from one that was
    // refreshed.
    SeedEntry(4, {9, 2, 3, 500, 3});
    const auto frames = Open([&](kit::Dialog& d) {
        std::vector<std::string> statuses;
        // The watcher is set after the opening reads were answered, so it collects only the texts
        // that follow the restore click. Collecting is needed because each status text replaces
        // the one before it.
        d.SetWatcher([&](const kit::Control& c) {
            if (c.id == kStatus) statuses.push_back(c.text);
        });
        EXPECT_TRUE(d.UserClick(kRestoreDefaults));
        host.Advance(1000);
        std::vector<std::string> expected;
        for (int handle = 0; handle < 16; ++handle) {
            expected.push_back("设置" + std::to_string(handle) + "从设备配置成功！");
        }
        // Must be compared before the second click below, since the read answers write their own
        // texts to the same status control and would be collected too.
        EXPECT_EQ(statuses, expected);
        // The module already holds the defaults at this point, but a write's acknowledgement does
        // not touch the edits.
        EXPECT_EQ(d.Text(kBase[4]), "9");
        EXPECT_EQ(d.Text(kBase[4] + kPeriod), "500");
        EXPECT_EQ(d.SelectedText(kBase[4] + kType), "GLY5600");

        // Read again, the entry shows the module's defaults.
        EXPECT_TRUE(d.UserClick(kReadAll));
        host.Advance(1000);
        EXPECT_EQ(d.Text(kBase[4]), "0");
        EXPECT_EQ(d.Text(kBase[4] + kPeriod), "1");
        EXPECT_EQ(d.Text(kBase[4] + kCommand), "17");
        EXPECT_EQ(d.SelectedText(kBase[4] + kType), "RAZ6100");
        EXPECT_EQ(d.SelectedText(kBase[4] + kProtocol), "Modbus RTU");
    });
    // Three groups of sixteen: the reads on opening, the writes of the defaults, and the reads
    // after kReadAll.
    ASSERT_EQ(frames.size(), 48U);
    for (std::uint8_t handle = 0; handle < 16; ++handle) {
        SCOPED_TRACE(static_cast<int>(handle));
        // Indices 16 to 31 are the writes. The defaults travel as address 0, protocol 1, type 7
        // (RAZ6100), period 1 and command 0x11, which is the 17 shown above.
        EXPECT_EQ(frames[16U + handle], WithCrc({0x01, 0x7D, 0x01, handle, 0x01, 0x00, 0x00, 0x00,
                                                 0x01, 0x07, 0x00, 0x01, 0x00, 0x11, 0x00}));
    }
}

TEST_F(SlaveConfigTest, AReadAnswerForAHandleAbove15ShowsAnError) {
    Ready();
    SeedEntry(0, {9, 2, 3, 500, 3});
    Open([&](kit::Dialog& d) {
        // The module is not asked: the answer is laid into the link's buffer by hand and announced
        // with the reply message, because the dialog itself requests only handles 0 to 15.
        app::LinkState& link = window->linkState();
        const Bytes answer =
            WithCrc({0x01, 0x7D, 0x00, 0x10, 0x01, 0x00, 0x00, 0x05, 0x01, 0x01, 0x00,
                     0x01, 0x00, 0x11, 0,    0,    0,    0,    0,    0,    0});
        std::copy(answer.begin(), answer.end(), link.rxBuffer.begin());
        link.rxLength = static_cast<int>(answer.size());
        d.SendMessage(kSlaveReply);
        // Handle 0x10 is one past the last entry. The status line still reports it as read, but
        // entry 0 keeps its 9: the handle is not wrapped round, which would have put the answer's
        // address 5 there.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"错误！"});
        EXPECT_EQ(d.Text(kStatus), "读取16从设备配置成功！");
        EXPECT_EQ(d.Text(kBase[0]), "9");

        // A read answer cut short of its record is not taken.
        link.rxLength = 20;
        // Handle 2 is valid, so only the length of 20, down from 23 bytes, can hold the answer
        // back. If it were taken, the status would name 2 instead of 16.
        link.rxBuffer[3] = 0x02;
        d.SendMessage(kSlaveReply);
        EXPECT_EQ(d.Text(kStatus), "读取16从设备配置成功！");
    });
}

TEST_F(SlaveConfigTest, WithoutAModuleTheDialogIsNotShown) {
    Ready();
    // Here the module is found first and then lost: silence for ten seconds makes the window drop
    // it. The assertion below makes sure of that before the button is pressed.
    module.faults().silent = true;
    host.Advance(10000);
    ASSERT_FALSE(window->linkState().currentModule.has_value());
    const std::size_t before = module.ReceivedCount();
    EXPECT_TRUE(window->UserClick(kSlaveButton));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有设备！"});
    EXPECT_TRUE(host.ModalLog().empty());
    // Lets time pass so that a read queued in spite of the message would reach the module and be
    // counted.
    host.Advance(1000);
    EXPECT_TRUE(SlaveFramesSince(before).empty());
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// with width 10 and one starting at x 10 are fine side by side.
bool Overlap(const kit::Rect& a, const kit::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(SlaveConfigTemplateTest, ControlsLieInsideTheDialogWithoutOverlapping) {
    const kit::DialogTemplate t = dialogs::SlaveConfigTemplate();
    EXPECT_EQ(t.id, 131);
    std::vector<kit::Rect> covered;
    for (const auto& c : t.controls) {
        kit::Rect r = c.rect;
        // A drop-down's template height includes the opened list, which may cover what lies below
        // it. Only the closed box must stay clear of its neighbours.
        if (c.kind == kit::ControlKind::DropDown) r.height = 12;  // closed, without its list
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= t.width && r.y + r.height <= t.height)
            << c.id << " " << c.caption;
        // Comparing with the controls already passed covers each pair once. A control that
        // encloses others, such as a frame around a group, would fail here.
        for (const kit::Rect& other : covered) {
            EXPECT_FALSE(Overlap(r, other)) << c.id << " " << c.caption;
        }
        covered.push_back(r);
    }
}

}  // namespace
