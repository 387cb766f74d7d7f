/*
 * Decides which download brings the module to the ordered versions and starts it.
 * CheckImageVersion compares the user program first; only on a difference does CheckBootVersion
 * choose between fetching that program at once and going through the boot loader. Store fetches
 * run in the background, and their answers come back to the two functions that start a download or
 * end the chain. Progress is kept in workflowState, which a later step reads to know where the
 * chain stands, so each path here sets it to a download state or to kFailed.
 */
#include "factory/production/UpgradeDecision.h"

#include <algorithm>

#include "app/MainWindowIds.h"
#include "app/UnitEventNames.h"
#include "factory/production/OrderedImage.h"
#include "factory/production/ProductionBoxes.h"
#include "factory/service/Sha256.h"
#include "upgrade/ProgramDownload.h"
#include "upgrade/WorkflowSteps.h"

namespace factory {

namespace events = app::events;
namespace {

namespace workflow = upgrade::workflow;

constexpr const char* kIapPath = "./IAP.bin";

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string UpperCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

void FailChain(app::MainContext& context, const std::string& why) {
    context.settings.workflowState = workflow::kFailed;
    const std::string text = "自动升级已停止：" + why;
    upgrade::ShowWorkflowStep(context, text);
    app::TellUnitEvent(context, events::kDownload, events::kFailed, text);
}

// What a download sends: the packets' bytes, the last packet's fill included.
std::string SentDetail(const upgrade::ProgramPackets& packets) {
    // Hashes the packets rather than the file: the fill of the last packet counts, so size and
    // digest can differ from those of the image itself.
    Bytes sent;
    sent.reserve(packets.size() * upgrade::kPacketSize);
    for (const upgrade::ProgramPacket& packet : packets) {
        sent.insert(sent.end(), packet.begin(), packet.end());
    }
    return "sent-bytes=" + std::to_string(sent.size()) + " sent-sha256=" + Sha256Hex(sent);
}

// The boot image must lie in the current directory: a version that could name a file
// elsewhere ends the chain before anything is downloaded.
bool BootVersionNamesAFileHere(app::MainContext& context) {
    const std::string& version = context.order.bootVersion;
    if (IsPlainFileStem(version)) return true;
    const std::string text = "订单Boot版本号不能用作文件名，退出升级过程：" + version;
    NoticeBox(context, text);
    FailChain(context, text);
    return false;
}

// The store's answer whether the ordered image is there: the IAP download starts only then.
void StartIapIfFetched(app::MainContext& context, const std::string& name,
                       const FetchedImage& fetched) {
    // Only the presence of the image matters here. Its bytes are dropped, and DownloadOrderedImage
    // fetches them again when their turn comes, so a missing image is found while the module is
    // still untouched.
    if (!fetched.image) {
        DiagnosticBox(context, WithStoreError("未从OA数据库中获取到升级文件:", fetched.storeError));
        const std::string text = "升级文件不存在,退出升级过程,文件为:" + name;
        NoticeBox(context, text);
        FailChain(context, text);
        return;
    }
    DiagnosticBox(context, "从OA中获得Bin成功,大小");
    DiagnosticBox(context, "开始升级IAP");
    upgrade::ShowWorkflowStep(context, std::string("自动升级：下载IAP程序 ") + kIapPath);
    // On failure StartFileDownload has already told the event and set kFailed; the assignment
    // repeats that value and must not put a download state over it.
    context.settings.workflowState =
        StartFileDownload(context, kIapPath) ? workflow::kIapDownload : workflow::kFailed;
}

// The ordered image is looked for off the window's thread (the store can keep a caller
// waiting); the answer decides whether the IAP download starts.
void StartIapWhenImageAvailable(app::MainContext& context) {
    DiagnosticBox(context, "看看OA中的升级Bin是否存在");
    // The name is copied because the answer arrives later, when the order in the context may have
    // changed; fetch and messages then still speak of the same file.
    const std::string name = context.order.imageFileName;
    context.background->Run<FetchedImage>(
        [settings = context.settings, name] { return FetchOrderedImage(settings, name); },
        [&context, name](const FetchedImage& fetched) {
            StartIapIfFetched(context, name, fetched);
        });
}

}  // namespace

bool CheckImageVersion(app::MainContext& context) {
    app::OrderContext& order = context.order;
    const std::string shown = context.window.Text(app::id::kInternalVersion);
    // The order may carry the version with or without the leading V: for a module showing 1.02,
    // the orders "v1.02" (raised to "V1.02") and "1.02" both count as equal.
    const std::string moduleText = UpperCase("V" + shown);
    // Written back to the order, so later readers of the context see the upper-case text too.
    order.imageVersion = UpperCase(order.imageVersion);
    DiagnosticBox(context, "订单版本:" + order.imageVersion + " ,下位机版本:" + shown);
    if (order.imageVersion.empty() || order.imageVersion == moduleText ||
        order.imageVersion == shown) {
        DiagnosticBox(context, "版本相同,不用升级下位机了");
        return true;
    }
    DiagnosticBox(context, "看看要不要下boot");
    // False means that the boot path has taken over or has ended the chain; fetching the user
    // program here as well would start a second download beside it.
    if (CheckBootVersion(context)) {
        DiagnosticBox(context, "要下载Bin啦");
        DownloadOrderedImage(context);
    }
    // False even when a download was asked for: the order parameters have to wait until the module
    // runs the new program.
    return false;
}

bool CheckBootVersion(app::MainContext& context) {
    const std::string& ordered = context.order.bootVersion;
    const std::string& running = context.link.bootVersionText;
    DiagnosticBox(context, "订单Boot版本:" + ordered + " ,下位机Boot版本:" + running);
    if (ordered.empty() || ordered == running) {
        DiagnosticBox(context, "不需要升级boot");
        return true;
    }
    DiagnosticBox(context, "需要升级boot,看看升级bin文件是否存在");
    // Checked before the fetch, since the boot image's name is needed only after the IAP download,
    // when stopping would leave the module halfway.
    if (!BootVersionNamesAFileHere(context)) return false;
    StartIapWhenImageAvailable(context);
    return false;
}

namespace {

void DownloadFetchedImage(app::MainContext& context, const std::string& name,
                          const FetchedImage& fetched) {
    if (!fetched.image) {
        const std::string text = "获取下位机升级文件失败：" + name;
        NoticeBox(context, WithStoreError(text, fetched.storeError));
        FailChain(context, text);
        return;
    }
    DiagnosticBox(context, "从OA中获得bin文件成功,名称:" + name +
                               " ,大小:" + std::to_string(fetched.image->size()));
    // Set before the start, so that the download already counts as a step of the chain; FailChain
    // replaces it when the start is refused.
    context.settings.workflowState = workflow::kProgramDownload;
    upgrade::ShowWorkflowStep(context, "自动升级：下载用户程序 " + name);
    const upgrade::ProgramPackets packets = upgrade::CutIntoPackets(*fetched.image);
    if (!upgrade::StartDownload(context, packets)) {
        FailChain(context, "下载用户程序 " + name);
        return;
    }
    app::TellUnitEvent(context, events::kDownload, events::kStarted,
                       "image=" + name + " size=" + std::to_string(fetched.image->size()) +
                           " sha256=" + Sha256Hex(*fetched.image) + " " + SentDetail(packets));
}

}  // namespace

// The image is fetched off the window's thread; its download starts with the store's answer.
void DownloadOrderedImage(app::MainContext& context) {
    const std::string name = context.order.imageFileName;
    context.background->Run<FetchedImage>(
        [settings = context.settings, name] { return FetchOrderedImage(settings, name); },
        [&context, name](const FetchedImage& fetched) {
            DownloadFetchedImage(context, name, fetched);
        });
}

bool StartFileDownload(app::MainContext& context, const std::string& path) {
    upgrade::ProgramPackets packets;
    if (upgrade::LoadProgramImage(context, path, packets)) {
        DiagnosticBox(context, "打开文件成功: " + path);
        if (upgrade::StartDownload(context, packets)) {
            app::TellUnitEvent(context, events::kDownload, events::kStarted,
                               "image=" + path + " " + SentDetail(packets));
            return true;
        }
    }
    // Reached both when the file does not load and when the download does not start; the two share
    // one text.
    const std::string text = "打开文件失败: " + path;
    NoticeBox(context, text);
    FailChain(context, text);
    return false;
}

}  // namespace factory
