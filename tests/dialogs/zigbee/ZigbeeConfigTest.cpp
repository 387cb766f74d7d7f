// The ZigBee configuration dialog, opened from the main window's button 1135 as a modal
// dialog, against the simulated module.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/zigbee/CZigbeeCfgDlg.h"
#include "dialogs/zigbee/ZigbeeCfgTemplate.h"
#include "kit/VirtualHost.h"
#include "link/SerialLink.h"
#include "sim/ParameterGroups.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using simtest::WithCrc;
using Script = std::function<void(dialogs::CZigbeeCfgDlg&)>;

// Controls of the dialog (template 134).
constexpr int kNetworkType = 1280;
constexpr int kDeviceNumber = 1281;
// Repeated controls have consecutive ids, so the tests add an index to the first one: MAC bytes
// are 1282 to 1289, PAN id bytes 1290 to 1297, channels 1298 to 1313 and roles 1314 to 1317.
constexpr int kFirstMac = 1282;
constexpr int kFirstPanId = 1290;
constexpr int kFirstChannel = 1298;
constexpr int kFirstRole = 1314;
constexpr int kChainAddress = 1318;
constexpr int kChainLabel = 1357;
constexpr int kReadInterval = 1319;
constexpr int kWriteInterval = 1320;
constexpr int kMaxWaitCount = 1321;
constexpr int kSelfCheckTime = 1322;
constexpr int kEnabled = 1324;
constexpr int kProgress = 1149;
constexpr int kUpload = 4;
constexpr int kDownload = 3;
constexpr int kTest = 5;
constexpr int kAdvanced = 6;

// The complete frame with its two CRC bytes at the end, so it is compared with received frames
// directly, without WithCrc.
const Bytes kIoPoll = {0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0x0F, 0x7F};

void SetBox(kit::Dialog& d, int id, bool on) {
    // A click toggles the box, so it is made only when the present state differs from the wanted
    // one. An unconditional click would clear a box that is already ticked.
    if ((d.Check(id) != 0) != on) {
        EXPECT_TRUE(d.UserClick(id));
    }
}

// Sets all sixteen boxes, not just the listed ones: a channel missing from `on` is unticked, and
// an empty list clears the whole row.
void SetChannels(kit::Dialog& d, const std::vector<int>& on) {
    for (int n = 0; n < 16; ++n) {
        SetBox(d, kFirstChannel + n, std::find(on.begin(), on.end(), n) != on.end());
    }
}

// UserEdit reports false for a control the user cannot reach, such as a timing value while the
// advanced area is collapsed, so this fails the test instead of silently leaving the old text.
void Edit(kit::Dialog& d, int id, const std::string& text) {
    EXPECT_TRUE(d.UserEdit(id, text)) << id;
}

// Settings every check accepts; the advanced area is opened to reach the timing values.
void FillValid(kit::Dialog& d) {
    // The boxes take decimal text: the MAC becomes 1 to 8, and the PAN id 161 to 168, which is
    // 0xA1 to 0xA8 in the record.
    for (int i = 0; i < 8; ++i) {
        Edit(d, kFirstMac + i, std::to_string(i + 1));
        Edit(d, kFirstPanId + i, std::to_string(0xA1 + i));
    }
    EXPECT_TRUE(d.UserClick(kFirstRole + 2));
    // Type 3 is one of the chain types 1 to 4, for which the chain address box is shown. It is
    // chosen before that address is filled in below.
    EXPECT_TRUE(d.UserSelect(kNetworkType, 3));
    // 4660 is 0x1234, stored low byte first as 34 12, so swapped bytes would show in the expected
    // frame.
    Edit(d, kDeviceNumber, "4660");
    SetBox(d, kEnabled, true);
    SetChannels(d, {0, 15});
    Edit(d, kChainAddress, "200");
    // The caption tells whether the area is collapsed. Tests call this function several times in
    // one dialog, and a click without the check would close the area on the second call and put
    // the timing values out of reach.
    if (d.Text(kAdvanced) == "↓高级↓") {
        EXPECT_TRUE(d.UserClick(kAdvanced));
    }
    Edit(d, kReadInterval, "400");
    // 70000 is 0x11170, so 0x1170 remains and goes out as 70 11. Unlike the device number, this
    // value is accepted although it exceeds 65535.
    Edit(d, kWriteInterval, "70000");  // the record takes its low 16 bits
    Edit(d, kMaxWaitCount, "3");
    Edit(d, kSelfCheckTime, "3000");
}

