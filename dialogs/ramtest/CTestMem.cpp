/*
 * Runs a module's RAM test from a dialog. Start reads the time-out, starts a 10 ms timer and
 * queues the request; from there either Tick passes the time-out and reports failure, or
 * OnRamTestReply stops the timer and shows the result byte on the LEDs. Both ends hide the
 * progress bar and bring the status text to the screen through UpdateData(false). The reply is not
 * passed with the message but read from the link's receive buffer.
 */
#include "dialogs/ramtest/CTestMem.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "link/Tags.h"
#include "widgets/DynamicLed.h"

namespace dialogs {
namespace {

using kit::ControlKind;
using kit::MakeControl;
namespace style = kit::style;

constexpr int kTickTimer = 1;
constexpr unsigned kTickMs = 10;
constexpr std::size_t kResultAt = 2;
constexpr int kReplyLength = 5;  // address, 0x80, results, CRC

void SetAreaLed(kit::Dialog& dialog, int id, int colour, int state) {
    auto* led = dialog.CustomAs<widgets::CDynamicLED>(id);
    // Without an LED object under this id there is nothing to colour, which is why OnInitDialog
    // attaches one first.
    if (led == nullptr) return;
    led->Attach(colour, widgets::led::kRound, widgets::led::kDefaultPeriodMs,
                widgets::led::kSteady);
    led->SetState(state);
}

}  // namespace

devlink::Frame RunRamTest(std::uint8_t address) {
    return devlink::BuildFrame(address, devlink::fn::kRamTest);
}

kit::DialogTemplate TestMemTemplate() {
    kit::DialogTemplate t;
    t.id = 103;
    t.caption = "对话框";
    t.width = 186;
    t.height = 112;
    t.fontName = "MS Shell Dlg";
    t.fontPoints = 8;
    t.controls = {
        MakeControl(-1, ControlKind::Static, "超时时间", {7, 9, 36, 8}),
        MakeControl(ramtest_id::kTimeout, ControlKind::Edit, {}, {46, 7, 50, 12}),
        MakeControl(ramtest_id::kStatus, ControlKind::Static, {}, {7, 26, 172, 10}, style::kBorder),
        MakeControl(ramtest_id::kProgress, ControlKind::Progress, {}, {7, 42, 172, 10},
                    style::kHidden),
        MakeControl(ramtest_id::kStart, ControlKind::Button, "开始测试", {66, 91, 54, 14},
                    style::kDefault),
        MakeControl(kit::kIdCancel, ControlKind::Button, "取消", {125, 91, 54, 14}),
    };
    for (std::size_t area = 0; area < ramtest_id::kAreaLeds.size(); ++area) {
        // The LEDs stand 21 units apart from 13 on: area 7 starts at 160 and ends at 170, inside
        // the width of 186.
        const int x = 13 + static_cast<int>(area) * 21;
        t.controls.push_back(kit::MakeCustom(ramtest_id::kAreaLeds[area],
                                             widgets::CDynamicLED::kClassName, {x, 60, 10, 10}));
        t.controls.push_back(MakeControl(-1, ControlKind::Static, std::to_string(area),
                                         {x, 73, 10, 8}, style::kCentre));
    }
    return t;
}

CTestMem::CTestMem(app::MainContext& context)
    : kit::Dialog(context.window.host(), TestMemTemplate(), &context.window), context_(context) {
    AddHandler(kit::Notify::Command, ramtest_id::kStart, [this] { Start(); });
    AddMessageRoutes<CTestMem>(*this, {{WM_RAMTEST_REPLY, &CTestMem::OnRamTestReply}});
}

// Every opening starts with red, unlit LEDs and the bar hidden.
void CTestMem::OnInitDialog() {
    Show(ramtest_id::kProgress, false);
    for (int id : ramtest_id::kAreaLeds) {
        AttachCustom(id, std::make_shared<widgets::CDynamicLED>());
        SetAreaLed(*this, id, widgets::led::kRed, 0);
    }
}

void CTestMem::DoDataExchange(kit::DataExchange& dx) {
    dx.Unsigned(ramtest_id::kTimeout, timeoutMs_);
    dx.Text(ramtest_id::kStatus, status_);
}

void CTestMem::OnTimer(int id) {
    if (id == kTickTimer) Tick();
}

void CTestMem::Start() {
    // When the fields cannot be read, the test ends here, before the timer or the request.
    if (!UpdateData(true)) return;
    if (!context_.link.currentModule) {
        MessageBox("没有设备！");
        return;
    }
    // The range is an int while the time-out is unsigned; a value above INT_MAX would turn
    // negative in the cast.
    const int high = static_cast<int>(std::min<unsigned>(timeoutMs_, INT_MAX));
    SetRange(ramtest_id::kProgress, 0, high);
    SetPosition(ramtest_id::kProgress, 0);
    elapsedMs_ = 0;
    // The timer starts before the request is queued, so time spent in the queue counts towards the
    // time-out.
    SetTimer(kTickTimer, kTickMs);
    Show(ramtest_id::kProgress, true);
    context_.engine.Queue(RunRamTest(context_.link.currentModule->address), devlink::tag::kRamTest);
}

// The dialog gives up on its own time-out; the main window keeps waiting for the answer
// (10 s), and an answer that comes later is still shown.
void CTestMem::Tick() {
    SetPosition(ramtest_id::kProgress,
                control(ramtest_id::kProgress).position + static_cast<int>(kTickMs));
    // Time is counted in ticks, not read from a clock: with 4000, the 401st tick (4010) is the
    // first to exceed it.
    elapsedMs_ += kTickMs;
    if (elapsedMs_ <= timeoutMs_) return;
    KillTimer(kTickTimer);
    status_ = "超时未返回,测试失败!";
    Show(ramtest_id::kProgress, false);
    UpdateData(false);
}

// A timeout text that is no number gets its field's value back: a message here would come
// long after the operator typed it.
kit::LResult CTestMem::OnRamTestReply(kit::WParam, kit::LParam) {
    const app::LinkState& link = context_.link;
    // A short reply is ignored with the timer still running, so the wait can still end in the
    // time-out.
    if (link.rxLength < kReplyLength) return 0;
    KillTimer(kTickTimer);
    // Takes over the typed time-out first; UpdateData(false) below would otherwise overwrite the
    // edit with the old value.
    UpdateDataSilently();
    Show(ramtest_id::kProgress, false);
    status_ = "测试结束";
    ShowResults(link.rxBuffer[kResultAt]);
    UpdateData(false);
    return 0;
}

void CTestMem::ShowResults(std::uint8_t failedAreas) {
    for (std::size_t area = 0; area < ramtest_id::kAreaLeds.size(); ++area) {
        // Bit n stands for area n: 0x05 turns areas 0 and 2 red and the other six green.
        const bool failed = (static_cast<unsigned>(failedAreas) >> area & 1U) != 0;
        SetAreaLed(*this, ramtest_id::kAreaLeds[area],
                   failed ? widgets::led::kRed : widgets::led::kGreen, 1);
    }
}

}  // namespace dialogs
