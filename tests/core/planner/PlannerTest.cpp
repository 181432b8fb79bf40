#include <gtest/gtest.h>

#include "core/opened/OpenedCalendar.h"
#include "core/planner/Planner.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

std::string Entry(const char* date, const char* endDate, const char* repeat = "0") {
    return test::RecordLine({{2, "0"}, {3, date}, {10, "Eintrag"}, {16, repeat}, {17, "1"}, {37, endDate}});
}

OpenedCalendar Calendar(const std::vector<std::string>& records) {
    std::string lines;
    for (const std::string& r : records) lines += (lines.empty() ? "" : "\r\n") + r;
    return OpenedCalendar::FromText(TextBuffer(test::AppointmentText("", "", lines)), "t.dbdat", "ZEMKO");
}

// "record@lane" per bar, "[" where it starts, "]" where it ends.
std::string Bars(const Planner& planner, Day d) {
    std::string text;
    for (const PlannerBar& bar : planner.DayOf(d)->bars) {
        if (!text.empty()) text += ' ';
        text += (bar.startsHere ? "[" : "") + std::to_string(bar.record) + "@" + std::to_string(bar.lane) +
                (bar.endsHere ? "]" : "");
    }
    return text;
}

TEST(Planner, GivesEachBarTheLowestFreeLaneForAllItsDays) {
    const OpenedCalendar calendar = Calendar({
        Entry("30.01.2026", "02.02.2026"),  // 0: over a month end
        Entry("01.02.2026", "03.02.2026"),  // 1
        Entry("03.02.2026", "04.02.2026"),  // 2: lane 0 is free again
        Entry("02.02.2026", "02.02.2026"),  // 3: one day, no bar
    });
    const YearList list = calendar.BuildYearList(2026);
    const Planner planner = BuildPlanner(list, calendar, 9, {});
    EXPECT_EQ(Bars(planner, Day(2026, 1, 29)), "");
    EXPECT_EQ(Bars(planner, Day(2026, 1, 30)), "[0@0");
    EXPECT_EQ(Bars(planner, Day(2026, 1, 31)), "0@0");
    EXPECT_EQ(Bars(planner, Day(2026, 2, 1)), "0@0 [1@1");
    EXPECT_EQ(Bars(planner, Day(2026, 2, 2)), "0@0] 1@1");
    EXPECT_EQ(Bars(planner, Day(2026, 2, 3)), "[2@0 1@1]");
    EXPECT_EQ(Bars(planner, Day(2026, 2, 4)), "2@0]");
    EXPECT_EQ(planner.LaneCount(), 2);
    // The year list keeps each entry on its first day only.
    const auto entries = planner.Entries(*planner.DayOf(Day(2026, 2, 2)));
    EXPECT_EQ(std::vector<std::uint32_t>(entries.begin(), entries.end()), std::vector<std::uint32_t>{3});
}

TEST(Planner, BarsThatAllBeganTheYearBeforeKeepTheirLanes) {
    const OpenedCalendar calendar = Calendar({
        Entry("20.12.2025", "03.01.2026"),  // 0
        Entry("28.12.2025", "05.01.2026"),  // 1
    });
    const YearList list = calendar.BuildYearList(2026);
    const Planner planner = BuildPlanner(list, calendar, 9, {});
    EXPECT_EQ(Bars(planner, Day(2026, 1, 1)), "0@0 1@1");
    EXPECT_EQ(Bars(planner, Day(2026, 1, 3)), "0@0] 1@1");
    EXPECT_EQ(Bars(planner, Day(2026, 1, 4)), "1@1");
    EXPECT_EQ(Bars(planner, Day(2026, 1, 5)), "1@1]");
    EXPECT_EQ(planner.LaneCount(), 2);
}

