/*
 * Shows recorded traffic as rows of a list, live or filtered, in a window that is hidden rather
 * than destroyed when closed. The record's listener only queues entries under a mutex; a timer on
 * the window's thread moves them into the list in batches. While the window is hidden or the list
 * paused, batches are discarded, and showing, resuming or changing a filter rebuilds the rows from
 * the record's snapshot. The shown entries are kept in step with the rows, and saving writes
 * those. The window may be destroyed before this object, so methods test the handles first.
 */
#include "win32view/TrafficMonitorWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "link/FrameDecoding.h"
#include "link/Frames.h"
#include "win32view/StandardDialogs.h"
#include "win32view/Text.h"
#include "win32view/WindowClass.h"

namespace win32view {
namespace {

constexpr wchar_t kWindowClass[] = L"RAZ6100SET.TrafficMonitor";
constexpr UINT_PTR kBatchTimer = 1;
constexpr UINT kBatchMs = 100;
constexpr int kBarHeight = 30;
constexpr int kGap = 6;
// The bar's child ids.
enum : int { kFunctionBox = 101, kDirectionBox, kPauseButton, kClearButton, kSaveButton };

struct Column {
    const wchar_t* title;
    int width;
};
// The order is that of RowTexts, whose texts are placed by index; the shared array size makes the
// build fail if the counts differ.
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
    // std::to_chars always writes a decimal point, and no NUL, so the text's length comes from the
    // returned end.
    std::array<char, 32> text{};
    const double number = static_cast<double>(value) / static_cast<double>(divisor);
    const auto end = std::to_chars(text.data(), text.data() + text.size(), number,
                                   std::chars_format::fixed, decimals);
    return std::string(text.data(), end.ptr);
}

// Times are in microseconds: 1500000 shows as 1.500000 seconds and a gap of 2500 as 2.500 ms. A
// negative gap and a tag of 0 leave their cells empty.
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

// A control of the bar: a label, a list to choose from or a button, `width` pixels wide; the
// count label (width 0) takes the room left.
struct BarItem {
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    int id;
    int width;
};
// CreateBar makes the windows in this order and Layout pairs them with these entries by index.
// CreateBar also finds the count label by its place, so a new item before it shifts that index.
constexpr std::array<BarItem, 8> kBar{{
    {L"STATIC", L"功能:", SS_CENTERIMAGE, 0, 40},
    {L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kFunctionBox, 360},
    {L"STATIC", L"方向:", SS_CENTERIMAGE, 0, 40},
    {L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_TABSTOP, kDirectionBox, 110},
    {L"STATIC", L"", SS_CENTERIMAGE | SS_RIGHT, 0, 0},
    {L"BUTTON", L"暂停", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, kPauseButton, 70},
    {L"BUTTON", L"清除", BS_PUSHBUTTON | WS_TABSTOP, kClearButton, 70},
    {L"BUTTON", L"保存…", BS_PUSHBUTTON | WS_TABSTOP, kSaveButton, 70},
}};

// A drop-down list's height is that of its open list; the other controls fill the bar.
int ItemHeight(const BarItem& item) {
    // For a combo box the height given covers the opened list; the font sets the height of the
    // closed box.
    return std::wstring_view(item.windowClass) == L"COMBOBOX" ? 400 : kBarHeight - 8;
}

// The item data carries the filter value, so OnCommand needs no table from list positions to
// codes. Without CBS_SORT the items stay in the order added.
void AddChoice(HWND box, const std::string& text, LPARAM value) {
    const std::wstring wide = Wide(text);
    const auto index = SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(index), value);
}

// The value of the chosen item: -1 for "every".
LPARAM Chosen(HWND box) {
    const auto index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    // With nothing chosen CB_GETCURSEL gives CB_ERR, which is negative, and that counts as every
    // entry.
    return index < 0 ? -1 : SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

void RegisterWindowClass() {
    // The static makes the registration run once per process, however many monitors are created.
    static const bool registered = RegisterViewClass(kWindowClass, DefWindowProcW);
    (void)registered;
}

}  // namespace