class ZigbeeConfigTest : public MainWindowFixture {
  protected:
    // Presses 1135 with `script` run in the open dialog; the box log starts empty.
    void OpenDialog(Script script) {
        host.answers().ClearLog();
        // The script has to be queued before the click that opens the dialog, because it runs
        // while the dialog is open, inside that click. The callable is moved into the queued
        // lambda, so it does not depend on this function's parameter.
        host.PushModal([script = std::move(script)](kit::Dialog& d) {
            // A cast to a reference throws std::bad_cast if the open dialog is of another class,
            // so a script cannot run against the wrong dialog.
            script(dynamic_cast<dialogs::CZigbeeCfgDlg&>(d));
        });
        EXPECT_TRUE(window->UserClick(app::id::kZigbeeConfig));
    }

    // Time for a request to go out and its answer to be handled.
    void Settle() { host.Advance(100); }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }
    std::string LastBox() const { return host.Boxes().empty() ? "" : host.Boxes().back().text; }

    // Searches everything received so far, not just what came since the last ClearLog, so counts
    // grow over a test. Frames starting with 0x55, like the hardware version read 55 55 15 ...,
    // carry no function code in their second byte and are left out. The size test comes first so
    // that f[1] exists.
    std::vector<Bytes> FramesWith(std::uint8_t function) const {
        std::vector<Bytes> frames;
        for (const Bytes& f : Received()) {
            if (f.size() > 1 && f[0] != 0x55 && f[1] == function) frames.push_back(f);
        }
        return frames;
    }

    // Returns a reference into the simulated module, so an assignment changes what its next answer
    // to a configuration read (0x98) contains. The record has 34 bytes: role, type, device number
    // (2), channel mask (4), MAC (8), PAN id (8), enabled, chain address, then four 16-bit timing
    // values. Multi-byte numbers are stored low byte first.
    Bytes& StoredRecord() {
        return module.maintenance().groups.Stored(sim::ParameterGroup::Zigbee);
    }
};

// The button is pressed with no module found: the one message box replaces the dialog, and the
// empty queue shows that no request was left waiting to be sent.
TEST_F(ZigbeeConfigTest, WithoutAModuleTheDialogIsNotShown) {
    Start();
    EXPECT_TRUE(window->UserClick(app::id::kZigbeeConfig));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有设备！"});
    EXPECT_TRUE(host.ModalLog().empty());
    EXPECT_TRUE(window->linkState().queue.Empty());
}

TEST_F(ZigbeeConfigTest, ReadsTheConfigurationAndPausesTheIoPollWhileOpen) {
    StartAndFindModule();
    host.Advance(1000);
    // Without this the check inside the dialog would prove nothing, since a timer that never ran
    // is also not running.
    ASSERT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    std::size_t openedAt = 0;
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        // Received() keeps growing, so the count at opening marks where the frames sent during the
        // dialog begin. The same is done with closedAt after it.
        openedAt = Received().size();
        EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIoPoll));
        // Several poll periods long, so a poll that was not paused would show up, as would a
        // second configuration read.
        host.Advance(2000);
        const auto frames = Received();
        const std::vector<Bytes> whileOpen(frames.begin() + static_cast<long>(openedAt),
                                           frames.end());
        EXPECT_EQ(std::count(whileOpen.begin(), whileOpen.end(), WithCrc({0x01, 0x98})), 1);
        EXPECT_EQ(std::count(whileOpen.begin(), whileOpen.end(), kIoPoll), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"上载成功！"});
        EXPECT_TRUE(d.UserClick(2));  // 退出
    });
    EXPECT_EQ(host.ModalLog(), std::vector<std::string>{" ZigBee设备配置"});
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    const std::size_t closedAt = Received().size();
    // Polls come about 300 ms apart, so 650 ms holds two of them, at about 300 and 600 ms, but not
    // a third.
    host.Advance(650);
    const auto frames = Received();
    EXPECT_EQ(std::count(frames.begin() + static_cast<long>(closedAt), frames.end(), kIoPoll), 2);
}

