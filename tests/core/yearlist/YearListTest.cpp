/*
 * Checks the year list builder, which turns the record lines of a file into one row per day of a
 * chosen year. Each row holds the indices of the records listed on that day, in file order, and
 * the builder also keeps a list of records it skipped with the date text it could not read. Test
 * records are written as field lines by Rec and joined into a LineList by RawLines. Every case
 * built through the fixture's Build also runs the plain builder from the test support and expects
 * the same rows and the same number of skipped records. The cases cover single and repeating
 * entries, end dates, hidden calendars, bad dates, parses that stop early, the ends of the
 * calendar, building in two halves and in parts, and the RecordSelector that decides each record.
 */
#include <gtest/gtest.h>

#include "core/calendars/CalendarState.h"
#include "core/calendars/Password.h"
#include "core/text/Error.h"
#include "support/TestFiles.h"
#include "support/PlainYearList.h"
#include "core/yearlist/YearList.h"

#include <string_view>
#include <vector>

namespace datolino {
namespace {

using test::RecordLine;

// A record whose integer fields all hold integers, so that a parse reads it to the end.
struct Rec {
    // The defaults give a single entry (kind "0") with interval 1, no end date and no calendar, so
    // a test names only the fields it varies.
    Rec(std::string datum_, std::string kind_ = "0", std::string intervall_ = "1", std::string endetAm_ = "",
        std::string kalender_ = "")
        : datum(std::move(datum_)), kind(std::move(kind_)), intervall(std::move(intervall_)),
          endetAm(std::move(endetAm_)), kalender(std::move(kalender_)) {}

    // These map to record fields by index in Line: datum is field 3, kind 16, intervall 17,
    // endetAm 18 and kalender 36.
    std::string datum, kind, intervall, endetAm, kalender;

    std::string Line() const {
        // The fixed "0" values fill the integer fields around the repeat rule.
        // ACutShortParseKeepsNothingOfThePreviousRecord shows that putting a non-integer in one of
        // them stops the parse at that field. Field 10 holds a subject only so the record is not
        // empty.
        return RecordLine({{2, "0"}, {3, datum}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"}, {10, "Betreff"},
                           {13, "0"}, {14, "0"}, {15, "0"}, {16, kind}, {17, intervall}, {18, endetAm},
                           {24, "0"}, {27, "0"}, {36, kalender}});
    }
};

// The record's index in the list is its position in the vector, because each entry becomes one
// CRLF-ended line of the text given to LineList::Assign.
LineList RawLines(const std::vector<std::string>& records) {
    std::string text;
    // An empty string still adds a line break, so it becomes an empty record with no date. The two
    // large-file tests rely on this for their filler lines.
    for (const std::string& r : records) text += r + "\r\n";
    LineList lines;
    lines.Assign(std::move(text));
    return lines;
}

// Turns each Rec into its line and then builds the list the same way as RawLines, so record N is
// records[N].
LineList Lines(const std::vector<Rec>& records) {
    std::vector<std::string> lines;
    for (const Rec& r : records) lines.push_back(r.Line());
    return RawLines(lines);
}

// The days ("dd.mm") of the year on which Record is listed.
std::vector<std::string> DaysOf(const YearList& list, std::uint32_t record) {
    // Rows are scanned in order, so the result is in calendar order. A record that appeared twice
    // in one row would be listed twice.
    std::vector<std::string> days;
    for (int row = 0; row < list.RowCount(); ++row)
        for (std::uint32_t r : list.Entries(row))
            if (r == record) days.push_back(FormatDdMm(list.DateOfRow(row)));
    return days;
}

// The fixture's CalendarState is default-constructed, so no calendar is hidden unless a test loads
// a calendar table into it.
class YearListTest : public ::testing::Test {
protected:
    // Builds both ways and insists they agree, so every case here checks the plain rules too.
    YearList Build(const LineList& lines, int year) {
        // Only the fast result is returned, so any later check looks at the builder that the
        // program itself uses.
        YearList fast = BuildYearList(lines, calendars, year);
        YearList plain = test::PlainBuildYearList(lines, calendars, year);
        EXPECT_EQ(test::RowsOf(fast), test::RowsOf(plain)) << year;
        // For the skipped records only the counts are compared, not their record numbers or texts.
        EXPECT_EQ(fast.skipped.size(), plain.skipped.size()) << year;
        return fast;
    }
    // The single record is record 0, so DaysOf looks for index 0.
    std::vector<std::string> Days(const Rec& rec, int year) { return DaysOf(Build(Lines({rec}), year), 0); }

