#pragma once
// The main window's button 1012 "从设备配置": reads the module's slave entries into the
// slave-configuration dialog and shows it, with the I/O poll paused meanwhile. Hands the
// module's 0x7D answers to the dialog while it is open.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "dialogs/slave/CSlaveConfig.h"

namespace dialogs {

class SlaveConfigFeature final : public app::Feature {
  public:
    explicit SlaveConfigFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void Open();

    app::MainContext& context_;
    CSlaveConfig dialog_;
};

}  // namespace dialogs
