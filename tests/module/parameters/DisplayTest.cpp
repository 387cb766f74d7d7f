// How a parameter-block answer is shown, and the controls that only change the form: the
// production-date picker and the baud-rate lists.

#include <string>
#include <vector>

#include "ParameterFixture.h"
#include "app/MainWindowIds.h"
#include "widgets/Calendar.h"
#include "widgets/DlgDateSelect.h"
#include "widgets/DynamicLed.h"

namespace {

using paramtest::ParameterFixture;
namespace id = app::id;

// Sets values in the simulated module, starts the window so that it reads the parameter block, and
// then checks the texts, visibility, enabled state and colours of the controls. ModelCase holds
// one module model with its output flags and the state expected of the controls that depend on
// them. The last two tests go the other way: they operate the date picker and the baud-rate lists
// and check the fields these fill in on the form.
struct ModelCase {
    sim::Model model;
    std::uint8_t aqFlags;
    std::string deviceNumberPrefix;
    std::vector<int> shown;     // output indicators and buttons of switched outputs
    std::vector<int> hidden;    // those of analogue outputs
    std::vector<int> enabled;   // the buttons of analogue outputs (factory edition)
    std::vector<int> disabled;  // the buttons of switched outputs
    // Expected texts for the stored values 125 and 5000. As a current they are divided by 250,
    // giving 0.500 and 20.000; for a switched output both fields show 0.
    std::string aq1Zero, aq1Full;
};

TEST_F(ParameterFixture, AnalogueOutputModesShowTheirPointsIndicatorsAndButtonsByModel) {
    // Bits 0 and 1 of the flags make AQ0 and AQ1 analogue, and bits 4 and 5 select voltage. 0x02
    // is thus AQ1 alone as a current, and 0x11 is AQ0 alone as a voltage.
    const ModelCase cases[] = {
        // AQ0 switched, AQ1 current.
        {sim::Model::MXLW6100,
         0x02,
         "91",
         {1110, 1054},
         {1111, 1055},
         {1091, 1092, 1068, 1069, 1072},
         {1089, 1090, 1063, 1064, 1071},
         "0.500",
         "20.000"},
        // AQ0 voltage, AQ1 switched.
        {sim::Model::RAZ6100,
         0x11,
         "90",
         {1126, 1124},
         {1125, 1123},
         {1089, 1090, 1063, 1064, 1071},
         {1091, 1092, 1068, 1069, 1072},
         "0",
         "0"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.deviceNumberPrefix);
        // The module is replaced before the window starts, so the parameter block it reads already
        // carries this row's model and flags.
        module = sim::Module(c.model, 1);
        module.parameters().SetAqFlags(c.aqFlags);
        module.parameters().SetAq1Zero(125);
        module.parameters().SetAq1Full(5000);
        StartFactoryEdition();
        for (int control : c.shown) EXPECT_TRUE(window->IsVisible(control)) << control;
        for (int control : c.hidden) EXPECT_FALSE(window->IsVisible(control)) << control;
        for (int control : c.enabled) EXPECT_TRUE(window->IsEnabled(control)) << control;
        for (int control : c.disabled) EXPECT_FALSE(window->IsEnabled(control)) << control;
        EXPECT_EQ(window->Text(1066), c.aq1Zero);
        EXPECT_EQ(window->Text(1067), c.aq1Full);
        EXPECT_EQ(window->Text(id::kDeviceNumber).substr(0, 2), c.deviceNumberPrefix);
        // The window is destroyed before the next pass replaces the module it is talking to.
        window.reset();
    }
}

TEST_F(ParameterFixture, ModeListsFollowTheFlagsAndTheUserEditionKeepsItsButtonsDisabled) {
    // Bit 5 is set here without bit 1. AQ1 still counts as switched, so the voltage bit has no
    // effect unless the analogue bit is set.
    module.parameters().SetAqFlags(0x21);  // AQ0 current, AQ1 switched
    StartWithModule();
    EXPECT_EQ(window->SelectedText(id::kAq0Mode), "电流");
    EXPECT_EQ(window->SelectedText(id::kAq1Mode), "开出");
    // AQ0 is analogue, which would enable this button in the factory edition; here the edition
    // decides.
    EXPECT_FALSE(window->IsEnabled(1089));
    EXPECT_EQ(window->linkState().moduleState.aqFlags, 0x21);
}

TEST_F(ParameterFixture, FlashIndicatorsLightRedForASetFlagAndGreenForAClearOne) {
    module.parameters().SetFlashFlags(0x4005);  // bits 0, 2 and 14
    StartWithModule();
    // The 15 indicators have consecutive numbers, 1340 for bit 0 up to 1354 for bit 14.
    for (int bit = 0; bit < 15; ++bit) {
        SCOPED_TRACE(bit);
        const auto* led = window->CustomAs<widgets::CDynamicLED>(1340 + bit);
        ASSERT_NE(led, nullptr);
        const bool set = bit == 0 || bit == 2 || bit == 14;
        EXPECT_EQ(led->ColourCode(), set ? widgets::led::kRed : widgets::led::kGreen);
        // The indicator is lit for a clear flag too; the colour alone tells the two states apart.
        EXPECT_TRUE(led->ShowsOn());
    }
}

TEST_F(ParameterFixture, TheDatePickerPutsTheChosenDateIntoTheProductionDate) {
    StartFactoryEdition();
    // The handler is supplied before the click because it has to act while the modal dialog is
    // open.
    host.PushModal([](kit::Dialog& d) {
        auto* calendar = d.CustomAs<widgets::CCalendar>(widgets::CDlgDateSelect::kCalendarId);
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->UserSelect(2024, 2, 29));
        // The dialog is left through Cancel and the date still arrives, so choosing the day is
        // what counts, not the button that closes the dialog.
        d.UserClick(kit::kIdCancel);
    });
    Click(id::kDatePicker);
    EXPECT_EQ(window->Text(id::kProductionDate), "2024.2.29");
}

TEST_F(ParameterFixture, ChoosingABaudRateSetsThatPortsIntervalTime) {
    const struct {
        std::string baud;
        std::string interval;
    } cases[] = {{"1200", "32"}, {"2400", "16"}, {"4800", "8"},
                 {"9600", "4"},  {"19200", "2"}, {"1M", "2"}};
    StartWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        // List 1013 belongs to field 1153 and list 1080 to field 1154; both ports use the same
        // table.
        Choose(1013, c.baud);
        EXPECT_EQ(window->Text(1153), c.interval);
        Choose(1080, c.baud);
        EXPECT_EQ(window->Text(1154), c.interval);
    }
}

}  // namespace
