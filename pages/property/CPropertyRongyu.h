#pragma once
// The page "冗余信息": the module's redundancy configuration (general settings and one record
// per slave device), read with 0xA2 and written with 0xA3 (212-byte frames). The write is
// built from the grid alone (filled by the read of the opening); unused bytes go as 0.

#include <array>

#include "pages/property/ObjectInProperty.h"

namespace pages::Dialog {

class CPropertyRongyu final : public CObjectInProperty {
  public:
    static constexpr int kSlaveCount = 16;
    static constexpr std::size_t kFrameLength = 212;

    explicit CPropertyRongyu(app::MainContext& context) : CObjectInProperty(context, "冗余信息") {}

    void BuildItems() override;

  protected:
    std::uint8_t ReadFunction() const override;
    std::uint8_t WriteFunction() const override;
    std::size_t FrameLength() const override { return kFrameLength; }
    void ShowBlock(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> WriteBody() const override;

  private:
    struct SlaveItems {
        int start = -1;           // bool, flags bit 0
        int activePort = -1;      // choice: flags bit 1 and ports bit 0
        int activeWireless = -1;  // bool, flags bit 2
        int backupPort = -1;      // choice: flags bit 3 and ports bit 4
        int backupWireless = -1;  // bool, flags bit 4
        int maxFaults = -1;       // bytes 2-3
        int switchTime = -1;      // bytes 4-5
        int address = -1;         // byte 6
    };

    void ShowSlave(const SlaveItems& items, std::span<const std::uint8_t> record);
    void PutSlave(const SlaveItems& items, std::span<std::uint8_t> record) const;

    int start_ = -1;
    int systemType_ = -1;
    int role_ = -1;
    int faultLevel_ = -1;
    std::array<SlaveItems, kSlaveCount> slaves_{};
};

}  // namespace pages::Dialog
