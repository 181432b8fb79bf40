#include "core/icalendar/write/IcsRecurrence.h"

#include <gtest/gtest.h>

#include "core/yearlist/RepeatRules.h"

namespace datolino {
namespace {

Day D(int day, unsigned month, int year) { return Day(year, month, static_cast<unsigned>(day)); }

struct Case {
    const char* name;
    int kind;
    Day start;
    std::int64_t interval;
    std::optional<Day> end;
    // Expected:
    Day masterStart;
    std::string rule;
    std::optional<Day> until;
    std::vector<IcsRecurrence::Moved> moved;
};

std::vector<IcsRecurrence::Moved> MonthsFrom31January2024() {
    // 31.01., 29.02. ... 29.01.2025 as the year list steps it; the rule gives the 28th.
    std::vector<IcsRecurrence::Moved> moved = {{D(28, 1, 2024), D(31, 1, 2024)}};
    for (unsigned m = 2; m <= 12; ++m) moved.push_back({D(28, m, 2024), D(29, m, 2024)});
    moved.push_back({D(28, 1, 2025), D(29, 1, 2025)});
    return moved;
}

std::vector<IcsRecurrence::Moved> LeapDaysEveryFourYearsFrom2008() {
    // 29.02. from 2008 to 2096; 2100 is no leap year, so from then on 28.02.
    std::vector<IcsRecurrence::Moved> moved;
    for (int y = 2008; y <= 2096; y += 4) moved.push_back({D(28, 2, y), D(29, 2, y)});
    return moved;
}

TEST(IcsRecurrence, PlansTheRuleThatGivesTheListedDays) {
    const std::vector<Case> cases = {
        {"daily", kRepeatDaily, D(30, 12, 2024), 2, std::nullopt, D(30, 12, 2024), "FREQ=DAILY;INTERVAL=2", std::nullopt, {}},
        {"weekly until", kRepeatWeekly, D(1, 3, 2024), 3, D(1, 6, 2024), D(1, 3, 2024), "FREQ=WEEKLY;INTERVAL=3", D(1, 6, 2024), {}},
        {"monthly 15th", kRepeatMonthly, D(15, 1, 2024), 1, std::nullopt, D(15, 1, 2024), "FREQ=MONTHLY;INTERVAL=1", std::nullopt, {}},
        // Every month visited has the day: January and July only; every second month from January.
        {"monthly 31st, 6 months", kRepeatMonthly, D(31, 1, 2024), 6, std::nullopt, D(31, 1, 2024), "FREQ=MONTHLY;INTERVAL=6", std::nullopt, {}},
        {"monthly 30th, 2 months", kRepeatMonthly, D(30, 1, 2023), 2, std::nullopt, D(30, 1, 2023), "FREQ=MONTHLY;INTERVAL=2", std::nullopt, {}},
        {"monthly 31st, ends in February", kRepeatMonthly, D(31, 1, 2024), 1, D(29, 2, 2024), D(31, 1, 2024),
         "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1", D(29, 2, 2024), {}},
        {"monthly 31st", kRepeatMonthly, D(31, 1, 2024), 1, std::nullopt, D(28, 1, 2024), "FREQ=MONTHLY;INTERVAL=1", std::nullopt,
         MonthsFrom31January2024()},
        // 31.01., 29.02., 29.03.: the rule stops at the last occurrence, not at the end 15.04.
        {"monthly 31st, ends in April", kRepeatMonthly, D(31, 1, 2024), 1, D(15, 4, 2024), D(29, 1, 2024), "FREQ=MONTHLY;INTERVAL=1",
         D(29, 3, 2024), {{D(29, 1, 2024), D(31, 1, 2024)}}},
        {"yearly", kRepeatYearly, D(31, 12, 1999), 1, std::nullopt, D(31, 12, 1999), "FREQ=YEARLY;INTERVAL=1", std::nullopt, {}},
        {"yearly 29.02.", kRepeatYearly, D(29, 2, 2008), 1, std::nullopt, D(28, 2, 2008), "FREQ=YEARLY;INTERVAL=1", std::nullopt,
         {{D(28, 2, 2008), D(29, 2, 2008)}}},
        {"yearly 29.02. every 4 years until 2050", kRepeatYearly, D(29, 2, 2008), 4, D(31, 12, 2050), D(29, 2, 2008),
         "FREQ=YEARLY;INTERVAL=4", D(31, 12, 2050), {}},
        {"yearly 29.02. every 4 years", kRepeatYearly, D(29, 2, 2008), 4, std::nullopt, D(28, 2, 2008), "FREQ=YEARLY;INTERVAL=4",
         std::nullopt, LeapDaysEveryFourYearsFrom2008()},
        {"yearly 29.02. to 2100", kRepeatYearly, D(29, 2, 2096), 4, D(1, 3, 2100), D(29, 2, 2096),
         "FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=-1", D(1, 3, 2100), {}},
        // 2000, 2400, ... are all leap years.
        {"yearly 29.02. every 400 years", kRepeatYearly, D(29, 2, 2000), 400, std::nullopt, D(29, 2, 2000), "FREQ=YEARLY;INTERVAL=400",
         std::nullopt, {}},
        {"ends on its first day", kRepeatWeekly, D(5, 5, 2025), 1, D(5, 5, 2025), D(5, 5, 2025), "", std::nullopt, {}},
        {"second occurrence after 9999", kRepeatDaily, D(31, 12, 9999), 1, std::nullopt, D(31, 12, 9999), "", std::nullopt, {}},
        {"monthly, second occurrence after 9999", kRepeatMonthly, D(31, 12, 9999), 1, std::nullopt, D(31, 12, 9999), "", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IcsRecurrence plan = PlanRecurrence(c.kind, c.start, c.interval, c.end);
        EXPECT_EQ(plan.start, c.masterStart);
        EXPECT_EQ(plan.rule, c.rule);
        EXPECT_EQ(plan.until, c.until);
        EXPECT_TRUE(plan.rdates.empty());
        ASSERT_EQ(plan.moved.size(), c.moved.size());
        for (std::size_t i = 0; i < c.moved.size(); ++i) {
            EXPECT_EQ(plan.moved[i].instance, c.moved[i].instance) << i;
            EXPECT_EQ(plan.moved[i].day, c.moved[i].day) << i;
        }
    }
}

// An INTERVAL above what calendars read goes out as the list of all its days up to 31.12.9999.
TEST(IcsRecurrence, ListsTheDaysOfAnIntervalTooLargeForARule) {
    const IcsRecurrence daily = PlanRecurrence(kRepeatDaily, D(1, 1, 2000), 1'000'000, std::nullopt);
    EXPECT_EQ(daily.rule, "");
    // A third step would land in the year 10218.
    EXPECT_EQ(daily.rdates, (std::vector<Day>{D(1, 1, 2000) + 1'000'000, D(1, 1, 2000) + 2'000'000}));

    const IcsRecurrence monthly = PlanRecurrence(kRepeatMonthly, D(31, 1, 2000), 40'000, std::nullopt);
    EXPECT_EQ(monthly.rule, "");
    // 40000 months = 3333 years and 4 months: 31.05.5333 cut back to 31.05., then 30.09.8666.
    EXPECT_EQ(monthly.rdates, (std::vector<Day>{D(31, 5, 5333), D(30, 9, 8666)}));

    const IcsRecurrence end = PlanRecurrence(kRepeatDaily, D(1, 1, 2000), 40'000, D(1, 1, 2200));
    EXPECT_EQ(end.rdates, (std::vector<Day>{D(1, 1, 2000) + 40'000}));
    EXPECT_EQ(PlanRecurrence(kRepeatYearly, D(1, 1, 2000), 40'000, std::nullopt).Repeats(), false);
}

}  // namespace
}  // namespace datolino
