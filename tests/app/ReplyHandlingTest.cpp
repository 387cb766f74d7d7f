// Reply handling, dispatch, time-outs and markers, with replies written by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "kit/VirtualHost.h"
#include "link/Crc.h"
#include "link/Frames.h"
#include "link/Tags.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace id = app::id;
namespace tag = devlink::tag;

// A port that records what is written and what it was opened with.
class RecordingPort final : public devlink::SerialLink {
  public:
    void SetReadMode(devlink::ReadMode mode) override { readMode = mode; }
    bool OpenPort(kit::Dialog&, int port, const devlink::LineSettings& settings, std::uint32_t,
                  int) override {
        ++opens;
        openedPort = port;
        line = settings;
        return opens_;
    }
    devlink::OpenFailure LastOpenFailure() const override { return failure; }
    bool StartReader() override { return true; }
    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        written.emplace_back(bytes.begin(), bytes.end());
        expected.push_back(std::exchange(nextReplyLength, 0));
        return true;
    }
    void ExpectReply(std::size_t length) override { nextReplyLength = length; }
    void RequestStop() override {}

    devlink::ReadMode readMode = devlink::ReadMode::Normal;
    devlink::LineSettings line;
    int opens = 0;
    bool opens_ = true;
    devlink::OpenFailure failure;
    int openedPort = 0;
    std::vector<Bytes> written;
    std::vector<std::size_t> expected;  // the answer length given with each write
    std::size_t nextReplyLength = 0;
};

Bytes WithCrc(Bytes frame) {
    frame.resize(frame.size() + 2);
    devlink::ComputeCrc(frame, static_cast<std::uint16_t>(frame.size() - 2));
    return frame;
}

class ReplyHandlingTest : public ::testing::Test {
  protected:
    kit::VirtualHost host;
    RecordingPort port;
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
    std::vector<std::string> hooks;

    void SetUp() override {
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{5}; };
        services.settingsPath = "/nonexistent";
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        window->Create();
        auto& h = window->engine().hooks();
        h.ioImage = [this] { hooks.push_back("io"); };
        h.deviceVersion = [this] { hooks.push_back("version"); };
        h.calibrationReply = [this] { hooks.push_back("calibration"); };
        h.calibrationTimeout = [this] { hooks.push_back("calibration timeout"); };
        h.finishDownload = [this] { hooks.push_back("finish"); };
        h.downloadStep = [this](int t) { hooks.push_back("step " + std::to_string(t)); };
        h.propertyReply = [this] { hooks.push_back("property"); };
    }

    // Queues `frame` with `t`, lets the send timer write it, and returns what was written.
    Bytes SendRequest(const Bytes& frame, int t) {
        window->engine().Queue(frame, t);
        host.Advance(10);
        return port.written.empty() ? Bytes{} : port.written.back();
    }

    void Deliver(const Bytes& reply) {
        auto* block = new devlink::PortBlock{};
        std::copy(reply.begin(), reply.end(), block->begin());
        window->SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                            static_cast<kit::LParam>(reply.size()));
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : host.Boxes()) texts.push_back(b.text);
        return texts;
    }
};

TEST_F(ReplyHandlingTest, OpensTheSelectedPortAt9600EightNoneOne) {
    EXPECT_EQ(port.openedPort, 5);
    EXPECT_EQ(port.line.baud, 9600);
    EXPECT_EQ(port.line.parity, 'N');
    EXPECT_EQ(port.line.dataBits, 8);
    EXPECT_EQ(port.line.stopBits, 1);
}

TEST_F(ReplyHandlingTest, APortTheUserMayNotOpenTellsTheCauseAndTheFix) {
    port.opens_ = false;
    port.failure = {"/dev/ttyUSB0: Permission denied", true};
    window->engine().OpenLink();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"打开串口失败！"});
    const std::string status = window->Text(id::kStatusLine);
    EXPECT_NE(status.find("/dev/ttyUSB0: Permission denied"), std::string::npos);
    EXPECT_NE(status.find("dialout"), std::string::npos);

    port.failure = {"/dev/ttyUSB0: Device or resource busy", false};
    window->engine().OpenLink();
    EXPECT_EQ(window->Text(id::kStatusLine), "打开串口失败：/dev/ttyUSB0: Device or resource busy");
}

