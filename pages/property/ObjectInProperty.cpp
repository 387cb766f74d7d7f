#include "pages/property/ObjectInProperty.h"

#include "link/Frames.h"

namespace pages::Dialog {

// Requests have no reply handling of their own (tag 0); with no module selected (dropped while
// the page is open) nothing is sent.
void CObjectInProperty::QueueRead(std::uint8_t function) {
    QueueWrite(function, {});
}

void CObjectInProperty::QueueWrite(std::uint8_t function, std::span<const std::uint8_t> body) {
    if (!context_.link.currentModule) return;
    context_.engine.Queue(devlink::BuildFrame(context_.link.currentModule->address, function, body),
                          0);
}

std::int32_t CObjectInProperty::IntegerOf(int item) const {
    std::int32_t value = 0;
    grid_->GetItemValue(item, value);
    return value;
}

bool CObjectInProperty::BoolOf(int item) const {
    bool value = false;
    grid_->GetItemValue(item, value);
    return value;
}

std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::int32_t I32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[at]) |
                            static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    return static_cast<std::int32_t>(v);
}

void PutU16(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    bytes[at] = static_cast<std::uint8_t>(v & 0xFFU);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFFU);
}

void PutI32(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace pages::Dialog
