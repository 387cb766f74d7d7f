#pragma once
// The ZigBee configuration dialog: reads the module's radio configuration ("上载"), writes it
// back after checking it ("下载") and runs the module's radio test ("测试"). Requests go
// through the main window's queue; the main window forwards the answers as WM_ZIGBEE_REPLY.
// A member of the main window's ZigBee feature, shown modally each time: the members keep
// their values between openings.

#include <cstdint>
#include <optional>
#include <span>

#include "app/MainContext.h"
#include "dialogs/zigbee/ZigbeeSettings.h"
#include "kit/Dialog.h"

namespace dialogs {

// From the main window: a ZigBee answer (0x97, 0x98, 0x99) is in the link's receive buffer.
constexpr unsigned WM_ZIGBEE_REPLY = kit::kWmUser + 12;

class CZigbeeCfgDlg final : public kit::Dialog {
  public:
    // The test bar's timer, and how long a test may take: the bar moves on for five seconds,
    // longer than the main window waits for any answer.
    static constexpr int kTestTimer = 1;
    static constexpr unsigned kTestTickMs = 10;
    static constexpr int kTestLimit = 5000;  // the bar's steps added up: 500 ticks of 10

    explicit CZigbeeCfgDlg(app::MainContext& context);

  protected:
    void OnInitDialog() override;
    void DoDataExchange(kit::DataExchange& dx) override;
    void OnTimer(int timerId) override;

  private:
    void ExchangeRole(kit::DataExchange& dx);
    void ExchangeNetworkType(kit::DataExchange& dx);
    bool TakeControls();
    std::optional<std::uint8_t> ModuleAddress();
    void SetAdvancedShown(bool shown);
    void ShowChainAddress();

    void OnUpload();
    void OnDownload();
    void OnTest();
    void OnAdvanced();
    void OnNetworkTypeChanged();
    kit::LResult OnZigbeeReply(kit::WParam, kit::LParam);
    void TestAnswer(std::span<const std::uint8_t> reply);
    void ConfigurationAnswer(std::span<const std::uint8_t> reply);
    void StepTestBar();

    app::MainContext& context_;
    ZigbeeSettings settings_;
    int testElapsed_ = 0;
};

}  // namespace dialogs
