#pragma once
// Dialog units to pixels, mapped the way Windows maps dialog templates: the base units are
// the dialog font's average character width and its height; x px = x * width / 4 and
// y px = y * height / 8, each rounded to the nearest pixel (halves away from zero).

#include "kit/Template.h"

namespace kit {

// The average character width is measured over this text, as Windows does.
inline constexpr const char* kAverageWidthSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The dialog font's base units in pixels.
struct BaseUnits {
    int width = 0;   // average character width
    int height = 0;  // font height
};

// The pixel size of a font of `points` on a 96 dpi screen, rounded.
int FontPixels(int points);
// The base units of a Song face of `points`: half its pixel size wide, its pixel size high.
// A view whose template font is missing sets a fallback font to that pixel size and lays the
// template out with these units, because a fallback face's own proportions (a CJK face's line
// height is far larger) would move every control away from where the template put it.
BaseUnits SongFaceUnits(int points);

// A one-line caption's rectangle (pixels) at least `lineHeight` high: a lower one grows to it
// about the same centre (its top moves up by half the difference), so that a font with a
// taller line than the template's is not cut.
Rect FitOneLine(Rect pixels, int lineHeight);

// The average character width from the pixel width of kAverageWidthSample (52 letters), rounded.
int AverageCharWidth(int sampleWidthPx);

int HorizontalPixels(int dialogUnits, BaseUnits base);
int VerticalPixels(int dialogUnits, BaseUnits base);
// A template rectangle in pixels; position and size are mapped independently.
Rect ToPixels(const Rect& dialogUnits, BaseUnits base);

}  // namespace kit
