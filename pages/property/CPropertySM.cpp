/*
 * Maps a run of 128 signed 32-bit values one to one onto grid items, with the item index giving
 * both the name and the position in the frame.
 */
#include "pages/property/CPropertySM.h"

#include <vector>

#include "link/Frames.h"
#include "widgets/GridFormat.h"

namespace pages::Dialog {

void CPropertySM::BuildItems() {
    const int section = grid().AddSection("SM区信息");
    for (int i = 0; i < kValueCount; ++i) {
        // Names advance by 2 per item: index 1 is SMD258, index 127 is SMD510.
        const std::string name = widgets::Property::FormatInteger("SMD%d", 256 + 2 * i);
        items_[static_cast<std::size_t>(i)] = AddNumberItem(section, name, NumberWidth::Long);
    }
}

std::uint8_t CPropertySM::ReadFunction() const {
    return devlink::fn::kRetentionRead;
}

std::uint8_t CPropertySM::WriteFunction() const {
    return devlink::fn::kRetentionWrite;
}

void CPropertySM::ShowBlock(std::span<const std::uint8_t> frame) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Values start after address and function, so item 1 is read from frame bytes 6 to 9.
        grid().SetItemValue(items_[i], I32At(frame, 2 + 4 * i));
    }
}

std::vector<std::uint8_t> CPropertySM::WriteBody() const {
    // This buffer is the bare 512-byte body, so item i sits at 4 * i here, without the 2 added
    // when reading.
    std::vector<std::uint8_t> body(4 * items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) PutI32(body, 4 * i, IntegerOf(items_[i]));
    return body;
}

void CPropertySM::Clear() {
    for (const int item : items_) grid().SetItemValue(item, std::int32_t{0});
}

}  // namespace pages::Dialog
