#include "upgrade/ProgramDownload.h"

#include <array>

#include "app/MainWindowIds.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "upgrade/WorkflowSteps.h"
#include "widgets/TextProgressCtrl.h"

namespace upgrade {
namespace {

namespace fn = devlink::fn;
namespace tag = devlink::tag;

// The boot loader takes its requests at address 0, whatever the module's own address.
constexpr std::uint8_t kBootLoaderAddress = 0;
constexpr unsigned kSendPeriodMs = 10;

constexpr const char* kTooLarge = "程序文件太大，最多65535个数据包（33553920字节）";

// The window attaches the bar when it is created; without it there is no progress to show.
widgets::CTextProgressCtrl* ProgressBar(app::MainContext& context) {
    return context.window.CustomAs<widgets::CTextProgressCtrl>(app::id::kUpgradeProgress);
}

void SetProgressBar(app::MainContext& context, int position) {
    if (auto* bar = ProgressBar(context)) bar->SetPos(position);
}

// [0x00, 0x85, count low byte, count high byte, CRC]. `count` is at most kMostPackets.
devlink::Frame PacketCountFrame(std::size_t count) {
    const std::array<std::uint8_t, 2> payload{static_cast<std::uint8_t>(count & 0xFFU),
                                              static_cast<std::uint8_t>((count >> 8) & 0xFFU)};
    return devlink::BuildFrame(kBootLoaderAddress, fn::kPacketCount, payload);
}

// Markers carry no bytes: the engine acts on them when they reach the head of the queue.
void QueueMarker(app::MainContext& context, int markerTag) {
    context.engine.Queue({}, markerTag);
}

const char* StatusBeforeSending(int requestTag) {
    switch (requestTag) {
        case tag::kEnterDownload:
            return "正在发送运行命令";
        case tag::kPacketCount:
            return "正在下载数据包个数";
        default:
            return "正在下载程序，请等待";
    }
}

}  // namespace

bool LoadProgramImage(app::MainContext& context, const std::string& path, ProgramPackets& packets) {
    switch (ReadProgramImage(path, packets)) {
        case ImageRead::Read:
            return true;
        case ImageRead::CannotOpen:
            context.window.MessageBox("文件无法打开");
            break;
        case ImageRead::Empty:
            context.window.MessageBox("文件无内容");
            break;
        case ImageRead::TooLarge:
            context.window.MessageBox(kTooLarge);
            break;
    }
    return false;
}

bool StartDownload(app::MainContext& context, const ProgramPackets& packets) {
    if (packets.size() > kMostPackets) {
        context.window.MessageBox(kTooLarge);
        return false;
    }
    app::LinkState& link = context.link;
    link.queue.Clear();
    context.engine.Queue(devlink::BuildFrame(kBootLoaderAddress, fn::kEnterDownload),
                         tag::kEnterDownload);
    context.engine.Queue(PacketCountFrame(packets.size()), tag::kPacketCount);
    QueueMarker(context, tag::kMarkerFast);
    for (const ProgramPacket& packet : packets) {
        context.engine.Queue(devlink::BuildFrame(kBootLoaderAddress, fn::kProgramPacket, packet),
                             tag::kProgramPacket);
    }
    if (auto* bar = ProgressBar(context)) bar->SetRange(0, static_cast<int>(packets.size()) + 2);
    link.downloadProgress = 0;
    QueueMarker(context, tag::kMarkerClearTag);
    QueueMarker(context, tag::kMarkerFinish);
    link.upgradeActive = true;
    // A version shown there means the module has answered as a boot loader or to the
    // boot-loader version read: the run can start at once. Otherwise it waits for other traffic
    // to start the send timer. A request still waiting for its answer goes first: its answer
    // would otherwise arrive after the enter-download request and be taken for that one's, and
    // handling it sends the download's first request at once.
    if (!context.window.Text(app::id::kBootVersion).empty() && !link.awaitingReply) {
        context.window.SetTimer(app::timer::kSend, kSendPeriodMs);
    }
    return true;
}

void ShowDownloadStep(app::MainContext& context, int requestTag) {
    app::LinkState& link = context.link;
    SetProgressBar(context, link.downloadProgress);
    ++link.downloadProgress;
    context.window.SetText(app::id::kUpgradeStatus, StatusBeforeSending(requestTag));
    context.window.UpdateData(false);
}

void FinishDownload(app::MainContext& context) {
    app::LinkState& link = context.link;
    link.upgradeActive = false;
    link.downloadProgress = 0;
    SetProgressBar(context, 0);
    context.window.SetText(app::id::kUpgradeStatus, "");
    link.queue.Clear();
    ContinueAfterDownload(context);
}

}  // namespace upgrade
