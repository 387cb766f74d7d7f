#pragma once
// The page "控制参数": the module's control-parameter block, read with 0xA6 and written with
// 0xA7 (246-byte frames). The page keeps the first 240 bytes of the block read, so that the
// bytes it does not show go back to the module as they came; they are forgotten when another
// module is selected, and no write goes out before a block of the selected module was read.

#include <array>
#include <vector>

#include "pages/property/ObjectInProperty.h"

namespace pages::Dialog {

class CPropertyCtrl final : public CObjectInProperty {
  public:
    static constexpr int kSlaveCount = 16;
    static constexpr int kSegmentCount = 10;
    static constexpr std::size_t kFrameLength = 246;
    static constexpr std::size_t kStoredLength = 240;

    explicit CPropertyCtrl(app::MainContext& context) : CObjectInProperty(context, "控制参数") {}

    void BuildItems() override;

    // Where an editable field lies in the frame and how wide it is.
    enum class Width { Byte, Flag, Word, Long };
    struct Field {
        const char* name;
        Width width;
        std::size_t at;
        const std::vector<std::string>* choices;  // null: an integer or a bool
    };

  protected:
    std::uint8_t ReadFunction() const override;
    std::uint8_t WriteFunction() const override;
    std::size_t FrameLength() const override { return kFrameLength; }
    void ShowBlock(std::span<const std::uint8_t> frame) override;
    std::vector<std::uint8_t> WriteBody() const override;
    void ForgetBlock() override { stored_.fill(0); }

  private:
    struct SlaveItems {
        int scanTime = -1;
        std::array<int, 4> maps{};  // AI, AQ, DI, DQ
    };

    void AddFields(int section, std::span<const Field> fields, std::vector<int>& ids);
    void ShowFields(std::span<const Field> fields, const std::vector<int>& ids,
                    std::span<const std::uint8_t> frame);
    void PutFields(std::span<const Field> fields, const std::vector<int>& ids,
                   std::span<std::uint8_t> frame) const;

    std::array<std::uint8_t, kStoredLength> stored_{};
    std::vector<int> leadIds_;   // fields before the V-area segments
    std::vector<int> trailIds_;  // fields after them
    int hostCheck_ = -1;
    int mask_ = -1;
    std::array<int, 2 * kSegmentCount> segments_{};  // start, length, start, length...
    std::array<SlaveItems, kSlaveCount> slaves_{};
    int bandwidth_ = -1;
    int duplex_ = -1;
    std::array<int, 5> flags_{};  // byte 226, bits 0-4
};

}  // namespace pages::Dialog
