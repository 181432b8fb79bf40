// What a user may throw at the viewer beyond the everyday: huge files, years at the ends of the
// calendar, dates before 1900, endless repetitions, very long lines, millions of empty lines.
// Each either works or is refused with a German message; nothing crashes or hangs.
#include <gtest/gtest.h>

#include <sstream>

#include "core/calendars/CalendarState.h"
#include "core/appfile/AppointmentFile.h"
#include "core/text/Error.h"
#include "core/opened/OpenedCalendar.h"
#include "core/records/Appointment.h"
#include "core/text/TextFile.h"
#include "core/holidays/SchoolHolidays.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "core/lists/Search.h"
#include "core/lists/TaskList.h"
#include "core/daytexts/DayDetails.h"
#include "core/yearlist/YearList.h"

namespace datolino {
namespace {

using test::CliResult;
using test::RunCommand;

using test::ErrorOf;

// A record with the fields the year list reads; the integer fields before Intervall are valid.
std::string Rec(const std::string& datum, const std::string& kind = "0", const std::string& intervall = "1",
                const std::string& subject = "Betreff") {
    // Unlike the year list test's Rec, no end date or calendar is set, and the subject is a
    // parameter so that search and detail tests can tell the records apart.
    return test::RecordLine({{2, "0"}, {3, datum}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"}, {10, subject}, {13, "0"},
                             {14, "0"}, {15, "0"}, {16, kind}, {17, intervall}, {24, "0"}, {27, "0"}});
}

// ReadAppointmentText fills data first, and the calendar table is then read from data.AdminList,
// so these two steps cannot swap. The collator is kept so that searches in the tests sort with the
// same one.
struct Loaded {
    explicit Loaded(const std::string& text) {
        ReadAppointmentText(data, text, "test.dbdat", collator);
        calendars.ResetForLoad(ReadCalendarTable(data.AdminList), collator);
    }
    GermanCollator collator;
    AppointmentData data;
    CalendarState calendars;
};

// The same text opened as the programs open it.
OpenedCalendar Opened(const std::string& text) { return OpenedCalendar::FromText(TextBuffer(std::string(text)), "test.dbdat", "ZEMKO"); }

TEST(Limits, FilesAboveOneGibibyteAreRefusedBeforeTheyAreRead) {
    test::TempDir dir;
    const auto file = dir.Write("riesig.dbdat", "");
    // Sparse: takes no disk space, but its size is one byte over the limit.
    std::filesystem::resize_file(file, kMaxFileSize + 1);
    // A size one byte over 1024 MiB is reported as 1025 MiB, so the shown size is rounded up to
    // whole MiB.
    const std::string expected = "Die Datei „" + file.string() +
                                 "“ kann nicht gelesen werden: Sie ist mit 1025 MiB größer als die erlaubten 1024 MiB.";
    EXPECT_EQ(ErrorOf([&] { ReadFileUtf8(file); }), expected);

    EXPECT_EQ(ErrorOf([&] { OpenedCalendar::Open(file, "ZEMKO"); }), expected);

    const auto ferien = dir.path() / "FerienD.dat";
    // The name FerienD.dat makes the same oversized file reach the school holiday loaders and the
    // ferien command.
    std::filesystem::rename(file, ferien);
    EXPECT_NE(ErrorOf([&] { LoadFerienTable(ferien, "2024"); }).find("größer als die erlaubten 1024 MiB"),
              std::string::npos);
    EXPECT_THROW(ReadFerienYears(ferien), DatolinoError);

    const CliResult r = RunCommand({"ferien", "Deutschland", "2024", "--dir", dir.path().string()});
    // This read error ends the ferien command with status 1. Usage errors in the next test give 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("größer als die erlaubten 1024 MiB"), std::string::npos) << r.err;
}

TEST(Limits, EveryYearArgumentOutsideOneTo9999IsAUsageError) {
    test::TempDir dir;
    const std::string file = dir.Write("t.dbdat", test::AppointmentText("", "", Rec("01.01.2025"))).string();
    const std::string ferienDir = (std::filesystem::path(DATOLINO_SOURCE_DIR) / "data" / "ferien").string();
    struct Case {
        std::vector<std::string> before, after;
        std::string what;
    };
    const std::vector<Case> commands = {
        {{"year", file}, {}, "JAHR"},
        {{"holidays"}, {}, "JAHR"},
        {{"ferien", "Deutschland"}, {"--dir", ferienDir}, "JAHR"},
    };
    for (const Case& c : commands) {
        // Each of these is rejected as text: zero, negatives, five digits, int overflow, exponent
        // notation, a leading space and the empty string. The message quotes the argument
        // unchanged, and nothing is printed to standard output.
        for (const std::string year : {"0", "-1", "10000", "99999999999", "-2147483648", "1e3", " 2024", ""}) {
            std::vector<std::string> argv = c.before;
            argv.push_back(year);
            argv.insert(argv.end(), c.after.begin(), c.after.end());
            const CliResult r = RunCommand(argv);
            EXPECT_EQ(r.status, 2) << argv[0] << " " << year;
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.what + " muss eine ganze Zahl von 1 bis 9999 sein, nicht „" + year + "“."),
                      std::string::npos)
                << r.err;
        }
        // Both ends of the range succeed for each command.
        for (const std::string year : {"1", "9999"}) {
            std::vector<std::string> argv = c.before;
            argv.push_back(year);
            argv.insert(argv.end(), c.after.begin(), c.after.end());
            EXPECT_EQ(RunCommand(argv).status, 0) << argv[0] << " " << year;
        }
    }
    // The day command takes a date; its year has four digits from 0001.
    for (const std::string date : {"01.01.0000", "01.01.10000", "31.12.99999"}) {
        const CliResult r = RunCommand({"day", file, date});
        EXPECT_EQ(r.status, 2) << date;
        EXPECT_NE(r.err.find("„" + date + "“ ist kein gültiges Datum."), std::string::npos) << r.err;
    }
    // A date at either end of years 1 to 9999 is accepted by the day command.
    EXPECT_EQ(RunCommand({"day", file, "01.01.0001"}).status, 0);
    EXPECT_EQ(RunCommand({"day", file, "31.12.9999"}).status, 0);
}

