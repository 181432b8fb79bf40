// What a listed occurrence carries beyond its day: the minute on the local clock, the span of
// days, one a day; the features of the rules themselves are the case files' (ExpectedDaysTest).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/icalendar/read/IcsCalendar.h"

namespace datolino {
namespace {

// One VEVENT's property lines, the March 2024 days asked for (both ends included), and each
// occurrence expected in list order, with the day the occurrence ends on as its last day.
struct Case {
    const char* what;
    const char* lines;  // of one VEVENT
    int firstDay;       // of March 2024, the days asked for
    int lastDay;
    struct Seen {
        int day;     // of March 2024
        int minute;  // -1 all day
        int lastDay;
    };
    std::vector<Seen> seen;
};

TEST(IcsOccurrences, CarryTheLocalMinuteAndTheSpanOfDays) {
    // Local minutes are Berlin's, one hour ahead of UTC in early March. So 23:30Z on the 5th
    // becomes 00:30 on the 6th, and 20:00 in New York (01:00Z) becomes 02:00, minute 120, on the
    // 6th.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // An exclusive DTEND of the 8th gives the 7th as last day, and a timed end at exactly midnight
    // keeps the start's day. The five hourly instances from 22:00 list only 22:00 on the 5th and
    // 00:00 on the 6th. The floating 02:30 keeps minute 150, and its second instance, 1 April,
    // lies outside the window.
    const std::vector<Case> cases = {
        {"all day, three days", "DTSTART;VALUE=DATE:20240305\nDTEND;VALUE=DATE:20240308", 1, 31, {{5, -1, 7}}},
        {"all day without end: one day", "DTSTART;VALUE=DATE:20240305", 1, 31, {{5, -1, 5}}},
        {"timed, ending at midnight", "DTSTART:20240305T220000\nDTEND:20240306T000000", 1, 31, {{5, 22 * 60, 5}}},
        {"timed, into the next day", "DTSTART:20240305T220000\nDURATION:PT3H", 1, 31, {{5, 22 * 60, 6}}},
        {"UTC late in the evening: the next day in Berlin", "DTSTART:20240305T233000Z", 1, 31, {{6, 30, 6}}},
        {"New York in the evening", "DTSTART;TZID=America/New_York:20240305T200000", 1, 31, {{6, 120, 6}}},
        {"hourly: once a day, the first hour", "DTSTART:20240305T220000\nRRULE:FREQ=HOURLY;COUNT=5", 1, 31,
         {{5, 22 * 60, 5}, {6, 0, 6}}},
        {"a span that starts before the days asked for is not listed", "DTSTART;VALUE=DATE:20240301\nDTEND;VALUE=DATE:20240310",
         5, 31, {}},
        {"floating: as written", "DTSTART:20240331T023000\nRRULE:FREQ=DAILY;COUNT=2", 1, 31, {{31, 150, 31}}},
        {"an RDATE before DTSTART", "DTSTART;VALUE=DATE:20240601\nRDATE;VALUE=DATE:20240303", 1, 31, {{3, -1, 3}}},
    };
    for (const Case& c : cases) {
        std::string text = "BEGIN:VCALENDAR\nBEGIN:VEVENT\n" + std::string(c.lines) + "\nEND:VEVENT\nEND:VCALENDAR\n";
        const IcsCalendar calendar = IcsCalendar::FromText(text, "c.ics");
        const IcsOccurrences o = calendar.Occurrences(SerialOf(2024, 3, static_cast<unsigned>(c.firstDay)),
                                                      SerialOf(2024, 3, static_cast<unsigned>(c.lastDay)));
        std::vector<std::vector<int>> got, want;
        // Day 0 of March is subtracted, so each serial becomes the day of the month as the cases
        // write it.
        for (const IcsOccurrence& x : o.list)
            got.push_back({x.day - SerialOf(2024, 3, 0), x.minute.value_or(-1), x.lastDay - SerialOf(2024, 3, 0)});
        for (const Case::Seen& s : c.seen) want.push_back({s.day, s.minute, s.lastDay});
        EXPECT_EQ(got, want) << c.what;
    }
}

// Record 1 starts on the 1st and record 0 on the 2nd. Within a day the lower record comes first,
// so the list interleaves them as (1,1), (2,0), (2,1).
TEST(IcsOccurrences, AreOrderedByDayThenRecord) {
    const IcsCalendar calendar = IcsCalendar::FromText(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20240302\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20240301\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\nEND:VCALENDAR\n",
        "o.ics");
    std::vector<std::pair<int, std::uint32_t>> got;
    for (const IcsOccurrence& x : calendar.Occurrences(SerialOf(2024, 3, 1), SerialOf(2024, 3, 31)).list)
        got.emplace_back(x.day - SerialOf(2024, 3, 0), x.record);
    EXPECT_EQ(got, (std::vector<std::pair<int, std::uint32_t>>{{1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}}));
}

}  // namespace
}  // namespace datolino
