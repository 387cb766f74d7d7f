// The module's identity: the device-version check, the hardware-version and device-number
// write (0x91) and the device-number edit.

#include <string>
#include <vector>

#include "ParameterFixture.h"
#include "app/MainWindowIds.h"

namespace {

using paramtest::Ascii;
using paramtest::Bytes;
using paramtest::Concat;
using paramtest::ParameterFixture;
using paramtest::WithCrc;
namespace id = app::id;

// Checks how the window judges, writes and takes apart the identity of a module. The version tests
// supply limits before the module's first answers and look for at most one message per opened
// link. The write tests type a hardware version and a device number, press the modify button and
// examine the frames that reach the simulated module, including the cases where none may be sent.
// The last two tests separate typing a device number, which fills in the serial number and date,
// from showing one that was read.
const std::string kTooNew = "设备版本太新，请升级调试软件或配置文件";
const std::string kTooOld = "设备版本太低，请检查是否需要升级下位机";

struct VersionCase {
    std::uint16_t version;
    // Version 8192 is compared with the simple pair and 8193 with the other pair. In the first row
    // 8192 passes although deviceup is 8000, because devicesimpleup is 8192; a version equal to
    // its upper limit is accepted.
    app::DeviceLimits limits;
    std::string message;  // empty: none
    // The text is V followed by the version in hexadecimal: 8192 is 0x2000 and appears as V2000.
    std::string shown;
};

class VersionCheckTest : public ParameterFixture,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, ComparesWithTheLimitsOfItsRangeOnceAfterTheLinkOpened) {
    const VersionCase& c = GetParam();
    module.SetDeviceVersion(c.version);
    Start();
    // The limits can be set once Start has created the window, and must be in place before time
    // advances and the module reports its version.
    window->context().limits = c.limits;
    host.Advance(1500);
    EXPECT_EQ(BoxTexts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(window->Text(id::kInternalVersion), c.shown);
    EXPECT_EQ(window->linkState().moduleState.deviceVersion, c.version);
    // The check stays pending when no limits were loaded, so limits of 0 raise no message in the
    // last row; otherwise it is done after one comparison.
    EXPECT_EQ(window->linkState().deviceVersionCheckPending, !c.limits.limitsLoaded);

    // Reading the parameters fetches the version again. The number of boxes must stay as it was,
    // since the comparison is made once per link.
    Click(id::kReadParameters);
    host.Advance(1000);
    EXPECT_EQ(host.Boxes().size(), c.message.empty() ? 0U : 1U);
}

// deviceup, devicedown, devicesimpleup, devicesimpledown, limitsLoaded.
INSTANTIATE_TEST_SUITE_P(
    Limits, VersionCheckTest,
    ::testing::Values(VersionCase{8192, {8000, 0, 8192, 0, true}, "", "V2000"},
                      VersionCase{8192, {32767, 0, 8191, 0, true}, kTooNew, "V2000"},
                      VersionCase{8192, {32767, 0, 32767, 8193, true}, kTooOld, "V2000"},
                      VersionCase{8193, {8193, 0, 0, 0, true}, "", "V2001"},
                      VersionCase{8193, {8192, 0, 32767, 0, true}, kTooNew, "V2001"},
                      VersionCase{8193, {32767, 8194, 32767, 0, true}, kTooOld, "V2001"},
                      VersionCase{0x5006, {0, 0, 0, 0, false}, "", "V5006"}));

// The 0x91 request for hardware version "6100HW21202506" (14 characters, "00" in front) and
// device number "9020250618" ("000000" in front), to address 0.
const Bytes kIdentityWrite =
    WithCrc(Concat(Concat({0x00, 0x91}, Ascii("006100HW21202506")), Ascii("0000009020250618")));

TEST_F(ParameterFixture, ModifyWritesTheIdentityThenTheParametersThenReadsTheVersionBack) {
    StartFactoryEdition();
    Type(id::kHardwareVersion, "6100HW21202506");
    Type(id::kDeviceNumber, "9020250618");
    // Counting starts after the typing, so frames from the start-up do not enter the sequence
    // below.
    const std::size_t before = Received().size();
    Click(id::kModifyParameters);
    host.Advance(1000);
    const std::vector<Bytes> frames = Received();
    std::vector<std::uint8_t> functions;
    for (std::size_t i = before; i < frames.size(); ++i) {
        // Leaving out the I/O polls and the device-version read.
        if (frames[i][1] != 0x03) functions.push_back(frames[i][1]);
    }
    // The order matters: the identity goes first, then the parameter block, and the reads come
    // last so that the form shows what the module has stored.
    EXPECT_EQ(functions, (std::vector<std::uint8_t>{0x91, 0x7E, 0x7F, 0x55}));
    ASSERT_FALSE(FramesOf(0x91).empty());
    EXPECT_EQ(FramesOf(0x91).back(), kIdentityWrite);
    // The ten typed characters are filled up with six zeros in front to the fixed length of 16.
    EXPECT_EQ(module.deviceNumber(), "0000009020250618");
    // 14 characters were typed and 16 are shown, so the text comes from the answer of the module
    // and not from the edit.
    EXPECT_EQ(window->Text(id::kHardwareVersion), "006100HW21202506");
}

TEST_F(ParameterFixture, AnIdentityThatDoesNotFitIsRefusedAndNothingIsSent) {
    // The first two versions have 13 and 18 characters. The third has 16, so that there the device
    // number with its 17 characters is what gets refused.
    const struct {
        std::string hardwareVersion;
        std::string deviceNumber;
        std::string message;
    } cases[] = {
        {"6100HW2120250", "9020250618", "硬件版号位数错误"},
        {"6100HW212025061812", "9020250618", "硬件版号位数错误"},
        {"6100HW2120250618", "90202506181234567", "设备序号超过16位，不能写入"},
    };
    StartFactoryEdition();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hardwareVersion + " " + c.deviceNumber);
        host.answers().ClearLog();
        Type(id::kHardwareVersion, c.hardwareVersion);
        Type(id::kDeviceNumber, c.deviceNumber);
        Click(id::kModifyParameters);
        host.Advance(500);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(FramesOf(0x91).empty());
        // A refused identity also stops the parameter write that would follow it, so the module
        // never ends up with half of the change.
        EXPECT_TRUE(FramesOf(0x7E).empty());
    }
}

