#pragma once
// The two dialogs that show a property page: "属性栏" with the page's grid and the buttons
// "上载" (read the block), "下载" (write it) and "取消"; the SM page's dialog adds "清0". Each
// opening rebuilds the grid and starts a read. The main window forwards the page's answers
// as WM_PROPERTY_REPLY.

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
}  // namespace property_id

class CPropertyHostDlg : public kit::Dialog {
  public:
    // The page shown at the next opening; not owned, it must outlive the dialog's window.
    void AttachPage(CObjectInProperty* page) { page_ = page; }
    // The grid of the open window, or null.
    widgets::Property::CPropertyGrid* Grid() const;

  protected:
    CPropertyHostDlg(kit::Host& host, kit::Dialog* parent, bool withClear);
    void OnInitDialog() override;

  private:
    kit::LResult OnPropertyReply(kit::WParam w, kit::LParam l);

    CObjectInProperty* page_ = nullptr;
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
