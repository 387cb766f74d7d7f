// The clock group against the simulated module: writing the fields, setting the PC's time,
// showing the clock's answer, and the PC's time as production time.

#include <algorithm>

#include "kit/Types.h"
#include "module/maintenance/ClockFrames.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using simtest::WithCrc;
namespace id = app::id;

// Frames the module received from `from` on.
std::vector<Bytes> Since(const std::vector<Bytes>& frames, std::size_t from) {
    // The position must not exceed the size of the list. The tests pass a size taken earlier from
    // the same growing log, which leaves exactly the frames that arrived afterwards.
    return {frames.begin() + static_cast<long>(from), frames.end()};
}

bool Contains(const std::vector<Bytes>& frames, const Bytes& frame) {
    // The position is left open because other requests, such as polls, may lie around the frame
    // looked for.
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

// The values are compared as texts, without leading zeros, in the order year, month, day, hour,
// minute, second. Comparing whole lists makes a failure print all six fields at once.
void ExpectClockFields(const app::ZERO6100VOZUza& w, const std::vector<std::string>& values) {
    const int ids[] = {id::kClockYear, id::kClockMonth,  id::kClockDay,
                       id::kClockHour, id::kClockMinute, id::kClockSecond};
    std::vector<std::string> shown;
    for (int control : ids) shown.push_back(w.Text(control));
    EXPECT_EQ(shown, values);
}

TEST_F(MainWindowFixture, ClockWriteSendsTheFieldsAndTheModuleClockRunsOnFromThem) {
    StartAndFindModule();
    host.Advance(200);
    const std::pair<int, const char*> edits[] = {
        {id::kClockYear, "2013"}, {id::kClockMonth, "12"},  {id::kClockDay, "31"},
        {id::kClockHour, "23"},   {id::kClockMinute, "59"}, {id::kClockSecond, "30"}};
    for (const auto& [control, text] : edits) ASSERT_TRUE(window->UserEdit(control, text));
    // The list counts from 0 and the frame from 1, so entry 1 goes out as weekday 2.
    ASSERT_TRUE(window->UserSelect(id::kClockWeekday, 1));  // 二
    const std::size_t before = Received().size();
    ASSERT_TRUE(window->UserClick(id::kClockWrite));
    host.Advance(100);
    // The year takes two bytes, high byte first: 2013 is 0x07DD. The other fields take one plain
    // byte each, with the weekday last.
    EXPECT_TRUE(Contains(Since(Received(), before),
                         WithCrc({0x01, 0x7A, 0x07, 0xDD, 12, 31, 23, 59, 30, 2})));
    ASSERT_FALSE(host.Boxes().empty());
    EXPECT_EQ(host.Boxes().back().text, "实时时钟初始化成功!");

    // From 23:59:30 on 31 December, 45 seconds lead to 00:00:15 on 1 January. This one step
    // carries through minute, hour, day, month, year and weekday.
    host.Advance(45'000);
    ASSERT_TRUE(window->UserClick(id::kClockRead));
    host.Advance(100);
    ExpectClockFields(*window, {"2014", "1", "1", "0", "0", "15"});
    EXPECT_EQ(window->SelectedText(id::kClockWeekday), "三");
    EXPECT_EQ(Status(), "读实时时钟成功！");
}

TEST_F(MainWindowFixture, ClockAnswerWeekdaySelectsItsListEntry) {
    StartAndFindModule();
    // Weekday n selects entry n - 1, held within the list: 0 falls on the first entry like 1, and
    // 9 falls on the last like 7.
    const struct {
        std::uint8_t weekday;
        int index;
        const char* text;
    } cases[] = {{0, 0, "一"}, {1, 0, "一"}, {2, 1, "二"},
                 {6, 5, "六"}, {7, 6, "日"}, {9, 6, "日"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.weekday});
        // The date stays the same in all rows, so the weekday shown must come from the answer's
        // own weekday byte and not from a calculation on the date.
        module.SetClock({2020, 5, 6, 7, 8, 9, c.weekday});
        ASSERT_TRUE(window->UserClick(id::kClockRead));
        host.Advance(100);
        EXPECT_EQ(window->Selection(id::kClockWeekday), c.index);
        EXPECT_EQ(window->SelectedText(id::kClockWeekday), c.text);
        ExpectClockFields(*window, {"2020", "5", "6", "7", "8", "9"});
    }
}

TEST_F(MainWindowFixture, InitialiseSetsTheModuleClockToThePcTimeAndReadsItBack) {
    StartAndFindModule();
    host.Advance(200);  // the virtual PC clock: Monday 2026-01-05 08:00:01
    const std::size_t before = Received().size();
    ASSERT_TRUE(window->UserClick(id::kInitialise));
    host.Advance(100);
    const std::vector<Bytes> later = Since(Received(), before);
    // 2026 is 0x07EA; the bytes after it are month 1, day 5, 08:00:01 and weekday 1 for Monday.
    const Bytes write = WithCrc({0x01, 0x7A, 0x07, 0xEA, 1, 5, 8, 0, 1, 1});
    const auto at = std::find(later.begin(), later.end(), write);
    ASSERT_NE(at, later.end());
    // The frame after the write is dereferenced below, so it must exist. The read has to follow
    // the write directly, with no poll between them.
    ASSERT_NE(at + 1, later.end());
    EXPECT_EQ(*(at + 1), WithCrc({0x01, 0x7B}));
    ExpectClockFields(*window, {"2026", "1", "5", "8", "0", "1"});
    EXPECT_EQ(window->SelectedText(id::kClockWeekday), "一");
}

TEST(ClockFramesTest, PcWeekdaysCountFromMondayWithSundaySeven) {
    // The first number counts from Sunday as 0, as tm_wday does. Only Sunday changes, from 0 to 7;
    // the other days keep their number.
    const std::pair<int, int> cases[] = {{0, 7}, {1, 1}, {3, 3}, {6, 6}};
    for (const auto& [local, module] : cases) EXPECT_EQ(module::ModuleWeekday(local), module);
}

TEST_F(MainWindowFixture, ProductionTimeNowNeedsNoModule) {
    // A silent module answers no search, so the click below happens with no module found.
    module.faults().silent = true;
    Start();
    window->Enable(id::kPcTimeIntoProduction, true);  // disabled in the user edition
    // 65 seconds after 08:00:00 on the virtual PC clock give 08:01:05, which also shows that
    // minutes and seconds keep two digits here.
    host.Advance(65'000);
    ASSERT_TRUE(window->UserClick(id::kPcTimeIntoProduction));
    EXPECT_EQ(window->Text(id::kProductionTime), "08:01:05");
    // Boxes with other texts are allowed; the test rules out just the refusal for a missing
    // module.
    for (const auto& box : host.Boxes()) EXPECT_NE(box.text, "没有设备！");
}

}  // namespace
