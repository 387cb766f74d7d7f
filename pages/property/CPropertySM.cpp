#include "pages/property/CPropertySM.h"

#include <vector>

#include "link/Frames.h"
#include "widgets/GridFormat.h"

namespace pages::Dialog {

void CPropertySM::BuildItems() {
    const int section = grid().AddSection("SM区信息");
    for (int i = 0; i < kValueCount; ++i) {
        const std::string name = widgets::Property::FormatInteger("SMD%d", 256 + 2 * i);
        items_[static_cast<std::size_t>(i)] = grid().AddIntegerItem(section, name, 0);
    }
}

void CPropertySM::OnReply(std::span<const std::uint8_t> frame) {
    if (frame.size() != kFrameLength) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        grid().SetItemValue(items_[i], I32At(frame, 2 + 4 * i));
    }
}

void CPropertySM::Upload() {
    QueueRead(devlink::fn::kRetentionRead);
}

void CPropertySM::Download() {
    std::vector<std::uint8_t> body(4 * items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) PutI32(body, 4 * i, IntegerOf(items_[i]));
    QueueWrite(devlink::fn::kRetentionWrite, body);
}

void CPropertySM::Clear() {
    for (const int item : items_) grid().SetItemValue(item, std::int32_t{0});
}

}  // namespace pages::Dialog
