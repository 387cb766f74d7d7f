#pragma once
// Where the four fields of an IP-address entry and the three dots between them go, in pixels
// of the control's client area.

#include <array>

#include "kit/Template.h"

namespace widgets::Property {

struct IpLayout {
    std::array<kit::Rect, 4> fields;
    std::array<kit::Rect, 3> gaps;  // a dot is drawn centred at the bottom of each
};

// Four equal fields (client width less three dot widths, divided by four) separated by gaps
// one dot wide; fields are the client height less the window edge height, gaps the full height.
IpLayout LayoutIpFields(int clientWidth, int clientHeight, int dotWidth, int edgeHeight);

}  // namespace widgets::Property
