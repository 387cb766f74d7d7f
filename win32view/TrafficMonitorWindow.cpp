#include "win32view/TrafficMonitorWindow.h"

#include <commctrl.h>

#include <array>
#include <charconv>
#include <string>

#include "link/Frames.h"
#include "win32view/Text.h"
#include "win32view/WindowClass.h"

namespace win32view {
namespace {

constexpr wchar_t kWindowClass[] = L"RAZ6100SET.TrafficMonitor";
constexpr UINT_PTR kBatchTimer = 1;
constexpr UINT kBatchMs = 100;
// Rows kept in the list; the record keeps its own number.
constexpr int kMaxRows = 10000;

struct Column {
    const wchar_t* title;
    int width;
};
constexpr std::array<Column, 8> kColumns{{{L"时间 (s)", 100},
                                          {L"间隔", 90},
                                          {L"线路", 100},
                                          {L"方向", 40},
                                          {L"标签", 50},
                                          {L"CRC", 60},
                                          {L"解码", 420},
                                          {L"字节", 400}}};

// `value` / `divisor` with `decimals` places, whatever the process locale.
std::string Fixed(std::int64_t value, std::int64_t divisor, int decimals) {
    std::array<char, 32> text{};
    const double number = static_cast<double>(value) / static_cast<double>(divisor);
    const auto end = std::to_chars(text.data(), text.data() + text.size(), number,
                                   std::chars_format::fixed, decimals);
    return std::string(text.data(), end.ptr);
}

std::array<std::string, kColumns.size()> RowTexts(const devlink::TrafficEntry& e) {
    return {Fixed(e.timeUs, 1000000, 6),
            e.gapUs < 0 ? std::string() : Fixed(e.gapUs, 1000, 3) + " ms",
            devlink::LineText(e),
            devlink::DirectionText(e.direction),
            e.tag == 0 ? std::string() : std::to_string(e.tag),
            devlink::CrcText(e.crc),
            e.decoding,
            devlink::HexText(e.bytes)};
}

void RegisterWindowClass() {
    static const bool registered = RegisterViewClass(kWindowClass, DefWindowProcW);
    (void)registered;
}

}  // namespace

TrafficMonitorWindow::TrafficMonitorWindow(devlink::TrafficRecord& record, HWND owner)
    : record_(record) {
    RegisterWindowClass();
    window_ = CreateWindowExW(0, kWindowClass, L"通信监视", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 1280, 520, owner, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    RECT client{};
    GetClientRect(window_, &client);
    list_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 0,
        client.right, client.bottom, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(kColumns[i].title);
        column.cx = kColumns[i].width;
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
    }
    for (const devlink::TrafficEntry& entry : record_.Snapshot()) AppendRow(entry);
    listenerId_ = record_.AddListener([this](const devlink::TrafficEntry& entry) {
        const std::lock_guard lock(pendingMutex_);
        pending_.push_back(entry);
    });
    SetTimer(window_, kBatchTimer, kBatchMs, nullptr);
}

TrafficMonitorWindow::~TrafficMonitorWindow() {
    record_.RemoveListener(listenerId_);
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool TrafficMonitorWindow::OfferKey(const MSG& message) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (message.message != WM_KEYDOWN || message.wParam != 'M' || !control || !shift) return false;
    Show();
    return true;
}

void TrafficMonitorWindow::Show() {
    if (!IsWindow(window_)) return;
    Flush();
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

void TrafficMonitorWindow::Flush() {
    std::vector<devlink::TrafficEntry> batch;
    {
        const std::lock_guard lock(pendingMutex_);
        batch.swap(pending_);
    }
    if (batch.empty() || !IsWindow(list_)) return;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    for (const devlink::TrafficEntry& entry : batch) AppendRow(entry);
    while (RowCount() > kMaxRows) ListView_DeleteItem(list_, 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ListView_EnsureVisible(list_, RowCount() - 1, FALSE);
}

int TrafficMonitorWindow::RowCount() const {
    return IsWindow(list_) ? ListView_GetItemCount(list_) : 0;
}

void TrafficMonitorWindow::AppendRow(const devlink::TrafficEntry& entry) {
    const auto texts = RowTexts(entry);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = RowCount();
    std::wstring first = Wide(texts[0]);
    item.pszText = first.data();
    const int row = ListView_InsertItem(list_, &item);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        std::wstring text = Wide(texts[i]);
        ListView_SetItemText(list_, row, static_cast<int>(i), text.data());
    }
}

LRESULT CALLBACK TrafficMonitorWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<TrafficMonitorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    switch (message) {
        case WM_TIMER:
            self->Flush();
            return 0;
        case WM_SIZE:
            MoveWindow(self->list_, 0, 0, LOWORD(l), HIWORD(l), TRUE);
            return 0;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);  // closing hides it; Ctrl+Shift+M shows it again
            return 0;
        case WM_DESTROY:
            // The main window takes its owned windows with it.
            self->window_ = nullptr;
            self->list_ = nullptr;
            return 0;
        default:
            return DefWindowProcW(window, message, w, l);
    }
}

}  // namespace win32view
