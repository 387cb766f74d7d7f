#pragma once
// The main window's button 1127 "RAM测试": shows the RAM-test dialog with the I/O poll paused
// meanwhile, and hands the module's 0x80 answer to the dialog while it is open.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "dialogs/ramtest/CTestMem.h"

namespace dialogs {

class RamTestFeature final : public app::Feature {
  public:
    explicit RamTestFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void Open();

    app::MainContext& context_;
    CTestMem dialog_;
};

}  // namespace dialogs