TEST(Limits, SchoolHolidayFilesWithAbsurdYearsLoadAsText) {
    test::TempDir dir;
    // A year line of 2^20 nines next to years 0, -5 and 99999. None of them is turned into a
    // number.
    const std::string absurd = "Jahr=" + std::string(1 << 20, '9');
    const std::string text = "Ferien=Sommer\nJahr=0\nNull=a:1\nENDE\nJahr=-5\nMinus=a:2\nENDE\nJahr=99999\nGross=a:3\nENDE\n" +
                             absurd + "\nLang=a:4\nENDE\nJahr=2024\nBayern=a:5\nENDE\n";
    const auto file = dir.Write("FerienD.dat", text);
    LineList lines;
    lines.Assign(ReadFileUtf8(file));
    const std::vector<std::string> years = FerienYears(lines);
    ASSERT_EQ(years.size(), 5u);  // offered as they stand, in file order
    EXPECT_EQ(years[2], "99999");
    EXPECT_EQ(years[3].size(), std::size_t{1} << 20);

    struct Case {
        std::string year, region;
    };
    // LoadFerienTable finds each section by its year text. The table has a header row and one
    // region row, and the region name is indented by two spaces.
    for (const Case& c : std::vector<Case>{{"0", "  Null"}, {"-5", "  Minus"}, {"99999", "  Gross"},
                                           {years[3], "  Lang"}, {"2024", "  Bayern"}}) {
        const FerienTable table = LoadFerienTable(file, c.year);
        ASSERT_EQ(table.RowCount(), 2u) << c.region;
        EXPECT_EQ(table.cells[1][0], c.region);
    }
    const CliResult r = RunCommand({"ferien", "Deutschland", "2024", "--dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the 2024 section is printed, as tab-separated columns.
    EXPECT_EQ(r.out, "  Region / Zeit\t  Sommer\n  Bayern\t  5\n");
}

TEST(Limits, DatesFromYearOneOnWorkWithEveryRule) {
    // 01.01.0001 is a Monday in the proleptic Gregorian calendar.
    const std::string text = test::AppointmentText(
        "", "",
        Rec("01.01.0001", "0", "1", "einmal") + "\r\n" + Rec("01.01.0001", "1", "1", "täglich") + "\r\n" +
            Rec("01.01.0001", "2", "1", "wöchentlich") + "\r\n" + Rec("31.01.0001", "3", "1", "monatlich") + "\r\n" +
            Rec("01.01.0001", "4", "1", "jährlich") + "\r\n" + Rec("29.02.0004", "4", "1", "Schalttag") + "\r\n" +
            Rec("17.03.1850", "0", "1", "vor 1900"));
    const Loaded f(text);
    const YearList one = BuildYearList(f.data.DatesList, f.calendars, 1);
    EXPECT_TRUE(one.skipped.empty());
    ASSERT_EQ(one.RowCount(), 365);
    // Row 0 of year 1 holds the single, daily, weekly and yearly records. The monthly one starts
    // on 31.01 and the leap-day one in year 4.
    EXPECT_EQ(one.EntryListText(0), "0,1,2,4");
    EXPECT_EQ(DayLabel(one.DateOfRow(0)), "M 01.01");
    std::size_t daily = 0, weekly = 0;
    std::vector<int> monthly;
    for (int row = 0; row < one.RowCount(); ++row) {
        for (std::uint32_t r : one.Entries(row)) {
            daily += r == 1;
            weekly += r == 2;
            if (r == 3) monthly.push_back(row);
        }
    }
    EXPECT_EQ(daily, 365u);
    // A weekly entry starting on 1 January visits rows 0, 7, …, 364 of a 365-day year: 53 times.
    EXPECT_EQ(weekly, 53u);
    // 31.01., then 28.02. (year 1 is no leap year), and the 28th from then on.
    ASSERT_EQ(monthly.size(), 12u);
    EXPECT_EQ(FormatDdMmYyyy(one.DateOfRow(monthly[1])), "28.02.0001");
    EXPECT_EQ(FormatDdMmYyyy(one.DateOfRow(monthly[11])), "28.12.0001");

    const YearList four = BuildYearList(f.data.DatesList, f.calendars, 4);
    // Row 59 of year 4 is 29.02, a leap day, so the daily and the leap-day records are both
    // listed.
    EXPECT_EQ(four.EntryListText(59), "1,5");  // 29.02.0004
    // Row 75 of 1850 is 17.03 (31 + 28 + 16).
    EXPECT_EQ(BuildYearList(f.data.DatesList, f.calendars, 1850).EntryListText(75), "1,6");

    // The search sorts the years before 1000 by their four digits, equal dates by subject.
    const SearchResult found = SearchEntries(f.data.DatesList, "0", f.calendars, false, kAllCategories, f.collator);
    // Records 0, 4, 1 and 2 share the date 01.01.0001 and are ordered by subject: einmal,
    // jährlich, täglich, wöchentlich.
    EXPECT_EQ(found.records, (std::vector<std::uint32_t>{0, 4, 1, 2, 3, 5, 6}));
    EXPECT_EQ(SearchRowOf(f.data.DatesList, 6)->text, "17.03.1850 vor 1900");
    EXPECT_EQ(SearchRowOf(f.data.DatesList, 0)->text, "01.01.0001 einmal");

    // The details of 01.01.0001 begin with the New Year holiday, so holidays are worked out for
    // year 1 as well.
    const std::vector<std::string> details = DetailsLines(Opened(text), 1, Day(1, 1, 1));
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details[0], "Feiertag: Neujahr");
}

TEST(Limits, ADailyEntrySinceYearOneReachesYear9999) {
    // Stepping day by day would take 3.65 million steps per build; the builder jumps there.
    const Loaded f(test::AppointmentText(
        "", "",
        Rec("01.01.0001", "1", "1") + "\r\n" + Rec("01.01.0001", "2", "1") + "\r\n" + Rec("31.01.0001", "3", "1") +
            "\r\n" + Rec("29.02.0004", "4", "1") + "\r\n" + Rec("01.01.0001", "1", "3")));
    const YearList list = BuildYearList(f.data.DatesList, f.calendars, 9999);
    std::array<std::size_t, 5> counts{};
    for (int row = 0; row < list.RowCount(); ++row)
        for (std::uint32_t r : list.Entries(row)) ++counts[r];
    // Year 9999 has 365 days, so daily gives 365. The weekly record meets its weekday 52 times,
    // monthly gives 12 and the yearly leap day gives 1.
    EXPECT_EQ(counts[0], 365u);
    EXPECT_EQ(counts[1], 52u);
    EXPECT_EQ(counts[2], 12u);
    EXPECT_EQ(counts[3], 1u);
    // 28.02.9999: the monthly entry was cut back to the 28th in February 0001, the yearly one to
    // 28.02. in 0005; it is a Sunday and lies 3651753 days after the start, not a multiple of 3.
    EXPECT_EQ(list.EntryListText(58), "0,2,3");
    // Every third day over 365 days gives 121 or 122 visits, depending on the offset of the first
    // one.
    EXPECT_EQ(counts[4], 121u);
}

TEST(Limits, ARecordLineOfOneMegabyteGoesThroughEveryView) {
    const std::string subject = "Anfang" + std::string(1 << 20, 'x') + "Ende";
    // Field 11 holds 2^20 separator bytes, which the details view turns into line breaks, next to
    // a subject of over a megabyte.
    const std::string line = test::RecordLine({{2, "1"}, {3, "05.05.2025"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"},
                                               {10, subject}, {11, std::string(1 << 20, '\x02')}, {13, "0"}, {14, "0"},
                                               {15, "0"}, {16, "0"}, {17, "1"}, {24, "0"}});
    const std::string text = test::AppointmentText("", "", line + "\r\n" + Rec("05.05.2025"));
    const Loaded f(text);
    ASSERT_EQ(f.data.DatesList.size(), 2u);
    // The stored record keeps the whole line, with nothing cut.
    EXPECT_EQ(f.data.DatesList[0].size(), line.size());

    Appointment t;
    ParseAppointment(f.data.DatesList[0], t);
    EXPECT_TRUE(t.Betreff == subject);  // not printed when it fails: a megabyte of text
    const YearList list = BuildYearList(f.data.DatesList, f.calendars, 2025);
    // Row 124 is 05.05.2025, and both records are listed there.
    EXPECT_EQ(list.EntryListText(124), "0,1");
    // Only record 0, whose field 2 is "1", is in the task list.
    EXPECT_EQ(BuildTaskList(f.data.DatesList, f.calendars, false, kAllCategories, f.collator),
              (std::vector<std::uint32_t>{0}));
    // The search text "xende" only matches across the end of the x run and "Ende", with a
    // case-insensitive match.
    EXPECT_EQ(SearchEntries(f.data.DatesList, "xende", f.calendars, false, kAllCategories, f.collator).records,
              (std::vector<std::uint32_t>{0}));
    const std::vector<std::string> details = DetailsLines(Opened(text), 0, Day(2025, 5, 5));
    // Kind, calendar, subject, time, category, then the note: 2^20 breaks give 2^20 + 1 lines.
    EXPECT_EQ(details.size(), 5u + (1u << 20) + 1u);
}

TEST(Limits, TenMillionEmptyLinesAreTenMillionEmptyRecords) {
    constexpr std::size_t kLines = 10'000'000;
    std::string text = test::AppointmentText("", "", Rec("01.02.2025", "0", "1", "Nadel"));
    text.append(kLines, '\n');
    const Loaded f(std::move(text));
    ASSERT_EQ(f.data.DatesList.size(), kLines + 1);  // the break after the last one opens no record
    EXPECT_TRUE(f.data.DatesList[kLines].empty());

    const YearList list = BuildYearList(f.data.DatesList, f.calendars, 2025);
    EXPECT_EQ(list.EntryListText(31), "0");
    EXPECT_TRUE(list.skipped.empty());
    // None of the empty records, nor the one dated record, enters the task list when the flag is
    // true.
    EXPECT_TRUE(BuildTaskList(f.data.DatesList, f.calendars, true, kAllCategories, f.collator).empty());
    EXPECT_EQ(SearchEntries(f.data.DatesList, "nadel", f.calendars, true, kAllCategories, f.collator).records,
              (std::vector<std::uint32_t>{0}));
    // The index kLines + 1 is one past the last record and yields no task row.
    EXPECT_FALSE(TaskRowOf(f.data.DatesList, kLines + 1));
}

}  // namespace
}  // namespace datolino
