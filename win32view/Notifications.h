#pragma once
// What a standard control's notification (the code of a WM_COMMAND from it) means for the
// kit dialog: the person's input, or nothing.

#include "kit/Template.h"

namespace win32view {

enum class ControlInput { None, Click, Edit, Select, DropDown };

// A window's drop-down lists between notifications: the one whose list is open, and whether
// its choice changed since it opened.
struct DropDownState {
    int open = -1;
    bool changed = false;
};

// `code`: the notification code (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...) of control `id`;
// `sameItem`: the control shows the item its model has selected. A drop-down reports a choice
// with every change of its item (CBN_SELCHANGE), and also when its list closes on the item
// already chosen (CBN_SELENDOK without any change while open), which is a choice too (it
// reopens a port, for one). The system sends CBN_SELENDOK before or after CBN_SELCHANGE.
ControlInput MapNotification(kit::ControlKind kind, int id, unsigned code, bool sameItem,
                             DropDownState& lists);

}  // namespace win32view
