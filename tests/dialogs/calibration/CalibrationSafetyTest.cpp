// What keeps a wrong calibration out of a unit and another unit's readings out of its record:
// readings kept per device number and only as the instrument measured them, implausible
// calibration readings and error answers stopping the run with a box, the voltage buttons'
// type check, the instrument addresses read as decimal, one verdict per output, and the same
// clean-up however the dialog is closed.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "dialogs/calibration/CalibrationChecks.h"
#include "factory/record/ParameterRecord.h"
#include "factory/texts/ParameterReaders.h"
#include "platform/CodePage936.h"
#include "tests/dialogs/calibration/AutoAdjustFixture.h"

namespace {

using namespace adjusttest;  // NOLINT(google-build-using-namespace): the fixture's names

constexpr int kVerify5 = 1208;
constexpr int kVerify10V = 1199;
constexpr int kWriteZeroFullV = 1195;
// The order of the calibration edits as "写零满" takes them: AQ0 zero, AQ0 full, AQ1 zero, AQ1
// full.
constexpr int kMaPoints[] = {1372, 1374, 1373, 1375};
constexpr int kVPoints[] = {1181, 1183, 1182, 1184};

const Bytes kDeviceVersionRead = {0x01, 0x03, 0x04, 0x8C, 0x00, 0x01, 0x44, 0xD1};
const Bytes kOutputsZero =
    WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0, 0, 0});

class CalibrationSafetyTest : public AutoAdjustTest {
  protected:
    // Reads the module's parameter block into the main window; its device number with it.
    std::string ReadParameters() {
        EXPECT_TRUE(window->UserClick(app::id::kReadParameters));
        host.Advance(1500);
        return window->Text(app::id::kDeviceNumber);
    }

    // The upload record the main window would send now, as UTF-8.
    std::string UploadRecord() {
        const factory::RecordHeader header = factory::UploadHeader(window->context());
        const auto composed = factory::ComposeRecord(window->context(), &header);
        return platform::GbkToUtf8(composed.bytes.value_or(""));
    }

    // The writes of calibration values (0x02 with item 0x10 or 0x11) since frame `from`.
    std::vector<Bytes> CalibrationValueWrites(std::size_t from) const {
        std::vector<Bytes> writes;
        for (const Bytes& frame : FramesSince(from, 0x02)) {
            if (frame.size() == 10) writes.push_back(frame);
        }
        return writes;
    }

    std::vector<std::string> InformationOf(CAutoAdjust& d) {
        information.clear();
        d.SetWatcher([this](const kit::Control& c) {
            if (c.id == kInformation) information.push_back(c.text);
        });
        return information;
    }

    bool InformationShown(const std::string& text) const {
        return std::find(information.begin(), information.end(), text) != information.end();
    }

    std::vector<std::string> information;
};

TEST_F(CalibrationSafetyTest, ReadingsBelongToTheUnitTheyWereMeasuredOn) {
    StartWithMeter();
    const std::string first = ReadParameters();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 800);
        EXPECT_EQ(d.Text(1376), "20.300");
        // Nobody types a verification reading: the instrument fills those edits.
        for (int edit : kCurrentResults) EXPECT_FALSE(d.UserEdit(edit, "20.000")) << edit;
        EXPECT_TRUE(d.UserEdit(kMaZero[0], "5.000"));  // a calibration point may be typed
        d.UserCancel();
    });
    EXPECT_NE(UploadRecord().find("\r\n0路AQ通道20mA验证值€20.300|\r\n"), std::string::npos);

    // A parameter text naming readings is not a measurement.
    factory::ParseLineList(window->context(), "0路AQ通道20mA验证值€19.999|\r\n");
    EXPECT_EQ(order.aqResults.verify20mA[0], "20.300");

    // The next unit on the line: another device number, never verified.
    module.parameters().SetSerialNumber(module.parameters().serialNumber() + 1);
    const std::string second = ReadParameters();
    ASSERT_NE(second, first);
    EXPECT_EQ(UploadRecord().find("验证值"), std::string::npos) << UploadRecord();
    OpenDialog([&](CAutoAdjust& d) {
        for (int edit : kCurrentResults) EXPECT_EQ(d.Text(edit), "") << edit;
        for (int edit : kDqResults) EXPECT_EQ(d.Text(edit), "") << edit;
        d.UserCancel();
    });
    EXPECT_EQ(order.aqResults.verify20mA, (app::AqVerificationResults::Pair{}));
    EXPECT_EQ(order.aqResults.deviceNumber, second);
}

