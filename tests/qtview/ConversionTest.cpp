#include <gtest/gtest.h>

#include "qtview/DialogUnits.h"
#include "qtview/FileFilter.h"

namespace {

using qtview::BaseUnits;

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
        const kit::Rect px = qtview::ToPixels(c.dialogUnits, c.base);
        EXPECT_EQ(px.x, c.pixels.x);
        EXPECT_EQ(px.y, c.pixels.y);
        EXPECT_EQ(px.width, c.pixels.width);
        EXPECT_EQ(px.height, c.pixels.height);
    }
}

TEST(DialogUnitsTest, AverageWidthIsTheSampleWidthOverFiftyTwoRounded) {
    EXPECT_EQ(qtview::AverageCharWidth(364), 7);  // 7.0
    EXPECT_EQ(qtview::AverageCharWidth(389), 7);  // 7.48
    EXPECT_EQ(qtview::AverageCharWidth(390), 8);  // 7.5
}

TEST(FileFilterTest, ConvertsWindowsPairsToQtFilters) {
    struct Case {
        const char* windows;
        const char* qt;
    };
    const Case cases[] = {
        {"程序文件 (*.BIN)|*.BIN|All Files (*.*)|*.*||", "程序文件 (*.BIN);;All Files (*)"},
        {"Hex|*.hex;*.h86|", "Hex (*.hex *.h86)"},
        {"Text (*.txt;*.log)|*.txt; *.log||", "Text (*.txt *.log)"},
        {"工程文件(下载用)|*.prj||", "工程文件(下载用) (*.prj)"},
        {"(*.cfg)|*.cfg||", "(*.cfg)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(qtview::ToQtFilter(c.windows), c.qt);
    }
}

TEST(FileFilterTest, AppendsTheDefaultExtensionOnlyToNamesWithout) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/image", "BIN", "/tmp/image.BIN"},
        {"/tmp/image.hex", "BIN", "/tmp/image.hex"},
        {"/tmp/v1.2/image", "BIN", "/tmp/v1.2/image.BIN"},
        {"C:\\v1.2\\image", "BIN", "C:\\v1.2\\image.BIN"},
        {"/tmp/image", "", "/tmp/image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(qtview::WithDefaultExtension(c.path, c.extension), c.expected);
    }
}

}  // namespace
