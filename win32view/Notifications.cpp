/*
 * Maps each control kind's notification code to at most one input. Only drop-downs need memory:
 * the caller keeps one DropDownState across calls, set when a list opens and reset when it closes.
 */
#include "win32view/Notifications.h"

#include <windows.h>

namespace win32view {
namespace {

ControlInput MapDropDown(int id, unsigned code, bool sameItem, DropDownState& lists) {
    switch (code) {
        case CBN_DROPDOWN:
            lists = {id, false};
            return ControlInput::DropDown;
        case CBN_SELCHANGE:
            // A choice made with the list closed, by an arrow key for instance, is still reported
            // but leaves the state alone.
            if (lists.open == id) lists.changed = true;
            return ControlInput::Select;
        case CBN_SELENDOK: {
            // Picking the current item again brings no CBN_SELCHANGE, so it is reported here. If
            // this code comes before the CBN_SELCHANGE of a new item, `sameItem` is false and the
            // choice is left to that later notification, so it counts once.
            const bool reselected = lists.open == id && !lists.changed && sameItem;
            if (reselected) lists.changed = true;  // one choice per opening
            return reselected ? ControlInput::Select : ControlInput::None;
        }
        case CBN_CLOSEUP:
            if (lists.open == id) lists = {};
            return ControlInput::None;
        default:
            return ControlInput::None;
    }
}

}  // namespace

ControlInput MapNotification(kit::ControlKind kind, int id, unsigned code, bool sameItem,
                             DropDownState& lists) {
    switch (kind) {
        case kit::ControlKind::Button:
        case kit::ControlKind::CheckBox:
        case kit::ControlKind::Radio:
            return code == BN_CLICKED ? ControlInput::Click : ControlInput::None;
        case kit::ControlKind::Edit:
        case kit::ControlKind::RichEdit:
            return code == EN_CHANGE ? ControlInput::Edit : ControlInput::None;
        case kit::ControlKind::DropDown:
            return MapDropDown(id, code, sameItem, lists);
        case kit::ControlKind::ListBox:
            return code == LBN_SELCHANGE ? ControlInput::Select : ControlInput::None;
        default:
            return ControlInput::None;
    }
}

}  // namespace win32view
