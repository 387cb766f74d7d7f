/*
 * Builds a small dialog in memory, runs it modally and reads the edited text back from its window.
 * The controls and the init handler are set up before DoModal, which returns once the person has
 * finished.
 */
#include "widgets/TextDialog.h"

#include "widgets/DynDialogEx.h"

namespace widgets::Property {

std::optional<std::string> EditTextInDialog(kit::Dialog& owner, const std::string& title,
                                            const std::string& text, const std::string& ok,
                                            const std::string& cancel) {
    CDynDialogEx dialog(owner.host(), &owner);
    dialog.SetWindowTitle(title);
    dialog.SetSize(207, 127);
    dialog.AddDlgControl(kit::ControlKind::Edit, {}, kit::style::kMultiLine, {7, 7, 193, 93},
                         kTextDialogEdit);
    dialog.AddDlgControl(kit::ControlKind::Button, ok, kit::style::kDefault, {56, 106, 50, 14},
                         kit::kIdOk);
    dialog.AddDlgControl(kit::ControlKind::Button, cancel, kit::style::kNone, {110, 106, 50, 14},
                         kit::kIdCancel);
    // The edit is filled by the handler because its window exists only once the dialog runs.
    // Capturing `text` by reference holds because DoModal returns before this function does.
    dialog.SetInitHandler([&text](kit::Dialog& d) { d.SetText(kTextDialogEdit, text); });
    if (dialog.DoModal() != kit::kIdOk || dialog.Window() == nullptr) return std::nullopt;
    return dialog.Window()->Text(kTextDialogEdit);
}

}  // namespace widgets::Property
