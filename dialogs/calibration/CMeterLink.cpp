#include "dialogs/calibration/CMeterLink.h"

#include "dialogs/calibration/MeterProtocol.h"

namespace calibration {
namespace {

std::string Destination(const std::string& host) {
    return host + ":" + std::to_string(kMeterPort);
}

}  // namespace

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
    std::string destination;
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
void CMeterLink::Request(std::span<const std::uint8_t> packet, const std::string& destination) {
    if (!transport_->Configure(destination) || !transport_->Open()) return;
    waiting_ = transport_->Send(true, packet, kReplyTimeoutMs, this);
}

void CMeterLink::OnReceive(Comm::IComm*, std::span<const std::uint8_t> data, const std::string&) {
    reply_.assign(data.begin(), data.end());
    // An answer after its request timed out comes too late: the failure has been told.
    if (!waiting_) return;
    waiting_ = false;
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

void CMeterLink::OnTimeout(Comm::IComm*) {
    waiting_ = false;
    events_.OnMeterTimeout();
}

}  // namespace calibration