    CalendarState calendars;
};

// Row counts follow the Gregorian leap rule: 2000 is divisible by 400 and is a leap year, while
// 1900 and 2100 are divisible by 100 only and are not.
TEST_F(YearListTest, HasOneLabelledRowPerDay) {
    const std::vector<std::pair<int, int>> cases = {{2024, 366}, {2025, 365}, {2000, 366}, {2100, 365}, {1900, 365}};
    for (const auto& [year, rows] : cases) {
        const YearList list = Build(LineList{}, year);
        ASSERT_EQ(list.RowCount(), rows) << year;
        EXPECT_EQ(list.DateOfRow(0), Day(year, 1, 1));
        EXPECT_EQ(list.DateOfRow(rows - 1), Day(year, 12, 31));
        EXPECT_EQ(list.EntryListText(0), "");
    }
    // Row 59 is 31 + 28 days after New Year plus one. That is 29.02 in a leap year and 01.03
    // otherwise.
    EXPECT_EQ(DayLabel(Build(LineList{}, 2024).DateOfRow(59)), "D 29.02");
    EXPECT_EQ(DayLabel(Build(LineList{}, 2025).DateOfRow(59)), "S 01.03");
}

// One letter is ambiguous: 01.01.2025 is a Wednesday and 06.01 a Monday, both "M". Tuesday and
// Thursday share "D", and Saturday and Sunday share "S".
TEST_F(YearListTest, DayLabelsUseTheFirstLetterOfTheGermanDayName) {
    const std::vector<std::pair<Day, std::string>> cases = {
        {Day(2025, 1, 1), "M 01.01"}, {Day(2025, 1, 2), "D 02.01"}, {Day(2025, 1, 3), "F 03.01"},
        {Day(2025, 1, 4), "S 04.01"}, {Day(2025, 1, 5), "S 05.01"}, {Day(2025, 1, 6), "M 06.01"},
        {Day(2025, 1, 7), "D 07.01"}, {Day(2024, 12, 31), "D 31.12"},
    };
    for (const auto& [date, label] : cases) EXPECT_EQ(DayLabel(date), label);
}

// In 2025 row 364 is 31.12, row 0 is 01.01 and row 31 is 01.02. "1.2.2025" shows that a date
// without leading zeros is read as well.
TEST_F(YearListTest, SingleEntriesAreListedOnlyInTheirOwnYear) {
    const LineList lines = Lines({Rec{"31.12.2025"}, Rec{"01.01.2026"}, Rec{"01.01.2025"}, Rec{"31.12.2024"},
                                  Rec{"1.2.2025"}});
    const YearList list = Build(lines, 2025);
    EXPECT_EQ(list.EntryListText(364), "0");
    EXPECT_EQ(list.EntryListText(0), "2");
    EXPECT_EQ(list.EntryListText(31), "4");
    EXPECT_EQ(DaysOf(list, 1), std::vector<std::string>{});
    EXPECT_EQ(DaysOf(list, 3), std::vector<std::string>{});
    EXPECT_TRUE(list.skipped.empty());
}

// In 2025, 04.05 is row 123 (31 + 28 + 31 + 30 + 3) and 05.05 is row 124. The record without a
// date appears in no row and is not reported as skipped.
TEST_F(YearListTest, EntriesOfOneDayAreInFileOrderWithoutBlanks) {
    std::vector<Rec> records(8, Rec{"04.05.2025"});
    records[3].datum = records[7].datum = "05.05.2025";
    records[5].datum = "";  // no date: on no day
    const YearList list = Build(Lines(records), 2025);
    EXPECT_EQ(list.EntryListText(124), "3,7");
    EXPECT_EQ(list.EntryListText(123), "0,1,2,4,6");
    EXPECT_EQ(list.EntryListText(125), "");
    EXPECT_TRUE(list.skipped.empty());
}

// Every second day from 30.12.2024 reaches 01.01.2025 and then every odd day-of-year. That gives
// rows 0, 2, …, 364, which is 183 days.
TEST_F(YearListTest, DailyAndWeeklyEntriesStepFromTheirStart) {
    const std::vector<std::string> daily = Days(Rec{"30.12.2024", "1", "2"}, 2025);
    ASSERT_EQ(daily.size(), 183u);
    EXPECT_EQ(std::vector<std::string>(daily.begin(), daily.begin() + 3), (std::vector<std::string>{"01.01", "03.01", "05.01"}));
    EXPECT_EQ(daily.back(), "31.12");

    // Monday 23.12.2024, every second week.
    const YearList list = Build(Lines({Rec{"23.12.2024", "2", "2"}}), 2025);
    std::vector<int> rows;
    for (int row = 0; row < list.RowCount(); ++row)
        if (!list.Entries(row).empty()) rows.push_back(row);
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(FormatDdMm(list.DateOfRow(rows[0])), "06.01");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k], rows[0] + 14 * static_cast<int>(k));
        EXPECT_EQ(DayLabel(list.DateOfRow(rows[k]))[0], 'M');
    }
}

