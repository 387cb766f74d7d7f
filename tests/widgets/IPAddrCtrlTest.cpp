/*
 * Drives an address control of four text fields through typing, keys, clicks and focus changes,
 * and checks its texts, caret and message boxes. The fixture places it in a created dialog on a
 * virtual host, which logs the boxes for the tests to read. Type and Fill enter text as key input,
 * while SetAddress puts a good address in directly. Fields count from 0, but badField counts from
 * 1 and is 0 for a good address, so the tests subtract one to compare it with FocusField.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "widgets/IPAddrCtrl.h"

namespace {

using widgets::Property::CIPAddrCtrl;
using widgets::Property::FocusEntry;
using widgets::Property::IpInput;
using widgets::Property::IpKey;

constexpr int kAddress = 20;

using FieldTexts = std::array<std::string, 4>;

class IPAddrCtrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::DialogTemplate t;
        t.controls = {kit::MakeCustom(kAddress, CIPAddrCtrl::kClassName, {0, 0, 80, 12})};
        dialog = std::make_unique<kit::Dialog>(host, t);
        dialog->Create();
        ip = std::make_shared<CIPAddrCtrl>(*dialog);
        dialog->AttachCustom(kAddress, ip);
    }

    std::vector<IpInput> Type(std::u32string_view text) {
        std::vector<IpInput> results;
        for (char32_t c : text) results.push_back(ip->Type(c));
        return results;
    }

    FieldTexts Fields() const {
        return {ip->FieldText(0), ip->FieldText(1), ip->FieldText(2), ip->FieldText(3)};
    }

    // Types each field's digits into it as a person would, then leaves the control; warnings
    // shown meanwhile are dropped from the log.
    void Fill(const FieldTexts& fields) {
        for (int i = 0; i < 4; ++i) {
            // Position 3 is behind the last digit a field can hold, so three Backspaces from there
            // empty it.
            ip->Click(i, 3);
            for (int n = 0; n < 3; ++n) ip->Key(IpKey::Backspace);
            const std::string& digits = fields[static_cast<std::size_t>(i)];
            Type(std::u32string(digits.begin(), digits.end()));
        }
        // Without the focus FocusField is -1, which the tests of bad addresses take as their
        // starting point.
        ip->LoseFocus();
        host.answers().ClearLog();
    }

    kit::VirtualHost host;
    std::unique_ptr<kit::Dialog> dialog;
    std::shared_ptr<CIPAddrCtrl> ip;
};

TEST_F(IPAddrCtrlTest, TypedTextFillsTheFieldsAndMovesOnAfterThreeDigitsOrASeparator) {
    struct Case {
        std::u32string_view typed;
        FieldTexts fields;
        int focus;
    };
    // A separator in an empty field does not move on. That is why the dot after 192, typed when
    // the third digit has already moved the focus, skips no field, and why "1..2" puts 2 in field
    // 1. In the last field three digits leave the focus at 3.
    const Case cases[] = {
        {U"192.168.1.10", {"192", "168", "1", "10"}, 3},
        {U"10 0 0 1", {"10", "0", "0", "1"}, 3},
        {U"1..2", {"1", "2", "", ""}, 1},
        {U"1234", {"123", "4", "", ""}, 1},
        {U"255255255255", {"255", "255", "255", "255"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        Fill({});
        ip->GainFocus(FocusEntry::First);
        Type(c.typed);
        EXPECT_EQ(Fields(), c.fields);
        EXPECT_EQ(ip->FocusField(), c.focus);
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(IPAddrCtrlTest, ThreeDigitsAbove255WarnWithTheNumberAndKeepTheFieldSelected) {
    ip->GainFocus(FocusEntry::First);
    Type(U"10.256");
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, "256 非法,请键入0-255之间的值.");
    EXPECT_EQ(host.Boxes()[0].caption, "Error");
    EXPECT_EQ(host.Boxes()[0].type, kit::box::kOk | kit::box::kIconWarning);
    EXPECT_EQ(ip->FocusField(), 1);
    EXPECT_EQ(ip->Selection().start, 0);
    EXPECT_EQ(ip->Selection().end, 3);
    // The selected text is typed over.
    Type(U"25");
    EXPECT_EQ(ip->FieldText(1), "25");
}

TEST_F(IPAddrCtrlTest, RefusesOtherCharactersAndPassesOnTheDialogsKeys) {
    ip->GainFocus(FocusEntry::First);
    EXPECT_EQ(Type(U"a-\u4e00"),
              (std::vector{IpInput::Rejected, IpInput::Rejected, IpInput::Rejected}));
    // Tab belongs to the dialog: as a character it is Ignored rather than Rejected, and as a key
    // it asks for the next tab stop.
    EXPECT_EQ(ip->Type(U'\t'), IpInput::Ignored);
    EXPECT_EQ(ip->FieldText(0), "");
    EXPECT_EQ(ip->Key(IpKey::Tab), IpInput::NextTabStop);
    EXPECT_EQ(ip->Key(IpKey::BackTab), IpInput::PreviousTabStop);
    EXPECT_EQ(ip->Key(IpKey::Enter), IpInput::DefaultButton);
}

TEST_F(IPAddrCtrlTest, ArrowsCrossIntoTheNeighbouringFieldAtEitherEnd) {
    ip->SetAddress({192, 168, 1, 10});
    ip->Click(1, 2);
    // The caret stands at 2 in "168", so the first Right only reaches the end at 3 and the second
    // crosses to the start of field 2.
    ip->Key(IpKey::Right);
    EXPECT_EQ(ip->FocusField(), 1);
    ip->Key(IpKey::Right);
    EXPECT_EQ(ip->FocusField(), 2);
    EXPECT_EQ(ip->Selection().end, 0);
    ip->Key(IpKey::Left);
    EXPECT_EQ(ip->FocusField(), 1);
    EXPECT_EQ(ip->Selection().end, 3);
    // A selection collapses first, at its start or end.
    ip->GainFocus(FocusEntry::Last);
    // Entering at the last field selects its text. The first Left drops the selection with the
    // caret at its start, and the second crosses to field 2.
    ip->Key(IpKey::Left);
    EXPECT_EQ(ip->FocusField(), 3);
    ip->Key(IpKey::Left);
    EXPECT_EQ(ip->FocusField(), 2);
}

TEST_F(IPAddrCtrlTest, ReadOnlyFieldsRefuseEditingButLetTheCaretMove) {
    ip->SetAddress({192, 168, 1, 10});
    ip->SetReadOnly(true);
    ip->GainFocus(FocusEntry::First);
    EXPECT_EQ(ip->Type(U'1'), IpInput::Rejected);
    EXPECT_EQ(ip->Key(IpKey::Delete), IpInput::Rejected);
    // A separator changes no text, so it still moves the focus on.
    EXPECT_EQ(ip->Type(U'.'), IpInput::Handled);
    EXPECT_EQ(ip->FocusField(), 1);
    EXPECT_EQ(Fields(), (FieldTexts{"192", "168", "1", "10"}));
}

TEST_F(IPAddrCtrlTest, GetsTheAddressWhenEveryFieldHoldsAnOctet) {
    ip->SetAddress({192, 168, 0, 255});
    const auto reading = ip->GetAddress(true);
    EXPECT_TRUE(reading.ok);
    EXPECT_EQ(reading.octets, (std::array<std::uint8_t, 4>{192, 168, 0, 255}));
    EXPECT_EQ(reading.badField, 0);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(IPAddrCtrlTest, GettingABadAddressNamesTheFirstBadFieldAndReportsItWhenAsked) {
    struct Case {
        FieldTexts typed;
        int badField;
        const char* warning;
    };
    // The leftmost bad field decides. In the second case the empty field 1 hides the 999 in field
    // 3, and in the third case 300 in field 2 is reported before the empty field 3.
    const Case cases[] = {
        {{"1", "2", "", "4"}, 3, "Missing value in IP address"},
        {{"", "2", "999", ""}, 1, "Missing value in IP address"},
        {{"1", "300", "", "4"}, 2, "300 非法,请键入0-255之间的值."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badField);
        Fill(c.typed);

        // Without reporting, the failure shows only in the result: octets are zero, no box appears
        // and the focus stays where it was.
        const auto quiet = ip->GetAddress(false);
        EXPECT_FALSE(quiet.ok);
        EXPECT_EQ(quiet.badField, c.badField);
        EXPECT_EQ(quiet.octets, (std::array<std::uint8_t, 4>{}));
        EXPECT_TRUE(host.Boxes().empty());
        EXPECT_EQ(ip->FocusField(), -1);

        const auto reported = ip->GetAddress(true);
        EXPECT_EQ(reported.badField, c.badField);
        ASSERT_EQ(host.Boxes().size(), 1U);
        EXPECT_EQ(host.Boxes()[0].text, c.warning);
        EXPECT_EQ(host.Boxes()[0].caption, "Error");
        EXPECT_EQ(ip->FocusField(), c.badField - 1);
        // The selection ends at the length of the bad text: 0 for an empty field, 3 for "300".
        EXPECT_EQ(ip->Selection().end,
                  static_cast<int>(c.typed[static_cast<std::size_t>(c.badField - 1)].size()));
    }
}

}  // namespace
