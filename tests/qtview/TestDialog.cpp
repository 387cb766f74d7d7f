/*
 * Builds the dialog that the host tests drive and logs the notifications it receives. The
 * constructor routes pairs of notification and control id to handler templates, one instance per
 * id, and each handler appends a line to `events`. The overrides for initialising, timers and
 * cancelling consult hooks or a flag that a test sets beforehand.
 */
#include "TestDialog.h"

namespace qtview_test {

namespace {

using kit::ControlKind;
namespace style = kit::style;

}  // namespace

kit::DialogTemplate TestTemplate() {
    kit::DialogTemplate t;
    t.id = 900;
    t.caption = "测试";
    t.width = 300;
    t.height = 200;
    // kGroup marks the first radio button of a group: kRadioA heads one that includes kRadioB, and
    // kRadioC heads another.
    t.controls = {
        kit::MakeControl(kit::kIdOk, ControlKind::Button, "确定", {190, 178, 50, 14},
                         style::kDefault),
        kit::MakeControl(kit::kIdCancel, ControlKind::Button, "取消", {245, 178, 50, 14}),
        kit::MakeControl(kLabel, ControlKind::Static, "端口:", {7, 7, 40, 8}, style::kRight),
        kit::MakeControl(kNumber, ControlKind::Edit, "", {50, 5, 40, 12}, style::kNumber),
        kit::MakeControl(kNotes, ControlKind::Edit, "", {100, 5, 90, 30}, style::kMultiLine),
        kit::MakeControl(kCheck, ControlKind::CheckBox, "自动", {7, 40, 50, 10}),
        kit::MakeControl(kRadioA, ControlKind::Radio, "RS485", {10, 62, 50, 10}, style::kGroup),
        kit::MakeControl(kRadioB, ControlKind::Radio, "ZigBee", {10, 74, 50, 10}),
        kit::MakeControl(kRadioC, ControlKind::Radio, "其它", {10, 86, 50, 10}, style::kGroup),
        kit::MakeControl(kFrame, ControlKind::GroupBox, "模式", {5, 52, 100, 50}),
        kit::MakeControl(kPorts, ControlKind::DropDown, "", {110, 40, 60, 100}, 0,
                         {"COM1", "COM2", "COM3"}),
        kit::MakeControl(kList, ControlKind::ListBox, "", {110, 60, 60, 40}, 0, {"A", "B"}),
        kit::MakeControl(kProgress, ControlKind::Progress, "", {5, 110, 200, 8}),
        kit::MakeControl(kLog, ControlKind::RichEdit, "", {5, 122, 200, 40},
                         style::kReadOnly | style::kMultiLine),
        kit::MakeCustom(kLed, "Led", {210, 110, 20, 20}),
        kit::MakeControl(kHidden, ControlKind::Static, "隐藏", {210, 135, 40, 8}, style::kHidden),
        kit::MakeControl(kDisabled, ControlKind::Button, "禁用", {250, 110, 40, 14},
                         style::kDisabled),
        kit::MakeControl(kAction, ControlKind::Button, "执行", {250, 130, 40, 14}),
        kit::MakeControl(kSample, ControlKind::Static, "sample", {4, 166, 208, 8}),
    };
    return t;
}

TestDialog::TestDialog(kit::Host& host, kit::Dialog* parent)
    : Dialog(host, TestTemplate(), parent) {
    // Only the pairs listed here are logged; a click on kRadioA, for example, leaves `events`
    // unchanged. The handlers take no arguments, so the control id is part of the handler's type.
    AddRoutes(*this, {
                         {kit::Notify::Command, kAction, &TestDialog::Command<kAction>},
                         {kit::Notify::Command, kCheck, &TestDialog::Command<kCheck>},
                         {kit::Notify::Command, kRadioB, &TestDialog::Command<kRadioB>},
                         {kit::Notify::SelChange, kPorts, &TestDialog::SelChange<kPorts>},
                         {kit::Notify::SelChange, kList, &TestDialog::SelChange<kList>},
                         {kit::Notify::EditChange, kNumber, &TestDialog::EditChange<kNumber>},
                         {kit::Notify::EditChange, kNotes, &TestDialog::EditChange<kNotes>},
                     });
}

void TestDialog::OnInitDialog() {
    // Hooks are optional, and calling an empty std::function would throw.
    if (onInit) onInit();
}

void TestDialog::OnTimer(int id) {
    if (onTimer) onTimer(id);
}

void TestDialog::OnCancel() {
    // The base handler is what ends the dialog, so skipping it keeps the window open.
    if (!refuseCancel) Dialog::OnCancel();
}

// The handler templates can be defined in this source file because the constructor above names
// every instance that is used.
template <int Id>
void TestDialog::Command() {
    // Logged before the hook runs, since the hook may open a nested dialog or end this one.
    events.push_back("command " + std::to_string(Id));
    if (Id == kAction && onAction) onAction();
}

template <int Id>
void TestDialog::SelChange() {
    events.push_back("selchange " + std::to_string(Id));
}

template <int Id>
void TestDialog::EditChange() {
    events.push_back("editchange " + std::to_string(Id));
}

}  // namespace qtview_test
