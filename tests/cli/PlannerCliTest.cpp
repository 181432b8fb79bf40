// The planner's lines with the shipped school-holiday file, which this test program finds beside
// itself as datolino-cli does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

#include "core/calendars/Password.h"
#include "core/dates/Date.h"
#include "support/CliRun.h"
#include "support/SettingsHome.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

// art goes to field 2, date to 3, repeat to 16, calendars to 36 and endDate to 37; every record
// has subject "Eintrag" and fields 17 and 24 set to "1".
std::string Rec(const char* date, const char* endDate, const char* calendars = "", const char* repeat = "0",
                const char* art = "0") {
    return RecordLine({{2, art}, {3, date}, {10, "Eintrag"}, {16, repeat}, {17, "1"}, {24, "1"}, {36, calendars},
                       {37, endDate}});
}

// A line's fields between its TABs.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t at = 0, next;; at = next + 1) {
        next = line.find('\t', at);
        // When no TAB follows, next is npos and next - at stays huge, so substr takes the rest of
        // the line.
        fields.push_back(line.substr(at, next - at));
        if (next == std::string::npos) return fields;
    }
}

// Writes p.dbdat with records 0 to 5 and two calendars: Arbeit open, Privat protected by the
// scrambled "geheim".
class PlannerCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The protected calendar's password is stored scrambled with the default key, after
        // Privat's entry.
        const std::string table = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x02\x01" "Privat\x02\x02\x02" "1\x02" "0\x02" +
                                  ScramblePassword("geheim", kDefaultPasswordKey);
        file = dir.Write("p.dbdat", AppointmentText("", table,
                                                    Rec("30.01.2024", "02.02.2024", "Arbeit") + "\n" +  // 0
                                                        Rec("30.12.2024", "02.01.2025") + "\n" +        // 1
                                                        Rec("30.12.2023", "02.01.2024", "", "4") + "\n" +  // 2: yearly
                                                        Rec("05.03.2024", "07.03.2024", "Privat") + "\n" +  // 3
                                                        Rec("10.04.2024", "11.04.2024", "", "0", "1") + "\n" +  // 4: task
                                                        Rec("31.02.2024", "02.03.2024")))                   // 5
                   .string();
    }

    // The planner's line of each day, by date.
    std::map<std::string, std::string> Planner(const std::vector<std::string>& options, const std::string& input = "") {
        std::vector<std::string> argv = {"planner", file};
        argv.insert(argv.end(), options.begin(), options.end());
        const CliResult r = RunCommand(argv, input);
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<std::string, std::string> days;
        // Keyed by the first ten characters, the date; at() on a missing day throws.
        for (const std::string& line : Lines(r.out)) days[line.substr(0, 10)] = line;
        return days;
    }

    SettingsHome home;  // region 9 unless a test says otherwise
    TempDir dir;
    std::string file;
};