TEST_F(ReplyHandlingTest, CrcIsCheckedUpTo300BytesAndLongerBlocksMustBeTheAwaitedAnswer) {
    const Bytes saveRequest = WithCrc({0x01, 0x95});
    Bytes reply300(300, 0);
    reply300[0] = 0x01;
    reply300[1] = 0x95;
    Bytes reply301 = reply300;
    reply301.push_back(0);

    SendRequest(saveRequest, tag::kMaintenance);
    Deliver(reply300);
    EXPECT_EQ(window->Text(id::kStatusLine), "CRC校验错误");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kReplyTimeout));

    // Noise used to be dispatched on its second byte: here "保存系统参数成功".
    SendRequest(saveRequest, tag::kMaintenance);
    Deliver(reply301);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(window->Text(id::kStatusLine), "CRC校验错误");
    EXPECT_EQ(window->Text(id::kErrorCount), "1");

    // The retention area's 516-byte answer to its own read passes without a CRC check.
    Bytes retention(516, 0x5A);
    retention[0] = 0x01;
    retention[1] = 0xA4;
    SendRequest(WithCrc({0x01, 0xA4}), 0);
    Deliver(retention);
    EXPECT_EQ(hooks, std::vector<std::string>{"property"});
    // The same block again, with nothing asked, is noise.
    Deliver(retention);
    EXPECT_EQ(hooks, std::vector<std::string>{"property"});
    EXPECT_EQ(window->Text(id::kErrorCount), "2");
    EXPECT_TRUE(host.Boxes().empty());
}

// The pages hear of their writes' answers, of any answer to their requests (an odd one must not
// pass for none) and of their requests' failures with the reason.
TEST_F(ReplyHandlingTest, PropertyPagesHearOfEveryAnswerToTheirRequestsAndOfFailures) {
    std::vector<app::RequestFailure> failures;
    window->engine().hooks().propertyFailed = [&](app::RequestFailure why) {
        failures.push_back(why);
    };
    for (const std::uint8_t function :
         {std::uint8_t{0xA3}, std::uint8_t{0xA5}, std::uint8_t{0xA7}}) {
        SCOPED_TRACE(function);
        hooks.clear();
        SendRequest(WithCrc({0x01, function, 0x00}), 0);
        Deliver(WithCrc({0x01, function}));
        EXPECT_EQ(hooks, std::vector<std::string>{"property"});
    }
    hooks.clear();
    SendRequest(WithCrc({0x01, 0xA7, 0x01}), 0);
    Deliver(WithCrc({0x01, 0x55}));
    EXPECT_EQ(hooks, std::vector<std::string>{"property"});

    SendRequest(WithCrc({0x01, 0xA6}), 0);
    host.Advance(2000);
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.back(), app::RequestFailure::TimedOut);
    Bytes unreadable = WithCrc({0x01, 0xA2});
    unreadable.back() ^= 0xFF;
    SendRequest(WithCrc({0x01, 0xA2}), 0);
    Deliver(unreadable);
    EXPECT_EQ(failures.back(), app::RequestFailure::Unreadable);
}

// The boot-loader version read follows every identify answer, also one naming no known model.
TEST_F(ReplyHandlingTest, TheBootLoaderVersionReadFollowsEveryIdentifyAnswer) {
    const Bytes bootVersionRead = {0x00, 0x87, 0x41, 0xD2};
    SendRequest(WithCrc({0x00, 0x11}), tag::kIdentify);
    Deliver(WithCrc({0x07, 0x11, 0x0F, 1, 0xFF, 0x50, 0x06, 0x21, 0x01, 'O', 'T', 'H', 'E', 'R',
                     '6', '1', '0', 0x00}));
    EXPECT_TRUE(window->linkState().modules.empty());
    // Queued by the answer's handling, it goes out as the handling ends.
    ASSERT_FALSE(port.written.empty());
    EXPECT_EQ(port.written.back(), bootVersionRead);
    EXPECT_EQ(window->linkState().lastSentTag, tag::kParameterRead);
}

