#pragma once
// The slave-configuration dialog: reads the module's 16 slave entries, shows them, writes
// single entries back and restores their defaults. Its requests go through the main window's
// queue; the answers come back as WM_SLAVE_REPLY with the reply in the main window's receive
// buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/MainContext.h"
#include "dialogs/slave/SlaveFrames.h"
#include "kit/Dialog.h"

namespace dialogs {

constexpr unsigned WM_SLAVE_REPLY = kit::kWmUser + 10;

// The payload bytes of the last read answer.
struct CSlavePara {
    SlaveRecord bytes{};
};

class CSlaveConfig final : public kit::Dialog {
  public:
    // Lives as long as the main window behind `context`.
    explicit CSlaveConfig(app::MainContext& context);

    // Queues the reads of entries 0 to 15 of the module at `address`, in order.
    void QueueReadAll(std::uint8_t address);

    const CSlavePara& para() const { return para_; }

  protected:
    void OnInitDialog() override;
    void DoDataExchange(kit::DataExchange& dx) override;

  private:
    // The edits of one entry; the two lists are read and set on their controls.
    struct EntryFields {
        unsigned address = 0;
        unsigned period = 0;
        int command = 0;
    };

    void ReadAll();
    void WriteEntry(std::size_t handle);
    void RestoreDefaults();
    kit::LResult OnSlaveReply(kit::WParam, kit::LParam);
    void ShowReadAnswer(const SlaveReply& reply);
    SlaveEntry EntryToWrite(std::size_t handle) const;
    std::optional<std::uint8_t> ModuleAddress();

    app::MainContext& context_;
    CSlavePara para_;
    std::array<EntryFields, kSlaveCount> entries_{};
    std::string status_;
};

}  // namespace dialogs
