/*
 * Runs the date dialog on a virtual host whose clock the test sets, so the date it opens on is
 * known. In the first test a handler queued with PushModal before DoModal plays the person,
 * picking dates and pressing OK while the dialog is open. Chosen and Shown gather year, month and
 * day so that a date is compared as a whole.
 */
#include <gtest/gtest.h>

#include "kit/VirtualHost.h"
#include "widgets/DlgDateSelect.h"

namespace {

using widgets::CCalendar;
using widgets::CDlgDateSelect;

struct Date {
    int year;
    int month;
    int day;
    friend bool operator==(const Date&, const Date&) = default;
};

Date Chosen(const CDlgDateSelect& dialog) {
    return {dialog.Year(), dialog.Month(), dialog.Day()};
}

Date Shown(const CCalendar& calendar) {
    return {calendar.Year(), calendar.Month(), calendar.Day()};
}

TEST(DateSelectTest, OpensOnTheHostsLocalDateAndCopiesEveryDateThePersonPicks) {
    kit::VirtualHost host({2026, 3, 14, 23, 59, 0, 6, 0});
    CDlgDateSelect dialog(host);
    host.PushModal([&](kit::Dialog& d) {
        EXPECT_EQ(d.Title(), " ");
        CCalendar* calendar = d.CustomAs<CCalendar>(CDlgDateSelect::kCalendarId);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(Shown(*calendar), (Date{2026, 3, 14}));
        EXPECT_EQ(Chosen(dialog), (Date{2026, 3, 14}));

        EXPECT_TRUE(calendar->UserSelect(2024, 2, 29));
        EXPECT_EQ(Chosen(dialog), (Date{2024, 2, 29}));
        // 2025 is not a leap year, so the pick is refused and the earlier choice stays.
        EXPECT_FALSE(calendar->UserSelect(2025, 2, 29));
        EXPECT_EQ(Chosen(dialog), (Date{2024, 2, 29}));
        d.UserClick(kit::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    EXPECT_EQ(Chosen(dialog), (Date{2024, 2, 29}));
}

TEST(DateSelectTest, OpensOnTheDateOfTheDayItIsOpenedAgain) {
    kit::VirtualHost host({2026, 12, 31, 23, 59, 0, 4, 0});
    CDlgDateSelect dialog(host);
    dialog.DoModal();
    EXPECT_EQ(Chosen(dialog), (Date{2026, 12, 31}));
    // Takes the clock from 23:59 past midnight into the new year. The same dialog object must read
    // the clock at each DoModal, not keep its first date.
    host.Advance(60'000);
    dialog.DoModal();
    EXPECT_EQ(Chosen(dialog), (Date{2027, 1, 1}));
}

}  // namespace
