/*
 * Checks how text typed into fields becomes numbers, and what a transfer from controls to members
 * leaves behind when a field cannot be read. One test runs both parsers over a shared table of
 * texts. The other drives a TestDialog, whose exchange order decides which members have changed by
 * the time a bad field stops the transfer.
 */
#include <gtest/gtest.h>

#include "TestDialog.h"
#include "kit/DataExchange.h"
#include "kit/VirtualHost.h"

namespace {

// Blanks around a number are accepted, blanks inside it are not. The limits are those of 32-bit
// types: 4294967295 fits unsigned but not int, and one more fits neither.
TEST(ParseNumbers, AcceptOnlyWholeDecimalNumbers) {
    const struct {
        const char* text;
        bool unsignedOk;
        unsigned unsignedValue;
        bool intOk;
        int intValue;
    } cases[] = {
        {"0", true, 0, true, 0},
        {" 42 ", true, 42, true, 42},
        {"+5", true, 5, true, 5},
        {"-5", false, 0, true, -5},
        {"", false, 0, false, 0},
        {"  ", false, 0, false, 0},
        {"12a", false, 0, false, 0},
        {"1 2", false, 0, false, 0},
        {"4294967295", true, 4294967295U, false, 0},
        {"4294967296", false, 0, false, 0},
        {"-2147483648", false, 0, true, -2147483647 - 1},
        {"0x10", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned u = 0;
        int i = 0;
        EXPECT_EQ(kit::ParseUnsigned(c.text, u), c.unsignedOk);
        if (c.unsignedOk) {
            EXPECT_EQ(u, c.unsignedValue);
        }
        EXPECT_EQ(kit::ParseInt(c.text, i), c.intOk);
        if (c.intOk) {
            EXPECT_EQ(i, c.intValue);
        }
    }
}

TEST(DataExchange, AFailedFieldStopsTheTransferAfterOneMessage) {
    kit::VirtualHost host;
    kittest::TestDialog dialog(host);
    dialog.Create();
    dialog.SetText(kittest::kEdit, "new text");
    dialog.SetText(kittest::kNumber, "abc");
    dialog.SetCheck(kittest::kCheck, 1);
    dialog.SetText(kittest::kSigned, "also bad");

    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.text, "new text");  // before the failing field
    EXPECT_EQ(dialog.number, 7U);
    EXPECT_EQ(dialog.check, 0);  // after it: untouched
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, kit::kNotAnUnsigned);

    // The same bad number stops this form too, but the box count stays at one.
    EXPECT_FALSE(dialog.UpdateDataSilently());
    EXPECT_EQ(host.Boxes().size(), 1U);

    dialog.SetText(kittest::kNumber, "9");
    // With the number readable, the transfer gets as far as kSigned, last in the exchange, which
    // still holds "also bad".
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(host.Boxes().back().text, kit::kNotAnInteger);
    dialog.SetText(kittest::kSigned, "-9");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.number, 9U);
    EXPECT_EQ(dialog.signedNumber, -9);
    EXPECT_EQ(dialog.check, 1);
}

}  // namespace