TEST_F(CalibrationSafetyTest, TheOrderDownloadStartsANewUnit) {
    order.orderText = "~DI防抖时间€37";
    StartWithMeter();
    ReadParameters();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetSwitched);
        EXPECT_TRUE(d.UserClick(kAutoVerifyDq));
        host.Advance(19 * 300 + 800);
        d.UserCancel();
    });
    ASSERT_NE(UploadRecord().find("0路DQ通道高电平验证值€"), std::string::npos);
    EXPECT_TRUE(window->UserClick(app::id::kDownloadOrder));
    host.Advance(3000);
    EXPECT_EQ(UploadRecord().find("验证值"), std::string::npos);
    EXPECT_EQ(order.aqResults.dqHigh, (app::AqVerificationResults::Pair{}));
}

// A wire off reads 0.000 at full scale: the automatic calibration must end with a failure and
// leave the unit's points as they were.
TEST_F(CalibrationSafetyTest, AnImplausibleReadingEndsTheAutomaticCalibrationWithoutWriting) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        InformationOf(d);
        meter->faults().wireOff[1] = true;
        const std::size_t from = Received().size();
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        host.Advance(17 * 400 + 1500);
        EXPECT_TRUE(CalibrationValueWrites(from).empty());
        EXPECT_FALSE(InformationShown("自动校准结束"));
        EXPECT_TRUE(InformationShown("自动校准失败：读数不合理，没有写入校准值"));
        EXPECT_EQ(d.autoCalibStep(), 0);
        for (int timer = 1; timer <= 5; ++timer) EXPECT_FALSE(host.IsTimerRunning(d, timer));
        const std::string box = BoxTexts().back();
        EXPECT_NE(box.find("AQ1零点 读数 0.000 mA"), std::string::npos) << box;
        EXPECT_NE(box.find("AQ1满度 读数 0.000 mA"), std::string::npos) << box;
        EXPECT_EQ(box.find("AQ0"), std::string::npos) << box;
        // The zero point is no longer driven.
        EXPECT_EQ(FramesSince(from, 0x10).back(), kOutputsZero);
        d.UserCancel();
    });
    EXPECT_EQ(module.parameters().aq0Zero(), 1250);
    EXPECT_EQ(module.parameters().aq0Full(), 3875);
    EXPECT_EQ(module.parameters().aq1Zero(), 1250);
    EXPECT_EQ(module.parameters().aq1Full(), 3875);
}

TEST_F(CalibrationSafetyTest, WriteZeroFullWritesAllFourPlausibleReadingsOrNone) {
    StartWithMeter();
    struct Case {
        std::vector<std::string> texts;  // AQ0 zero, AQ0 full, AQ1 zero, AQ1 full
        std::vector<Bytes> writes;       // none: refused, with `named` in the box
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"4", "17.5", "5.112", "15.744"},
         {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x03, 0xE8}),
          WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x11, 0x17}),
          WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x04, 0xFE}),
          WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x0F, 0x60})},
         ""},
        {{"5", "15", "5", ""}, {}, "AQ1满度 读数 空"},
        {{"5", "0.000", "5", "15"}, {}, "AQ0满度 读数 0.000 mA"},
        {{"15", "5", "5", "15"}, {}, "AQ0零点 读数 15 mA"},  // zero and full swapped
        {{"5", "15", "3.99", "15"}, {}, "AQ1零点 读数 3.99 mA"},
        {{"5", "17.51", "5", "15"}, {}, "AQ0满度 读数 17.51 mA"},
        {{"5abc", "15", "5", "15"}, {}, "AQ0零点 读数 5abc mA"},
    };
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kManualRadio));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2] + " " + c.texts[3]);
            for (std::size_t i = 0; i < 4; ++i) d.UserEdit(kMaPoints[i], c.texts[i]);
            host.answers().ClearLog();
            const std::size_t from = Received().size();
            EXPECT_TRUE(d.UserClick(kWriteZeroFullMa));
            host.Advance(1000);
            EXPECT_EQ(FramesSince(from, 0x02), c.writes);
            // Written or refused, nothing stays driven.
            EXPECT_EQ(FramesSince(from, 0x10), std::vector<Bytes>{kOutputsZero});
            if (c.named.empty()) {
                EXPECT_TRUE(BoxTexts().empty());
            } else {
                ASSERT_EQ(BoxTexts().size(), 1U);
                EXPECT_NE(BoxTexts()[0].find(c.named), std::string::npos) << BoxTexts()[0];
            }
        }
        d.UserCancel();
    });
}

