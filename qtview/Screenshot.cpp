/*
 * Finds a dialog's window through its QtHost and renders it to a PNG.
 */
#include "qtview/Screenshot.h"

#include <QPixmap>

#include "kit/Dialog.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"

namespace qtview {

bool GrabPng(const kit::Dialog& dialog, const std::string& path, double scale) {
    const auto* host = dynamic_cast<const QtHost*>(&dialog.host());
    DialogView* view = host == nullptr ? nullptr : host->ViewOf(dialog);
    if (view == nullptr || scale <= 0) return false;
    // At scale 1.5 a 400 by 300 window gives 600 by 450 pixels, still painted in window
    // coordinates.
    QPixmap picture(view->size() * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(view->palette().color(QPalette::Window));
    view->render(&picture);
    return picture.save(QString::fromStdString(path), "PNG");
}

}  // namespace qtview