// Under load the identify poll can go out a second time before the first answer comes; both
// answers used to list the module, twice.
TEST_F(ReplyHandlingTest, AModuleAnsweringTwoIdentifyPollsIsListedOnce) {
    const Bytes answer = WithCrc({0x01, 0x11, 0x0F, 1, 0xFF, 0x50, 0x06, 0x21, 0x01, ' ', 'R', 'A',
                                  'Z', '6', '1', '0', '0', 0x00});
    SendRequest(WithCrc({0x01, 0x11}), tag::kIdentify);
    Deliver(answer);
    Deliver(answer);
    EXPECT_EQ(window->linkState().modules.size(), 1U);
    EXPECT_EQ(window->control(id::kModuleNames).items, std::vector<std::string>{"RAZ6100"});
}

TEST_F(ReplyHandlingTest, RepliesTooShortForTheirHandlerAreIgnored) {
    // A stale identify answer of an MXLW6100 behind the short reply must not be read.
    Bytes stale = WithCrc({0x01, 0x11, 0x0F, 1, 0xFF, 0x50, 0x06, 0x21, 0x01, 'M', 'X', 'L', 'W',
                           '6', '1', '0', '0', 0x00});
    SendRequest(WithCrc({0x00, 0x11}), tag::kIdentify);
    Deliver(stale);
    ASSERT_EQ(window->linkState().modules.size(), 1U);
    window->engine().OpenLink();
    SendRequest(WithCrc({0x00, 0x11}), tag::kIdentify);
    Deliver(WithCrc({0x01, 0x11, 0x0F}));
    EXPECT_EQ(window->linkState().modules.size(), 1U);
    SendRequest(WithCrc({0x01, 0x82}), tag::kMaintenance);
    Deliver({0x01, 0x82});
    EXPECT_EQ(window->Text(id::kStatusLine), "CRC校验错误");
}

TEST_F(ReplyHandlingTest, RegisterAnswersGoWhereTheLastRequestAskedFor) {
    SendRequest(WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C}), tag::kIoPoll);
    Deliver(WithCrc({0x01, 0x03, 0x02, 0x00, 0x00}));
    SendRequest(WithCrc({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01}), tag::kDeviceVersion);
    Deliver(WithCrc({0x01, 0x03, 0x02, 0x50, 0x06}));
    SendRequest(WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}), tag::kMaintenance);
    Deliver(WithCrc({0x01, 0x03, 0x02, 0x00, 0x00}));
    EXPECT_EQ(hooks, (std::vector<std::string>{"io", "version"}));
}

TEST_F(ReplyHandlingTest, CalibrationModeSendsEveryIntactReplyToTheCalibrationDialogAlone) {
    window->linkState().calibrationMode = true;
    SendRequest(WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C}), tag::kIoPoll);
    Deliver(WithCrc({0x01, 0x95}));
    EXPECT_EQ(hooks, std::vector<std::string>{"calibration"});
    EXPECT_TRUE(host.Boxes().empty());
    SendRequest(WithCrc({0x01, 0x95}), tag::kMaintenance);
    host.Advance(2000);
    EXPECT_EQ(hooks.back(), "calibration timeout");
}

