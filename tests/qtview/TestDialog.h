#pragma once
// A dialog with one control of every kind, recording the notifications its handlers get.

#include <functional>
#include <string>
#include <vector>

#include "kit/Dialog.h"

namespace qtview_test {

enum TestControl : int {
    kLabel = 1000,
    kNumber,
    kNotes,
    kCheck,
    kRadioA,
    kRadioB,
    kRadioC,
    kFrame,
    kPorts,
    kList,
    kProgress,
    kLog,
    kLed,
    kHidden,
    kDisabled,
    kAction,
    kSample,  // a static text 4 * 52 dialog units wide: exactly the average-width sample
};

// 300 x 200 dialog units, "宋体" 9 pt.
kit::DialogTemplate TestTemplate();

class TestDialog : public kit::Dialog {
  public:
    explicit TestDialog(kit::Host& host, kit::Dialog* parent = nullptr);

    // "command <id>", "selchange <id>", "editchange <id>", in order.
    std::vector<std::string> events;
    std::function<void()> onInit;
    std::function<void()> onAction;  // run by the kAction button
    std::function<void(int)> onTimer;
    bool refuseCancel = false;  // Esc and the close box leave the window open

  protected:
    void OnInitDialog() override;
    void OnTimer(int id) override;
    void OnCancel() override;

  private:
    template <int Id>
    void Command();
    template <int Id>
    void SelChange();
    template <int Id>
    void EditChange();
};

}  // namespace qtview_test
