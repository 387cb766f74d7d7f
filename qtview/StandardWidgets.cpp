/*
 * Builds the starting table of custom controls, which maps each model's class name to a function
 * that makes its widget.
 */
#include "qtview/StandardWidgets.h"

#include "qtview/CalendarWidget.h"
#include "qtview/IpAddrWidget.h"
#include "qtview/LedWidget.h"
#include "qtview/PropertyGridWidget.h"
#include "qtview/TextProgressWidget.h"
#include "widgets/Calendar.h"
#include "widgets/DynamicLed.h"
#include "widgets/IPAddrCtrl.h"
#include "widgets/PropertyGrid.h"
#include "widgets/TextProgressCtrl.h"

namespace qtview {
namespace {

// Serves widgets whose constructor takes the parent alone. The new widget is handed out as a bare
// pointer.
template <class W>
CustomFactory Factory() {
    return [](const CustomContext& context) -> QWidget* { return new W(context.parent); };
}

}  // namespace

CustomFactories StandardCustomFactories() {
    return {
        {widgets::CDynamicLED::kClassName, Factory<LedWidget>()},
        {widgets::CTextProgressCtrl::kClassName, Factory<TextProgressWidget>()},
        {widgets::Property::CIPAddrCtrl::kClassName, Factory<IpAddrWidget>()},
        {widgets::CCalendar::kClassName, Factory<CalendarWidget>()},
        {widgets::Property::CPropertyGrid::kClassName,
         [](const CustomContext& context) -> QWidget* {
             // The property grid's widget also needs the dialog, so Factory, which passes only the
             // parent, cannot make it.
             return new PropertyGridWidget(context.parent, context.dialog);
         }},
    };
}

}  // namespace qtview