TEST(Planner, JoinsTheOccurrencesOfOneEntryAndCountsTheBarsBeyondThree) {
    const OpenedCalendar calendar = Calendar({
        Entry("01.12.2025", "02.12.2025", "1"),  // 0: daily, two days each: one bar through the year
        Entry("10.03.2026", "12.03.2026"),
        Entry("10.03.2026", "11.03.2026"),
        Entry("11.03.2026", "11.03.2026"),       // one day
        Entry("11.03.2026", "13.03.2026"),
        Entry("09.03.2026", "11.03.2026"),
    });
    const YearList list = calendar.BuildYearList(2026);
    const Planner planner = BuildPlanner(list, calendar, 9, {});
    EXPECT_EQ(Bars(planner, Day(2026, 1, 1)), "0@0");
    EXPECT_EQ(Bars(planner, Day(2026, 12, 31)), "0@0");
    EXPECT_EQ(Bars(planner, Day(2026, 3, 9)), "0@0 [5@1");
    // The cells draw three lanes and count the bars in the others.
    EXPECT_EQ(Bars(planner, Day(2026, 3, 11)), "0@0 5@1] 1@2");
    const PlannerDay& busy = *planner.DayOf(Day(2026, 3, 11));
    EXPECT_EQ(busy.hiddenBars, 2);
    EXPECT_EQ(planner.BarRecords(busy), (std::vector<std::uint32_t>{0, 1, 2, 4, 5}));
    EXPECT_EQ(planner.DayOf(Day(2026, 3, 10))->hiddenBars, 1);
    EXPECT_EQ(planner.DayOf(Day(2026, 3, 12))->hiddenBars, 1);
    EXPECT_EQ(planner.DayOf(Day(2026, 3, 14))->hiddenBars, 0);
    EXPECT_EQ(planner.LaneCount(), 5);
}

TEST(Planner, NamesTheSchoolHolidaysAtTheirFirstDayAndAtTheTopOfEachMonth) {
    const OpenedCalendar calendar = Calendar({});
    const YearList list = calendar.BuildYearList(2024);
    RegionSchoolHolidays holidays;
    holidays.ranges = {{"Weihnachten", Day(2023, 12, 21), Day(2024, 1, 5)},
                       {"Sommer", Day(2024, 7, 29), Day(2024, 9, 9)},
                       {"Weihnachten", Day(2024, 12, 23), Day(2025, 1, 3)}};
    holidays.yearKnown = true;
    const Planner planner = BuildPlanner(list, calendar, 9, holidays);
    EXPECT_TRUE(planner.SchoolHolidaysKnown());
    struct Case {
        Day day;
        const char* name;
        bool named;
    };
    for (const Case& c : {Case{Day(2024, 1, 1), "Weihnachten", true}, Case{Day(2024, 1, 5), "Weihnachten", false},
                          Case{Day(2024, 1, 6), "", false}, Case{Day(2024, 7, 28), "", false},
                          Case{Day(2024, 7, 29), "Sommer", true}, Case{Day(2024, 7, 31), "Sommer", false},
                          Case{Day(2024, 8, 1), "Sommer", true}, Case{Day(2024, 9, 1), "Sommer", true},
                          Case{Day(2024, 9, 9), "Sommer", false}, Case{Day(2024, 12, 23), "Weihnachten", true},
                          Case{Day(2024, 12, 31), "Weihnachten", false}}) {
        const PlannerDay& day = *planner.DayOf(c.day);
        EXPECT_EQ(day.schoolHoliday, c.name) << FormatDdMmYyyy(c.day);
        EXPECT_EQ(day.schoolHolidayNamed, c.named) << FormatDdMmYyyy(c.day);
    }
    EXPECT_FALSE(BuildPlanner(list, calendar, 9, {}).SchoolHolidaysKnown());
}

TEST(Planner, DescribesEachDayAsTheYearListDoes) {
    const OpenedCalendar calendar = Calendar({});
    const YearList list = calendar.BuildYearList(2026);
    const Planner planner = BuildPlanner(list, calendar, 1, {});  // Bayern
    ASSERT_EQ(planner.Days().size(), 365u);
    const PlannerDay& epiphany = *planner.DayOf(Day(2026, 1, 6));
    EXPECT_TRUE(epiphany.marked && epiphany.dayOff);
    EXPECT_EQ(epiphany.holiday, "Heilige 3 Könige");
    EXPECT_EQ(epiphany.week, 0);  // a Tuesday
    EXPECT_EQ(planner.DayOf(Day(2026, 1, 5))->week, 2);
    EXPECT_EQ(planner.DayOf(Day(2026, 12, 28))->week, 53);
    const PlannerDay& saturday = *planner.DayOf(Day(2026, 1, 3));
    EXPECT_TRUE(saturday.weekend && !saturday.marked);
    const PlannerDay& sunday = *planner.DayOf(Day(2026, 1, 4));
    EXPECT_TRUE(sunday.weekend && sunday.marked && !sunday.dayOff);
    EXPECT_EQ(planner.DayOf(Day(2027, 1, 1)), nullptr);
    EXPECT_EQ(EntryCountText(1), "1 Termin");
    EXPECT_EQ(EntryCountText(3), "3 Termine");
    EXPECT_EQ(NoSchoolHolidaysText(2040), "keine Ferientermine für 2040");
}

}  // namespace
}  // namespace datolino