// Once a monthly entry is cut back to the last day of a short month, it keeps that shorter day
// afterwards. From 31.01.2024 it becomes the 29th from February 2024, and the 28th from February
// 2025.
TEST_F(YearListTest, MonthlyEntriesStayCutBackAtTheMonthEnd) {
    const Rec rec{"31.01.2024", "3", "1"};
    EXPECT_EQ(Days(rec, 2024), (std::vector<std::string>{"31.01", "29.02", "29.03", "29.04", "29.05", "29.06", "29.07",
                                                         "29.08", "29.09", "29.10", "29.11", "29.12"}));
    EXPECT_EQ(Days(rec, 2025), (std::vector<std::string>{"29.01", "28.02", "28.03", "28.04", "28.05", "28.06", "28.07",
                                                         "28.08", "28.09", "28.10", "28.11", "28.12"}));
    // Every second month from 31.03: May and July keep the 31st until the 30-day September.
    EXPECT_EQ(Days(Rec{"31.03.2025", "3", "2"}, 2025), (std::vector<std::string>{"31.03", "31.05", "31.07", "30.09", "30.11"}));
    // Every twelfth month visits only January: never cut back.
    EXPECT_EQ(Days(Rec{"31.01.2001", "3", "12"}, 2025), std::vector<std::string>{"31.01"});
    // Every twelfth month from 29.02.2000 visits only Februaries: 28 once 2001 was passed.
    EXPECT_EQ(Days(Rec{"29.02.2000", "3", "12"}, 2004), std::vector<std::string>{"28.02"});
    // Every 48 months from 29.02.2000 visits only years divisible by 4. Every one of them up to
    // 2096 is a leap year, so the 29th is never cut.
    EXPECT_EQ(Days(Rec{"29.02.2000", "3", "48"}, 2096), std::vector<std::string>{"29.02"});
    // The visit in 2100, which is not a leap year, cuts it to the 28th, and that carries over to
    // 2104.
    EXPECT_EQ(Days(Rec{"29.02.2000", "3", "48"}, 2104), std::vector<std::string>{"28.02"});
}

// With interval 2 from 2010 only even years from the start year on are listed. 2009, before the
// start, lists nothing.
TEST_F(YearListTest, YearlyEntriesFollowTheirIntervalAndThe29February) {
    const Rec everyTwo{"15.06.2010", "4", "2"};
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {2010, {"15.06"}}, {2011, {}}, {2012, {"15.06"}}, {2013, {}}, {2014, {"15.06"}}, {2009, {}}};
    for (const auto& [year, days] : cases) EXPECT_EQ(Days(everyTwo, year), days) << year;

    // A yearly 29.02 becomes 28.02 in the first year that is not a leap year (2009) and stays
    // there, even in the leap year 2012.
    const Rec leapDay{"29.02.2008", "4", "1"};
    const std::vector<std::pair<int, std::vector<std::string>>> leap = {
        {2008, {"29.02"}}, {2009, {"28.02"}}, {2010, {"28.02"}}, {2011, {"28.02"}}, {2012, {"28.02"}}, {2007, {}}};
    for (const auto& [year, days] : leap) EXPECT_EQ(Days(leapDay, year), days) << year;

    // Every fourth year only meets leap years until 2100.
    EXPECT_EQ(Days(Rec{"29.02.2008", "4", "4"}, 2096), std::vector<std::string>{"29.02"});
    EXPECT_EQ(Days(Rec{"29.02.2008", "4", "4"}, 2104), std::vector<std::string>{"28.02"});
}

