/*
 * Scales dialog-template measures to pixels in integers: the public functions choose a base unit
 * and a divisor and leave multiplying and rounding to MulDiv, so positions, sizes and font widths
 * round alike.
 */
#include "qtview/DialogUnits.h"

#include <cstdint>

namespace qtview {
namespace {

// n * numerator / denominator rounded to nearest, halves away from zero (the Windows MulDiv).
int MulDiv(int n, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{n} * numerator;
    // Half the divisor is added on the product's own side of zero: 3 * 6 / 4 gives (18 + 2) / 4 =
    // 5, and -3 gives -20 / 4 = -5.
    const std::int64_t half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

}  // namespace

int AverageCharWidth(int sampleWidthPx) {
    return MulDiv(sampleWidthPx, 1, 52);
}

int HorizontalPixels(int dialogUnits, BaseUnits base) {
    return MulDiv(dialogUnits, base.width, 4);
}

int VerticalPixels(int dialogUnits, BaseUnits base) {
    return MulDiv(dialogUnits, base.height, 8);
}

kit::Rect ToPixels(const kit::Rect& dialogUnits, BaseUnits base) {
    return {HorizontalPixels(dialogUnits.x, base), VerticalPixels(dialogUnits.y, base),
            HorizontalPixels(dialogUnits.width, base), VerticalPixels(dialogUnits.height, base)};
}

}  // namespace qtview
