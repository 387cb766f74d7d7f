#pragma once
// The page "SM区信息": the module's SM retention area as 128 signed 32-bit values SMD256,
// SMD258, ... SMD510, read with 0xA4 and written with 0xA5 (516-byte frames). "清0" zeroes
// the values in the grid only; they reach the module with "下载".

#include <array>

#include "pages/property/ObjectInProperty.h"

namespace pages::Dialog {

class CPropertySM final : public CObjectInProperty {
  public:
    static constexpr int kValueCount = 128;
    static constexpr std::size_t kFrameLength = 516;

    explicit CPropertySM(app::MainContext& context) : CObjectInProperty(context, "SM区信息") {}

    void BuildItems() override;
    void Clear() override;

  protected:
    std::uint8_t ReadFunction() const override;
    std::uint8_t WriteFunction() const override;
    std::size_t FrameLength() const override { return kFrameLength; }
    void ShowBlock(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> WriteBody() const override;

  private:
    std::array<int, kValueCount> items_{};
};

}  // namespace pages::Dialog