TrafficMonitorWindow::TrafficMonitorWindow(devlink::TrafficRecord& record, HWND owner)
    : record_(record) {
    RegisterWindowClass();
    // Without WS_VISIBLE the window starts hidden, until Show is called.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"通信监视",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              1280, 520, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The pointer is stored before the window procedure is switched, so WindowProc finds this
    // object from its first message on. Messages sent during creation went to DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    CreateBar();
    list_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                        0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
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
    RECT client{};
    GetClientRect(window_, &client);
    Layout(client.right, client.bottom);
    // The listener touches no window, only the queue under its mutex, so the record may call it
    // from another thread. The list itself is changed on the window's own thread.
    listenerId_ = record_.AddListener([this](const devlink::TrafficEntry& entry) {
        const std::lock_guard lock(pendingMutex_);
        pending_.push_back(entry);
    });
    SetTimer(window_, kBatchTimer, kBatchMs, nullptr);
    Rebuild();
}

TrafficMonitorWindow::~TrafficMonitorWindow() {
    // The listener holds `this`, so it is removed before anything it uses goes away.
    record_.RemoveListener(listenerId_);
    if (IsWindow(window_)) {
        // With the pointer cleared, the messages that DestroyWindow sends get default handling
        // instead of reaching an object that is being destroyed. When the owner has already
        // destroyed the window, WM_DESTROY has set the handle to null and this block is skipped.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void TrafficMonitorWindow::CreateBar() {
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    for (const BarItem& item : kBar) {
        HWND child = CreateWindowExW(
            0, item.windowClass, item.text, WS_CHILD | WS_VISIBLE | item.style, 0, 0, item.width,
            ItemHeight(item), window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(child, WM_SETFONT, font, FALSE);
        barWindows_.push_back(child);
    }
    functionBox_ = GetDlgItem(window_, kFunctionBox);
    directionBox_ = GetDlgItem(window_, kDirectionBox);
    pauseButton_ = GetDlgItem(window_, kPauseButton);
    // The labels all have the id 0, so GetDlgItem could not tell this one from the others.
    countLabel_ = barWindows_[4];
    AddChoice(functionBox_, "全部功能", -1);
    for (const devlink::KnownFunction& known : devlink::KnownFunctions()) {
        // A one-byte code takes six of the eight bytes, NUL included: 42 gives "0x2A " and then
        // the name follows.
        std::array<char, 8> code{};
        std::snprintf(code.data(), code.size(), "0x%02X ", known.code);
        AddChoice(functionBox_, code.data() + std::string(known.name), known.code);
    }
    AddChoice(directionBox_, "全部方向", -1);
    AddChoice(directionBox_, "发送", static_cast<LPARAM>(devlink::TrafficDirection::Sent));
    AddChoice(directionBox_, "接收", static_cast<LPARAM>(devlink::TrafficDirection::Received));
    AddChoice(directionBox_, "事件", static_cast<LPARAM>(devlink::TrafficDirection::Event));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so choosing the first entry here does not start a
    // rebuild before the list exists.
    SendMessageW(functionBox_, CB_SETCURSEL, 0, 0);
    SendMessageW(directionBox_, CB_SETCURSEL, 0, 0);
}

// The bar along the top, the count label taking what the others leave; the list below it.
void TrafficMonitorWindow::Layout(int width, int height) {
    // The fixed widths add up to 760 and the nine gaps to 54, so a client area 1264 wide leaves
    // 1264 - 814 = 450 for the count label. Below 814 the label gets no width and the last buttons
    // run past the right edge.
    int fixed = kGap;
    for (const BarItem& item : kBar) fixed += item.width + kGap;
    const int stretch = std::max(0, width - fixed);
    int x = kGap;
    for (std::size_t i = 0; i < kBar.size(); ++i) {
        const int w = kBar[i].width == 0 ? stretch : kBar[i].width;
        SetWindowPos(barWindows_[i], nullptr, x, 4, w, ItemHeight(kBar[i]), SWP_NOZORDER);
        x += w + kGap;
    }
    MoveWindow(list_, 0, kBarHeight, width, std::max(0, height - kBarHeight), TRUE);
}

// True means that the key was used and the caller need not pass the message on. 'M' is compared as
// a virtual-key code, so Caps Lock makes no difference.
bool TrafficMonitorWindow::OfferKey(const MSG& message) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (message.message != WM_KEYDOWN || message.wParam != 'M' || !control || !shift) return false;
    Show();
    return true;
}

void TrafficMonitorWindow::Show() {
    if (!IsWindow(window_)) return;
    ShowWindow(window_, SW_SHOW);
    // Flush discards what arrives while the window is hidden, so the rows are made anew from the
    // record.
    Rebuild();
    SetForegroundWindow(window_);
}

void TrafficMonitorWindow::Flush() {
    std::vector<devlink::TrafficEntry> arrived;
    {
        const std::lock_guard lock(pendingMutex_);
        // The swap keeps the lock short, so whoever adds entries does not wait for the list to be
        // filled. It happens before the tests for pause and visibility, which keeps the queue from
        // growing while nothing is shown.
        arrived.swap(pending_);
    }
    // Hidden or paused, the list is rebuilt from the record when it is looked at again.
    if (paused_ || !IsWindow(list_) || !IsWindowVisible(window_)) return;
    // Filtering comes before the cut to the capacity below; the other way round, entries that do
    // not match would use up places of those that do.
    std::erase_if(arrived, [this](const devlink::TrafficEntry& e) { return !filter_.Matches(e); });
    if (arrived.empty()) return;
    // Redrawing is off while rows are added and trimmed, so a large batch is painted once. Each
    // path that turns it off must turn it on again.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    // Rows the trimming would take away again at once are not made at all.
    const std::size_t kept = std::min(arrived.size(), record_.Capacity());
    // With a capacity of 1000 and 1500 matching entries, the loop starts at the 501st and adds the
    // newest 1000.
    for (auto entry = arrived.end() - static_cast<long>(kept); entry != arrived.end(); ++entry) {
        AppendRow(*entry);
    }
    TrimRows();
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    // Each batch that adds rows scrolls to the newest one, so the view stays where the person
    // scrolled it only while no rows are added.
    ListView_EnsureVisible(list_, RowCount() - 1, FALSE);
}

int TrafficMonitorWindow::RowCount() const {
    return IsWindow(list_) ? ListView_GetItemCount(list_) : 0;
}

// Inserting creates the row with its first column; the other texts are set as its subitems. The
// entry goes to the back of `shown_`, so row i always belongs to `shown_[i]`, which TrimRows and
// SaveTo rely on.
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
    shown_.push_back(entry);
}

