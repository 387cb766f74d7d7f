#include "pages/property/PropertyPagesFeature.h"

#include "app/ChildDialogs.h"

namespace pages {

PropertyPagesFeature::PropertyPagesFeature(app::MainContext& context) : context_(context) {
    context_.engine.hooks().propertyReply = [this] { ForwardReply(); };
    context_.engine.hooks().propertyFailed = [this](app::RequestFailure why) {
        if (open_ != nullptr) open_->RequestFailed(why);
    };
}

std::vector<app::CommandHandler> PropertyPagesFeature::Handlers() {
    return {
        {kit::Notify::Command, main_id::kControlPage, [this] { Open(control_, dialog_); }},
        {kit::Notify::Command, main_id::kRedundancyPage, [this] { Open(redundancy_, dialog_); }},
        {kit::Notify::Command, main_id::kRetentionPage, [this] { Open(retention_, smDialog_); }},
    };
}

// "没有设备！" without a module; the page's read is queued when its dialog opens.
template <class Page, class Host>
void PropertyPagesFeature::Open(std::unique_ptr<Page>& page, std::unique_ptr<Host>& dialog) {
    if (!page) page = std::make_unique<Page>(context_);
    if (!dialog) dialog = std::make_unique<Host>(context_.window.host(), &context_.window);
    dialog->AttachPage(page.get());
    open_ = dialog.get();
    app::RunChildDialog(context_, *dialog);
    open_ = nullptr;
}

// Synchronous, so that the page reads the receive buffer before the next reply fills it; an
// answer that arrives with no page open goes nowhere.
void PropertyPagesFeature::ForwardReply() {
    if (open_ == nullptr || !open_->HasWindow()) return;
    open_->SendMessage(Dialog::WM_PROPERTY_REPLY,
                       reinterpret_cast<kit::WParam>(context_.link.rxBuffer.data()),
                       context_.link.rxLength);
}

}  // namespace pages
