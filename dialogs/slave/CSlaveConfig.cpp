#include "dialogs/slave/CSlaveConfig.h"

#include <algorithm>
#include <span>

#include "dialogs/slave/SlaveConfigTemplate.h"
#include "link/Tags.h"

namespace dialogs {
namespace {

std::string WrittenText(int handle) {
    return "设置" + std::to_string(handle) + "从设备配置成功！";
}

std::string ReadText(int handle) {
    return "读取" + std::to_string(handle) + "从设备配置成功！";
}

}  // namespace

CSlaveConfig::CSlaveConfig(app::MainContext& context)
    : kit::Dialog(context.window.host(), SlaveConfigTemplate(), &context.window),
      context_(context) {
    AddHandler(kit::Notify::Command, slave_id::kReadAll, [this] { ReadAll(); });
    AddHandler(kit::Notify::Command, slave_id::kRestoreDefaults, [this] { RestoreDefaults(); });
    AddHandler(kit::Notify::Command, slave_id::kClose, [this] { OnOK(); });
    for (std::size_t handle = 0; handle < kSlaveCount; ++handle) {
        AddHandler(kit::Notify::Command, slave_id::WriteButton(handle),
                   [this, handle] { WriteEntry(handle); });
    }
    AddMessageRoutes<CSlaveConfig>(*this, {{WM_SLAVE_REPLY, &CSlaveConfig::OnSlaveReply}});
}

void CSlaveConfig::OnInitDialog() {
    for (std::size_t handle = 0; handle < kSlaveCount; ++handle) {
        for (const char* name : kDeviceTypeNames) {
            AddItem(slave_id::EntryBase(handle) + slave_id::kTypeList, name);
        }
    }
}

void CSlaveConfig::DoDataExchange(kit::DataExchange& dx) {
    for (std::size_t handle = 0; handle < kSlaveCount; ++handle) {
        const int base = slave_id::EntryBase(handle);
        EntryFields& entry = entries_[handle];
        dx.Unsigned(base + slave_id::kAddressEdit, entry.address);
        dx.Unsigned(base + slave_id::kPeriodEdit, entry.period);
        dx.Int(base + slave_id::kCommandEdit, entry.command);
    }
    dx.Text(slave_id::kStatus, status_);
}

// The module may have been dropped while the dialog is open; there is nobody to address then.
std::optional<std::uint8_t> CSlaveConfig::ModuleAddress() {
    if (!context_.link.currentModule) {
        MessageBox("没有设备！");
        return std::nullopt;
    }
    return context_.link.currentModule->address;
}

void CSlaveConfig::QueueReadAll(std::uint8_t address) {
    for (std::size_t handle = 0; handle < kSlaveCount; ++handle) {
        context_.engine.Queue(ReadSlaveEntry(address, static_cast<std::uint8_t>(handle)),
                              devlink::tag::kSlaveRead);
    }
}

void CSlaveConfig::ReadAll() {
    if (!UpdateData(true)) return;
    if (const auto address = ModuleAddress()) QueueReadAll(*address);
}

// Only the low byte of the address and of the command, and the low 16 bits of the period,
// travel; larger numbers are cut, not refused.
SlaveEntry CSlaveConfig::EntryToWrite(std::size_t handle) const {
    const int base = slave_id::EntryBase(handle);
    const EntryFields& fields = entries_[handle];
    SlaveEntry entry;
    entry.address = static_cast<std::uint8_t>(fields.address & 0xFFU);
    entry.protocol = static_cast<std::uint8_t>(Selection(base + slave_id::kProtocolList) + 1);
    entry.deviceType = DeviceTypeCode(Selection(base + slave_id::kTypeList));
    entry.period = static_cast<std::uint16_t>(fields.period & 0xFFFFU);
    entry.command = static_cast<std::uint8_t>(static_cast<unsigned>(fields.command) & 0xFFU);
    return entry;
}

void CSlaveConfig::WriteEntry(std::size_t handle) {
    if (!UpdateData(true)) return;
    const auto address = ModuleAddress();
    if (!address) return;
    context_.engine.Queue(
        WriteSlaveEntry(*address, static_cast<std::uint8_t>(handle), EntryToWrite(handle)),
        devlink::tag::kSlaveWrite);
    UpdateData(false);
}

// The edits keep what they show: only a read brings the module's new values into them. A
// text that is no number does not stop the restore.
void CSlaveConfig::RestoreDefaults() {
    UpdateDataSilently();
    const auto address = ModuleAddress();
    if (!address) return;
    for (std::size_t handle = 0; handle < kSlaveCount; ++handle) {
        context_.engine.Queue(
            WriteSlaveEntry(*address, static_cast<std::uint8_t>(handle), kDefaultSlaveEntry),
            devlink::tag::kSlaveWrite);
    }
    UpdateData(false);
}

// Answers arrive one after another while the operator may be typing: a text that is no
// number shows no message here (it would show one per answer) and gets its field's value back.
kit::LResult CSlaveConfig::OnSlaveReply(kit::WParam, kit::LParam) {
    const app::LinkState& link = context_.link;
    const std::size_t length =
        std::min(static_cast<std::size_t>(std::max(link.rxLength, 0)), link.rxBuffer.size());
    const auto reply = ParseSlaveReply(std::span(link.rxBuffer).first(length));
    if (!reply) return 0;
    UpdateDataSilently();
    if (reply->writeAcknowledged) {
        status_ = WrittenText(reply->handle);
    } else {
        ShowReadAnswer(*reply);
    }
    UpdateData(false);
    return 0;
}

void CSlaveConfig::ShowReadAnswer(const SlaveReply& reply) {
    status_ = ReadText(reply.handle);
    para_.bytes = reply.record;
    if (reply.handle >= kSlaveCount) {
        MessageBox("错误！");
        return;
    }
    const SlaveEntry entry = EntryOfRecord(reply.record);
    EntryFields& fields = entries_[reply.handle];
    fields.address = entry.address;
    fields.period = entry.period;
    fields.command = entry.command;
    const int base = slave_id::EntryBase(reply.handle);
    Select(base + slave_id::kTypeList, DeviceTypeIndex(entry.deviceType));
    Select(base + slave_id::kProtocolList, ProtocolIndex(entry.protocol));
}

}  // namespace dialogs