// The list holds no more than the record does.
void TrafficMonitorWindow::TrimRows() {
    // Row and entry are removed together from the oldest end. After a cut the newest entries
    // remain.
    while (shown_.size() > record_.Capacity()) {
        ListView_DeleteItem(list_, 0);
        shown_.pop_front();
    }
    // This also replaces the message that AskAndSave leaves in the label when a file cannot be
    // written.
    const std::wstring count = std::to_wstring(shown_.size()) + L" 行";
    SetWindowTextW(countLabel_, count.c_str());
}

void TrafficMonitorWindow::Rebuild() {
    {
        const std::lock_guard lock(pendingMutex_);
        // The rows come from the record's snapshot now; entries left in the queue would be added a
        // second time by the next Flush.
        pending_.clear();
    }
    if (!IsWindow(list_)) return;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list_);
    shown_.clear();
    for (const devlink::TrafficEntry& entry : record_.Snapshot()) {
        if (filter_.Matches(entry)) AppendRow(entry);
    }
    TrimRows();
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ListView_EnsureVisible(list_, RowCount() - 1, FALSE);
}

void TrafficMonitorWindow::SetFunctionFilter(std::optional<std::uint8_t> function) {
    // The filter applies to the whole list, not just to later entries, so the rows are rebuilt,
    // even while paused. The drop-down's own choice is not moved from here.
    filter_.function = function;
    Rebuild();
}