TEST_F(ReplyHandlingTest, AnswerMessagesAndTheParameterWriteAcknowledgement) {
    const struct {
        Bytes reply;
        int pending;
        std::vector<std::string> boxes;
    } cases[] = {
        {WithCrc({0x01, 0x7A}), 0, {"实时时钟初始化成功!"}},
        {WithCrc({0x01, 0x82, 0x01}), 0, {"清除当前指令和运行使能成功!"}},
        {WithCrc({0x01, 0x82, 0x00}), 0, {"清除当前指令和运行使能失败!"}},
        {WithCrc({0x01, 0x83, 0x01}), 0, {"灯板自动检测!"}},
        {WithCrc({0x01, 0x83, 0x00}), 0, {"灯板不自动检测!"}},
        {WithCrc({0x01, 0x92}), 0, {"恢复默认参数成功"}},
        {WithCrc({0x01, 0x96}), 0, {"恢复选中参数成功"}},
        {WithCrc({0x01, 0x7E}), 0, {"设置模块参数成功！"}},
        {WithCrc({0x01, 0x7E}), 30005, {}},
        {WithCrc({0x01, 0x7E}), tag::kZigbee, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(devlink::HexText(c.reply));
        host.answers().ClearLog();
        window->linkState().pendingOperation = c.pending;
        SendRequest(WithCrc({0x01, c.reply[1]}), tag::kMaintenance);
        Deliver(c.reply);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
    EXPECT_EQ(window->Text(id::kStatusLine), "设置模块参数成功！");
}

TEST_F(ReplyHandlingTest, TimeOutsReportWhatWasPending) {
    window->linkState().pendingOperation = 30006;
    SendRequest(WithCrc({0x01, 0x82}), tag::kMaintenance);
    host.Advance(2000);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"全部写入失败", "清除当前指令和运行使能超时!"}));
    EXPECT_EQ(window->linkState().pendingOperation, 0);
    EXPECT_EQ(window->Text(id::kErrorCount), "1");
}

// A block that merely looks like the hardware-version answer (55 ?? 15: a module at address
// 0x55 answering with 0x15 in its third byte, or noise) used to be shown as the hardware version
// and to stop its poll. Only the answer to the hardware-version read is taken as one.
TEST_F(ReplyHandlingTest, OnlyTheAnswerToTheHardwareVersionReadIsTakenAsIt) {
    // No identify polls in between: only the requests under test go out.
    window->engine().StopLink();
    window->linkState().queue.Clear();
    const auto send = [&](const Bytes& frame, int t) {
        window->engine().Queue(frame, t);
        window->engine().SendStep();
    };
    const Bytes lookalike = {0x55, 0x03, 0x15, 'N', 'O', 'I', 'S', 'E', 0x00};
    send(WithCrc({0x55, 0x03, 0x04, 0x8C, 0x00, 0x01}), tag::kDeviceVersion);
    Deliver(lookalike);
    EXPECT_EQ(window->Text(id::kHardwareVersion), "");
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kHardwareVersionPoll));

    send(devlink::HardwareVersionRequest(), tag::kHardwareVersionRead);
    Deliver({0x55, 0x00, 0x15, '6', '1', '0', '0', 'H', 'W', 0x00});
    EXPECT_EQ(window->Text(id::kHardwareVersion), "6100HW");
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kHardwareVersionPoll));
}

TEST_F(ReplyHandlingTest, ReplyTimeOutDependsOnTheRequest) {
    const struct {
        int tag;
        int pending;
        int timeoutMs;
    } cases[] = {{tag::kSlaveWrite, 0, 10000},
                 {tag::kRestoreDefaults, 0, 15000},
                 {tag::kRamTest, 0, 10000},
                 {tag::kIoPoll, 0, 2000}};
    // No identify polls in between: only the request under test goes out.
    window->engine().StopLink();
    window->KillTimer(app::timer::kHardwareVersionPoll);
    window->linkState().queue.Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        window->linkState().errorCount = 0;
        window->linkState().pendingOperation = c.pending;
        window->engine().Queue(WithCrc({0x01, 0x01, static_cast<std::uint8_t>(c.tag & 0xFF)}),
                               c.tag);
        window->engine().SendStep();
        window->KillTimer(app::timer::kSend);
        const unsigned errorsBefore = window->linkState().errorCount;
        host.Advance(c.timeoutMs - 1);
        EXPECT_EQ(window->linkState().errorCount, errorsBefore);
        host.Advance(1);
        EXPECT_EQ(window->linkState().errorCount, errorsBefore + 1);
    }
}

