#include "qtview/Screenshot.h"

#include <QPixmap>

#include "kit/Dialog.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"

namespace qtview {

bool GrabPng(const kit::Dialog& dialog, const std::string& path) {
    const auto* host = dynamic_cast<const QtHost*>(&dialog.host());
    DialogView* view = host == nullptr ? nullptr : host->ViewOf(dialog);
    if (view == nullptr) return false;
    return view->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace qtview
