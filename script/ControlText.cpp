/*
 * Reduces a control's state to one string chosen by its kind, which the script runner prints,
 * compares and records as what the control shows.
 */
#include "script/ControlText.h"

#include "widgets/DynamicLed.h"
#include "widgets/TextProgressCtrl.h"

namespace script {

std::string ControlText(const kit::Control& control) {
    switch (control.kind) {
        case kit::ControlKind::DropDown:
        case kit::ControlKind::ListBox:
            // With three items, a selection of -1 or 3 gives an empty text instead of a read
            // outside the list.
            if (control.selection < 0 ||
                control.selection >= static_cast<int>(control.items.size())) {
                return {};
            }
            return control.items[static_cast<std::size_t>(control.selection)];
        case kit::ControlKind::CheckBox:
        case kit::ControlKind::Radio:
            return std::to_string(control.check);
        case kit::ControlKind::Custom:
            // dynamic_cast gives null for a null model or one of another type, so such a control
            // ends at its plain text.
            if (const auto* led = dynamic_cast<const widgets::CDynamicLED*>(control.model.get())) {
                return std::string(led->ShownName()) + " " + std::to_string(led->ColourCode());
            }
            if (const auto* bar =
                    dynamic_cast<const widgets::CTextProgressCtrl*>(control.model.get())) {
                return bar->ShownText();
            }
            return control.text;
        default:
            return control.text;
    }
}

}  // namespace script