// The voltage buttons drive volts as counts: on a current output "验证10" would be 40 mA, and
// "写零满" would write volts x 1000 as current points.
TEST_F(CalibrationSafetyTest, TheVoltageButtonsRefuseAnotherType) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kManualRadio));
        for (std::size_t i = 0; i < 4; ++i) d.UserEdit(kVPoints[i], i % 2 == 0 ? "6" : "17");
        for (int button : {kVerify5, kVerify10V, kWriteZeroFullV}) {
            SCOPED_TRACE(button);
            host.answers().ClearLog();
            const std::size_t from = Received().size();
            EXPECT_TRUE(d.UserClick(button));
            host.Advance(1000);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"设置的类型不匹配！"});
            EXPECT_TRUE(FramesSince(from, 0x10).empty());
            EXPECT_TRUE(FramesSince(from, 0x02).empty());
            EXPECT_EQ(module.io().aq0Value, 0);
        }
        d.UserCancel();
    });
}

TEST_F(CalibrationSafetyTest, AnErrorAnswerStopsTheSequenceWithABox) {
    struct Case {
        std::uint8_t refused;
        int start;
        std::int64_t runMs;
        const char* endText;
        const char* answer;
    };
    const Case cases[] = {
        {0x02, kAutoCalibrateMa, 17 * 400 + 1500, "自动校准结束", "0x82, 0x04"},
        {0x10, kAutoVerifyMa, 25 * 300 + 1500, "自动验证电流结束", "0x90, 0x04"},
    };
    StartWithMeter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        OpenDialog([&](CAutoAdjust& d) {
            SelectType(d, kSetCurrent);
            InformationOf(d);
            module.faults().refusedFunction = c.refused;
            EXPECT_TRUE(d.UserClick(c.start));
            host.Advance(c.runMs);
            module.faults().refusedFunction = 0;
            EXPECT_FALSE(d.SequenceRunning());
            for (int timer = 1; timer <= 5; ++timer) EXPECT_FALSE(host.IsTimerRunning(d, timer));
            EXPECT_EQ(std::count_if(information.begin(), information.end(),
                                    [&](const std::string& t) { return t.starts_with(c.endText); }),
                      0);
            EXPECT_EQ(d.Text(kInformation), "模块返回错误应答，已停止");
            const std::vector<std::string> boxes = BoxTexts();
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().find(c.answer), std::string::npos) << boxes.back();
            // As after a time-out, the type has to be chosen again.
            EXPECT_EQ(d.selectedType(), calibration::OutputType::None);
            d.UserCancel();
        });
    }
}

TEST_F(CalibrationSafetyTest, AMalformedInstrumentAddressIsToldAndNothingRuns) {
    StartWithMeter();
    settings.mip = "192.168.1";
    OpenDialog([&](CAutoAdjust& d) {
        ASSERT_EQ(BoxTexts().size(), 1U);
        EXPECT_NE(BoxTexts()[0].find("电流(mip) \"192.168.1\""), std::string::npos)
            << BoxTexts()[0];
        EXPECT_EQ(BoxTexts()[0].find("vip"), std::string::npos) << BoxTexts()[0];
        SelectType(d, kSetCurrent);  // switching the instrument goes to vip, which is sound
        const std::size_t requests = meter->RequestCount();
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 1500);
        EXPECT_EQ(meter->RequestCount(), requests);
        EXPECT_FALSE(d.SequenceRunning());
        EXPECT_EQ(d.Text(kInformation), "测量设备地址无效，已停止");
        EXPECT_NE(BoxTexts().back().find("192.168.1"), std::string::npos);
        d.UserCancel();
    });
}

// "127.000.000.010" is 127.0.0.10: a resolver reading the fields as C literals would send to
// 127.0.0.8.
TEST_F(CalibrationSafetyTest, ZeroPaddedAddressesAreDecimal) {
    RAZ_SKIP_WITHOUT_LOOPBACK_ALIASES();
    std::unique_ptr<sim::Meter> padded;
    std::string text;
    for (int last : {10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27}) {
        try {
            padded = std::make_unique<sim::Meter>(
                module, platform::Ipv4(127, 0, 0, static_cast<std::uint8_t>(last)));
            text = "127.000.000.0" + std::to_string(last);
            break;
        } catch (const std::system_error&) {
        }
    }
    ASSERT_TRUE(padded) << "no free loopback address to try";
    padded->ServeOn(host);
    StartAndFindModule();
    settings.mip = text;
    settings.vip = text;
    host.Advance(1000);
    OpenDialog([&](CAutoAdjust& d) {
        EXPECT_TRUE(BoxTexts().empty());
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 800);
        EXPECT_GT(padded->RequestCount(), 20U);
        EXPECT_EQ(d.Text(1376), "20.300");
        d.UserCancel();
    });
}