// In these cases the end date counts as a day of the entry: a visit that falls on it is listed, as
// with 10.01 and 15.06.2025. The monthly case is cut to 28.02 and is listed because that equals
// the end date.
TEST_F(YearListTest, EndetAmEndsTheRepetition) {
    struct Case {
        Rec rec;
        int year;
        std::vector<std::string> days;
    };
    const std::vector<Case> cases = {
        {{"01.01.2020", "1", "1", "31.12.2024"}, 2025, {}},
        {{"01.01.2025", "1", "3", "10.01.2025"}, 2025, {"01.01", "04.01", "07.01", "10.01"}},
        {{"06.01.2025", "2", "1", "19.01.2025"}, 2025, {"06.01", "13.01"}},
        {{"31.01.2025", "3", "1", "28.02.2025"}, 2025, {"31.01", "28.02"}},
        {{"15.06.2010", "4", "1", "14.06.2025"}, 2025, {}},
        {{"15.06.2010", "4", "1", "15.06.2025"}, 2025, {"15.06"}},
        {{"15.06.2010", "4", "1", "01.01.2025"}, 2024, {"15.06"}},
        // An end before the start lists nothing, not even the start.
        {{"10.01.2025", "1", "1", "09.01.2025"}, 2025, {}},
    };
    // The datum and end date are streamed with each failure because several cases share a year and
    // a kind.
    for (const Case& c : cases) EXPECT_EQ(Days(c.rec, c.year), c.days) << c.rec.datum << " " << c.rec.endetAm;
}