TEST_F(PlannerCommand, PrintsSevenFieldsForEveryDayOfTheYear) {
    const CliResult r = RunCommand({"planner", file, "2024"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 366u);
    // Six TABs, so seven fields: date, week, red mark, holiday name, school holiday, entries
    // starting, entries covering the day.
    for (const std::string& line : lines) ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
    // 01.01.2024 is a Monday of week 1; record 2 repeats yearly from 30.12 to 02.01, so its bar
    // covers the day.
    EXPECT_EQ(lines[0], "01.01.2024\t1\t*\tNeujahr\tWeihnachten\t\t2");
    // A Tuesday, so no week; record 1 starts 30.12.2024 and record 2's repetition of that year
    // covers it too.
    EXPECT_EQ(lines[365], "31.12.2024\t\t\tSilvester\tWeihnachten\t\t1,2");
    // The year list's bad record is named as `year` names it.
    EXPECT_EQ(r.err, "Datensatz 5: „31.02.2024“ ist kein gültiges Datum\n");
}

TEST_F(PlannerCommand, BarsRunOverMonthAndYearEndsAndCountEachEntryOnce) {
    const auto days = Planner({"2024"});
    // Record 2's first run, 30.12.2023 to 02.01.2024, still reaches into 2024.
    EXPECT_EQ(days.at("02.01.2024"), "02.01.2024\t\t\t\tWeihnachten\t\t2");  // began in 2023
    // The bar ends with the end date itself, so the day after is empty.
    EXPECT_EQ(days.at("03.01.2024"), "03.01.2024\t\t\t\tWeihnachten\t\t");
    // 29.01.2024 is the Monday of week 5.
    EXPECT_EQ(days.at("29.01.2024"), "29.01.2024\t5\t\t\t\t\t");
    // Record 0 starts in Arbeit and covers its own first day.
    EXPECT_EQ(days.at("30.01.2024"), "30.01.2024\t\t\t\t\t0\t0");
    EXPECT_EQ(days.at("01.02.2024"), "01.02.2024\t\t\t\t\t\t0");
    // Mariä Lichtmeß has a name but no red mark; it is the last day of record 0's bar.
    EXPECT_EQ(days.at("02.02.2024"), "02.02.2024\t\t\tMariä Lichtmeß\t\t\t0");
    EXPECT_EQ(days.at("03.02.2024"), "03.02.2024\t\t\t\t\t\t");
    // Record 4 is a task and is still listed and barred like an appointment.
    EXPECT_EQ(days.at("10.04.2024"), "10.04.2024\t\t\t\t\t4\t4");  // a task, too
    EXPECT_EQ(days.at("11.04.2024"), "11.04.2024\t\t\t\t\t\t4");
    // The yearly repetition of record 2 and record 1 both start; each is listed once.
    EXPECT_EQ(days.at("30.12.2024"), "30.12.2024\t1\t\t\tWeihnachten\t1,2\t1,2");

    const auto next = Planner({"2025"});
    EXPECT_EQ(next.at("01.01.2025"), "01.01.2025\t\t*\tNeujahr\tWeihnachten\t\t1,2");
    EXPECT_EQ(next.at("02.01.2025"), "02.01.2025\t\t\t\tWeihnachten\t\t1,2");
    // Both bars end on 02.01.2025.
    EXPECT_EQ(next.at("03.01.2025"), "03.01.2025\t\t\t\tWeihnachten\t\t");
}

TEST_F(PlannerCommand, ALockedCalendarsEntriesAppearOnlyWhenUnlocked) {
    // While Privat is locked, its record 3 appears nowhere.
    EXPECT_EQ(Planner({"2024"}).at("06.03.2024"), "06.03.2024\t\t\t\t\t\t");
    // The password comes in on standard input.
    EXPECT_EQ(Planner({"2024", "--unlock", "Privat"}, "geheim\n").at("05.03.2024"), "05.03.2024\t\t\t\t\t3\t3");
    EXPECT_EQ(Planner({"2024", "--unlock", "Privat"}, "geheim\n").at("06.03.2024"), "06.03.2024\t\t\t\t\t\t3");
    // With only Privat chosen, Arbeit's record 0 disappears even though Privat is unlocked.
    EXPECT_EQ(Planner({"2024", "--calendars", "Privat", "--unlock", "Privat"}, "geheim\n").at("30.01.2024"),
              "30.01.2024\t\t\t\t\t\t");
}

// School holidays and days off of two states, a period over New Year included.
TEST_F(PlannerCommand, ShowsTheSchoolHolidaysAndDaysOffOfTheChosenState) {
    struct Case {
        const char* region;
        const char* date;
        const char* rest;  // the fields after the date and the week
    };
    for (const Case& c : {
             Case{"9", "12.02.2024", "\t\tRosenmontag\t\t\t"},
             Case{"1", "12.02.2024", "\t\tRosenmontag\tWinter\t\t"},
             Case{"9", "08.07.2024", "\t\t\tSommer\t\t"},
             Case{"1", "08.07.2024", "\t\t\t\t\t"},
             Case{"1", "21.05.2024", "\t\t\tPfingsten\t\t"},
             Case{"9", "31.10.2024", "\t\tReformationstag\t\t\t"},
             Case{"3", "31.10.2024", "\t*\tReformationstag\tHerbst\t\t"},
             Case{"9", "01.11.2024", "\t*\tAllerheiligen\t\t\t"},
             Case{"3", "01.11.2024", "\t\tAllerheiligen\tHerbst\t\t"},
             Case{"1", "01.01.2025", "\t*\tNeujahr\tWeihnachten\t\t1,2"},
             Case{"1", "04.01.2025", "\t\t\t\t\t"},
             Case{"9", "06.01.2025", "\t\tHeilige 3 Könige\tWeihnachten\t\t"},
         }) {
        // Characters 6 to 9 of "dd.mm.yyyy" are the year.
        const std::string year(c.date + 6, 4);
        const std::string line = Planner({year, "--region", c.region}).at(c.date);
        // The date ends at offset 10 and the week field begins at 11, so the compared text starts
        // at the TAB before the red mark.
        EXPECT_EQ(line.substr(line.find('\t', 11)), c.rest) << c.date << " region " << c.region;
    }
    // 12.02.2024 is a Monday, 06.01.2025 one of week 2.
    EXPECT_EQ(Planner({"2024"}).at("12.02.2024").substr(0, 14), "12.02.2024\t7\t\t");
    EXPECT_EQ(Planner({"2025"}).at("06.01.2025").substr(0, 14), "06.01.2025\t2\t\t");
}

TEST_F(PlannerCommand, NumbersTheWeeksOnMondaysUpTo53) {
    for (const auto& [year, monday, week] : {std::tuple{"2026", "28.12.2026", "53"}, std::tuple{"2020", "28.12.2020", "53"},
                                             std::tuple{"2021", "04.01.2021", "1"}, std::tuple{"2024", "30.12.2024", "1"}}) {
        const auto days = Planner({year});
        // A Monday in late December can belong to week 53 or already to week 1.
        EXPECT_EQ(Fields(days.at(monday))[1], week) << monday;
        for (const auto& [date, line] : days)
            ASSERT_EQ(Fields(line)[1].empty(), StrToDate(date).Weekday() != std::chrono::Monday) << line;
    }
}

TEST_F(PlannerCommand, AYearWithoutSchoolHolidayDataHasNoPeriods) {
    const auto days = Planner({"2040"});
    // 2040 is a leap year, so all 366 days are listed, none with a school holiday.
    ASSERT_EQ(days.size(), 366u);
    for (const auto& [date, line] : days) ASSERT_EQ(Fields(line)[4], "") << line;
}

// Dates, red marks and entries are those of `year`, the names those of `holidays`, for every day.
TEST_F(PlannerCommand, AgreesWithYearAndHolidaysOnEveryDay) {
    for (const char* year : {"1994", "2024", "2025"}) {
        for (const char* region : {"0", "3", "9", "12"}) {
            std::map<std::string, std::string> names;
            for (const std::string& line : Lines(RunCommand({"holidays", year, "--region", region}).out))
                names[line.substr(0, 10)] = Fields(line)[2];
            const auto yearLines = Lines(RunCommand({"year", file, year, "--region", region}).out);
            const auto plannerLines = Lines(RunCommand({"planner", file, year, "--region", region}).out);
            // Both commands list the same days in the same order, so lines match by index.
            ASSERT_EQ(plannerLines.size(), yearLines.size());
            for (std::size_t i = 0; i < yearLines.size(); ++i) {
                const std::vector<std::string> y = Fields(yearLines[i]), p = Fields(plannerLines[i]);
                ASSERT_EQ(p.size(), 7u);
                ASSERT_EQ(p[0], y[0]);
                // The planner's red mark is field 3 of year and its starting entries field 2.
                ASSERT_EQ(p[2], y[3]) << p[0] << " region " << region;
                ASSERT_EQ(p[5], y[2]) << p[0];
                ASSERT_EQ(p[3], names.count(p[0]) ? names[p[0]] : "") << p[0];
            }
        }
    }
}

// An iCalendar all-day end is the day after the last: the bars are those of the same .dbdat entries.
TEST_F(PlannerCommand, BarsAnICalendarFileLikeItsOwnFormat) {
    // Event a runs 30.12.2024 with an exclusive DTEND of 03.01.2025, b repeats yearly from
    // 30.12.2023, and c is a one-hour event; their record numbers are 0, 1 and 2 in file order.
    file = dir.Write("p.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                              "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20241230\r\nDTEND;VALUE=DATE:20250103\r\n"
                              "SUMMARY:Ski\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20231230\r\nDTEND;VALUE=DATE:20240103\r\n"
                              "RRULE:FREQ=YEARLY\r\nSUMMARY:Jahreswechsel\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20240410T100000\r\nDTEND:20240410T110000\r\n"
                              "SUMMARY:Kurz\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
               .string();
    const auto days = Planner({"2024"});
    // The bar of event b from 2023 reaches 02.01.2024 and ends there, like record 2 in the .dbdat.
    EXPECT_EQ(days.at("02.01.2024"), "02.01.2024\t\t\t\tWeihnachten\t\t1");  // began in 2023
    EXPECT_EQ(days.at("03.01.2024"), "03.01.2024\t\t\t\tWeihnachten\t\t");
    // The timed event c is listed as starting but gets no bar.
    EXPECT_EQ(days.at("10.04.2024"), "10.04.2024\t\t\t\t\t2\t");
    // Both a and b start on 30.12.2024.
    EXPECT_EQ(days.at("30.12.2024"), "30.12.2024\t1\t\t\tWeihnachten\t0,1\t0,1");
    EXPECT_EQ(Planner({"2025"}).at("02.01.2025"), "02.01.2025\t\t\t\tWeihnachten\t\t0,1");
}

TEST_F(PlannerCommand, RefusesYearsItCannotShow) {
    for (const std::vector<std::string>& argv : {std::vector<std::string>{"planner", file, "0"},
                                                 {"planner", file, "2024", "--region", "16"},
                                                 {"planner", file}}) {
        const CliResult r = RunCommand(argv);
        // Year 0, region 16 and a missing year are all wrong usage.
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Aufruf: datolino-cli planner"), std::string::npos) << r.err;
    }
    // A missing file is a failure, status 1.
    EXPECT_EQ(RunCommand({"planner", (dir.path() / "fehlt.dbdat").string(), "2024"}).status, 1);
}

}  // namespace
}  // namespace datolino::test
