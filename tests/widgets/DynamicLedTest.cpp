/*
 * Attaches an LED to a custom control of a created dialog and checks the colour it shows, when it
 * repaints and which codes it refuses. Repaints are counted by an observer on the dialog, so only
 * those that get through the control to a view are seen. The count is never reset within a test,
 * so the expected numbers are running totals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "widgets/DynamicLed.h"

namespace {

using widgets::CDynamicLED;
using widgets::Rgb;
namespace led = widgets::led;

constexpr int kLed = 10;

// Counts the repaints of the LED's control that reach the dialog's view.
class RepaintCounter : public kit::DialogObserver {
  public:
    void ControlChanged(const kit::Control& c) override { count += c.id == kLed ? 1 : 0; }
    void TitleChanged(const std::string&) override {}
    int count = 0;
};

class DynamicLedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::DialogTemplate t;
        t.controls = {kit::MakeCustom(kLed, CDynamicLED::kClassName, {0, 0, 10, 10})};
        dialog = std::make_unique<kit::Dialog>(host, t);
        dialog->Create();
        dialog->AttachCustom(kLed, lamp);
        // Set after AttachCustom, so anything reported while the lamp joins its control is not
        // counted.
        dialog->SetObserver(&repaints);
    }

    // host and repaints come before dialog so that they are destroyed after it, since the dialog
    // is given references to both.
    kit::VirtualHost host;
    RepaintCounter repaints;
    std::unique_ptr<kit::Dialog> dialog;
    std::shared_ptr<CDynamicLED> lamp = std::make_shared<CDynamicLED>();
};

TEST_F(DynamicLedTest, ShowsTheOnColourOfItsCodeUntilAStateIsSet) {
    struct Case {
        int colour;
        Rgb on;
        Rgb off;
    };
    const Case cases[] = {
        {led::kRed, {250, 0, 0}, {125, 0, 0}},
        {led::kGreen, {0, 250, 0}, {0, 125, 0}},
        {led::kBlue, {0, 0, 250}, {0, 0, 150}},
        {led::kYellow, {250, 250, 0}, {150, 150, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // Switches the lamp off first, so the on colour seen after Attach comes from Attach and
        // not from the previous case.
        lamp->SetState(0);
        lamp->Attach(c.colour, led::kSquare, led::kDefaultPeriodMs, led::kSteady);
        EXPECT_TRUE(lamp->ShowsOn());
        EXPECT_EQ(lamp->ShownColour(), c.on);
        lamp->SetState(0);
        EXPECT_EQ(lamp->ShownName(), "off");
        EXPECT_EQ(lamp->ShownColour(), c.off);
        lamp->SetState(1);
        EXPECT_EQ(lamp->ShownColour(), c.on);
    }
}

TEST_F(DynamicLedTest, EveryStateChangeRepaintsAtOnceAndOnlyAChange) {
    lamp->Attach(led::kGreen, led::kRound, led::kDefaultPeriodMs, led::kSteady);
    EXPECT_EQ(repaints.count, 1);
    lamp->SetState(1);  // on since attached
    EXPECT_EQ(repaints.count, 1);
    lamp->SetState(0);
    EXPECT_EQ(repaints.count, 2);
    lamp->SetState(0);
    EXPECT_EQ(repaints.count, 2);
    lamp->SetState(5);
    EXPECT_EQ(repaints.count, 3);
}

TEST_F(DynamicLedTest, RefusesCodesItHasNoLookFor) {
    // Each call has one unknown code among otherwise good arguments, so either code alone must
    // cause the throw, and the lamp stays unattached.
    EXPECT_THROW(lamp->Attach(2005, led::kRound, 500, led::kSteady), std::invalid_argument);
    EXPECT_THROW(lamp->Attach(led::kRed, 3003, 500, led::kSteady), std::invalid_argument);
    EXPECT_FALSE(lamp->Attached());
}

}  // namespace