TEST_F(CalibrationSafetyTest, VerificationEndsWithOneVerdictPerOutput) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 800);
        const std::string verdict =
            "自动验证电流结束：AQ0 不合格（最差 20.300 mA），AQ1 不合格（最差 19.780 mA）";
        EXPECT_EQ(d.Text(kInformation), verdict);
        EXPECT_EQ(Status(), verdict);
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        host.Advance(17 * 400 + 800);
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 800);
        EXPECT_TRUE(d.Text(kInformation).starts_with("自动验证电流结束：AQ0 合格（最差 "))
            << d.Text(kInformation);
        EXPECT_NE(d.Text(kInformation).find("，AQ1 合格（最差 "), std::string::npos);
        d.UserCancel();
    });
}

TEST(VerificationVerdict, TheWorstReadingOfEachOutputDecides) {
    using calibration::OutputType;
    struct Case {
        OutputType type;
        std::vector<std::pair<int, std::string>> texts;  // the others are empty
        std::string verdict;
    };
    const Case cases[] = {
        {OutputType::Switched,
         {{1200, "20.000"}, {1201, "21.900"}, {1202, "-2.000"}, {1203, "-1.100"}},
         "AQ0 合格（最差 -2.000 V），AQ1 合格（最差 21.900 V）"},
        {OutputType::Switched,
         {{1200, "20.000"}, {1201, "17.999"}, {1202, "-3.400"}, {1203, "-2.000"}},
         "AQ0 合格（最差 -3.400 V），AQ1 不合格（最差 17.999 V）"},
        {OutputType::Voltage,
         {{1189, "5.000"}, {1190, "5.050"}, {1187, "10.000"}},
         "AQ0 合格（最差 5.000 V），AQ1 不合格（无读数）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdict);
        const auto textOf = [&c](int edit) {
            for (const auto& [id, text] : c.texts) {
                if (id == edit) return text;
            }
            return std::string();
        };
        EXPECT_EQ(calibration::VerificationVerdict(c.type, textOf), c.verdict);
    }
}

// Enter in an edit, a radio or a list ends the dialog through the framework's OK; the host may
// end it too. Each way must leave the outputs at zero, the main window's link opened again,
// and the next opening able to start a sequence.
TEST_F(CalibrationSafetyTest, EveryWayOfClosingCleansUpAndReopensTheLink) {
    using Close = std::function<void(CAutoAdjust&)>;
    const std::vector<std::pair<const char*, Close>> ways = {
        {"Enter (OK)", [](CAutoAdjust& d) { d.UserOk(); }},
        {"close box", [](CAutoAdjust& d) { d.UserCancel(); }},
        {"host", [](CAutoAdjust&) {}},
    };
    StartWithMeter();
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        OpenDialog([&, &close = close](CAutoAdjust& d) {
            SelectType(d, kSetCurrent);
            EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
            host.Advance(1000);
            ASSERT_EQ(module.io().aq0Value, 5000);  // 20 mA driven
            close(d);
        });
        const std::size_t closedAt = Received().size();
        EXPECT_FALSE(window->linkState().calibrationMode);
        host.Advance(2000);
        EXPECT_EQ(module.io().aq0Value, 0);
        EXPECT_EQ(module.io().aq1Value, 0);
        EXPECT_FALSE(FramesSince(closedAt, 0x11).empty());  // the identify poll
        const auto frames = Received();
        EXPECT_NE(std::find(frames.begin() + static_cast<long>(closedAt), frames.end(),
                            kDeviceVersionRead),
                  frames.end());
        EXPECT_TRUE(window->linkState().currentModule.has_value());
        OpenDialog([&](CAutoAdjust& d) {
            EXPECT_EQ(d.Check(kAutoRadio), 1);
            EXPECT_FALSE(d.SequenceRunning());
            EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_EQ(d.autoVerifyStep(), 1);
            d.UserCancel();
        });
        host.Advance(2000);
    }
}

}  // namespace
