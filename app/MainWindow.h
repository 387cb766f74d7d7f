#pragma once
// The main window: owns the serial link's request queue and engine, the clock, the COM-port
// list and every control of the tool.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/Feature.h"
#include "app/LinkState.h"
#include "app/MainContext.h"
#include "app/MainFields.h"
#include "app/TransactionEngine.h"
#include "kit/Dialog.h"
#include "link/SerialLink.h"
#include "link/TrafficRecord.h"

namespace app {

// What the main window needs from outside.
struct MainWindowServices {
    devlink::SerialLink* port = nullptr;
    // COM port numbers in the order found.
    std::function<std::vector<int>()> listPorts;
    // Full path of the settings file.
    std::string settingsPath;
    // Where the module link's traffic is recorded; null records nothing.
    devlink::TrafficRecord* traffic = nullptr;
    // Address of a simulated measuring instrument; when set it replaces `mip` and `vip` after
    // the settings file is read.
    std::string simulatedMeter;
};

class ZERO6100VOZUza : public kit::Dialog {
  public:
    ZERO6100VOZUza(kit::Host& host, AppSettings& settings, OrderContext& order,
                   MainWindowServices services);
    ~ZERO6100VOZUza() override;

    LinkState& linkState() { return state_; }
    MainFields& fields() { return fields_; }
    TransactionEngine& engine() { return engine_; }
    MainContext& context() { return context_; }
    const DeviceLimits& limits() const { return limits_; }

  protected:
    void OnInitDialog() override;
    void DoDataExchange(kit::DataExchange& dx) override;
    void OnTimer(int id) override;
    void OnControlChanged(const kit::Control&) override { engine_.WakeSendTimer(); }
    void OnOK() override {}  // Enter never closes the window
    void OnCancel() override;

  private:
    struct PortControlIds {
        int interval, wait, errorCount, timeInterval;
    };
    static void ExchangePort(kit::DataExchange& dx, const PortControlIds& ids, PortFields& port);
    void ExchangeClock(kit::DataExchange& dx);
    void ExchangeAnalogue(kit::DataExchange& dx);
    void FillPortLists();
    void RefreshPortLists();
    void ApplyCommandLineAndEdition();
    void ShowClock();
    void OnPortChanged();
    void OnOpenLink() { engine_.OpenLink(); }
    void OnStopLink() { engine_.StopLink(); }
    void OnStartSelected() { engine_.StartWithSelectedModule(); }
    kit::LResult OnPortData(kit::WParam w, kit::LParam l) { return engine_.OnPortData(w, l); }
    kit::LResult OnPortGone(kit::WParam w, kit::LParam l) { return engine_.OnPortGone(w, l); }
    void QueueHardwareVersionRead();
    // What ending the window now would cut off, for the question before it; empty when nothing.
    std::string RunningOperation() const;

    AppSettings& settings_;
    OrderContext& order_;
    MainWindowServices services_;
    MainFields fields_;
    LinkState state_;
    DeviceLimits limits_;
    ParameterTexts texts_;  // one window per process: its life is the process's
    TransactionEngine engine_;
    BackgroundWork background_;
    MainContext context_;
    std::vector<std::unique_ptr<Feature>> features_;
};

// The features of the main window, in the order their handlers are registered.
std::vector<std::unique_ptr<Feature>> MakeFeatures(MainContext& context);

}  // namespace app
