#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "core/appfile/AppointmentFile.h"
#include "core/calendars/Password.h"
#include "core/opened/OpenedCalendar.h"
#include "core/records/RecordFields.h"
#include "gendbdat/Generator.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

using Occurrence = std::tuple<std::uint32_t, std::string, std::string>;  // record, first day, last day

std::vector<Occurrence> Describe(const std::vector<SpanningOccurrence>& occurrences) {
    std::vector<Occurrence> described;
    for (const SpanningOccurrence& o : occurrences)
        described.emplace_back(o.record, FormatDdMmYyyy(o.first), FormatDdMmYyyy(o.last));
    return described;
}

// Datum, End-Datum, then repeat kind, interval and "Endet am"; Art, Kalender as given.
std::string Entry(const char* date, const char* endDate, const char* repeat = "0", const char* interval = "1",
                  const char* endsOn = "", const char* art = "0", const char* calendars = "") {
    return test::RecordLine({{2, art}, {3, date}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"}, {10, "Eintrag"}, {13, "0"},
                             {14, "0"}, {15, "0"}, {16, repeat}, {17, interval}, {18, endsOn}, {36, calendars},
                             {37, endDate}});
}

OpenedCalendar Calendar(const std::vector<std::string>& records) {
    const std::string table = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x02\x01" "Privat\x02\x02\x02" "1\x02" "0\x02" +
                              ScramblePassword("geheim", kDefaultPasswordKey);
    std::string lines;
    for (const std::string& r : records) lines += (lines.empty() ? "" : "\r\n") + r;
    return OpenedCalendar::FromText(TextBuffer(test::AppointmentText("", table, lines)), "t.dbdat", "ZEMKO");
}

TEST(SpanningOccurrences, EveryOccurrenceOfAnEntryEndingAfterItsDateThatTouchesTheSpan) {
    const OpenedCalendar calendar = Calendar({
        Entry("30.01.2026", "02.02.2026"),                              // 0: into February
        Entry("10.02.2026", "10.02.2026"),                              // 1: one day
        Entry("10.02.2026", "09.02.2026"),                              // 2: ends before it starts
        Entry("10.02.2026", "kein Datum"),                              // 3
        Entry("27.12.2025", "03.01.2026", "4"),                         // 4: yearly, over New Year
        Entry("02.01.2026", "04.01.2026", "2", "2", "31.01.2026"),      // 5: fortnightly until the 31st
        Entry("05.02.2026", "06.02.2026", "0", "1", "", "1"),           // 6: a task
        Entry("05.02.2026", "06.02.2026", "0", "1", "", "0", "Privat"),  // 7: locked away
        Entry("31.02.2026", "06.03.2026"),                              // 8: no date
        Entry("01.03.2026", "03.03.2026"),                              // 9: after the span
    });
    EXPECT_EQ(Describe(calendar.SpanningOccurrences(Day(2026, 1, 1), Day(2026, 2, 28))),
              (std::vector<Occurrence>{
                  {4, "27.12.2025", "03.01.2026"},
                  {5, "02.01.2026", "04.01.2026"},
                  {5, "16.01.2026", "18.01.2026"},
                  {0, "30.01.2026", "02.02.2026"},
                  {5, "30.01.2026", "01.02.2026"},
                  {6, "05.02.2026", "06.02.2026"},
              }));
    // The next year's first days: the yearly entry of December and its December after.
    EXPECT_EQ(Describe(calendar.SpanningOccurrences(Day(2026, 12, 28), Day(2027, 1, 1))),
              (std::vector<Occurrence>{{4, "27.12.2026", "03.01.2027"}}));
    EXPECT_EQ(Describe(calendar.SpanningOccurrences(Day(2026, 2, 3), Day(2026, 2, 4))), std::vector<Occurrence>{});
}

TEST(SpanningOccurrences, FollowTheCalendarSelectionAndItsUnlocks) {
    OpenedCalendar calendar = Calendar({Entry("05.02.2026", "06.02.2026", "0", "1", "", "0", "Privat"),
                                        Entry("05.02.2026", "07.02.2026", "0", "1", "", "0", "Arbeit")});
    const Day first(2026, 2, 1), last(2026, 2, 28);
    EXPECT_EQ(Describe(calendar.SpanningOccurrences(first, last)), (std::vector<Occurrence>{{1, "05.02.2026", "07.02.2026"}}));
    ASSERT_TRUE(calendar.Unlock("Privat", "geheim"));
    calendar.SelectByName({"Privat"});
    EXPECT_EQ(Describe(calendar.SpanningOccurrences(first, last)), (std::vector<Occurrence>{{0, "05.02.2026", "06.02.2026"}}));
}

// Each occurrence starts on a day on which the year list lists its entry, and covers as many days
// as lie from its Datum to its End-Datum: the year lists of a generated file say where they are.
TEST(SpanningOccurrences, StartWhereTheYearListListsTheEntry) {
    std::ostringstream out;
    gen::WriteDbdat(out, 3000, 7);
    const std::string text = out.str();
    const OpenedCalendar calendar = OpenedCalendar::FromText(TextBuffer(text), "gen.dbdat", "ZEMKO");
    const GermanCollator collator;
    AppointmentData data;
    ReadAppointmentText(data, text, "gen.dbdat", collator);
    const LineList& lines = data.DatesList;

    const Day first(2026, 1, 1), last(2026, 12, 31);
    std::vector<SpanningOccurrence> expected;
    for (const int year : {2025, 2026}) {  // the generated entries last at most 15 days
        const YearList list = calendar.BuildYearList(year);
        for (int row = 0; row < list.RowCount(); ++row) {
            for (const std::uint32_t record : list.Entries(row)) {
                const RecordFields fields(lines[record]);
                const auto date = TryParseDate(fields[RecordField::Datum]);
                const auto endDate = TryParseDate(fields[RecordField::EndDatum]);
                if (!date || !endDate || *endDate <= *date) continue;
                const Day start = list.DateOfRow(row), end = start + (*endDate - *date);
                if (end >= first && start <= last) expected.push_back({record, start, end});
            }
        }
    }
    std::sort(expected.begin(), expected.end(), [](const SpanningOccurrence& a, const SpanningOccurrence& b) {
        return std::tie(a.first, a.record) < std::tie(b.first, b.record);
    });
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(Describe(calendar.SpanningOccurrences(first, last)), Describe(expected));
}

}  // namespace
}  // namespace datolino
