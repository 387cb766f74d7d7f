#include "win32view/Win32Host.h"

#include <winsock2.h>

#include <commctrl.h>

#include <algorithm>

#include "kit/Dialog.h"
#include "platform/Clock.h"
#include "win32view/StandardDialogs.h"

namespace win32view {
namespace {

constexpr wchar_t kMessageClass[] = L"RAZ6100SET.Messages";
// Messages of the host's own window.
constexpr UINT kRunPosted = WM_APP + 1;    // runs the posted tasks that are due
constexpr UINT kRunCall = WM_APP + 2;      // lParam: the call from another thread
constexpr UINT kSocketReady = WM_APP + 3;  // wParam: the socket (WSAAsyncSelect)
constexpr UINT_PTR kPostedTimer = 1;       // the system timer for the earliest posted task

}  // namespace

Win32Host::Win32Host(bool headless)
    : headless_(headless),
      uiThread_(std::this_thread::get_id()),
      posted_(platform::TickMilliseconds,
              [this](std::optional<unsigned> delayMs) { SchedulePosted(delayMs); }) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                       ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = &MessageProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = kMessageClass;
    RegisterClassExW(&c);
    messageWindow_ = CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     c.hInstance, nullptr);
    SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Host::~Win32Host() {
    for (const auto& [socket, call] : sockets_) {
        WSAAsyncSelect(static_cast<SOCKET>(socket), messageWindow_, 0, 0);
    }
    SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, 0);
    DestroyWindow(messageWindow_);
}

LRESULT CALLBACK Win32Host::MessageProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    return self->HandleMessage(message, w, l);
}

LRESULT Win32Host::HandleMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_TIMER:
            OnTimer(w);
            return 0;
        case kRunPosted:
            posted_.RunDue();
            return 0;
        case kRunCall:
            return (*reinterpret_cast<const std::function<kit::LResult()>*>(l))();
        case kSocketReady:
            if (WSAGETSELECTEVENT(l) == FD_READ) OnSocket(w);
            return 0;
        default:
            return DefWindowProcW(messageWindow_, message, w, l);
    }
}

DialogWindow* Win32Host::ViewOf(const kit::Dialog& d) const {
    const auto it = views_.find(&d);
    return it == views_.end() ? nullptr : it->second;
}

void Win32Host::SetTimer(kit::Dialog& d, int id, unsigned ms) {
    UINT_PTR& timer = dialogTimers_[{&d, id}];
    if (timer == 0) {
        timer = nextTimer_++;
        timers_[timer] = {&d, id};
    }
    // Setting an existing timer again restarts its period.
    ::SetTimer(messageWindow_, timer, std::max(ms, 1u), nullptr);
}

void Win32Host::KillTimer(kit::Dialog& d, int id) {
    const auto it = dialogTimers_.find({&d, id});
    if (it == dialogTimers_.end()) return;
    StopTimer(it->second);
    dialogTimers_.erase(it);
}

void Win32Host::StopTimer(UINT_PTR timer) {
    ::KillTimer(messageWindow_, timer);
    timers_.erase(timer);
}

void Win32Host::OnTimer(UINT_PTR timer) {
    if (timer == kPostedTimer) {
        ::KillTimer(messageWindow_, kPostedTimer);
        posted_.RunDue();
        return;
    }
    const auto it = timers_.find(timer);
    if (it == timers_.end()) {
        ::KillTimer(messageWindow_, timer);  // a WM_TIMER already queued when it was killed
        return;
    }
    const TimerUse use = it->second;
    use.dialog->DispatchTimer(use.id);
}

void Win32Host::Post(const kit::Dialog* target, std::function<void()> task, unsigned delayMs) {
    posted_.Add(target, std::move(task), delayMs);
    // From any thread: the window's thread runs what is due and sets the timer for the rest.
    PostMessageW(messageWindow_, kRunPosted, 0, 0);
}

void Win32Host::SchedulePosted(std::optional<unsigned> delayMs) {
    if (!delayMs) {
        ::KillTimer(messageWindow_, kPostedTimer);
    } else if (*delayMs == 0) {
        PostMessageW(messageWindow_, kRunPosted, 0, 0);
    } else {
        ::SetTimer(messageWindow_, kPostedTimer, *delayMs, nullptr);
    }
}

void Win32Host::Forget(const kit::Dialog& d) {
    for (auto it = dialogTimers_.begin(); it != dialogTimers_.end();) {
        if (it->first.first == &d) {
            StopTimer(it->second);
            it = dialogTimers_.erase(it);
        } else {
            ++it;
        }
    }
    posted_.Forget(d);
}

kit::LResult Win32Host::Send(const std::function<kit::LResult()>& call) {
    if (OnUiThread()) return call();
    // The system runs a message sent from another thread on the window's thread and makes the
    // sender wait for its result.
    return SendMessageW(messageWindow_, kRunCall, 0, reinterpret_cast<LPARAM>(&call));
}

