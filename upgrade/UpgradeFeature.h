#pragma once
// The main window's upgrade group: "浏览" picks the program image, "升级" downloads it through
// the module's boot loader. Serves the engine's download hooks and the production workflow's
// step timer 10.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"

namespace upgrade {

class UpgradeFeature final : public app::Feature {
  public:
    // Takes the engine's downloadStep and finishDownload hooks.
    explicit UpgradeFeature(app::MainContext& context);

    // Buttons 1163 and 1164.
    std::vector<app::CommandHandler> Handlers() override;
    // Timer 10.
    bool OnTimer(int id) override;

  private:
    void Browse();
    void Upgrade();

    app::MainContext& context_;
};

}  // namespace upgrade
