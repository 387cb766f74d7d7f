/*
 * Drives a progress bar through its setters and checks the text it shows, the pixels it fills and
 * how often it asks for a repaint. Each test gets a fresh bar 200 pixels wide whose repaint
 * handler only counts calls.
 */
#include <gtest/gtest.h>

#include "widgets/TextProgressCtrl.h"

namespace {

using widgets::CTextProgressCtrl;

class TextProgressCtrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bar.SetClientWidth(200);
        bar.SetRepaintHandler([this] { ++repaints; });
    }

    CTextProgressCtrl bar;
    int repaints = 0;
};

TEST_F(TextProgressCtrlTest, PrintsTheTruncatedPercentageWhenItHasNoText) {
    struct Case {
        int low;
        int high;
        int position;
        const char* shown;
        int filled;  // of 200 pixels
    };
    // Both results round down: position 2 in 0 to 3 gives 66% and 133 pixels. Position 150 is held
    // at the top of its range, and the empty range 5 to 5 shows 0%.
    const Case cases[] = {
        {0, 100, 50, "50%", 100}, {0, 100, 0, "0%", 0},     {0, 100, 100, "100%", 200},
        {0, 3, 2, "66%", 133},    {10, 20, 15, "50%", 100}, {0, 100, 150, "100%", 200},
        {5, 5, 5, "0%", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        bar.SetRange(c.low, c.high);
        bar.SetPos(c.position);
        EXPECT_EQ(bar.ShownText(), c.shown);
        EXPECT_EQ(bar.FilledWidth(), c.filled);
    }
}

TEST_F(TextProgressCtrlTest, RepaintsOnlyWhenTheFilledWidthChanges) {
    EXPECT_EQ(bar.SetPos(50), 0);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(bar.SetPos(50), 50);
    EXPECT_EQ(repaints, 1);
    // 1000 positions over 200 pixels: five positions per pixel.
    bar.SetRange(0, 1000);
    repaints = 0;
    bar.SetPos(502);
    bar.SetPos(504);
    EXPECT_EQ(repaints, 1);
    // 502 and 504 both fill 100 pixels, 505 fills 101. SetPos returns the position it replaces,
    // repaint or not.
    EXPECT_EQ(bar.SetPos(505), 504);
    EXPECT_EQ(repaints, 2);
}

TEST_F(TextProgressCtrlTest, PrintsItsTextAndRepaintsWhenTheTextChanges) {
    bar.SetWindowText("下载中");
    bar.SetWindowText("下载中");
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(bar.ShownText(), "下载中");
    bar.SetWindowText("");
    EXPECT_EQ(bar.ShownText(), "0%");
    EXPECT_EQ(repaints, 2);
}

}  // namespace