void Win32Host::SetBusyCursor(bool busy) {
    busy_ += busy ? 1 : -1;
    if (busy_ < 0) busy_ = 0;
    SetCursor(LoadCursorW(nullptr, busy_ > 0 ? IDC_WAIT : IDC_ARROW));
}

void Win32Host::WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) {
    sockets_[socket] = std::move(onReadable);
    WSAAsyncSelect(static_cast<SOCKET>(socket), messageWindow_, kSocketReady, FD_READ);
}

void Win32Host::UnwatchSocket(platform::SocketHandle socket) {
    if (sockets_.erase(socket) == 0) return;
    // Readiness already queued for it finds no call any more.
    WSAAsyncSelect(static_cast<SOCKET>(socket), messageWindow_, 0, 0);
}

// The system posts readiness again after each read while datagrams remain.
void Win32Host::OnSocket(WPARAM socket) {
    const auto it = sockets_.find(static_cast<platform::SocketHandle>(socket));
    if (it == sockets_.end()) return;
    const std::function<void()> call = it->second;  // the call may unwatch its own socket
    call();
}

int Win32Host::ShowMessageBox(const kit::Dialog* owner, const std::string& text,
                              const std::string& caption, unsigned type) {
    const std::string& title = caption.empty() ? kit::kDefaultCaption : caption;
    int answer = 0;
    if (const std::optional<int> scripted = answers_.TakeBox()) {
        answer = *scripted;
    } else if (!interactive_ || headless_) {
        answer = kit::Answers::DefaultButton(type);
    } else {
        answer = win32view::ShowMessageBox(OwnerWindow(owner), text, title, type);
    }
    answers_.Record({text, title, type, answer});
    return answer;
}

std::optional<std::string> Win32Host::ShowFileDialog(const kit::FileDialogRequest& request) {
    if (auto scripted = answers_.TakeFile()) return *scripted;
    if (!interactive_ || headless_) return std::nullopt;
    return win32view::ShowFileDialog(OwnerWindow(request.owner), request);
}

// The nearest window of `d` or of its parents.
HWND Win32Host::OwnerWindow(const kit::Dialog* d) const {
    for (; d != nullptr; d = d->Parent()) {
        if (DialogWindow* view = ViewOf(*d)) return view->Handle();
    }
    return nullptr;
}

int Win32Host::RunModal(kit::Dialog& d) {
    d.Create();
    if (!d.HasWindow()) return d.Result();
    std::unique_ptr<DialogWindow> window;
    HWND owner = OwnerWindow(d.Parent());
    if (!headless_) {
        window =
            std::make_unique<DialogWindow>(d, WindowOptions{owner, [this] { return busy_ > 0; }});
        views_[&d] = window.get();
        if (viewCreated_) viewCreated_(d, *window);
    }
    modalStack_.push_back(&d);
    if (window) {
        if (owner != nullptr) EnableWindow(owner, FALSE);
        window->Show();
    }
    RunLoopUntilEnded(d, window.get());
    modalStack_.pop_back();
    if (window) {
        // The owner is enabled before the window goes, so that it becomes the active one.
        if (owner != nullptr) EnableWindow(owner, TRUE);
        views_.erase(&d);
        window->Detach();
        window.reset();
    }
    return d.Result();
}

void Win32Host::RunLoopUntilEnded(kit::Dialog& d, DialogWindow* window) {
    MSG message{};
    while (d.HasWindow()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is asked to end: the outer loops hear it too.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            if (d.HasWindow()) d.EndDialog(kit::kIdCancel);
            break;
        }
        if (window != nullptr && PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The message goes to the program's key filter, then to the dialog window it belongs to.
bool Win32Host::PreTranslate(MSG& message) {
    if (keyFilter_ && message.message == WM_KEYDOWN && keyFilter_(message)) return true;
    const HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
    for (const auto& [dialog, view] : views_) {
        if (view->Handle() == root) return view->PreTranslate(message);
    }
    return false;
}

void Win32Host::DialogEnded(kit::Dialog& /*d*/) {
    // Wakes the modal loop, which sees the window has ended.
    PostMessageW(messageWindow_, WM_NULL, 0, 0);
}

void Win32Host::EndModalDialogs() {
    const std::vector<kit::Dialog*> running = modalStack_;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if ((*it)->HasWindow()) (*it)->EndDialog(kit::kIdCancel);
    }
}

kit::LocalTime Win32Host::LocalNow() const {
    return platform::LocalNow();
}

std::int64_t Win32Host::UtcMilliseconds() const {
    return platform::UtcMilliseconds();
}

std::int64_t Win32Host::TickMilliseconds() const {
    return platform::TickMilliseconds();
}

void Win32Host::Pause(unsigned ms) {
    Sleep(ms);
}

}  // namespace win32view
