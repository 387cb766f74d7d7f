// The I/O poll answer on the panel: LEDs, actual analogue values, hardware address, and the
// high-speed counters and battery voltage by firmware version.

#include <set>

#include "IoPanelFixture.h"
#include "link/SerialLink.h"
#include "tests/support/CommaLocale.h"

namespace {

using iotest::Bytes;
using iotest::IoPanelFixture;
using iotest::WithCrc;

// Input LEDs I00 to I23 and output LEDs Q00 to Q20, in bit order.
const std::vector<int> kInputLeds = {1017, 1020, 1021, 1022, 1023, 1024, 1025, 1026,
                                     1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034,
                                     1035, 1036, 1037, 1019, 1059, 1060, 1061, 1062};
// The position in the list is the bit number, and the ids are not continuous: bit 18 is 1112, bit
// 19 is 1125. The inputs have such a break at bit 19, which is 1019.
const std::vector<int> kOutputLeds = {1094, 1095, 1096, 1097, 1098, 1099, 1100,
                                      1101, 1102, 1103, 1104, 1105, 1106, 1107,
                                      1108, 1109, 1110, 1111, 1112, 1125, 1126};

class IoImageTest : public IoPanelFixture {
  protected:
    std::set<int> LitInputs() const { return Lit(kInputLeds); }
    std::set<int> LitOutputs() const { return Lit(kOutputLeds); }

    std::set<int> Lit(const std::vector<int>& ids) const {
        std::set<int> lit;
        for (int id : ids) {
            if (Led(id) == 1) lit.insert(id);
        }
        return lit;
    }

    // Hands a reply to the window as the port would: a pointer to a heap block in the first
    // parameter, the number of valid bytes in the second. The block starts out zeroed and the
    // reply must fit into it, as the copy checks no length. The helper does not touch the block
    // after sending it.
    void Deliver(const Bytes& reply) {
        auto* block = new devlink::PortBlock{};
        std::copy(reply.begin(), reply.end(), block->begin());
        window->SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                            static_cast<kit::LParam>(reply.size()));
    }
};

TEST_F(IoImageTest, TheModulesInputsAndOutputsReachTheLedsWithinOnePoll) {
    StartPanel(0x5006, iotest::kAq0CurrentAq1Voltage);
    sim::IoImage& io = module.io();
    // The bits chosen include the first and last ones and lie in different bytes of the image, so
    // a shifted or swapped byte lights other LEDs than expected.
    for (int input : {0, 5, 16, 19, 23}) io.SetInput(input, true);
    for (int output : {0, 15, 16, 18, 20}) io.SetOutput(output, true);
    // In current mode 250 steps make 1 mA, so 3125 shows as 12.500000. AQ1 is in voltage mode and
    // shows its 5000 unchanged.
    io.aq0Value = 3125;
    io.aq1Value = 5000;
    NextPoll();
    EXPECT_EQ(LitInputs(), (std::set<int>{1017, 1024, 1035, 1019, 1062}));
    EXPECT_EQ(LitOutputs(), (std::set<int>{1094, 1109, 1110, 1112, 1126}));
    EXPECT_EQ(window->Text(1065), "12.500000");  // mA in current mode
    EXPECT_EQ(window->Text(1070), "5000");       // mV in voltage mode
    EXPECT_EQ(window->Text(app::id::kHardAddress), "1");
    EXPECT_EQ(Status(), "读I/O数据成功");

    // Cleared bits must turn their LEDs off again, so one of each is dropped while the others stay
    // lit.
    io.SetInput(5, false);
    io.SetOutput(15, false);
    NextPoll();
    EXPECT_EQ(LitInputs(), (std::set<int>{1017, 1035, 1019, 1062}));
    EXPECT_EQ(LitOutputs(), (std::set<int>{1094, 1110, 1112, 1126}));
}

// With no mode flag set both channels are switched outputs; 250 stays "250" and is not scaled to 1
// mA.
TEST_F(IoImageTest, ASwitchedOutputShowsItsRawValue) {
    StartPanel(0x5006, 0x00);
    module.io().aq0Value = 250;
    module.io().aq1Value = 1;
    NextPoll();
    EXPECT_EQ(window->Text(1065), "250");
    EXPECT_EQ(window->Text(1070), "1");
}

