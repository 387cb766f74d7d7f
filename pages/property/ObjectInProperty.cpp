/*
 * Runs the exchange between a property page and the selected module, leaving function codes, frame
 * length and byte layout to the derived page. Upload and Download queue one request and set
 * waiting_; OnReply or OnRequestFailed ends the wait and reports through SetStatus. Each request
 * and each block read is tied to the selection count of its moment, so neither outlives a change
 * of module. A download is possible only after a successful upload in the same opening. The
 * little-endian helpers at the end serve the derived pages.
 */
#include "pages/property/ObjectInProperty.h"

#include <limits>

#include "app/RequireModule.h"
#include "kit/Host.h"
#include "link/Frames.h"
#include "widgets/GridFormat.h"

namespace pages::Dialog {
namespace {

constexpr const char* kNothingRead = "尚未从当前模块读到参数，不能下载！请先上载。";

struct Limits {
    std::int32_t low;
    std::int32_t high;
};

Limits LimitsOf(NumberWidth width) {
    switch (width) {
        case NumberWidth::Byte:
            return {0, 255};
        case NumberWidth::Word:
            return {0, 65535};
        case NumberWidth::Long:
            break;
    }
    // Long leaves the switch and takes the full signed 32-bit range.
    return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
}

std::string FailureText(app::RequestFailure why) {
    switch (why) {
        case app::RequestFailure::TimedOut:
            return "模块无应答";
        case app::RequestFailure::Unreadable:
            return "模块应答有误";
        case app::RequestFailure::Dropped:
            return "模块已断开";
        case app::RequestFailure::PortGone:
            break;
    }
    return "串口已断开";
}

}  // namespace

void CObjectInProperty::SetGrid(widgets::Property::CPropertyGrid* grid) {
    grid_ = grid;
    // A new opening starts with no valid read and no pending request, so Download is refused until
    // an upload succeeds, and a late answer to an earlier opening is ignored.
    readInOpening_ = false;
    waiting_ = Waiting::Nothing;
    status_.clear();
    ForgetIfModuleChanged();
}

bool CObjectInProperty::CanWrite() const {
    // readSelection_ is empty until a block was read, and an empty optional equals no count. A
    // block read at count 3 stops being valid once the count is 4.
    return readInOpening_ && context_.link.currentModule &&
           readSelection_ == context_.link.selectionCount;
}

// Another module (or the same one found again) is selected: nothing read before holds.
void CObjectInProperty::ForgetIfModuleChanged() {
    // With nothing read there is nothing to forget, so the page's stored block is reset once per
    // change and not on every call.
    if (!readSelection_ || *readSelection_ == context_.link.selectionCount) return;
    readSelection_.reset();
    readInOpening_ = false;
    ForgetBlock();
}

void CObjectInProperty::SetStatus(std::string text) {
    // The text is stored before the listener runs, so the listener can fetch the new one.
    status_ = std::move(text);
    if (listener_) listener_();
}

void CObjectInProperty::Queue(std::uint8_t function, std::span<const std::uint8_t> body) {
    // Callers must have passed RequireModule, as currentModule is dereferenced here. The count is
    // noted so that Busy can tell a request to this selection from one to an earlier selection.
    waitingSelection_ = context_.link.selectionCount;
    context_.engine.Queue(devlink::BuildFrame(context_.link.currentModule->address, function, body),
                          0);
}

bool CObjectInProperty::Busy() const {
    // A request left over from another selection does not count, so it cannot block the page after
    // the user changes modules.
    return waiting_ != Waiting::Nothing && waitingSelection_ == context_.link.selectionCount;
}

void CObjectInProperty::Upload() {
    ForgetIfModuleChanged();
    if (!app::RequireModule(context_) || Busy()) return;
    Queue(ReadFunction(), {});
    waiting_ = Waiting::Read;
    SetStatus("正在上载…");
}

// The values sent are kept, so that only they lose their marks when the module takes them.
void CObjectInProperty::Download() {
    ForgetIfModuleChanged();
    if (!app::RequireModule(context_) || Busy()) return;
    if (!CanWrite()) {
        kit::Dialog* page = context_.window.host().ModalDialog();  // the dialog showing it
        (page != nullptr ? *page : context_.window)
            .MessageBox(kNothingRead, {}, kit::box::kOk | kit::box::kIconWarning);
        return;
    }
    // The snapshot and the body come from the same grid state. If 10 is sent and the user types 12
    // before the answer, the baseline becomes 10 and the 12 still counts as changed.
    sent_ = grid().Values();
    const std::vector<std::uint8_t> body = WriteBody();
    Queue(WriteFunction(), body);
    waiting_ = Waiting::Write;
    SetStatus("正在下载…");
}

void CObjectInProperty::OnReply(std::span<const std::uint8_t> frame) {
    ForgetIfModuleChanged();
    // Address and function are read from bytes 0 and 1 later on, so a shorter frame is dropped
    // here and the wait goes on.
    if (!Busy() || frame.size() < 2) return;
    const Waiting waited = waiting_;
    // The wait ends before the answer is examined, so a rejected answer ends it too, and a
    // listener called by SetStatus already finds the page free.
    waiting_ = Waiting::Nothing;
    if (waited == Waiting::Read) {
        TakeReadAnswer(frame);
    } else {
        TakeWriteAnswer(frame);
    }
}

bool CObjectInProperty::FromSelectedModule(std::span<const std::uint8_t> frame) const {
    return context_.link.currentModule && frame[0] == context_.link.currentModule->address;
}

// A block of the right length from the module asked: shown, and the values it holds become
// those the grid marks changes against.
void CObjectInProperty::TakeReadAnswer(std::span<const std::uint8_t> frame) {
    // The length must be checked before ShowBlock, which reads fixed offsets without tests of its
    // own.
    if (frame[1] != ReadFunction() || frame.size() != FrameLength() || !FromSelectedModule(frame)) {
        SetStatus("上载失败：模块应答有误");
        return;
    }
    ShowBlock(frame);
    // Must follow ShowBlock, because the values then in the grid become the baseline.
    grid().MarkAllUnchanged();
    readInOpening_ = true;
    readSelection_ = context_.link.selectionCount;
    SetStatus("上载成功");
}

void CObjectInProperty::TakeWriteAnswer(std::span<const std::uint8_t> frame) {
    if (frame[1] != WriteFunction() || !FromSelectedModule(frame)) {
        SetStatus("下载失败：模块应答有误");
        return;
    }
    grid().SetBaseline(sent_);
    SetStatus("下载成功");
}

// Only a failure of the request in flight is the page's: a time-out or an unreadable answer
// of another request leaves the page waiting for its own.
void CObjectInProperty::OnRequestFailed(app::RequestFailure why) {
    if (!Busy()) return;
    const std::uint8_t expected = waiting_ == Waiting::Read ? ReadFunction() : WriteFunction();
    // A lost port or module ends any request, so the function last sent matters only for the other
    // failures. While a read is pending, a time-out of some other function changes nothing here.
    const bool allLost =
        why == app::RequestFailure::PortGone || why == app::RequestFailure::Dropped;
    if (!allLost && context_.link.LastSentFunction() != expected) {
        return;
    }
    // Remembered before waiting_ is cleared, since the message depends on it.
    const bool reading = waiting_ == Waiting::Read;
    waiting_ = Waiting::Nothing;
    SetStatus((reading ? "上载失败：" : "下载失败：") + FailureText(why));
}

int CObjectInProperty::AddNumberItem(int section, const std::string& name, NumberWidth width) {
    const Limits limits = LimitsOf(width);
    const int id = grid().AddIntegerItem(section, name, 0, {}, true, true);
    // The range keeps values within the width that the Put functions and byte casts store; a Word
    // item takes 0 to 65535, so its two bytes lose nothing.
    grid().SetItemRange(id, limits.low, limits.high);
    grid().SetItemDescription(id, name + "：取值范围 " +
                                      widgets::Property::FormatInteger("%d", limits.low) + "～" +
                                      widgets::Property::FormatInteger("%d", limits.high));
    return id;
}

std::int32_t CObjectInProperty::IntegerOf(int item) const {
    // Starts at 0, so the result is defined even where the grid stores nothing into it.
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
    // Low byte first: 0x34, 0x12 gives 0x1234. The caller must ensure that at + 1 lies inside the
    // span.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::int32_t I32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened to unsigned before the shift, as shifting a high byte by 24 in a signed
    // int could overflow. Four bytes of 0xFF give -1.
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[at]) |
                            static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    return static_cast<std::int32_t>(v);
}

void PutU16(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
    // Stores the low 16 bits, low byte first: 300 becomes 0x2C, 0x01.
    const auto v = static_cast<std::uint32_t>(value);
    bytes[at] = static_cast<std::uint8_t>(v & 0xFFU);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFFU);
}

void PutI32(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
    // The unsigned copy makes the shifts well defined for negative values: -2 is stored as 0xFE,
    // 0xFF, 0xFF, 0xFF, which I32At reads back as -2.
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace pages::Dialog
