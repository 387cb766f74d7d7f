#include "module/parameters/ParameterBlockFeature.h"

#include <string>

#include "app/MainWindowIds.h"
#include "app/RequireModule.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "module/parameters/DeviceIdentity.h"
#include "module/parameters/ParameterForm.h"
#include "module/parameters/ParameterFrames.h"
#include "widgets/DlgDateSelect.h"

namespace module {
namespace {

constexpr int kPort1BaudList = 1013;
constexpr int kPort2BaudList = 1080;
constexpr unsigned kHardwareVersionPollMs = 1000;

// The interval time a port needs at each baud rate of its list: 32 ms at 1200 baud, halving
// with each step up to 2 ms from 19200 baud on.
std::string IntervalForBaud(int index) {
    static constexpr const char* kIntervals[] = {"32", "16", "8", "4"};
    return index < 4 ? kIntervals[index] : "2";
}

}  // namespace

ParameterBlockFeature::ParameterBlockFeature(app::MainContext& context)
    : context_(context), operations_(context, para_), sequences_(context, operations_) {
    app::EngineHooks& hooks = context_.engine.hooks();
    hooks.parameterBlock = [this] { OnParameterAnswer(); };
    hooks.deviceVersion = [this] { OnDeviceVersionAnswer(); };
    hooks.writeAllStep = [this] { sequences_.OnCalibrationAnswer(Reply()); };
    hooks.startReadBack = [this] { sequences_.StartReadBack(); };
    hooks.writeParameters = [this] { return operations_.WriteParameters(); };
    hooks.startWriteAll = [this](bool transferFields) { sequences_.StartWriteAll(transferFields); };
}

std::vector<app::CommandHandler> ParameterBlockFeature::Handlers() {
    using kit::Notify;
    app::MainFields& f = context_.fields;
    return {
        {Notify::Command, app::id::kReadParameters, [this] { OnReadParameters(); }},
        {Notify::Command, app::id::kModifyParameters, [this] { OnModifyParameters(); }},
        {Notify::Command, app::id::kWriteAll, [this] { sequences_.StartWriteAll(true); }},
        {Notify::Command, app::id::kDatePicker, [this] { OnPickDate(); }},
        {Notify::EditChange, app::id::kDeviceNumber, [this] { OnDeviceNumberChanged(); }},
        {Notify::SelChange, kPort1BaudList,
         [this, &f] { OnBaudChanged(kPort1BaudList, f.port1.interval); }},
        {Notify::SelChange, kPort2BaudList,
         [this, &f] { OnBaudChanged(kPort2BaudList, f.port2.interval); }},
    };
}

void ParameterBlockFeature::OnReadParameters() {
    if (!context_.window.UpdateData(true)) return;
    const auto address = app::RequireModule(context_);
    if (!address) return;
    operations_.ReadParameters();
    context_.window.SetTimer(app::timer::kHardwareVersionPoll, kHardwareVersionPollMs);
    context_.engine.Queue(devlink::ClockRead(*address), devlink::tag::kClockRead);
}

// The identity goes first; only when it could be written are the parameters written and the
// hardware version read back. Without a module nothing is sent: the identity write goes to
// address 0, which any module on the line would take.
void ParameterBlockFeature::OnModifyParameters() {
    if (!context_.window.UpdateData(true) || !app::RequireModule(context_) || !WriteIdentity()) {
        return;
    }
    operations_.WriteParameters();
    context_.engine.Queue(devlink::HardwareVersionRequest(), devlink::tag::kHardwareVersionRead);
}

bool ParameterBlockFeature::WriteIdentity() {
    const IdentityWrite write =
        HardwareIdentityRequest(context_.fields.hardwareVersion, context_.fields.deviceNumber);
    if (!write.refusal.empty()) {
        context_.window.MessageBox(write.refusal);
        return false;
    }
    context_.engine.Queue(write.frame, devlink::tag::kHardwareVersionWrite);
    return true;
}

// The date is taken however the dialog was closed: it opens on today's date.
void ParameterBlockFeature::OnPickDate() {
    if (!context_.window.UpdateData(true)) return;
    widgets::CDlgDateSelect dialog(context_.window.host(), &context_.window);
    dialog.DoModal();
    context_.fields.productionDate = std::to_string(dialog.Year()) + "." +
                                     std::to_string(dialog.Month()) + "." +
                                     std::to_string(dialog.Day());
    operations_.ShowFields();
}

void ParameterBlockFeature::OnDeviceNumberChanged() {
    // Showing the fields also changes the control; its field then holds the text already.
    // That is no edit, and a transfer in the middle of showing would read the controls not
    // yet shown back into their fields.
    if (context_.window.Text(app::id::kDeviceNumber) == context_.fields.deviceNumber) return;
    if (!context_.window.UpdateData(true)) return;
    const auto parts = SplitDeviceNumber(context_.fields.deviceNumber);
    if (!parts) return;
    context_.fields.serialNumber = parts->serialNumber;
    context_.fields.productionDate = parts->productionDate;
    operations_.ShowFields();
}

void ParameterBlockFeature::OnBaudChanged(int list, std::string& intervalField) {
    if (!context_.window.UpdateData(true)) return;
    const int index = context_.window.Selection(list);
    if (index < 0) return;
    intervalField = IntervalForBaud(index);
    operations_.ShowFields();
}

void ParameterBlockFeature::OnParameterAnswer() {
    if (!context_.window.UpdateDataSilently()) return;
    const auto answer = ReadParameterAnswer(Reply());
    if (!answer) return;
    para_ = answer->para;
    ShowParameterAnswer(context_, *answer);
    context_.fields.status = "读模块参数成功！";
    operations_.ShowFields();
    sequences_.OnParameterBlockShown();
}

void ParameterBlockFeature::OnDeviceVersionAnswer() {
    if (!context_.window.UpdateDataSilently()) return;
    const auto version = ReadDeviceVersion(Reply());
    if (!version) return;
    context_.link.moduleState.deviceVersion = *version;
    if (context_.link.deviceVersionCheckPending && context_.limits.limitsLoaded) {
        context_.link.deviceVersionCheckPending = false;
        if (const auto message = VersionLimitMessage(*version, context_.limits)) {
            context_.window.MessageBox(std::string(*message));
        }
    }
    context_.fields.internalVersion = InternalVersionText(*version);
    operations_.ShowFields();
}

std::span<const std::uint8_t> ParameterBlockFeature::Reply() const {
    return std::span(context_.link.rxBuffer)
        .first(static_cast<std::size_t>(context_.link.rxLength));
}

}  // namespace module