void TrafficMonitorWindow::SetDirectionFilter(std::optional<devlink::TrafficDirection> direction) {
    filter_.direction = direction;
    Rebuild();
}

void TrafficMonitorWindow::SetPaused(bool paused) {
    paused_ = paused;
    if (IsWindow(pauseButton_)) {
        // BM_SETCHECK sends no BN_CLICKED, so a call from OnCommand does not come back to this
        // method. A call from elsewhere brings the button into line.
        SendMessageW(pauseButton_, BM_SETCHECK, paused ? BST_CHECKED : BST_UNCHECKED, 0);
        SetWindowTextW(pauseButton_, paused ? L"继续" : L"暂停");
    }
    // Entries that arrived during the pause were discarded by Flush, and the record supplies those
    // it still holds.
    if (!paused) Rebuild();
}

bool TrafficMonitorWindow::SaveTo(const std::string& utf8Path) const {
    // Only the listed entries are written, so the filters and a pause decide what the file
    // contains.
    return devlink::SaveTrafficLines(utf8Path, {shown_.begin(), shown_.end()});
}

void TrafficMonitorWindow::AskAndSave() {
    kit::FileDialogRequest request;
    request.save = true;
    request.filter = "文本文件 (*.txt)|*.txt|所有文件 (*)|*.*||";
    request.defaultExtension = "txt";
    request.initialName = "traffic.txt";
    const std::optional<std::string> path = ShowFileDialog(window_, request);
    if (!path) return;
    if (!SaveTo(*path)) SetWindowTextW(countLabel_, Wide("无法写入 " + *path).c_str());
}

void TrafficMonitorWindow::OnCommand(int id, unsigned code) {
    if (id == kFunctionBox && code == CBN_SELCHANGE) {
        const LPARAM function = Chosen(functionBox_);
        // The value -1 removes the filter; a code such as 42 keeps its place in one byte.
        SetFunctionFilter(function < 0 ? std::nullopt
                                       : std::optional(static_cast<std::uint8_t>(function)));
    } else if (id == kDirectionBox && code == CBN_SELCHANGE) {
        const LPARAM direction = Chosen(directionBox_);
        SetDirectionFilter(direction < 0
                               ? std::nullopt
                               : std::optional(static_cast<devlink::TrafficDirection>(direction)));
    } else if (id == kPauseButton && code == BN_CLICKED) {
        // An automatic check box has already changed its state when BN_CLICKED arrives, so the
        // state read here is the new one.
        SetPaused(SendMessageW(pauseButton_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    } else if (id == kClearButton && code == BN_CLICKED) {
        // The record is emptied first; a rebuild before that would bring the same rows back.
        record_.Clear();
        Rebuild();
    } else if (id == kSaveButton && code == BN_CLICKED) {
        AskAndSave();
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
            // A minimized window reports a size of 0 by 0, which Layout's lower limits of 0
            // absorb.
            self->Layout(LOWORD(l), HIWORD(l));
            return 0;
        case WM_COMMAND:
            self->OnCommand(LOWORD(w), HIWORD(w));
            return 0;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);  // closing hides it; Ctrl+Shift+M shows it again
            return 0;
        case WM_DESTROY:
            // The main window takes its owned windows with it.
            self->window_ = nullptr;
            // With both handles null, a later Flush, Show or Rebuild finds no window and leaves
            // the list alone.
            self->list_ = nullptr;
            return 0;
        default:
            return DefWindowProcW(window, message, w, l);
    }
}

}  // namespace win32view
