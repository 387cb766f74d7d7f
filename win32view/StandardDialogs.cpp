/*
 * Shows the system's modal message box and file dialogs for kit requests, converting text to
 * UTF-16 on the way in and the chosen path to UTF-8 on the way out. The style, answer and filter
 * conversions are separate functions that show no window. Each Show function returns only when its
 * dialog has closed.
 */
#include "win32view/StandardDialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "win32view/Text.h"

namespace win32view {

// These checks let kit styles and ids pass to and from MessageBoxW without a table; a kit value
// that differs stops the build.
static_assert(kit::box::kOk == MB_OK && kit::box::kOkCancel == MB_OKCANCEL &&
              kit::box::kYesNoCancel == MB_YESNOCANCEL && kit::box::kYesNo == MB_YESNO);
static_assert(kit::box::kIconError == MB_ICONERROR && kit::box::kIconQuestion == MB_ICONQUESTION &&
              kit::box::kIconWarning == MB_ICONWARNING &&
              kit::box::kIconInformation == MB_ICONINFORMATION);
static_assert(kit::kIdOk == IDOK && kit::kIdCancel == IDCANCEL && kit::kIdYes == IDYES &&
              kit::kIdNo == IDNO);

namespace {

// Counted in UTF-16 units, with room for the closing NUL.
constexpr std::size_t kPathCapacity = 4096;

}  // namespace

// Only the button and icon bits of `type` pass through; any other bit is dropped.
UINT MessageBoxStyle(unsigned type, bool owned) {
    UINT style = type & (kit::box::kButtonMask | kit::box::kIconMask);
    if (!owned) style |= MB_TASKMODAL;
    return style | MB_SETFOREGROUND;
}

int MessageBoxAnswer(unsigned type, int shown) {
    switch (shown) {
        case IDOK:
        case IDCANCEL:
        case IDYES:
        case IDNO:
            return shown;
        default:
            break;
    }
    // MessageBoxW returns 0 when it fails. A Yes/No box has no Cancel button, so its answer is
    // then No, and a plain OK box gives OK.
    switch (type & kit::box::kButtonMask) {
        case kit::box::kOkCancel:
        case kit::box::kYesNoCancel:
            return kit::kIdCancel;
        case kit::box::kYesNo:
            return kit::kIdNo;
        default:
            return kit::kIdOk;
    }
}

std::wstring DialogFilter(std::string_view kitFilter) {
    std::wstring filter = Wide(kitFilter);
    while (!filter.empty() && filter.back() == L'|') filter.pop_back();
    if (filter.empty()) return {};
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    // Trailing bars were removed above, so "A|*.BIN||" and "A|*.BIN" both end as A, NUL, *.BIN,
    // NUL, NUL. Without the second NUL the dialog would read on past the text.
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type) {
    const int shown = MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(),
                                  MessageBoxStyle(type, owner != nullptr));
    return MessageBoxAnswer(type, shown);
}

std::optional<std::string> ShowFileDialog(HWND owner, const kit::FileDialogRequest& request) {
    const std::wstring filter = DialogFilter(request.filter);
    const std::wstring extension = Wide(request.defaultExtension);
    const std::wstring title = request.save ? L"另存为" : L"打开";
    std::vector<wchar_t> path(kPathCapacity, L'\0');
    const std::wstring initial = Wide(request.initialName);
    // The buffer carries the suggested name in and the chosen path out. A longer name is cut to
    // leave the last unit as NUL.
    initial.copy(path.data(), std::min(initial.size(), path.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // OFN_NOCHANGEDIR keeps browsing from moving the process's current directory, on which
    // relative paths depend.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (request.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // A dialog that fails, for example on a path too long for the buffer, gives nothing too, just
    // like a cancelled one.
    if (!chosen) return std::nullopt;
    return Utf8(path.data());
}

}  // namespace win32view
