// The property grid's typed input: what a person types into an item's editor (or a script
// enters through UserSetItem), for each kind of item the parameter pages use. The input's first
// byte picks the item, the rest is the text. A number item must either keep its value or take
// exactly the whole number typed, inside its range: never a number cut down to fit.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "widgets/GridFormat.h"
#include "widgets/PropertyGrid.h"

namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::ItemKind;
using widgets::Property::ItemValue;

constexpr int kGridId = 1360;

class Parent final : public kit::Dialog {
  public:
    explicit Parent(kit::Host& host) : Dialog(host, Template()) {}

  private:
    static kit::DialogTemplate Template() {
        kit::DialogTemplate t;
        t.controls = {kit::MakeCustom(kGridId, CPropertyGrid::kClassName, {7, 7, 300, 276})};
        return t;
    }
};

struct NumberItem {
    std::int32_t low;
    std::int32_t high;
    const char* format;
};

// A byte, a 16-bit and a signed 32-bit field, as the layouts declare them.
constexpr NumberItem kNumbers[] = {
    {0, 255, "%d"},
    {0, 65535, "%d ms"},
    {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), "%+08d"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kit::VirtualHost host;
    Parent parent(host);
    parent.Create();
    auto grid = std::make_shared<CPropertyGrid>(parent);
    parent.AttachCustom(kGridId, grid);
    grid->SetMetrics({200, 160, 16, 16});
    const int section = grid->AddSection("参数");
    std::vector<int> ids;
    for (const NumberItem& n : kNumbers) {
        const int id =
            grid->AddIntegerItem(section, "数" + std::to_string(ids.size()), 7, n.format);
        grid->SetItemRange(id, n.low, n.high);
        ids.push_back(id);
    }
    const std::size_t numbers = ids.size();
    ids.push_back(grid->AddItem(section, ItemKind::Double, "实数", ItemValue{}, true, false));
    ids.push_back(grid->AddTextItem(section, "文字", "abc", true));
    ids.push_back(grid->AddComboItem(section, "选项", {"无校验", "奇校验", "偶校验"}, 0));
    ids.push_back(grid->AddBoolItem(section, "开关", false));
    ids.push_back(grid->AddItem(section, ItemKind::IPAddress, "地址",
                                ItemValue::OfInteger(0x0A000001), true, false));

    const std::size_t pick = data[0] % ids.size();
    const int id = ids[pick];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool taken = grid->UserSetItem(id, text);
    if (pick < numbers) {
        std::int32_t value = 0;
        grid->GetItemValue(id, value);
        const auto typed = widgets::Property::WholeInteger(text);
        const NumberItem& n = kNumbers[pick];
        const bool fits = typed && *typed >= n.low && *typed <= n.high;
        if (taken != fits) __builtin_trap();
        if (value != (fits ? *typed : 7)) __builtin_trap();
    }
    for (const int each : ids) grid->ValueText(each);
    return 0;
}
