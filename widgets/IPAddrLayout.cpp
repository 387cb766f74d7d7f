/*
 * Every field's left edge is computed from its index, the widths being clamped at zero, so a
 * window too small for the dots yields empty fields rather than negative sizes.
 */
#include "widgets/IPAddrLayout.h"

#include <algorithm>
#include <cstddef>

namespace widgets::Property {

IpLayout LayoutIpFields(int clientWidth, int clientHeight, int dotWidth, int edgeHeight) {
    // Width 103 with 4-pixel dots gives 91 / 4 = 22, leaving 3 pixels unused at the right.
    const int fieldWidth = std::max((clientWidth - 3 * dotWidth) / 4, 0);
    const int fieldHeight = std::max(clientHeight - edgeHeight, 0);
    IpLayout layout;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const int index = static_cast<int>(i);
        const int x = index * (fieldWidth + dotWidth);
        layout.fields[i] = {x, 0, fieldWidth, fieldHeight};
        if (i < layout.gaps.size()) layout.gaps[i] = {x + fieldWidth, 0, dotWidth, clientHeight};
    }
    return layout;
}

}  // namespace widgets::Property
