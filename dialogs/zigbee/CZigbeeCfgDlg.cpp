#include "dialogs/zigbee/CZigbeeCfgDlg.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "dialogs/zigbee/ZigbeeCfgTemplate.h"
#include "dialogs/zigbee/ZigbeeProtocol.h"
#include "link/Tags.h"

namespace dialogs {
namespace {

namespace id = zigbee_id;
using Reply = std::span<const std::uint8_t>;

constexpr int kTestBarHigh = 500;
constexpr int kTestStep = 10;

// Reply layout: address, function byte, payload, two CRC bytes.
constexpr std::size_t kPayloadAt = 2;
constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kTestResultSize = 2;

// Results of the module's radio test; others show nothing.
const char* TestResultText(unsigned result) {
    switch (result) {
        case 0:
            return "ZigBee功能通过测试";
        case 1:
            return "ZigBee设备未上线";
        case 2:
            return "ZigBee功能设备不通讯";
        default:
            return nullptr;
    }
}

}  // namespace

CZigbeeCfgDlg::CZigbeeCfgDlg(app::MainContext& context)
    : kit::Dialog(context.window.host(), ZigbeeCfgTemplate(), &context.window), context_(context) {
    AddRoutes<CZigbeeCfgDlg>(
        *this, {
                   {kit::Notify::Command, id::kUpload, &CZigbeeCfgDlg::OnUpload},
                   {kit::Notify::Command, id::kDownload, &CZigbeeCfgDlg::OnDownload},
                   {kit::Notify::Command, id::kTest, &CZigbeeCfgDlg::OnTest},
                   {kit::Notify::Command, id::kAdvanced, &CZigbeeCfgDlg::OnAdvanced},
                   {kit::Notify::SelChange, id::kNetworkType, &CZigbeeCfgDlg::OnNetworkTypeChanged},
               });
    AddMessageRoutes<CZigbeeCfgDlg>(*this, {{WM_ZIGBEE_REPLY, &CZigbeeCfgDlg::OnZigbeeReply}});
}

// The members are on show already (the list carries its items from the template), the
// network type included, so the chain address follows it from the start.
void CZigbeeCfgDlg::OnInitDialog() {
    Show(id::kTestProgress, false);
    SetAdvancedShown(false);
    ShowChainAddress();
}

void CZigbeeCfgDlg::DoDataExchange(kit::DataExchange& dx) {
    for (std::size_t i = 0; i < settings_.mac.size(); ++i) {
        dx.Unsigned(id::kFirstMac + static_cast<int>(i), settings_.mac[i]);
    }
    for (std::size_t i = 0; i < settings_.extendedPanId.size(); ++i) {
        dx.Unsigned(id::kFirstExtendedPanId + static_cast<int>(i), settings_.extendedPanId[i]);
    }
    ExchangeRole(dx);
    ExchangeNetworkType(dx);
    dx.Unsigned(id::kDeviceNumber, settings_.deviceNumber);
    dx.Check(id::kEnabled, settings_.enabled);
    for (std::size_t n = 0; n < settings_.channels.size(); ++n) {
        dx.Check(id::kFirstChannel + static_cast<int>(n), settings_.channels[n]);
    }
    dx.Unsigned(id::kChainAddress, settings_.chainAddress);
    dx.Unsigned(id::kReadInterval, settings_.readInterval);
    dx.Unsigned(id::kWriteInterval, settings_.writeInterval);
    dx.Unsigned(id::kMaxWaitCount, settings_.maxWaitCount);
    dx.Unsigned(id::kSelfCheckTime, settings_.selfCheckTime);
}

// A role the module reported that has no radio shows none ticked and is kept.
void CZigbeeCfgDlg::ExchangeRole(kit::DataExchange& dx) {
    std::array<int, kRoleCount> ticked{};
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        ticked[i] = settings_.role == static_cast<int>(i) ? 1 : 0;
    }
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        dx.Check(id::kFirstRole + static_cast<int>(i), ticked[i]);
    }
    if (!dx.Saving()) return;
    const auto it = std::ranges::find(ticked, 1);
    if (it != ticked.end()) settings_.role = static_cast<int>(it - ticked.begin());
}

// Likewise a network type the list lacks shows no selection and is kept.
void CZigbeeCfgDlg::ExchangeNetworkType(kit::DataExchange& dx) {
    int shown = settings_.networkType;
    dx.ListIndex(id::kNetworkType, shown);
    if (dx.Saving() && shown >= 0) settings_.networkType = shown;
}

// Controls into members; the byte edits and the device number must also fit their fields.
bool CZigbeeCfgDlg::TakeControls() {
    if (!UpdateData(true)) return false;
    const auto refusal = RangeRefusal(settings_);
    if (!refusal) return true;
    MessageBox(*refusal, {}, kit::box::kOk | kit::box::kIconWarning);
    return false;
}

