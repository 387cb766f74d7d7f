#pragma once
// The main window's button 1356 "恢复选中参数": asks which parameter groups are to go back to
// their factory values and sends the long restore request for them.

#include <cstdint>
#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "link/Frames.h"

namespace pages {

// [address, 0x96, guard high, guard low, mask, CRC]: 7 bytes.
devlink::Frame RestoreSelectedFrame(std::uint8_t address, std::uint16_t guard, std::uint8_t mask);

class RestoreSelectedFeature final : public app::Feature {
  public:
    explicit RestoreSelectedFeature(app::MainContext& context) : context_(context) {}

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void RestoreSelected();

    app::MainContext& context_;
};

}  // namespace pages