// Only "1" to "4", and "+1" which acts like "1", repeat. "5" and "-1" list nothing. Every other
// text, including an empty one, a leading space and a number too large for an int, lists the entry
// once, on its start day. The end date 11.03 limits "+1" to two days.
TEST_F(YearListTest, RepeatKindOutsideOneToFourListsOnceOrNever) {
    struct Case {
        std::string kind;
        std::vector<std::string> days;
    };
    const std::vector<Case> cases = {
        {"", {"10.03"}}, {"x", {"10.03"}}, {" 1", {"10.03"}}, {"0", {"10.03"}}, {"+1", {"10.03", "11.03"}},
        {"5", {}},       {"-1", {}},      {"99999999999", {"10.03"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Days(Rec{"10.03.2025", c.kind, "1", "11.03.2025"}, 2025), c.days) << "kind " << c.kind;
}

// Once the calendar table is loaded, the records of Privat are not listed, whether the name is
// spelt "Privat" or "privat". Record 2 repeats daily and would otherwise fill row 31 too. The
// entry without a date is not listed either.
TEST_F(YearListTest, HiddenCalendarsAndEntriesWithoutDateAreNotListed) {
    const std::string table = std::string("Kalender=Arbeit\x02\x02\x02") + "0\x02" + "0\x02\x01" + "Privat\x02\x02\x02" +
                              "1\x02" + "0\x02" + ScramblePassword("geheim", "ZEMKO");
    GermanCollator collator;
    // The table is loaded into the fixture's own CalendarState, so Build sees it through the
    // member calendars.
    calendars.ResetForLoad(ReadCalendarTable({table}), collator);
    const LineList lines = Lines({Rec{"01.02.2025", "0", "1", "", "Privat"}, Rec{"01.02.2025", "0", "1", "", "Arbeit"},
                                  Rec{"01.02.2025", "1", "1", "", "privat"}, Rec{"", "1"},
                                  Rec{"31.02.2025", "0", "1", "", "Privat"}});
    // Row 31 is 01.02.2025, so only record 1 (Arbeit) may remain.
    const YearList list = Build(lines, 2025);
    EXPECT_EQ(list.EntryListText(31), "1");
    EXPECT_TRUE(list.skipped.empty());  // the hidden record's date is never read
}

// GotoRow returns the day's offset from 1 January of the given year. A day before that year gives
// a negative offset (30.12.2025 against 2026 is -2), while 01.01.2026 against 2025, one past row
// 364, gives no row.
TEST_F(YearListTest, GotoRowCountsDaysFromNewYear) {
    const std::vector<std::tuple<int, Day, std::optional<int>>> cases = {
        {2025, Day(2025, 1, 1), 0},     {2025, Day(2025, 12, 31), 364}, {2024, Day(2024, 12, 31), 365},
        {2025, Day(2026, 1, 1), std::nullopt}, {2026, Day(2025, 12, 30), -2},
        {2025, Day(2025, 3, 1), 59},
    };
    for (const auto& [year, date, row] : cases) EXPECT_EQ(GotoRow(year, date), row) << year << " " << FormatDdMmYyyy(date);
}

// Rows 59, 61 and 62 are 01.03, 03.03 and 04.03.2025. The records with an unreadable date are
// missing from every row, and the others are still listed.
TEST_F(YearListTest, ABadDateSkipsOnlyItsRecordAndIsReported) {
    const LineList lines = Lines({
        Rec{"01.03.2025"},
        Rec{"31.02.2025"},                      // field 3 is no date
        Rec{"02.03.2025", "1", "1", "32.01.2026"},  // EndetAm is no date
        Rec{"03.03.2025", "0", "1", "Unsinn"},  // EndetAm of a single entry is never read
        Rec{"1.3.25", "5"},                     // the date is read before the kind
        Rec{"04.03.2025"},
    });
    const YearList list = Build(lines, 2025);
    EXPECT_EQ(list.EntryListText(59), "0");
    EXPECT_EQ(list.EntryListText(61), "3");
    EXPECT_EQ(list.EntryListText(62), "5");
    // Each skipped entry keeps the record's index and the text that failed, in file order. A bad
    // end date is reported only for a repeating record, and a bad start is reported even when kind
    // "5" would list nothing.
    ASSERT_EQ(list.skipped.size(), 3u);
    EXPECT_EQ(list.skipped[0].record, 1u);
    EXPECT_EQ(list.skipped[0].text, "31.02.2025");
    EXPECT_EQ(list.skipped[1].record, 2u);
    EXPECT_EQ(list.skipped[1].text, "32.01.2026");
    EXPECT_EQ(list.skipped[2].record, 4u);
    EXPECT_EQ(list.skipped[2].text, "1.3.25");
}

// Each record is parsed afresh. Fields that a stopped parse did not reach must not keep the values
// of the record parsed before it.
TEST_F(YearListTest, ACutShortParseKeepsNothingOfThePreviousRecord) {
    const Rec ending{"01.01.2025", "1", "3", "10.01.2025"};
    const std::string cutAtField7 = RecordLine({{2, "0"}, {3, "01.01.2025"}, {6, "0"}, {7, "x"}, {16, "1"}, {17, "3"}, {18, "10.01.2025"}});
    const std::string noArt = RecordLine({{2, "Termin"}, {3, "01.01.2025"}, {16, "1"}, {17, "3"}});
    const std::string noIntervall = RecordLine({{2, "0"}, {3, "01.01.2025"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"},
                                                {13, "0"}, {14, "0"}, {15, "0"}, {16, "2"}, {18, "07.01.2025"}});
    // Records 0 and 2 are the same complete record around the broken one, so a value left over
    // from the previous record would show in record 1 or 3.
    const LineList lines = RawLines({ending.Line(), cutAtField7, ending.Line(), noArt, noIntervall});
    const YearList list = Build(lines, 2025);
    EXPECT_EQ(DaysOf(list, 0).size(), 4u);
    // Intervall and EndetAm were not read: every day of the year, not the first record's rule.
    EXPECT_EQ(DaysOf(list, 1).size(), 365u);
    // The parse stopped at field 2, so Datum is empty: no date, reported.
    EXPECT_TRUE(DaysOf(list, 3).empty());
    ASSERT_EQ(list.skipped.size(), 1u);
    EXPECT_EQ(list.skipped[0].record, 3u);
    EXPECT_EQ(list.skipped[0].text, "");
    // An empty Intervall stops the parse before EndetAm: weekly without end.
    EXPECT_EQ(DaysOf(list, 4).size(), 53u);
}

TEST_F(YearListTest, IntervalZeroOrNegativeStepsLikeOne) {
    struct Case {
        std::string kind, intervall;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"1", "0", 365}, {"1", "-3", 365}, {"2", "0", 53}, {"2", "-2147483648", 53},
        {"3", "0", 12},  {"3", "-1", 12},  {"4", "0", 1},  {"4", "-7", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Days(Rec{"01.01.2020", c.kind, c.intervall}, 2025).size(), c.count) << c.kind << " " << c.intervall;
}

// Intervals of INT_MAX from either end of the range must give no date outside years 1 to 9999.
// Each year is built here without error, and the plain builder agrees with the fast one.
TEST_F(YearListTest, HugeStepsAndTheEdgesOfTheCalendarStayInRange) {
    const std::vector<Rec> records = {
        {"31.12.9999", "1", "2147483647"}, {"31.12.9999", "2", "2147483647"}, {"31.12.9999", "3", "2147483647"},
        {"31.12.9999", "4", "2147483647"}, {"01.01.0001", "1", "2147483647"}, {"01.01.0001", "3", "2147483647"},
        {"31.01.0001", "3", "1"},          {"29.02.0004", "4", "4"},          {"01.01.0001", "2", "1"},
        {"31.12.9998", "3", "1"},          {"01.01.0001", "4", "9999"},       {"29.02.9996", "4", "2147483647"},
    };
    const LineList lines = Lines(records);
    // These builds only have to finish with both builders agreeing, which Build itself checks.
    for (int year : {1, 4, 9996, 9999}) Build(lines, year);
    const YearList last = Build(lines, 9999);
    // Records 0–3 start on 31.12.9999, and the huge step only lists that start.
    EXPECT_EQ(last.EntryListText(364), "0,1,2,3");
    EXPECT_EQ(last.EntryListText(30), "9");     // 31.01: cut back only in February
    EXPECT_EQ(last.EntryListText(27), "6");     // 28.01: cut back since February of year 1
    // Row 58 is 28.02.9999. Record 6 was cut to the 28th in February 0001, and record 9 starts on
    // 31.12.9998 and is cut only in this February.
    EXPECT_EQ(last.EntryListText(58), "6,9");
    // In year 1 the huge steps list only their start (records 4 and 5). Record 8 is weekly and
    // record 10 is yearly every 9999 years, so its next visit would be year 10000.
    EXPECT_EQ(Build(lines, 1).EntryListText(0), "4,5,8,10");
}

// A large file is listed in two halves at once: every day keeps its records in file order across
// the cut, and the bad dates of both halves are reported in file order.
TEST_F(YearListTest, AFileListedInTwoHalvesKeepsFileOrder) {
    // 30001 lines, so cut is 15000 and the records are split into the halves 0–14999 and
    // 15000–30000.
    std::vector<std::string> lines(30001);  // empty lines: records without a date
    const std::size_t cut = lines.size() / 2;
    const std::vector<std::pair<std::size_t, Rec>> placed = {
        {0, Rec{"03.03.2025"}},
        {1, Rec{"30.02.2025"}},
        {2, Rec{"01.01.2020", "1", "1"}},
        {cut - 2, Rec{"29.02.2025"}},
        {cut - 1, Rec{"03.03.2025"}},
        {cut, Rec{"31.12.2024", "2", "1"}},
        {cut + 1, Rec{"03.03.2025", "0", "1", "", "Arbeit"}},
        {cut + 2, Rec{"15.01.2025", "3", "1", "32.12.2025"}},
        {cut + 3, Rec{"31.01.2024", "3", "1"}},
        {lines.size() - 1, Rec{"03.03.2025", "4", "1"}},
    };
    for (const auto& [at, rec] : placed) lines[at] = rec.Line();
    const YearList list = Build(RawLines(lines), 2025);
    const auto n = [&](std::size_t record) { return std::to_string(record); };
    // Row 61 is 03.03.2025. Record 2 is daily, the Arbeit record is listed because no calendar
    // table is loaded in this test, and the last record is yearly and listed on its start day.
    EXPECT_EQ(list.EntryListText(61), "0,2," + n(cut - 1) + "," + n(cut + 1) + "," + n(lines.size() - 1));
    // 31.12.2024 and 04.03.2025 are both Tuesdays, so the weekly record cut falls on row 62.
    EXPECT_EQ(list.EntryListText(62), "2," + n(cut));
    EXPECT_EQ(list.EntryListText(63), "2");
    // Row 58 is 28.02.2025. The monthly record from 31.01.2024 was cut to the 29th in 2024 and to
    // the 28th in February 2025.
    EXPECT_EQ(list.EntryListText(58), "2," + n(cut + 3));
    ASSERT_EQ(list.skipped.size(), 3u);
    EXPECT_EQ(list.skipped[0].record, 1u);
    // 29.02.2025 and 30.02.2025 do not exist, and the end date 32.12.2025 of the monthly record is
    // no date either. The records come from both halves, so the order of the reports is checked
    // across the cut.
    EXPECT_EQ(list.skipped[1].record, cut - 2);
    EXPECT_EQ(list.skipped[2].record, cut + 2);
    EXPECT_EQ(list.skipped[2].text, "32.12.2025");
}

// In parts, each run of days holds exactly the whole list's entries for those days and nothing
// else, for a part of one day, an uneven part and the whole year; a cut between the two halves of
// the records, repeating entries and bad dates included.
TEST_F(YearListTest, InPartsEachRunOfDaysIsTheWholeListsOwn) {
    // Record 1 (30.02) is the only bad date, so every part must report exactly it. The other
    // records repeat across the year so that they fall into many parts.
    std::vector<std::string> lines(30001);
    lines[0] = Rec{"03.03.2024", "1", "3"}.Line();
    lines[1] = Rec{"30.02.2024"}.Line();
    lines[2] = Rec{"29.02.2024", "4", "1"}.Line();
    lines[15000] = Rec{"31.12.2024"}.Line();
    lines[15001] = Rec{"01.01.2020", "2", "1"}.Line();
    lines[15002] = Rec{"05.11.2023", "2", "3"}.Line();  // every third week from the year before
    lines[30000] = Rec{"03.03.2024"}.Line();
    const LineList dates = RawLines(lines);
    // The whole list is built once and is the reference for every part size.
    const YearList whole = BuildYearList(dates, calendars, 2024);
    for (const int partDays : {1, 100, 366, 400}) {
        int next = 0;
        // Parts come in order and each starts where the last one ended. Each has all 366 rows, but
        // only rows from..to-1 are filled. A part size of 400 is clipped to a single part ending
        // at 366.
        BuildYearListInParts(dates, calendars, 2024, partDays, [&](const YearList& part, int from, int to) {
            ASSERT_EQ(from, next);
            ASSERT_EQ(to, std::min(from + partDays, 366));
            next = to;
            ASSERT_EQ(part.RowCount(), 366);
            for (int row = 0; row < 366; ++row)
                ASSERT_EQ(part.EntryListText(row), row >= from && row < to ? whole.EntryListText(row) : "")
                    << partDays << " row " << row;
            ASSERT_EQ(part.skipped.size(), 1u);
            EXPECT_EQ(part.skipped[0].record, 1u);
        });
        EXPECT_EQ(next, 366) << partDays;
    }
    // In 2024 row 59 is 29.02 and row 62 is 03.03.
    EXPECT_EQ(whole.EntryListText(59), "2");             // 29.02, yearly
    EXPECT_EQ(whole.EntryListText(62), "0,30000");  // 03.03
}

// Years must lie in 1..9999: both neighbours outside that range throw DatolinoError.
TEST_F(YearListTest, RefusesYearsOutsideTheCalendar) {
    EXPECT_THROW(BuildYearList(LineList{}, calendars, 0), DatolinoError);
    EXPECT_THROW(BuildYearList(LineList{}, calendars, 10000), DatolinoError);
}

// The one rule of which records are listed, with a year to look at and for all days at once (as
// the iCalendar export asks): which kind, which day, which bad date text is reported.
TEST(RecordSelector, DecidesListingAndReportsTheBadDateTheYearListReports) {
    using Kind = ListedRecord::Kind;
    // Each case gives the expected decision for the year 2024 and the one for all days at once.
    // bad is checked only when the all-days decision is BadDate.
    struct Case {
        Rec rec;
        Kind inYear2024;
        Kind anyYear;
        std::string_view bad;  // the text reported, for BadDate
    };
    // A date outside 2024 or an end before 2024 is NotListed for the year but still listed for all
    // days. An end date before the start, a kind outside the repeating ones, or a hidden calendar
    // is NotListed for both, even when the date is bad. A bad end date is BadDate only for a
    // repeating kind, and a non-integer interval still repeats.
    const std::vector<Case> cases = {
        {Rec(""), Kind::NotListed, Kind::NotListed, ""},
        {Rec("05.03.2024"), Kind::Once, Kind::Once, ""},
        {Rec("05.03.2023"), Kind::NotListed, Kind::Once, ""},
        {Rec("31.02.2024"), Kind::BadDate, Kind::BadDate, "31.02.2024"},
        {Rec("31.02.2024", "5"), Kind::BadDate, Kind::BadDate, "31.02.2024"},
        {Rec("05.03.2024", "5"), Kind::NotListed, Kind::NotListed, ""},
        {Rec("05.03.2024", "-1"), Kind::NotListed, Kind::NotListed, ""},
        {Rec("05.03.2024", "x"), Kind::Once, Kind::Once, ""},
        {Rec("05.03.2020", "1"), Kind::Repeating, Kind::Repeating, ""},
        {Rec("05.03.2020", "3", "1", "31.12.2023"), Kind::NotListed, Kind::Repeating, ""},
        {Rec("05.03.2020", "3", "1", "30.02.2030"), Kind::BadDate, Kind::BadDate, "30.02.2030"},
        {Rec("05.03.2020", "4", "1", "01.01.2020"), Kind::NotListed, Kind::NotListed, ""},
        {Rec("05.03.2024", "2", "x"), Kind::Repeating, Kind::Repeating, ""},
        {Rec("05.03.2024", "2", "1", "", "Privat"), Kind::NotListed, Kind::NotListed, ""},
        {Rec("31.02.2024", "0", "1", "", "Privat"), Kind::NotListed, Kind::NotListed, ""},
    };
    GermanCollator collator;
    CalendarState calendars;
    calendars.ResetForLoad(ReadCalendarTable({std::string("Kalender=Privat\x02\x02\x02") + "1\x02" + "0\x02" +
                                              ScramblePassword("geheim", "ZEMKO")}),
                           collator);
    // The span restricts the first Select to 2024; the second Select, given no span, decides for
    // all days.
    const YearSpan year = SpanOfYear(2024);
    for (const Case& c : cases) {
        const std::string line = c.rec.Line();
        // A fresh selector for each case, so no state from an earlier line can reach this one.
        RecordSelector selector(calendars);
        const ListedRecord inYear = selector.Select(line, &year);
        EXPECT_EQ(inYear.kind, c.inYear2024) << line;
        const ListedRecord any = selector.Select(line);
        EXPECT_EQ(any.kind, c.anyYear) << line;
        if (any.kind == Kind::BadDate) {
            EXPECT_EQ(any.badDate, c.bad) << line;
        } else if (any.kind != Kind::NotListed) {
            EXPECT_EQ(any.date, TryParseDate(c.rec.datum)) << line;
        }
    }
    // Art no integer: the parse stops before Datum, which the repeating record then lacks.
    std::string cut = Rec("05.03.2024", "1").Line();
    ASSERT_EQ(cut.substr(0, 3), "\x01" "0\x01");
    cut[1] = 'x';
    RecordSelector selector(calendars);
    const ListedRecord listed = selector.Select(cut);
    // The kind is still Repeating ("1"), but Datum was never read, so the record is reported as a
    // bad date with empty text.
    EXPECT_EQ(listed.kind, Kind::BadDate);
    EXPECT_EQ(listed.badDate, "");
}

}  // namespace
}  // namespace datolino
