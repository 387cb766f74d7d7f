/*
 * Provides a dialog that tests can drive like a user or from code, and then inspect. The template
 * supplies the controls, the constructor routes some of their notifications to handlers, and the
 * exchange ties controls to public members. Handlers write short strings to one event list in call
 * order, while timer ids go to a list of their own. A test must call Create or DoModal before the
 * controls can be used as a window.
 */
#pragma once
// A small dialog with one control of each common kind, recording what its handlers saw.

#include <string>
#include <vector>

#include "kit/Dialog.h"

namespace kittest {

// Tests address controls by these ids, so they must stay distinct.
enum : int {
    kEdit = 100,
    kNumber = 101,
    kCheck = 102,
    kRadioA = 103,
    kRadioB = 104,
    kRadioC = 105,
    kList = 106,
    kButton = 107,
    kDisabledButton = 108,
    kHiddenButton = 109,
    kSigned = 110
};

inline kit::DialogTemplate TestTemplate() {
    using kit::ControlKind;
    namespace style = kit::style;
    kit::DialogTemplate t;
    t.id = 900;
    t.caption = "测试";
    t.width = 200;
    t.height = 100;
    // A group style starts a radio group that lasts until the next one: A and B belong together, C
    // stands alone. The disabled and hidden buttons exist to have user clicks refused.
    t.controls = {
        {kEdit, ControlKind::Edit, "", {5, 5, 50, 12}, style::kNone, {}, {}},
        {kNumber, ControlKind::Edit, "", {5, 20, 50, 12}, style::kNumber, {}, {}},
        {kCheck, ControlKind::CheckBox, "勾选", {5, 35, 50, 10}, style::kNone, {}, {}},
        {kRadioA, ControlKind::Radio, "A", {5, 50, 20, 10}, style::kGroup, {}, {}},
        {kRadioB, ControlKind::Radio, "B", {30, 50, 20, 10}, style::kNone, {}, {}},
        {kRadioC, ControlKind::Radio, "C", {55, 50, 20, 10}, style::kGroup, {}, {}},
        {kList, ControlKind::DropDown, "", {5, 65, 50, 60}, style::kNone, {"一", "二", "三"}, {}},
        {kButton, ControlKind::Button, "按钮", {60, 5, 40, 14}, style::kNone, {}, {}},
        {kDisabledButton, ControlKind::Button, "禁用", {60, 20, 40, 14}, style::kDisabled, {}, {}},
        {kHiddenButton, ControlKind::Button, "隐藏", {60, 35, 40, 14}, style::kHidden, {}, {}},
        {kSigned, ControlKind::Edit, "", {5, 80, 50, 12}, style::kNone, {}, {}},
    };
    return t;
}

class TestDialog : public kit::Dialog {
  public:
    explicit TestDialog(kit::Host& host, kit::Dialog* parent = nullptr)
        : kit::Dialog(host, TestTemplate(), parent) {
        // The number fields and the radios have no route, so using them adds no event. Tests
        // compare the whole event list and rely on that.
        AddRoutes<TestDialog>(*this,
                              {
                                  {kit::Notify::Command, kButton, &TestDialog::OnButton},
                                  {kit::Notify::Command, kCheck, &TestDialog::OnCheck},
                                  {kit::Notify::EditChange, kEdit, &TestDialog::OnEditChange},
                                  {kit::Notify::SelChange, kList, &TestDialog::OnSelChange},
                              });
        AddMessageRoutes<TestDialog>(*this, {{kit::kWmUser + 50, &TestDialog::OnUserMessage}});
    }

    std::string text;
    // These starting values appear in the controls on creation; tests expect "7", "-3" and list
    // index 1.
    unsigned number = 7;
    int signedNumber = -3;
    int check = 0;
    int listIndex = 1;
    std::vector<std::string> events;
    std::vector<int> timers;

  protected:
    // The order matters: a transfer stops at the first field it cannot read. A bad kNumber leaves
    // text already updated but check, listIndex and signedNumber untouched.
    void DoDataExchange(kit::DataExchange& dx) override {
        dx.Text(kEdit, text);
        dx.Unsigned(kNumber, number);
        dx.Check(kCheck, check);
        dx.ListIndex(kList, listIndex);
        dx.Int(kSigned, signedNumber);
    }
    void OnTimer(int id) override { timers.push_back(id); }

  private:
    void OnButton() { events.push_back("button"); }
    // Reads the control when called, so the event shows the state after the click.
    void OnCheck() { events.push_back("check " + std::to_string(Check(kCheck))); }
    void OnEditChange() { events.push_back("edit " + Text(kEdit)); }
    void OnSelChange() { events.push_back("select " + std::to_string(Selection(kList))); }
    // Returning w + l lets a sender see that the handler ran and received both arguments: 20 and
    // 22 give 42.
    kit::LResult OnUserMessage(kit::WParam w, kit::LParam l) {
        events.push_back("message " + std::to_string(w) + " " + std::to_string(l));
        return static_cast<kit::LResult>(w) + l;
    }
};

}  // namespace kittest
