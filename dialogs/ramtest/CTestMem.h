#pragma once
// The RAM-test dialog: asks the module to test its RAM, shows a progress bar while waiting and
// the pass or fail of each of the eight areas as an LED. The request goes through the main
// window's queue; the answer comes back as WM_RAMTEST_REPLY with the reply in the main
// window's receive buffer.

#include <array>
#include <cstdint>
#include <string>

#include "app/MainContext.h"
#include "kit/Dialog.h"
#include "link/Frames.h"

namespace dialogs {

constexpr unsigned WM_RAMTEST_REPLY = kit::kWmUser + 11;

namespace ramtest_id {
constexpr int kTimeout = 1142;
constexpr int kProgress = 1149;
constexpr int kStatus = 1150;
constexpr int kStart = kit::kIdOk;
// The LED of area n.
constexpr std::array<int, 8> kAreaLeds{1151, 1018, 1019, 1020, 1021, 1022, 1023, 1024};
}  // namespace ramtest_id

// [address, 0x80, CRC]. The answer's byte 2 holds one bit per area, set when it failed.
devlink::Frame RunRamTest(std::uint8_t address);

class CTestMem final : public kit::Dialog {
  public:
    // Lives as long as the main window behind `context`.
    explicit CTestMem(app::MainContext& context);

  protected:
    void OnInitDialog() override;
    void DoDataExchange(kit::DataExchange& dx) override;
    void OnTimer(int id) override;

  private:
    void Start();
    void Tick();
    kit::LResult OnRamTestReply(kit::WParam, kit::LParam);
    void ShowResults(std::uint8_t failedAreas);

    app::MainContext& context_;
    unsigned timeoutMs_ = 4000;
    std::string status_ = "尚未开始测试";
    unsigned elapsedMs_ = 0;
};

// Template 103.
kit::DialogTemplate TestMemTemplate();

}  // namespace dialogs
