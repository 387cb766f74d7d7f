#pragma once
// The main window's button 1135 "Zigbee配置": opens the ZigBee configuration dialog with the
// module's configuration read first, pausing the I/O poll while it is open, and hands the
// dialog its answers.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "dialogs/zigbee/CZigbeeCfgDlg.h"

namespace dialogs {

class ZigbeeFeature final : public app::Feature {
  public:
    explicit ZigbeeFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void OpenDialog();
    void ForwardReply();

    app::MainContext& context_;
    CZigbeeCfgDlg dialog_;
};

}  // namespace dialogs
