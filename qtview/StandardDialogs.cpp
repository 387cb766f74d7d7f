/*
 * Turns the kit's box flags and file requests into Qt's modal dialogs and their outcome back into
 * kit ids or a path. The order of the buttons carries meaning: ExecMessageBox makes the first one
 * the default and the last one the answer to Esc, so ButtonsOf must return at least one.
 */
#include "qtview/StandardDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "qtview/FileFilter.h"

namespace qtview {
namespace {

struct BoxButton {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

// The buttons of each set, the default one first and the one Esc gives last.
std::vector<BoxButton> ButtonsOf(unsigned type) {
    // Only the bits of the button set count here; the icon bits are read separately by IconOf.
    switch (type & kit::box::kButtonMask) {
        case kit::box::kOkCancel:
            return {{kit::kIdOk, "确定", QMessageBox::AcceptRole},
                    {kit::kIdCancel, "取消", QMessageBox::RejectRole}};
        case kit::box::kYesNoCancel:
            return {{kit::kIdYes, "是", QMessageBox::YesRole},
                    {kit::kIdNo, "否", QMessageBox::NoRole},
                    {kit::kIdCancel, "取消", QMessageBox::RejectRole}};
        // No stands last, so Esc answers kIdNo here, while in the set with three buttons it
        // answers kIdCancel.
        case kit::box::kYesNo:
            return {{kit::kIdYes, "是", QMessageBox::YesRole},
                    {kit::kIdNo, "否", QMessageBox::NoRole}};
        // An unknown set gets a single OK button, which is then both the default and the Esc
        // button. This keeps the list from being empty, as front() and back() below require.
        default:
            return {{kit::kIdOk, "确定", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & kit::box::kIconMask) {
        case kit::box::kIconError:
            return QMessageBox::Critical;
        case kit::box::kIconQuestion:
            return QMessageBox::Question;
        case kit::box::kIconWarning:
            return QMessageBox::Warning;
        case kit::box::kIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int ExecMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type) {
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    // The buttons are added with texts of their own, so the one clicked is recognised by its
    // pointer and mapped back to its id.
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const BoxButton& b : ButtonsOf(type)) {
        buttons.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), b.id);
    }
    box.setDefaultButton(buttons.front().first);
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (const auto& [button, id] : buttons) {
        if (box.clickedButton() == button) return id;
    }
    // When no button of the list was clicked, the answer is the same as for Esc.
    return buttons.back().second;
}

std::optional<std::string> ExecFileDialog(QWidget* owner, const kit::FileDialogRequest& request) {
    QFileDialog dialog(owner, QString::fromUtf8(request.save ? "另存为" : "打开"), QString(),
                       QString::fromStdString(ToQtFilter(request.filter)));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening accepts existing files only.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's dialog appends the suffix before asking about overwriting; native dialogs may not,
    // so the result gets it too.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string path = dialog.selectedFiles().constFirst().toStdString();
    if (request.save) path = WithDefaultExtension(std::move(path), request.defaultExtension);
    return path;
}

}  // namespace qtview