TEST_F(ZigbeeConfigTest, OpensWithItsInitialValuesThenShowsTheModuleRecord) {
    StartAndFindModule();
    // Role 1, network type 2, device number 0x1234, channels 0 and 15 (bits 11 and 26; bit 0
    // means nothing), MAC 01-08, extended PAN id A1-A8, enabled, chain address 9, read interval
    // 400, write interval 100, maximum wait count 3, self-check time 3000.
    StoredRecord() = {0x01, 0x02, 0x34, 0x12, 0x01, 0x08, 0x00, 0x04, 0x01, 0x02, 0x03, 0x04,
                      0x05, 0x06, 0x07, 0x08, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8,
                      0x01, 0x09, 0x90, 0x01, 0x64, 0x00, 0x03, 0x00, 0xB8, 0x0B};
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        // Before the answer: the members' initial values.
        for (int n = 0; n < 16; ++n) {
            // No virtual time has passed yet, so the answer cannot have arrived. This channel set
            // differs from the record's channels 0 and 15, which makes the change after Settle
            // visible.
            const bool on = n == 4 || n == 9 || n == 14 || n == 15;
            EXPECT_EQ(d.Check(kFirstChannel + n), on ? 1 : 0) << n;
        }
        EXPECT_EQ(d.Check(kEnabled), 1);
        EXPECT_EQ(d.Check(kFirstRole), 1);
        EXPECT_EQ(d.Selection(kNetworkType), 0);
        EXPECT_EQ(d.control(kNetworkType).items,
                  (std::vector<std::string>{"星型", "链1型", "链2型", "链3型", "链4型", "网型"}));
        EXPECT_EQ(d.Text(kFirstMac), "0");
        EXPECT_EQ(d.Text(kDeviceNumber), "0");
        EXPECT_FALSE(d.IsVisible(kProgress));
        // Type 0 is not a chain type. The record brings type 2, so the address has to appear once
        // the answer is handled.
        EXPECT_FALSE(d.IsVisible(kChainAddress));

        Settle();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"上载成功！"});
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(d.Text(kFirstMac + i), std::to_string(i + 1));
            EXPECT_EQ(d.Text(kFirstPanId + i), std::to_string(0xA1 + i));
        }
        // The four roles are checked together, so a role left ticked from the initial values would
        // be noticed as well as a missing one.
        for (int r = 0; r < 4; ++r) EXPECT_EQ(d.Check(kFirstRole + r), r == 1 ? 1 : 0);
        EXPECT_EQ(d.Selection(kNetworkType), 2);
        EXPECT_EQ(d.Text(kDeviceNumber), "4660");
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(d.Check(kFirstChannel + n), n == 0 || n == 15 ? 1 : 0) << n;
        }
        EXPECT_EQ(d.Check(kEnabled), 1);
        EXPECT_TRUE(d.IsVisible(kChainAddress));
        EXPECT_EQ(d.Text(kChainAddress), "9");
        EXPECT_EQ(d.Text(kReadInterval), "400");
        EXPECT_EQ(d.Text(kWriteInterval), "100");
        EXPECT_EQ(d.Text(kMaxWaitCount), "3");
        EXPECT_EQ(d.Text(kSelfCheckTime), "3000");
    });
}

