/*
 * Scales integers with one shared rounding helper, which the font and dialog unit conversions go
 * through.
 */
#include "kit/DialogUnits.h"

#include <cstdint>

namespace kit {
namespace {

// n * numerator / denominator rounded to nearest, halves away from zero (the Windows MulDiv).
int MulDiv(int n, int numerator, int denominator) {
    // Widened to 64 bits so that the product of two ints cannot overflow.
    const std::int64_t product = std::int64_t{n} * numerator;
    const std::int64_t half = denominator / 2;
    // Division cuts toward zero, so half the denominator is added away from zero first: -3 * 6 / 4
    // goes from -18 to -20 and gives -5.
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

}  // namespace

int FontPixels(int points) {
    return MulDiv(points, 96, 72);
}

BaseUnits SongFaceUnits(int points) {
    const int pixels = FontPixels(points);
    return {pixels / 2, pixels};
}

Rect FitOneLine(Rect pixels, int lineHeight) {
    if (pixels.height >= lineHeight) return pixels;
    // A height of 10 grown to 15 moves the top up by 2, as the odd pixel goes below.
    pixels.y -= (lineHeight - pixels.height) / 2;
    pixels.height = lineHeight;
    return pixels;
}

int AverageCharWidth(int sampleWidthPx) {
    return MulDiv(sampleWidthPx, 1, 52);
}

int HorizontalPixels(int dialogUnits, BaseUnits base) {
    return MulDiv(dialogUnits, base.width, 4);
}

int VerticalPixels(int dialogUnits, BaseUnits base) {
    return MulDiv(dialogUnits, base.height, 8);
}

Rect ToPixels(const Rect& dialogUnits, BaseUnits base) {
    return {HorizontalPixels(dialogUnits.x, base), VerticalPixels(dialogUnits.y, base),
            HorizontalPixels(dialogUnits.width, base), VerticalPixels(dialogUnits.height, base)};
}

}  // namespace kit
