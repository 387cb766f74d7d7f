/*
 * Builds the dialog that hosts a property page and passes control between the page and its window.
 * Buttons lead to the page's Upload, Download and Clear; the module's answers come in as a window
 * message and go to OnReply; the page reports back through its listener, which refreshes the
 * status line and the download button. The page must be attached before the window opens, because
 * OnInitDialog hands it a fresh grid, lets it fill that grid and only then starts its read.
 */
#include "pages/property/PropertyDialogs.h"

#include <span>
#include <string>

#include "widgets/GridFormat.h"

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
    // Units are the template's own: the grid spans 7 + 300 + 7 = 314 across, and the buttons end
    // at 309 + 14 = 323, leaving a margin of 7. The left end of the button row stays free for the
    // extra button.
    t.controls = {
        kit::MakeCustom(property_id::kGrid, widgets::Property::CPropertyGrid::kClassName,
                        {7, 7, 300, 276}),
        kit::MakeControl(property_id::kItemHelp, ControlKind::Static, "", {7, 286, 300, 9}),
        kit::MakeControl(property_id::kStatus, ControlKind::Static, "", {7, 297, 300, 9}),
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
    // Shared by the button and Enter. A read replaces the grid's values, so edits are asked about
    // first; the handlers test page_ when they run, since a page is attached only after
    // construction.
    const auto upload = [this] {
        if (page_ != nullptr && MayDiscardEdits()) page_->Upload();
    };
    AddHandler(kit::Notify::Command, property_id::kUpload, upload);
    AddHandler(kit::Notify::Command, kit::kIdOk, upload);  // Enter: the default button
    AddHandler(kit::Notify::Command, property_id::kDownload, [this] {
        if (page_ != nullptr) page_->Download();
    });
    AddHandler(kit::Notify::Command, kit::kIdCancel, [this] {
        if (MayDiscardEdits()) EndDialog(kit::kIdCancel);
    });
    if (withClear) {
        AddHandler(kit::Notify::Command, property_id::kClear, [this] {
            if (page_ != nullptr) page_->Clear();
        });
    }
    AddMessageRoutes(*this,
                     {{WM_PROPERTY_REPLY, &CPropertyHostDlg::OnPropertyReply},
                      {widgets::Property::GRIDN_ITEMREFUSED, &CPropertyHostDlg::OnItemRefused}});
}

widgets::Property::CPropertyGrid* CPropertyHostDlg::Grid() const {
    // Callers take null as no open grid, hence nothing to edit or ask about.
    return HasWindow() ? CustomAs<widgets::Property::CPropertyGrid>(property_id::kGrid) : nullptr;
}

// The grid is new at every opening; the page fills it and starts its read. Values that differ
// from the module's are bold.
void CPropertyHostDlg::OnInitDialog() {
    auto grid = std::make_shared<widgets::Property::CPropertyGrid>(*this);
    // The dialog object is reused between openings. A remembered id equal to one in the new grid
    // would make OnControlChanged skip that item's help text.
    helpFor_ = -1;
    AttachCustom(property_id::kGrid, grid);
    if (page_ == nullptr) return;
    // The page builds its items through this pointer, so it must be set before BuildItems. The
    // listener likewise precedes OnItemsBuilt, so that status changes made while the read starts
    // reach the window.
    page_->SetGrid(grid.get());
    page_->SetListener([this] { ShowPageState(); });
    SetTitle(page_->GetTitle());
    grid->SetValueTextColor(widgets::Property::Rgb(0, 0, 0));
    // Changes one flag and writes the whole set back, which keeps the grid's other flags as they
    // were.
    widgets::Property::GridFlags flags = grid->Flags();
    flags.boldChanged = true;
    grid->SetFlags(flags);
    grid->ResetContents();
    page_->BuildItems();
    // Shows the state of the new opening before the read begins; the page object may still hold a
    // status from an earlier one.
    ShowPageState();
    page_->OnItemsBuilt();
}

void CPropertyHostDlg::ShowPageState() {
    if (!HasWindow() || page_ == nullptr) return;
    SetText(property_id::kStatus, page_->Status());
    Enable(property_id::kDownload, page_->CanWrite());
}

// The help line follows the focus; a refusal's text stays until the focus moves on.
void CPropertyHostDlg::OnControlChanged(const kit::Control& control) {
    if (control.id != property_id::kGrid) return;
    const auto* grid = Grid();
    // OnItemRefused writes the help line without touching helpFor_, so a change with the same
    // focus returns here and leaves the refusal text in place.
    if (grid == nullptr || grid->FocusItem() == helpFor_) return;
    helpFor_ = grid->FocusItem();
    const widgets::Property::GridItem* item = grid->FindItem(helpFor_);
    SetText(property_id::kItemHelp, item != nullptr ? item->description : std::string());
}

bool CPropertyHostDlg::MayDiscardEdits() {
    const auto* grid = Grid();
    // Without a grid or without changes no question is asked. Otherwise only an explicit yes gives
    // up the edits.
    if (grid == nullptr || !grid->HasChanges()) return true;
    return MessageBox(kDiscardQuestion, {}, kit::box::kYesNo | kit::box::kIconQuestion) ==
           kit::kIdYes;
}

void CPropertyHostDlg::RequestFailed(app::RequestFailure why) {
    // A page can be attached while no window is open, and then there is no grid to work on.
    if (page_ != nullptr && HasWindow()) page_->OnRequestFailed(why);
}

kit::LResult CPropertyHostDlg::OnPropertyReply(kit::WParam w, kit::LParam l) {
    // A negative length is refused before the cast, which would turn -1 into the largest size_t.
    // The span points into the sender's buffer and holds only for this call, so nothing may keep
    // it afterwards.
    if (page_ == nullptr || w == 0 || l < 0) return 0;
    page_->OnReply(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(w),
                                                 static_cast<std::size_t>(l)));
    return 0;
}

// The box names the entry, the item and the values it takes; the line under the grid keeps a
// short form of it in sight. The item kept its value.
kit::LResult CPropertyHostDlg::OnItemRefused(kit::WParam w, kit::LParam l) {
    const auto* grid = Grid();
    const widgets::Property::GridItem* item =
        grid != nullptr ? grid->FindItem(static_cast<int>(w)) : nullptr;
    if (item == nullptr || l == 0) return 0;
    // w carries the item's id and l a pointer to the rejected entry as NUL-terminated text.
    const std::string entered = reinterpret_cast<const char*>(l);
    const std::string kept = grid->ValueText(item->id);
    std::string range = "整数";
    // An item with limits 0 and 255 gives "0～255 之间的整数"; one without limits keeps the plain "整数".
    // Both messages below use this text.
    if (item->range) {
        range = widgets::Property::FormatInteger("%d", item->range->low) + "～" +
                widgets::Property::FormatInteger("%d", item->range->high) + " 之间的整数";
    }
    // Written before the box, which returns only once it is answered, so the line is already up to
    // date behind it.
    SetText(property_id::kItemHelp,
            item->name + "：“" + entered + "”不是" + range + "，保留 " + kept);
    MessageBox("“" + entered + "”不能作为" + item->name + "的值，请输入 " + range +
                   "。已保留原值 " + kept + "。",
               {}, kit::box::kOk | kit::box::kIconWarning);
    return 0;
}

}  // namespace pages::Dialog