// The steps build on each other: each keeps the earlier edits and mends or breaks one thing, so
// the box that follows shows which check comes next. Enabling ZigBee brings the channel message
// back ahead of the read interval message, which proves that the channel check runs before the
// timing checks. The pairs 49 and 50 pin the lower limit: 49 is refused and 50 passes.
TEST_F(ZigbeeConfigTest, DownloadChecksInOrderAndWritesOnlyWhenAllPass) {
    StartAndFindModule();
    // The blank module's record: everything 0, ZigBee disabled, no channel.
    const struct {
        const char* step;
        std::function<void(kit::Dialog&)> change;
        const char* box;
    } steps[] = {
        {"blank", [](kit::Dialog&) {}, "MAC地址不能全为0"},
        {"last MAC byte", [](kit::Dialog& d) { Edit(d, kFirstMac + 7, "1"); }, "ExpandID不能全为0"},
        // Disabled, so no channel is needed.
        {"first PAN byte", [](kit::Dialog& d) { Edit(d, kFirstPanId, "34"); },
         "高级参数中“读间隔时间”不能小于50"},
        {"enabled", [](kit::Dialog& d) { SetBox(d, kEnabled, true); },
         "通道使能,请至少选择一个通道"},
        {"channel 0", [](kit::Dialog& d) { SetChannels(d, {0}); },
         "高级参数中“读间隔时间”不能小于50"},
        {"read 49",
         [](kit::Dialog& d) {
             // The timing values can be edited only with the area open. It stays open for the
             // later steps, which therefore do not click again.
             EXPECT_TRUE(d.UserClick(kAdvanced));
             Edit(d, kReadInterval, "49");
         },
         "高级参数中“读间隔时间”不能小于50"},
        {"read 50", [](kit::Dialog& d) { Edit(d, kReadInterval, "50"); },
         "高级参数中“写间隔时间”不能小于50"},
        {"write 49", [](kit::Dialog& d) { Edit(d, kWriteInterval, "49"); },
         "高级参数中“写间隔时间”不能小于50"},
        {"write 50", [](kit::Dialog& d) { Edit(d, kWriteInterval, "50"); },
         "高级参数中“最大等待次数”不能为0"},
        {"wait 1", [](kit::Dialog& d) { Edit(d, kMaxWaitCount, "1"); },
         "高级参数中“在线自检时间”不能为0"},
        {"self-check 1", [](kit::Dialog& d) { Edit(d, kSelfCheckTime, "1"); }, "下载成功！"},
    };
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        // The module's blank record must replace the initial values first. Those have ZigBee
        // enabled and four channels ticked, which would change the order of messages the steps
        // expect.
        Settle();
        for (const auto& s : steps) {
            SCOPED_TRACE(s.step);
            host.answers().ClearLog();
            s.change(d);
            EXPECT_TRUE(d.UserClick(kDownload));
            Settle();
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{s.box});
            // The count covers the whole test, so 0 at every refused step and 1 at the last show
            // that no failed check let a write through.
            EXPECT_EQ(FramesWith(0x99).size(), std::string(s.box) == "下载成功！" ? 1U : 0U);
        }
    });
    // After address and function come role, type and device number, all 0, then mask 00 08 00 00
    // for channel 0 (bit 11). The MAC ends in 01, the PAN id starts with 0x22 (34), enabled is 1
    // and the chain address 0. The timing values are 50, 50, 1 and 1, with 50 sent as 32 00.
    const Bytes expected =
        WithCrc({0x01, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0x00, 0x01, 0x00, 0x32, 0x00, 0x32, 0x00, 0x01, 0x00, 0x01, 0x00});
    EXPECT_EQ(FramesWith(0x99), std::vector<Bytes>{expected});
}

