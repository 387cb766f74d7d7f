#pragma once
// The two dialogs that show a property page: "属性栏" with the page's grid and the buttons
// "上载" (read the block), "下载" (write it) and "取消"; the SM page's dialog adds "清0". Each
// opening rebuilds the grid and starts a read. The main window forwards the page's answers
// as WM_PROPERTY_REPLY.
//
// Under the grid, a line says what the focused item takes (or why an entry was refused) and
// another how the last read or write went. "下载" is enabled once the page may write. Values
// that differ from the module's are bold; while any does, "上载", Enter, Escape and closing
// ask before throwing them away.

#include <memory>

#include "kit/Dialog.h"
#include "pages/property/ObjectInProperty.h"
#include "widgets/PropertyGrid.h"

namespace pages::Dialog {

// wParam: the received frame (const std::uint8_t*); lParam: its length in bytes.
constexpr unsigned WM_PROPERTY_REPLY = kit::kWmUser + 20;

namespace property_id {
constexpr int kGrid = 1360;
constexpr int kUpload = 1361;
constexpr int kDownload = 1362;
constexpr int kClear = 1363;
constexpr int kItemHelp = 1364;  // the focused item's range, or why an entry was refused
constexpr int kStatus = 1365;    // how the last read or write went
}  // namespace property_id

// Asked before edits are thrown away.
inline constexpr const char* kDiscardQuestion = "参数已修改，是否放弃修改？";

class CPropertyHostDlg : public kit::Dialog {
  public:
    // The page shown at the next opening; not owned, it must outlive the dialog's window.
    void AttachPage(CObjectInProperty* page) { page_ = page; }
    // The grid of the open window, or null.
    widgets::Property::CPropertyGrid* Grid() const;

    // Tells the open page that the request it waits for went unanswered.
    void RequestFailed(app::RequestFailure why);

  protected:
    CPropertyHostDlg(kit::Host& host, kit::Dialog* parent, bool withClear);
    void OnInitDialog() override;
    void OnControlChanged(const kit::Control& control) override;

  private:
    kit::LResult OnPropertyReply(kit::WParam w, kit::LParam l);
    kit::LResult OnItemRefused(kit::WParam w, kit::LParam l);
    // True when nothing was edited, or the person agrees to lose the edits.
    bool MayDiscardEdits();
    void ShowPageState();

    CObjectInProperty* page_ = nullptr;
    int helpFor_ = -1;  // the item the help line speaks of
};

// Template 139: the control-parameter and redundancy pages.
class CMyPropertyDlg final : public CPropertyHostDlg {
  public:
    CMyPropertyDlg(kit::Host& host, kit::Dialog* parent) : CPropertyHostDlg(host, parent, false) {}
};

// Template 140: the SM page, with "清0".
class CMyPropertySMDlg final : public CPropertyHostDlg {
  public:
    CMyPropertySMDlg(kit::Host& host, kit::Dialog* parent) : CPropertyHostDlg(host, parent, true) {}
};

}  // namespace pages::Dialog
