/*
 * Pins the arithmetic that turns dialog units into pixels, derives base units from a font, and
 * fits one-line captions. Each test feeds fixed inputs to free functions and compares whole-pixel
 * results, with no dialog or host involved. The cases sit on or near rounding boundaries, where a
 * different rounding rule would shift a control by a pixel.
 */
#include <gtest/gtest.h>

#include "kit/DialogUnits.h"

namespace {

using kit::BaseUnits;

// Horizontal values scale by base width / 4, vertical ones by base height / 8. The negative case
// tells the rounding rules apart: adding a half and rounding down would turn -3.5 into -3, not -4.
TEST(DialogUnitsTest, MapsEachCoordinateWithRoundingHalvesAwayFromZero) {
    struct Case {
        BaseUnits base;
        kit::Rect dialogUnits;
        kit::Rect pixels;
    };
    const Case cases[] = {
        // 10 * 7 / 4 = 17.5 -> 18; 5 * 16 / 8 = 10; 3 * 7 / 4 = 5.25 -> 5; 1 * 16 / 8 = 2
        {{7, 16}, {10, 5, 3, 1}, {18, 10, 5, 2}},
        // 2 * 6 / 4 = 3; 3 * 13 / 8 = 4.875 -> 5; 6 * 6 / 4 = 9; 1 * 13 / 8 = 1.625 -> 2
        {{6, 13}, {2, 3, 6, 1}, {3, 5, 9, 2}},
        // -2 * 7 / 4 = -3.5 -> -4; -4 * 12 / 8 = -6
        {{7, 12}, {-2, -4, 0, 0}, {-4, -6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base.width << "x" << c.base.height);
        const kit::Rect px = kit::ToPixels(c.dialogUnits, c.base);
        EXPECT_EQ(px.x, c.pixels.x);
        EXPECT_EQ(px.y, c.pixels.y);
        EXPECT_EQ(px.width, c.pixels.width);
        EXPECT_EQ(px.height, c.pixels.height);
    }
}

TEST(DialogUnitsTest, AverageWidthIsTheSampleWidthOverFiftyTwoRounded) {
    EXPECT_EQ(kit::AverageCharWidth(364), 7);  // 7.0
    EXPECT_EQ(kit::AverageCharWidth(389), 7);  // 7.48
    // 7.5 * 52 = 390, so this is the first width that rounds up to 8.
    EXPECT_EQ(kit::AverageCharWidth(390), 8);  // 7.5
}

TEST(DialogUnitsTest, SongFaceUnitsFollowTheNominalPixelSize) {
    struct Case {
        int points;
        int pixels;
        kit::BaseUnits units;
    };
    // 9 pt = 12 px; 8 pt = 10.67 px -> 11, whose half is 5; 12 pt = 16 px
    const Case cases[] = {{9, 12, {6, 12}}, {8, 11, {5, 11}}, {12, 16, {8, 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt");
        EXPECT_EQ(kit::FontPixels(c.points), c.pixels);
        // The halving drops its fraction, 11 / 2 = 5, whereas the pixel size before it is rounded
        // to nearest.
        EXPECT_EQ(kit::SongFaceUnits(c.points).width, c.units.width);
        EXPECT_EQ(kit::SongFaceUnits(c.points).height, c.units.height);
    }
}

TEST(DialogUnitsTest, OneLineCaptionsGrowToTheLineAboutTheirCentre) {
    struct Case {
        kit::Rect pixels;
        int line;
        kit::Rect fitted;
    };
    const Case cases[] = {
        {{10, 20, 50, 12}, 16, {10, 18, 50, 16}},  // 4 px short: the top moves up 2
        {{10, 20, 50, 12}, 17, {10, 18, 50, 17}},  // 5 px short: up 2, the odd pixel below
        {{10, 20, 50, 16}, 16, {10, 20, 50, 16}},  // high enough: unchanged
        {{10, 20, 50, 30}, 16, {10, 20, 50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.pixels.height << ", line " << c.line);
        // x and width must come back unchanged. The top rises by half the shortfall in whole
        // pixels, (17 - 12) / 2 = 2, and a box taller than the line is not shrunk.
        const kit::Rect fitted = kit::FitOneLine(c.pixels, c.line);
        EXPECT_EQ(fitted.x, c.fitted.x);
        EXPECT_EQ(fitted.y, c.fitted.y);
        EXPECT_EQ(fitted.width, c.fitted.width);
        EXPECT_EQ(fitted.height, c.fitted.height);
    }
}

}  // namespace