TEST_F(ReplyHandlingTest, MarkersSwitchTheLineWithoutSendingAnything) {
    const std::size_t writes = port.written.size();
    const int opens = port.opens;
    window->engine().Queue({}, tag::kMarkerFast);
    host.Advance(10);
    EXPECT_EQ(window->SelectedText(id::kPcBaudList), "115200");
    EXPECT_EQ(port.readMode, devlink::ReadMode::Fast);
    EXPECT_EQ(port.line.baud, 115200);
    EXPECT_EQ(port.opens, opens + 1);

    window->engine().Queue({}, tag::kMarkerFinish);
    host.Advance(10);
    EXPECT_EQ(port.line.baud, 9600);
    EXPECT_EQ(port.readMode, devlink::ReadMode::Normal);
    EXPECT_EQ(hooks, std::vector<std::string>{"finish"});
    EXPECT_EQ(port.written.size(), writes);
}

TEST_F(ReplyHandlingTest, DownloadPacketsFollowEachOtherWithoutWaitingForTheTimer) {
    const Bytes packet1 = WithCrc({0x00, 0x86, 0x01});
    const Bytes packet2 = WithCrc({0x00, 0x86, 0x02});
    window->engine().Queue(packet1, tag::kProgramPacket);
    window->engine().Queue(packet2, tag::kProgramPacket);
    host.Advance(10);
    ASSERT_EQ(port.written.back(), packet1);
    Deliver(WithCrc({0x00, 0x86}));
    EXPECT_EQ(port.written.back(), packet2);  // at once, no time has passed
    EXPECT_EQ(hooks, (std::vector<std::string>{"step 10018", "step 10018"}));
}

TEST_F(ReplyHandlingTest, ATimeOutDuringAnUpgradeResetsTheLineAndTheQueue) {
    window->linkState().upgradeActive = true;
    window->linkState().downloadProgress = 12;
    window->Select(id::kPcBaudList, 7);
    window->engine().Queue(WithCrc({0x00, 0x86, 0x01}), tag::kProgramPacket);
    window->engine().Queue(WithCrc({0x00, 0x86, 0x02}), tag::kProgramPacket);
    host.Advance(10 + 2000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"升级用户程序失败，请重新升级"});
    EXPECT_FALSE(window->linkState().upgradeActive);
    EXPECT_EQ(window->linkState().downloadProgress, 0);
    EXPECT_EQ(port.line.baud, 9600);
    EXPECT_EQ(window->linkState().errorCount, 0U);  // not counted as a module time-out
    EXPECT_TRUE(window->linkState().queue.Empty() ||
                window->linkState().queue.Head().tag != tag::kProgramPacket);
}

}  // namespace

namespace {

// A request waiting when an answer has been handled goes out with it, not on the send timer's
// next tick (the driver keeps the line's silence before it), and the port learns with every
// request how long its answer is.
TEST_F(ReplyHandlingTest, AWaitingRequestGoesOutAsSoonAsTheAnswerIsHandled) {
    const Bytes clockRead = WithCrc({0x01, 0x7B});
    const Bytes ioPoll = WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C});
    ASSERT_EQ(SendRequest(clockRead, tag::kClockRead), clockRead);
    window->engine().Queue(ioPoll, tag::kIoPoll);
    const std::size_t writes = port.written.size();

    Deliver(WithCrc({0x01, 0x7B, 0x07, 0xEA, 12, 15, 20, 30, 40, 2}));
    ASSERT_EQ(port.written.size(), writes + 1);
    EXPECT_EQ(port.written.back(), ioPoll);
    EXPECT_EQ(std::vector<std::size_t>(port.expected.end() - 2, port.expected.end()),
              (std::vector<std::size_t>{12, 29}));

    // Nothing waits after the I/O answer: nothing goes, and the send timer comes to rest.
    Deliver(WithCrc({0x01, 0x03, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    host.Advance(20);
    EXPECT_EQ(port.written.size(), writes + 1);
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kSend));
}

}  // namespace