TEST_F(ZigbeeConfigTest, ValuesThatDoNotFitTheirFieldsAreRefused) {
    StartAndFindModule();
    const struct {
        int id;
        const char* text;
        const char* box;
    } cases[] = {
        {kFirstMac + 3, "256", "请输入一个介于 0 和 255 之间的整数。"},
        {kFirstPanId, "300", "请输入一个介于 0 和 255 之间的整数。"},
        {kDeviceNumber, "65536", "请输入一个介于 0 和 65535 之间的整数。"},
        {kFirstMac, "x", "请输入一个正整数。"},
    };
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        Settle();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            // Restores the field the previous case spoiled, so that just one value is wrong at a
            // time and the single box must come from it.
            FillValid(d);
            Edit(d, c.id, c.text);
            host.answers().ClearLog();
            EXPECT_TRUE(d.UserClick(kDownload));
            Settle();
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        }
        FillValid(d);
        EXPECT_TRUE(d.UserClick(kDownload));
        Settle();
        EXPECT_EQ(LastBox(), "下载成功！");
    });
    // Role 2, network type 3, device number 0x1234, channels 0 and 15, MAC 01-08, PAN A1-A8,
    // enabled, chain address 200, intervals 400 and 70000 & 0xFFFF, wait 3, self-check 3000.
    const Bytes expected =
        WithCrc({0x01, 0x99, 0x02, 0x03, 0x34, 0x12, 0x00, 0x08, 0x00, 0x04, 0x01, 0x02,
                 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
                 0xA7, 0xA8, 0x01, 0xC8, 0x90, 0x01, 0x70, 0x11, 0x03, 0x00, 0xB8, 0x0B});
    // One frame in all: the four refused downloads sent nothing, and only the final valid one was
    // written.
    EXPECT_EQ(FramesWith(0x99), std::vector<Bytes>{expected});
}

// The masks follow from the shift. Channels 4, 9, 14 and 15 are bits 15, 20, 25 and 26, that is
// 0x06108000, sent as 00 80 10 06. All sixteen fill bits 11 to 26, 0x07FFF800, sent as 00 F8 FF
// 07.
TEST_F(ZigbeeConfigTest, ChannelNIsBitNPlus11OfTheMask) {
    StartAndFindModule();
    const struct {
        const char* name;
        std::vector<int> channels;
        Bytes mask;  // bytes 6 to 9 of the write request, low byte first
    } cases[] = {
        {"channel 0 alone", {0}, {0x00, 0x08, 0x00, 0x00}},
        {"channel 15 alone", {15}, {0x00, 0x00, 0x00, 0x04}},
        {"channels 4, 9, 14 and 15", {4, 9, 14, 15}, {0x00, 0x80, 0x10, 0x06}},
        {"all sixteen",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {0x00, 0xF8, 0xFF, 0x07}},
    };
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        Settle();
        FillValid(d);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SetChannels(d, c.channels);
            EXPECT_TRUE(d.UserClick(kDownload));
            Settle();
            const auto writes = FramesWith(0x99);
            // Stops the script here if nothing was written, because back() on an empty vector is
            // undefined.
            ASSERT_FALSE(writes.empty());
            // The mask follows address, function, role, type and the two device number bytes,
            // hence offset 6. The last write is taken because those of earlier cases are still in
            // the list.
            EXPECT_EQ(Bytes(writes.back().begin() + 6, writes.back().begin() + 10), c.mask);

            // Read back: the same boxes ticked.
            SetChannels(d, {});
            // The boxes were just cleared, so ticks seen after this read can come only from the
            // record the module stored from the write.
            EXPECT_TRUE(d.UserClick(kUpload));
            Settle();
            for (int n = 0; n < 16; ++n) {
                const bool on = std::count(c.channels.begin(), c.channels.end(), n) != 0;
                EXPECT_EQ(d.Check(kFirstChannel + n), on ? 1 : 0) << n;
            }
        }
    });
}

