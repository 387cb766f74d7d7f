#include "pages/property/PropertyDialogs.h"

#include <span>

namespace pages::Dialog {
namespace {

using kit::ControlKind;

kit::DialogTemplate PropertyTemplate(bool withClear) {
    kit::DialogTemplate t;
    t.id = withClear ? 140 : 139;
    t.caption = "属性栏";
    t.width = 314;
    t.height = 330;
    t.fontName = "MS Shell Dlg";
    t.fontPoints = 8;
    t.controls = {
        kit::MakeCustom(property_id::kGrid, widgets::Property::CPropertyGrid::kClassName,
                        {7, 7, 300, 300}),
        kit::MakeControl(property_id::kUpload, ControlKind::Button, "上载", {116, 309, 50, 14},
                         kit::style::kDefault),
        kit::MakeControl(property_id::kDownload, ControlKind::Button, "下载", {172, 309, 50, 14}),
        kit::MakeControl(kit::kIdCancel, ControlKind::Button, "取消", {257, 309, 50, 14}),
    };
    if (withClear) {
        t.controls.push_back(
            kit::MakeControl(property_id::kClear, ControlKind::Button, "清0", {7, 309, 50, 14}));
    }
    return t;
}

}  // namespace

CPropertyHostDlg::CPropertyHostDlg(kit::Host& host, kit::Dialog* parent, bool withClear)
    : kit::Dialog(host, PropertyTemplate(withClear), parent) {
    AddHandler(kit::Notify::Command, property_id::kUpload, [this] {
        if (page_ != nullptr) page_->Upload();
    });
    AddHandler(kit::Notify::Command, property_id::kDownload, [this] {
        if (page_ != nullptr) page_->Download();
    });
    if (withClear) {
        AddHandler(kit::Notify::Command, property_id::kClear, [this] {
            if (page_ != nullptr) page_->Clear();
        });
    }
    AddMessageRoutes(*this, {{WM_PROPERTY_REPLY, &CPropertyHostDlg::OnPropertyReply}});
}

widgets::Property::CPropertyGrid* CPropertyHostDlg::Grid() const {
    return HasWindow() ? CustomAs<widgets::Property::CPropertyGrid>(property_id::kGrid) : nullptr;
}

// The grid is new at every opening; the page fills it and starts its read.
void CPropertyHostDlg::OnInitDialog() {
    auto grid = std::make_shared<widgets::Property::CPropertyGrid>(*this);
    AttachCustom(property_id::kGrid, grid);
    if (page_ == nullptr) return;
    page_->SetGrid(grid.get());
    SetTitle(page_->GetTitle());
    grid->SetValueTextColor(widgets::Property::Rgb(0, 0, 0));
    grid->ResetContents();
    page_->BuildItems();
    page_->OnItemsBuilt();
}

kit::LResult CPropertyHostDlg::OnPropertyReply(kit::WParam w, kit::LParam l) {
    if (page_ == nullptr || w == 0 || l < 0) return 0;
    page_->OnReply(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(w),
                                                 static_cast<std::size_t>(l)));
    return 0;
}

}  // namespace pages::Dialog
