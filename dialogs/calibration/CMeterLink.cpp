#include "dialogs/calibration/CMeterLink.h"

#include "dialogs/calibration/MeterProtocol.h"
#include "platform/UdpSocket.h"

namespace calibration {
namespace {

// The address as four decimal fields without leading zeros, which a resolver could read as
// octal ("010" is 8 to it), and the port.
std::optional<std::string> Destination(const std::string& host) {
    const std::optional<std::uint32_t> address = platform::ParseDottedIpv4(host);
    if (!address) return std::nullopt;
    return platform::DottedText(*address) + ":" + std::to_string(kMeterPort);
}

std::string AddressProblem(const char* what, const std::string& host) {
    return std::string(what) + " \"" + host + "\"";
}

}  // namespace

std::string CMeterLink::AddressProblems() const {
    std::string problems;
    if (!Destination(settings_.mip)) problems = AddressProblem("电流(mip)", settings_.mip);
    if (!Destination(settings_.vip)) {
        problems += (problems.empty() ? "" : "，") + AddressProblem("电压(vip)", settings_.vip);
    }
    if (problems.empty()) return problems;
    return "测量设备地址无效：" + problems +
           "。地址应为四段0到255的十进制数字，如 192.168.1.10；请改正设置文件后重新打开。";
}

CMeterLink::CMeterLink(const Comm::CommContext& context, const app::AppSettings& settings,
                       MeterLinkEvents& events)
    : settings_(settings), events_(events), transport_(CreateComm(context, Comm::kCommUdp)) {}

CMeterLink::~CMeterLink() {
    transport_->RemoveListener(this);
}

std::uint16_t CMeterLink::NextSequence() {
    // Counts 1, 2, ... 65535, then 0 again.
    sequenceNumber_ = static_cast<std::uint16_t>(sequenceNumber_ + 1);
    return sequenceNumber_;
}

void CMeterLink::ReadInputs(OutputType selected) {
    std::optional<std::string> destination = std::string();
    if (selected == OutputType::Current) {
        destination = Destination(settings_.mip);
    } else if (selected != OutputType::None) {
        destination = Destination(settings_.vip);
    }
    transport_->Close();
    const ReadInputsPacket packet = BuildReadInputs(NextSequence());
    Request(packet, destination);
}

void CMeterLink::SwitchMeasuringMode() {
    transport_->Close();
    const SwitchModePacket packet = BuildSwitchMeasuringMode(NextSequence(), measuringMode_);
    Request(packet, Destination(settings_.vip));
}

// An empty destination is taken as "unchanged": the request goes where the previous one went.
// A malformed address sends nothing and says so, so that no sequence goes on without readings.
void CMeterLink::Request(std::span<const std::uint8_t> packet,
                         const std::optional<std::string>& destination) {
    if (!destination) {
        events_.OnMeterAddressInvalid(AddressProblems());
        return;
    }
    if (!transport_->Configure(*destination) || !transport_->Open()) return;
    if (transport_->Send(true, packet, kReplyTimeoutMs, this)) ++outstanding_;
}

void CMeterLink::OnReceive(Comm::IComm*, std::span<const std::uint8_t> data, const std::string&) {
    reply_.assign(data.begin(), data.end());
    // An answer after its request timed out comes too late: the failure has been told.
    if (outstanding_ == 0) return;
    --outstanding_;
    const std::optional<MeterReply> reply = ParseMeterReply(data);
    if (!reply) {
        // The transport took it as the answer and stopped waiting: the request failed.
        events_.OnMeterTimeout();
        return;
    }
    if (reply->command == kReadInputsCommand) {
        events_.ShowInformation("读AI成功");
        events_.ShowReadings({ReadingText(reply->raw[0]), ReadingText(reply->raw[1])});
    } else if (reply->command == kSwitchModeCommand) {
        events_.ShowInformation("转换电流电压检测设备成功");
    }
}

// The failure stops whatever asked: the requests still queued behind it are written off, so
// that a late answer is not taken for theirs.
void CMeterLink::OnTimeout(Comm::IComm*) {
    outstanding_ = 0;
    events_.OnMeterTimeout();
}

}  // namespace calibration