// The module may have been dropped while the dialog is open.
std::optional<std::uint8_t> CZigbeeCfgDlg::ModuleAddress() {
    if (context_.link.currentModule) return context_.link.currentModule->address;
    MessageBox("没有设备！");
    return std::nullopt;
}

// The advanced area lies below the collapsed window's bottom edge.
void CZigbeeCfgDlg::SetAdvancedShown(bool shown) {
    SetWindowHeight(shown ? kExpandedHeight : kCollapsedHeight);
    SetText(id::kAdvanced, shown ? "↑隐藏↑" : "↓高级↓");
}

void CZigbeeCfgDlg::ShowChainAddress() {
    const bool chain = HasChainAddress(Selection(id::kNetworkType));
    Show(id::kChainAddress, chain);
    Show(id::kChainAddressLabel, chain);
}

void CZigbeeCfgDlg::OnUpload() {
    if (const auto address = ModuleAddress()) {
        context_.engine.Queue(ReadZigbeeConfig(*address), devlink::tag::kZigbee);
    }
}

void CZigbeeCfgDlg::OnDownload() {
    if (!TakeControls()) return;
    if (const auto refusal = DownloadRefusal(settings_)) {
        MessageBox(*refusal);
        return;
    }
    if (const auto address = ModuleAddress()) {
        context_.engine.Queue(WriteZigbeeConfig(*address, ToRecord(settings_)),
                              devlink::tag::kZigbee);
    }
}

// The bar runs until the answer comes or the test's own limit is reached.
void CZigbeeCfgDlg::OnTest() {
    const auto address = ModuleAddress();
    if (!address) return;
    SetRange(id::kTestProgress, 0, kTestBarHigh);
    SetPosition(id::kTestProgress, 0);
    testElapsed_ = 0;
    SetTimer(kTestTimer, kTestTickMs);
    Show(id::kTestProgress, true);
    context_.engine.Queue(TestZigbee(*address), devlink::tag::kZigbee);
}

void CZigbeeCfgDlg::OnAdvanced() {
    SetAdvancedShown(WindowHeight() == kCollapsedHeight);
}

// The chain address follows the list even when a control holds no number.
void CZigbeeCfgDlg::OnNetworkTypeChanged() {
    TakeControls();
    ShowChainAddress();
}

void CZigbeeCfgDlg::OnTimer(int timerId) {
    if (timerId == kTestTimer) StepTestBar();
}

void CZigbeeCfgDlg::StepTestBar() {
    testElapsed_ += kTestStep;
    if (testElapsed_ >= kTestLimit) {
        KillTimer(kTestTimer);
        MessageBox("超时未返回,测试失败!");
        Show(id::kTestProgress, false);
        UpdateData(false);
        return;
    }
    const int next = control(id::kTestProgress).position + kTestStep;
    SetPosition(id::kTestProgress, next > kTestBarHigh ? 0 : next);
}

kit::LResult CZigbeeCfgDlg::OnZigbeeReply(kit::WParam, kit::LParam) {
    const std::size_t length =
        std::min(static_cast<std::size_t>(std::max(context_.link.rxLength, 0)),
                 context_.link.rxBuffer.size());
    const Reply reply(context_.link.rxBuffer.data(), length);
    if (reply.size() < kPayloadAt) return 0;
    switch (reply[1]) {
        case devlink::fn::kZigbeeTest:
            TestAnswer(reply);
            break;
        case devlink::fn::kZigbeeRead:
            ConfigurationAnswer(reply);
            break;
        case devlink::fn::kZigbeeWrite:
            MessageBox("下载成功！");
            break;
        default:
            break;
    }
    UpdateData(false);
    return 0;
}

// Result 16 bits, low byte first, in bytes 2 and 3. A reply too short to hold it only ends
// the test.
void CZigbeeCfgDlg::TestAnswer(Reply reply) {
    KillTimer(kTestTimer);
    Show(id::kTestProgress, false);
    if (reply.size() < kPayloadAt + kTestResultSize + kCrcSize) return;
    const unsigned result = static_cast<unsigned>(reply[kPayloadAt]) |
                            static_cast<unsigned>(reply[kPayloadAt + 1]) << 8;
    if (const char* text = TestResultText(result)) MessageBox(text);
}

// A reply too short to hold the record changes nothing.
void CZigbeeCfgDlg::ConfigurationAnswer(Reply reply) {
    if (reply.size() < kPayloadAt + kZigbeeRecordSize + kCrcSize) return;
    const auto record = DecodeZigbeeRecord(reply.subspan(kPayloadAt));
    if (!record) return;
    ApplyRecord(*record, settings_);
    UpdateData(false);
    ShowChainAddress();
    MessageBox("上载成功！");
}

}  // namespace dialogs
