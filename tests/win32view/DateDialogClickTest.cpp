// The date dialog's buttons under the mouse: the real window, shown on a screen, clicked the
// ways a person's mouse and the system's own helpers do.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "widgets/DlgDateSelect.h"
#include "win32view/Win32Host.h"

namespace {

enum class Click { ButtonMessage, PostedMouse, MouseInput };

// The centre of `button`, in its own client coordinates and on the screen.
POINT Centre(HWND button, bool onScreen) {
    RECT r{};
    GetClientRect(button, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (onScreen) ClientToScreen(button, &p);
    return p;
}

// The mouse moved to the button's centre and pressed there, as the display sends it.
void MouseInputAt(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT inputs[3]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = screen.x * 65535 / width;
        input.mi.dy = screen.y * 65535 / height;
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

void ClickButton(HWND button, Click how) {
    switch (how) {
        case Click::ButtonMessage:
            SendMessageW(button, BM_CLICK, 0, 0);
            break;
        case Click::PostedMouse: {
            const POINT p = Centre(button, false);
            PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
            break;
        }
        case Click::MouseInput:
            MouseInputAt(Centre(button, true));
            break;
    }
}

// A window with one button that opens the date dialog, as the module page's date button does:
// the date dialog runs inside the button's click.
class OpenerDialog final : public kit::Dialog {
  public:
    static constexpr int kOpen = 100;

    explicit OpenerDialog(kit::Host& host) : kit::Dialog(host, MakeTemplate()) {
        AddHandler(kit::Notify::Command, kOpen, [this] {
            widgets::CDlgDateSelect date(this->host(), this);
            dateResult = date.DoModal();
            EndDialog(kit::kIdOk);
        });
    }

    int dateResult = 0;

  private:
    static kit::DialogTemplate MakeTemplate() {
        kit::DialogTemplate t;
        t.id = 1;
        t.caption = "日期";
        t.width = 120;
        t.height = 40;
        t.controls = {
            kit::MakeControl(kOpen, kit::ControlKind::Button, "选择日期", {10, 10, 60, 14})};
        return t;
    }
};

TEST(DateDialogClickTest, EachButtonEndsTheDialogWithItsAnswerWhenClicked) {
    struct Case {
        int button;
        Click how;
        const char* name;
    };
    const Case cases[] = {
        {kit::kIdOk, Click::ButtonMessage, "OK, BM_CLICK"},
        {kit::kIdCancel, Click::ButtonMessage, "Cancel, BM_CLICK"},
        {kit::kIdOk, Click::PostedMouse, "OK, posted mouse messages"},
        {kit::kIdCancel, Click::PostedMouse, "Cancel, posted mouse messages"},
        {kit::kIdOk, Click::MouseInput, "OK, mouse input"},
        {kit::kIdCancel, Click::MouseInput, "Cancel, mouse input"},
    };
    win32view::Win32Host host(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenerDialog opener(host);
        bool clicked = false;
        // The opener's button pressed with the mouse, then the date dialog's button clicked.
        host.Post(
            &opener,
            [&] {
                ClickButton(host.ViewOf(opener)->ControlHandle(OpenerDialog::kOpen),
                            Click::MouseInput);
            },
            500);
        std::function<void()> clickDate = [&] {
            kit::Dialog* date = host.ModalDialog();
            if (date == &opener) {  // not open yet
                host.Post(&opener, clickDate, 200);
                return;
            }
            clicked = true;
            ClickButton(host.ViewOf(*date)->ControlHandle(c.button), c.how);
        };
        host.Post(&opener, clickDate, 1000);
        // A click that reaches nothing leaves the dialogs open: they are ended after a while.
        host.Post(
            &opener, [&] { host.EndModalDialogs(); }, 8000);
        EXPECT_EQ(opener.DoModal(), kit::kIdOk);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(opener.dateResult, c.button);
    }
}

}  // namespace