TEST_F(IoImageTest, RepliesTooShortForTheImageAreIgnored) {
    StartPanel();
    module.io().SetInput(0, true);
    NextPoll();
    ASSERT_EQ(Led(1017), 1);
    // The module stops answering, but the poll still goes out. The last sent tag is then the I/O
    // poll's, and the replies delivered by hand are taken as answers to it.
    module.faults().silent = true;
    NextPoll();
    ASSERT_EQ(window->linkState().lastSentTag, 10002);
    // Behind these replies the receive buffer still holds the last full answer.
    Bytes almost = {0x01, 0x03, 0x15};
    // Header and 0x15 = 21 data bytes make 24, with the CRC 26, against 29 for a full image. The
    // CRC is right, so only the length can rule the reply out, and the 0xFF filler would light
    // further LEDs if it were used.
    almost.resize(24, 0xFF);
    for (const Bytes& reply : {WithCrc({0x01, 0x03, 0x02, 0xFF, 0xFF}), WithCrc(almost)}) {
        SCOPED_TRACE(reply.size());
        // The good poll before has left its success text; blanking the line makes a wrongly
        // accepted reply visible.
        window->SetText(app::id::kStatusLine, "");
        Deliver(reply);
        EXPECT_EQ(LitInputs(), std::set<int>{1017});
        EXPECT_EQ(window->Text(app::id::kHardAddress), "1");
        EXPECT_EQ(Status(), "");
    }
}

// Qt sets the C library's locale from the environment; "%f" then wrote "3,6" and "8,000000".
TEST_F(IoImageTest, NumbersShowWithADecimalPointWhateverTheLocale) {
    // The locale is changed before the panel starts, so all its number formatting runs under the
    // decimal comma.
    testsupport::CommaLocale commaLocale;
    RAZ_REQUIRE_COMMA_LOCALE(commaLocale);
    StartPanel(0x5006, iotest::kAq0CurrentAq1Voltage);
    module.io().aq0Value = 2000;
    module.io().batteryTenths = 36;
    NextPoll();
    EXPECT_EQ(window->Text(1065), "8.000000");
    EXPECT_EQ(window->Text(app::id::kBattery), "3.6");
    ASSERT_TRUE(window->UserClick(app::id::kReadParameters));
    host.Advance(1000);
    // The value depends on the module's parameters, so only the separator is checked: a point and
    // no comma.
    EXPECT_EQ(window->Text(1057).find(','), std::string::npos) << window->Text(1057);
    EXPECT_NE(window->Text(1057).find('.'), std::string::npos) << window->Text(1057);
}

struct VersionCase {
    std::uint16_t version;
    bool counters;
    // An empty text means that this version reports no battery voltage and the field is emptied.
    const char* battery;
};

class IoImageByVersionTest : public IoImageTest,
                             public ::testing::WithParamInterface<VersionCase> {};

TEST_P(IoImageByVersionTest, CountersAndBatteryOnlyFromFirmwareThatReportsThem) {
    const VersionCase c = GetParam();
    StartPanel(c.version);
    sim::IoImage& io = module.io();
    io.di20Count = 20;
    io.di21Count = 21;
    // 0x1600 = 5632 has its only set bits in the high byte; with the bytes swapped it would show
    // 22.
    io.di22Count = 0x1600;
    io.di23Count = 23;
    io.batteryTenths = 36;
    // A value that no case expects, so the check can tell a field that was emptied from one left
    // untouched.
    window->SetText(app::id::kBattery, "9.9");
    NextPoll();
    EXPECT_EQ(window->Text(app::id::kHighSpeedDi20), c.counters ? "20" : "0");
    EXPECT_EQ(window->Text(app::id::kHighSpeedDi21), c.counters ? "21" : "0");
    EXPECT_EQ(window->Text(app::id::kHighSpeedDi22), c.counters ? "5632" : "0");
    EXPECT_EQ(window->Text(app::id::kHighSpeedDi23), c.counters ? "23" : "0");
    EXPECT_EQ(window->Text(app::id::kBattery), c.battery);
}

// The versions sit on both sides of each limit, mostly in decimal: 9489 is 0x2511 and 4353 is
// 0x1101. The battery shows from 12856 up and at 4096 to 8192, but not at 4095, 8193 or 12855. The
// counters show at 9489 and above and at 4353, but not at its neighbour 4352 nor at 8192, so the
// two features do not follow one common limit.
INSTANTIATE_TEST_SUITE_P(
    Versions, IoImageByVersionTest,
    ::testing::Values(VersionCase{0x5006, true, "3.6"}, VersionCase{12856, true, "3.6"},
                      VersionCase{12855, true, ""}, VersionCase{9489, true, ""},
                      VersionCase{9488, false, ""}, VersionCase{8193, false, ""},
                      VersionCase{8192, false, "3.6"}, VersionCase{4353, true, "3.6"},
                      VersionCase{4352, false, "3.6"}, VersionCase{4096, false, "3.6"},
                      VersionCase{4095, false, ""}, VersionCase{4000, false, ""}));

}  // namespace