// Both buttons stay enabled after the module was dropped; "修改参数" used to queue the identity
// write to address 0 then, and "读模块参数" returned without a word.
TEST_F(ParameterFixture, ReadAndModifyWithoutAModuleSayNoDeviceAndSendNothing) {
    StartFactoryEdition();
    Type(id::kHardwareVersion, "6100HW21202506");
    Type(id::kDeviceNumber, "9020250618");
    module.faults().silent = true;
    // The silence has to last long enough for the window to give the module up; the assertion
    // below confirms that it has.
    host.Advance(7000);
    ASSERT_FALSE(window->linkState().currentModule.has_value());
    host.answers().ClearLog();
    const std::size_t before = Received().size();
    Click(id::kReadParameters);
    Click(id::kModifyParameters);
    // A request wrongly left in the queue gets three seconds to go out, so that it would show up
    // among the frames checked below.
    host.Advance(3000);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"没有设备！", "没有设备！"}));
    const std::vector<Bytes> frames = Received();
    for (std::size_t i = before; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i][1], 0x11) << "only identify polls go out, frame " << i;
    }
}

TEST_F(ParameterFixture, ADeviceNumberOfFourteenCharactersGivesSerialNumberAndDate) {
    StartFactoryEdition();
    // The 14 characters split into two for the model, eight for the date and four for the serial
    // number. 20240615 becomes 2024.06.15, and the blank in front of 042 is kept.
    Type(id::kDeviceNumber, "9120240615 042");
    EXPECT_EQ(window->Text(id::kSerialNumber), " 042");
    EXPECT_EQ(window->Text(id::kProductionDate), "2024.06.15");
    // Ten characters carry no serial number, so neither field changes and both keep the values of
    // the previous entry.
    Type(id::kDeviceNumber, "9020230101");
    EXPECT_EQ(window->Text(id::kSerialNumber), " 042");
    EXPECT_EQ(window->Text(id::kProductionDate), "2024.06.15");
}

TEST_F(ParameterFixture, TheBlockShowsTheDeviceNumberWithoutTakingItApartAgain) {
    module.parameters().SetSerialNumber(123456);
    module.parameters().SetProductionMonth(3);
    StartWithModule();
    // The number is built from 90, the date 20250318 and the last four digits of the serial
    // number, 3456.
    EXPECT_EQ(window->Text(id::kDeviceNumber), "90202503183456");
    // Taking the shown number apart would leave 3456 here and 2025.03.18 below. The full serial
    // number and the date without leading zeros show that both come from the block itself.
    EXPECT_EQ(window->Text(id::kSerialNumber), "123456");
    EXPECT_EQ(window->Text(id::kProductionDate), "2025.3.18");
}

}  // namespace
