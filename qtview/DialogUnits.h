#pragma once
// Dialog units to pixels, mapped the way Windows maps dialog templates: the base units are
// the dialog font's average character width and its height; x px = x * width / 4 and
// y px = y * height / 8, each rounded to the nearest pixel (halves away from zero).

#include "kit/Template.h"

namespace qtview {

// The average character width is measured over this text, as Windows does.
inline constexpr const char* kAverageWidthSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The dialog font's base units in pixels.
struct BaseUnits {
    int width = 0;   // average character width
    int height = 0;  // font height
};

// The average character width from the pixel width of kAverageWidthSample (52 letters), rounded.
int AverageCharWidth(int sampleWidthPx);

int HorizontalPixels(int dialogUnits, BaseUnits base);
int VerticalPixels(int dialogUnits, BaseUnits base);
// A template rectangle in pixels; position and size are mapped independently.
kit::Rect ToPixels(const kit::Rect& dialogUnits, BaseUnits base);

}  // namespace qtview
