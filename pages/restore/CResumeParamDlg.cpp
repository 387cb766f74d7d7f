/*
 * Shows a fixed set of check boxes and turns the ticked ones into a bit mask. Opening fills
 * checks_ from the defaults and pushes them to the controls; OK pulls the controls back into
 * checks_, builds the mask and ends the dialog. The array index ties everything together: entry i
 * belongs to control kFirstCheck + i and to bit i.
 */
#include "pages/restore/CResumeParamDlg.h"

#include <cstddef>

namespace pages {
namespace {

using kit::ControlKind;
using kit::MakeControl;
namespace style = kit::style;

// The boxes' ids must stay consecutive from here, as the exchange computes each id from its index.
constexpr int kFirstCheck = restore_id::kControl;
// Every group but the forwarding parameters.
constexpr std::array<int, CResumeParamDlg::kGroupCount> kInitialChecks{1, 1, 1, 1, 1, 0, 1, 1};

}  // namespace

kit::DialogTemplate ResumeParamTemplate() {
    kit::DialogTemplate t;
    t.id = 135;
    t.caption = "恢复选中参数";
    t.width = 151;
    t.height = 139;
    t.fontName = "MS Shell Dlg";
    t.fontPoints = 8;
    t.controls = {
        MakeControl(-1, ControlKind::GroupBox, "恢复项", {7, 7, 137, 106}),
        MakeControl(restore_id::kControl, ControlKind::CheckBox, "恢复控制参数", {18, 26, 110, 10}),
        MakeControl(restore_id::kRetention, ControlKind::CheckBox, "恢复SM掉电保持区参数",
                    {18, 38, 110, 10}),
        MakeControl(restore_id::kSlaves, ControlKind::CheckBox, "恢复从设备参数",
                    {18, 50, 110, 10}),
        MakeControl(restore_id::kDescription, ControlKind::CheckBox, "恢复描述参数",
                    {18, 62, 110, 10}),
        MakeControl(restore_id::kSystem, ControlKind::CheckBox, "恢复系统参数", {18, 74, 110, 10}),
        MakeControl(restore_id::kZigbee, ControlKind::CheckBox, "恢复ZigBee参数",
                    {18, 86, 110, 10}),
        MakeControl(restore_id::kRedundancy, ControlKind::CheckBox, "恢复冗余参数",
                    {18, 98, 70, 10}),
        MakeControl(restore_id::kForwarding, ControlKind::CheckBox, "恢复转发参数",
                    {92, 98, 10, 10}, style::kHidden),
        MakeControl(kit::kIdOk, ControlKind::Button, "恢复选中参数", {12, 118, 60, 14},
                    style::kDefault),
        MakeControl(kit::kIdCancel, ControlKind::Button, "关   闭", {79, 118, 60, 14}),
    };
    return t;
}

CResumeParamDlg::CResumeParamDlg(kit::Host& host, kit::Dialog* parent)
    : kit::Dialog(host, ResumeParamTemplate(), parent) {}

void CResumeParamDlg::OnInitDialog() {
    // Set at every opening, so earlier ticks do not carry over. Left untouched, the defaults give
    // bits 0 to 4, 6 and 7, a mask of 0xDF.
    checks_ = kInitialChecks;
    UpdateData(false);
}

void CResumeParamDlg::DoDataExchange(kit::DataExchange& dx) {
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        // One call serves both directions: UpdateData(false) fills the boxes, UpdateData(true)
        // reads them. The hidden box takes part as index 5, which keeps the later boxes on their
        // bits.
        dx.Check(kFirstCheck + static_cast<int>(i), checks_[i]);
    }
}

// No ticked group is allowed too: the mask is then 0.
void CResumeParamDlg::OnOK() {
    // If the exchange fails, the dialog stays open and the old mask is kept.
    if (!UpdateData(true)) return;
    mask_ = 0;
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        // The shift binds tighter than the OR, so ticks at indexes 0 and 2 give 1 | 4 = 5. The
        // cast narrows the integer result back to a byte.
        if (checks_[i] != 0) mask_ = static_cast<std::uint8_t>(mask_ | 1U << i);
    }
    EndDialog(kit::kIdOk);
}

}  // namespace pages