TEST_F(ZigbeeConfigTest, TheChainAddressIsShownForTheChainTypesOnly) {
    StartAndFindModule();
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        Settle();
        for (int type = 0; type < 6; ++type) {
            SCOPED_TRACE(type);
            const bool chain = type >= 1 && type <= 4;
            EXPECT_TRUE(d.UserSelect(kNetworkType, type));
            EXPECT_EQ(d.IsVisible(kChainAddress), chain);
            EXPECT_EQ(d.IsVisible(kChainLabel), chain);

            // The other way round by a read answer.
            EXPECT_TRUE(d.UserSelect(kNetworkType, chain ? 0 : 1));
            // The selection now has the opposite visibility: for type 5 it was set to 1, which
            // shows the address, and the record's type 5 must hide it again. Byte 1 of the record
            // is the network type.
            StoredRecord().assign(34, 0);
            StoredRecord()[1] = static_cast<std::uint8_t>(type);
            EXPECT_TRUE(d.UserClick(kUpload));
            Settle();
            EXPECT_EQ(d.Selection(kNetworkType), type);
            EXPECT_EQ(d.IsVisible(kChainAddress), chain);
            EXPECT_EQ(d.IsVisible(kChainLabel), chain);
        }
    });
}

TEST_F(ZigbeeConfigTest, TheTestShowsTheModuleResultWhenItComes) {
    StartAndFindModule();
    const struct {
        std::uint16_t result;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, {"ZigBee功能通过测试"}},
        {1, {"ZigBee设备未上线"}},
        {2, {"ZigBee功能设备不通讯"}},
        {3, {}},
    };
    // Longer than the first wait of 1000 ms and shorter than both waits together, 1600 ms, so each
    // case sees the test once running and once ended.
    module.zigbeeTest().durationMs = 1500;
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        Settle();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.result);
            module.zigbeeTest().result = c.result;
            host.answers().ClearLog();
            EXPECT_TRUE(d.UserClick(kTest));
            host.Advance(1000);
            EXPECT_TRUE(d.IsVisible(kProgress));
            EXPECT_EQ(d.control(kProgress).rangeHigh, 500);
            EXPECT_TRUE(BoxTexts().empty());
            host.Advance(600);
            // Result 3 has no message, yet the progress bar goes away for it too: the end of the
            // test does not depend on the result being known.
            EXPECT_FALSE(d.IsVisible(kProgress));
            EXPECT_EQ(BoxTexts(), c.boxes);
        }
    });
    // One request for each of the four presses, with nothing between the function code and the
    // CRC.
    EXPECT_EQ(FramesWith(0x97), std::vector<Bytes>(4, WithCrc({0x01, 0x97})));
}

TEST_F(ZigbeeConfigTest, ATestWithoutAnswerFailsAfterFiveSeconds) {
    StartAndFindModule();
    // Past the dialog's five-second limit, so the module's result cannot arrive before the failure
    // is reported.
    module.zigbeeTest().durationMs = 6000;
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        Settle();
        host.answers().ClearLog();
        EXPECT_TRUE(d.UserClick(kTest));
        host.Advance(500);
        EXPECT_EQ(d.control(kProgress).position, 500);
        host.Advance(10);  // full: starts again
        EXPECT_EQ(d.control(kProgress).position, 0);
        host.Advance(1990);  // the main window has given up waiting
        EXPECT_EQ(window->Text(app::id::kStatusLine), "无返回数据！");
        EXPECT_TRUE(d.IsVisible(kProgress));
        // The waits since the press add up to 500 + 10 + 1990 + 2490 = 4990 ms, just short of the
        // limit. The next 10 ms reach 5000 and bring the box, which pins the limit to one step.
        host.Advance(2490);
        EXPECT_TRUE(BoxTexts().empty());
        host.Advance(10);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"超时未返回,测试失败!"});
        EXPECT_FALSE(d.IsVisible(kProgress));
    });
}

