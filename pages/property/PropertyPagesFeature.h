#pragma once
// The main window's buttons 1363 "控制参数", 1360 "冗余参数" and 1361 "SM区参数": each opens its
// property page in its dialog (the I/O poll paused meanwhile), and the module's answers 0xA2,
// 0xA4 and 0xA6 go to the dialog that is open. Pages are made at first use and kept, with
// what they remember, as long as the main window.

#include <memory>
#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "pages/property/CPropertyCtrl.h"
#include "pages/property/CPropertyRongyu.h"
#include "pages/property/CPropertySM.h"
#include "pages/property/PropertyDialogs.h"

namespace pages {

namespace main_id {
constexpr int kControlPage = 1363;
constexpr int kRedundancyPage = 1360;
constexpr int kRetentionPage = 1361;
}  // namespace main_id

class PropertyPagesFeature final : public app::Feature {
  public:
    explicit PropertyPagesFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

    // The dialog showing a page now, or null.
    Dialog::CPropertyHostDlg* OpenDialog() const { return open_; }

  private:
    template <class Page, class Host>
    void Open(std::unique_ptr<Page>& page, std::unique_ptr<Host>& dialog);
    void ForwardReply();

    app::MainContext& context_;
    std::unique_ptr<Dialog::CPropertyCtrl> control_;
    std::unique_ptr<Dialog::CPropertyRongyu> redundancy_;
    std::unique_ptr<Dialog::CPropertySM> retention_;
    std::unique_ptr<Dialog::CMyPropertyDlg> dialog_;
    std::unique_ptr<Dialog::CMyPropertySMDlg> smDialog_;
    Dialog::CPropertyHostDlg* open_ = nullptr;
};

}  // namespace pages