// The receive buffer behind a short reply still holds the bytes of the reply before it.
TEST_F(ZigbeeConfigTest, RepliesTooShortForTheirFieldsChangeNothing) {
    StartAndFindModule();
    // Hands a reply straight to the window as the port would, with the block's address in WPARAM
    // and the reply's length in LPARAM. The length alone tells the handler where the reply ends,
    // since the block itself is larger.
    const auto deliver = [this](const Bytes& reply) {
        auto* block = new devlink::PortBlock{};
        std::copy(reply.begin(), reply.end(), block->begin());
        window->SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                            static_cast<kit::LParam>(reply.size()));
    };
    StoredRecord().assign(34, 0x05);
    OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
        Settle();
        // Confirms that the full record was shown before the short replies come. The edit to 7
        // then makes box and member differ, so redrawing from the members becomes visible.
        ASSERT_EQ(d.Text(kFirstMac), "5");
        EXPECT_TRUE(d.UserEdit(kFirstMac, "7"));
        EXPECT_TRUE(d.UserClick(kTest));
        host.answers().ClearLog();
        // With its CRC this reply has 6 bytes, while the first MAC byte would be at offset 10. A
        // handler that ignored the length would take fields from beyond the reply.
        deliver(WithCrc({0x01, 0x98, 0x05, 0x05}));
        // One data byte where the test result needs two, so no result box may appear.
        deliver(WithCrc({0x01, 0x97, 0x00}));
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_FALSE(d.IsVisible(kProgress));  // the test has ended all the same
        EXPECT_EQ(d.Text(kFirstMac), "5");     // the members shown again: the edit not taken
    });
}

TEST_F(ZigbeeConfigTest, TheAdvancedButtonShowsAndHidesTheTimingValues) {
    StartAndFindModule();
    const int timing[] = {kReadInterval, kWriteInterval, kMaxWaitCount, kSelfCheckTime};
    const auto expectShown = [&](dialogs::CZigbeeCfgDlg& d, bool shown) {
        EXPECT_EQ(d.WindowHeight(), shown ? 343 : 294);  // 515 and 441 pixels
        EXPECT_EQ(d.Text(kAdvanced), shown ? "↑隐藏↑" : "↓高级↓");
        // Below the collapsed window's edge the timing values cannot be reached.
        for (int id : timing) EXPECT_EQ(d.UserEdit(id, d.Text(id)), shown) << id;
    };
    // The first opening ends with the area left open. The second must start collapsed all the
    // same, so the state is not carried from one dialog to the next.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        OpenDialog([&](dialogs::CZigbeeCfgDlg& d) {
            expectShown(d, false);
            EXPECT_TRUE(d.UserClick(kAdvanced));
            expectShown(d, true);
            EXPECT_TRUE(d.UserClick(kAdvanced));
            expectShown(d, false);
            EXPECT_TRUE(d.UserClick(kAdvanced));  // left open
        });
    }
}

// Hiding the timing values works by window height alone, so the layout has to keep them wholly
// below the collapsed edge and inside the expanded window. A control moved across that edge would
// be reachable, or cut off, at the wrong time.
TEST(ZigbeeCfgTemplateTest, TheAdvancedAreaLiesBetweenTheTwoHeights) {
    const kit::DialogTemplate t = dialogs::ZigbeeCfgTemplate();
    EXPECT_EQ(t.id, 134);
    EXPECT_EQ(t.caption, " ZigBee设备配置");
    EXPECT_EQ(t.height, dialogs::kExpandedHeight);
    const auto* advancedBegin = std::begin(dialogs::kAdvancedControls);
    const auto* advancedEnd = std::end(dialogs::kAdvancedControls);
    for (const kit::ControlTemplate& c : t.controls) {
        SCOPED_TRACE(c.caption + " " + std::to_string(c.id));
        const int bottom = c.rect.y + c.rect.height;
        if (std::find(advancedBegin, advancedEnd, c.id) != advancedEnd) {
            // Equality is allowed: a control whose top is exactly at the collapsed height starts
            // on the first row outside the collapsed window.
            EXPECT_GE(c.rect.y, dialogs::kCollapsedHeight);
            EXPECT_LE(bottom, dialogs::kExpandedHeight);
        } else if (c.kind != kit::ControlKind::DropDown) {  // its height is the open list's
            EXPECT_LE(bottom, dialogs::kCollapsedHeight);
        }
    }
}

}  // namespace
