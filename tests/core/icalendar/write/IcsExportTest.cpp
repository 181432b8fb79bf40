/*
 * Exercises the export-ics command end to end: each test writes records into a temporary
 * appointment file, runs the CLI in process with string streams for stdin, stdout and stderr, and
 * parses the output with libical through test::IcalStream. The main property test generates 900
 * records from a fixed seed and checks, year by year, that libical expands each record to exactly
 * the days the year list shows, and that stderr names exactly the records the year list reports
 * plus dated-less appointments. The other tests pin single behaviours: calendar selection and
 * unlocking, reported dates with status 3, entries on no day, tasks as VTODO, text escaping and
 * spans, month-end overrides, oversized intervals and UIDs.
 */
#include "core/icalendar/write/IcsExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "core/calendars/Password.h"
#include "cli/Commands.h"
#include "cli/CommandCalendar.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/write/LibicalReader.h"
#include "support/TestFiles.h"
#include "core/records/RecordFields.h"
#include "core/records/SkippedRecords.h"

namespace datolino {
namespace {

struct Result {
    int status;
    std::string out, err;
};

// The input string stands in for stdin, so a password prompt reads, say, "geheim\n" from it.
Result RunCommand(const std::vector<std::string>& argv, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    const int status = cli::RunCli(argv, io);
    return {status, out.str(), err.str()};
}

// Arbeit is open, Privat protected by "geheim".
std::string CalendarTable() {
    // The literals are split after each "\x02" because a hex escape would otherwise swallow the
    // following digit, turning "\x02" "0" into the single character "\x020".
    return "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x02\x01" "Privat\x02\x02\x02" "1\x02" "0\x02" +
           ScramblePassword("geheim", kDefaultPasswordKey);
}

// A record line whose integer fields hold 0, so that a parse reads it to the end.
std::string Record(std::map<int, std::string> fields) {
    // emplace leaves fields the caller set untouched, so only the missing integer fields become
    // "0".
    for (const int n : {2, 6, 7, 8, 9, 13, 14, 15, 16, 17, 24, 27}) fields.emplace(n, "0");
    std::string line;
    // Fields are numbered from 1 and joined by '\x01', with no separator after field 52.
    for (int n = 1; n <= 52; ++n) {
        if (n > 1) line += '\x01';
        if (const auto it = fields.find(n); it != fields.end()) line += it->second;
    }
    return line;
}

std::string JoinLines(const std::vector<std::string>& records) {
    std::string joined;
    // Records are joined by CR LF with none after the last.
    for (std::size_t i = 0; i < records.size(); ++i) joined += (i ? "\r\n" : "") + records[i];
    return joined;
}

class IcsExportCli : public ::testing::Test {
protected:
    // Runs before each test, so every export reads its settings from the empty temporary config
    // directory.
    void SetUp() override {
        // The password key comes from the settings; keep the user's own out of the test.
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    }

    std::string WriteFile(const std::vector<std::string>& records, const std::string& name = "a.dbdat") {
        return dir.Write(name, test::AppointmentText("", CalendarTable(), JoinLines(records))).string();
    }

    // The components of the stream by record number, in stream order.
    static std::map<std::size_t, std::vector<icalcomponent*>> ByRecord(const test::IcalStream& stream) {
        std::map<std::size_t, std::vector<icalcomponent*>> out;
        // A record exported as a master plus overrides yields several components, all under the
        // same record number, kept in stream order.
        for (icalcomponent* c : stream.Components()) out[test::RecordOfUid(icalcomponent_get_uid(c))].push_back(c);
        return out;
    }

    test::TempDir config;
    test::TempDir dir;
};

// Every physical line ends in CR LF and holds at most 75 octets before it.
void ExpectWellFormedLines(const std::string& stream) {
    // ASSERT stops only this helper, not the calling test; lengths count octets, so each byte of a
    // UTF-8 character counts.
    std::size_t pos = 0;
    while (pos < stream.size()) {
        const std::size_t lf = stream.find('\n', pos);
        ASSERT_NE(lf, std::string::npos) << "unterminated last line";
        // An empty physical line, a bare LF right after the previous one, fails here.
        ASSERT_GT(lf, pos);
        ASSERT_EQ(stream[lf - 1], '\r') << stream.substr(pos, lf - pos);
        // The length excludes CR and LF: "END:VCALENDAR\r\n" at pos 0 has lf = 14 and length 13.
        EXPECT_LE(lf - 1 - pos, 75u) << stream.substr(pos, lf - pos);
        pos = lf + 1;
    }
}

// ---- The property: a calendar starts every record on exactly the days the year list lists it.

std::string Two(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

std::string DateText(int d, int m, int y) { return Two(d) + "." + Two(m) + "." + std::to_string(y); }

int LengthOf(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m runs from 1 to 12.
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Records of every repeat kind, drawn from a fixed seed: starts 1990-2030 with many month ends
// and 29 February, intervals 1-5 and a few others, with and without an end of the repetition,
// timed and all-day, tasks and appointments, and a few records that the year list reports or
// passes over.
std::vector<std::string> GeneratedRecords(std::size_t count, std::uint64_t seed) {
    // mt19937_64 is fully specified by the standard, so the same seed yields the same records
    // everywhere.
    std::mt19937_64 rng(seed);
    // Both bounds are inclusive: hi - lo + 1 possible values.
    const auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1)); };
    std::vector<std::string> records;
    for (std::size_t i = 0; i < count; ++i) {
        std::map<int, std::string> f;
        const bool task = pick(0, 99) < 30;
        f[2] = task ? "1" : "0";
        const int r = pick(0, 99);
        // Kinds come out as about 10 % "0", 12 % "1", 12 % "2", 33 % "3", 28 % "4" and 5 % one of
        // the odd values.
        const std::string kind = r < 10 ? "0" : r < 22 ? "1" : r < 34 ? "2" : r < 67 ? "3" : r < 95 ? "4"
                                 : std::vector<std::string>{"5", "-1", "x", ""}[static_cast<std::size_t>(pick(0, 3))];
        f[16] = kind;

        int y = pick(1990, 2030), m = pick(1, 12), d = 0;
        const int form = pick(0, 99);
        if (form < 45) {
            // Clamped to the month: February 2023 picks 29 to 31 and always gets 28.
            d = std::min(pick(29, 31), LengthOf(y, m));  // month ends
        } else if (form < 60) {
            // 1992 + 4k for k 0 to 9 gives 1992 to 2028, all leap years without a century.
            y = 1992 + 4 * pick(0, 9);  // 29 February
            m = 2;
            d = 29;
        } else {
            d = pick(1, LengthOf(y, m));
        }
        f[3] = DateText(d, m, y);
        const Day start = Day(y, static_cast<unsigned>(m), static_cast<unsigned>(d));

        const int iv = pick(0, 99);
        // Intervals: 80 % from 1 to 5, 4 % "0", 3 % "-3" and the rest one of 6, 12, 16 or 48.
        f[17] = iv < 80 ? std::to_string(pick(1, 5)) : iv < 84 ? "0" : iv < 87 ? "-3"
                : std::to_string(std::vector<int>{6, 12, 16, 48}[static_cast<std::size_t>(pick(0, 3))]);
        if (pick(0, 99) < 50) {
            // How far the end reaches depends on the kind (400 days for "1", 3000 for "2", 40000
            // otherwise); the low bound of -40 puts some ends before the start.
            const int reach = kind == "1" ? 400 : kind == "2" ? 3000 : 40000;
            f[18] = FormatDdMmYyyy(start + pick(-40, reach));
        }
        if (pick(0, 99) < 50) {
            f[24] = "0";
            // Start and end are drawn independently, so the end can lie before the start.
            const int from = pick(0, 23 * 60 + 59);
            f[4] = Two(from / 60) + ":" + Two(from % 60);
            const int to = pick(0, 23 * 60 + 59);
            f[5] = Two(to / 60) + ":" + Two(to % 60);
        } else {
            f[24] = "1";
        }
        if (pick(0, 99) < 70) f[37] = FormatDdMmYyyy(start + pick(0, 3));
        // Every seventh subject carries a comma, a semicolon and non-ASCII text, which the export
        // has to escape.
        f[10] = "Eintrag " + std::to_string(i) + (i % 7 == 0 ? ", mit Komma; und „Umlauten“ äöü" : "");
        // '\x02' separates the lines of the note.
        if (i % 5 == 0) f[11] = "Zeile eins\x02Zeile zwei";
        if (task) f[15] = pick(0, 1) ? "1" : "0";

        // Now and then what the year list reports or reads in its own way.
        const int odd = pick(0, 199);
        // pick(0, 199) makes each single case about 0.5 % of records; the case of odd 3 to 5 takes
        // 1.5 %.
        if (odd == 0) f[3] = "30.02." + std::to_string(y);         // no date: reported
        else if (odd == 1) f[3] = "";                               // no date: never listed
        else if (odd == 2) f[18] = "31.04.2020";                    // bad end: reported if repeating
        else if (odd < 6) f[6] = "";                                // parse stops: Intervall 0, no end
        else if (odd == 6) f[2] = "x";                              // parse stops before Datum
        else if (odd == 7) f[36] = "Privat";                        // hidden
        records.push_back(Record(f));
    }
    return records;
}

// The year list's days of each record in Year.
std::map<std::size_t, std::vector<Day>> ListedDays(const YearList& list) {
    // Days of each record in row order, so the comparison with libical's days is order-sensitive.
    std::map<std::size_t, std::vector<Day>> days;
    for (int row = 0; row < list.RowCount(); ++row)
        for (const std::uint32_t record : list.Entries(row)) days[record].push_back(list.DateOfRow(row));
    return days;
}

std::map<std::size_t, std::vector<Day>> WithoutEmpty(std::map<std::size_t, std::vector<Day>> days) {
    std::erase_if(days, [](const auto& entry) { return entry.second.empty(); });
    return days;
}

std::string Days(const std::vector<Day>& days) {
    std::string text;
    for (const Day d : days) text += FormatDdMmYyyy(d) + " ";
    return text;
}

TEST_F(IcsExportCli, LibicalExpandsExactlyTheYearListsDaysForEveryRecord) {
    // 900 records from the seed 0x1CA1.
    const std::vector<std::string> records = GeneratedRecords(900, 0x1CA1);
    const std::string file = WriteFile(records);
    const Result r = RunCommand({"export-ics", file});
    ExpectWellFormedLines(r.out);
    test::IcalStream stream(r.out);
    ASSERT_TRUE(stream.Parsed());
    EXPECT_EQ(stream.ErrorCount(), 0);

    std::istringstream in;
    std::ostringstream err;
    const cli::CommandCalendar s = cli::OpenCommandCalendar(file, cli::Args{}, in, err);

    // The generated set has to contain reported records, or the stderr check would prove nothing.
    const YearList reference = s.calendar.BuildYearList(2024);
    ASSERT_FALSE(reference.skipped.empty());
    // Named: what the year list reports, and the appointments without a date, which iCalendar
    // cannot hold.
    std::map<std::size_t, std::string> named;
    // A map keyed by record puts the expected stderr lines in record order; emplace below keeps a
    // year-list report for a record already named.
    for (const SkippedRecord& skipped : reference.skipped) named[skipped.record] = SkippedRecordLine(skipped);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (const RecordFields f(records[i]); f[RecordField::Datum].empty() && !IsTaskKind(f[RecordField::Art]))
            named.emplace(i, "Datensatz " + std::to_string(i) + ": Termin ohne Datum; ein iCalendar-Termin braucht einen Beginn");
    std::string expectedErr;
    for (const auto& [record, line] : named) expectedErr += line + "\n";
    EXPECT_EQ(r.err, expectedErr);
    EXPECT_EQ(r.status, 3);

    std::size_t compared = 0;
    // The years include 2000 and 2096 (leap), 2100 (a century, not leap) and 2031, which lies
    // after every generated start.
    for (const int year : {1990, 2000, 2024, 2025, 2028, 2029, 2030, 2031, 2096, 2100}) {
        const auto listed = ListedDays(s.calendar.BuildYearList(year));
        const auto started = WithoutEmpty(stream.StartDays(year));
        // The union of both sides makes a record present on only one side show as days against an
        // empty list.
        std::set<std::size_t> all;
        for (const auto& [record, days] : listed) all.insert(record);
        for (const auto& [record, days] : started) all.insert(record);
        for (const std::size_t record : all) {
            const auto l = listed.find(record), st = started.find(record);
            const std::vector<Day> want = l == listed.end() ? std::vector<Day>{} : l->second;
            const std::vector<Day> got = st == started.end() ? std::vector<Day>{} : st->second;
            EXPECT_EQ(got, want) << "year " << year << ", record " << record << "\n" << records[record]
                                 << "\nlibical:   " << Days(got) << "\nyear list: " << Days(want);
            compared += want.size();
        }
    }
    // Guards against a generation that compares almost nothing.
    EXPECT_GT(compared, 20000u);  // the comparison covers more than a handful of days
}

// ---- Single behaviours.

TEST_F(IcsExportCli, ProtectedCalendarsOnlyWhenUnlocked) {
    // One record each without a calendar, in Arbeit, in Privat and in both.
    const std::string file = WriteFile({
        Record({{3, "01.03.2024"}, {10, "ohne Kalender"}}),
        Record({{3, "02.03.2024"}, {10, "Arbeit"}, {36, "Arbeit"}}),
        Record({{3, "03.03.2024"}, {10, "Privat"}, {36, "Privat"}}),
        Record({{3, "04.03.2024"}, {10, "beide"}, {36, "Privat,Arbeit"}}),
    });
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::set<std::size_t> records;
        std::string err;
    } cases[] = {
        {{}, "", {0, 1, 3}, ""},
        {{"--unlock", "Privat"}, "geheim\n", {0, 1, 2, 3}, ""},
        {{"--unlock", "Privat"}, "falsch\n", {0, 1, 3}, "Falsches Passwort\n"},
        {{"--calendars", "Arbeit"}, "", {0, 1, 3}, ""},
        {{"--calendars", "Privat"}, "", {0}, ""},
        {{"--calendars", "Privat", "--unlock", "Privat"}, "geheim\n", {0, 2, 3}, ""},
        {{"--calendars", ""}, "", {0}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"export-ics", file};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        const Result r = RunCommand(argv, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        test::IcalStream stream(r.out);
        std::set<std::size_t> records;
        for (const auto& [record, components] : ByRecord(stream)) records.insert(record);
        EXPECT_EQ(records, c.records) << ::testing::PrintToString(c.options);
    }
}

TEST_F(IcsExportCli, BadAndMissingDatesAreReportedAndLeftOutWithStatus3) {
    // Records 3, 4 and 6 stay in the output although on no day; 7 ignores its end because it does
    // not repeat; 9 stops parsing at field 2 and so is reported with an empty date.
    const std::string file = WriteFile({
        Record({{3, "01.03.2024"}, {10, "gut"}}),
        Record({{3, "31.02.2010"}, {10, "schlechtes Datum"}}),
        Record({{3, "01.03.2024"}, {16, "1"}, {17, "1"}, {18, "1.1.20"}, {10, "schlechtes Ende"}}),
        Record({{3, "01.03.2024"}, {16, "5"}, {10, "Art 5: nie gelistet"}}),
        Record({{3, "01.03.2024"}, {16, "-1"}, {10, "Art -1: nie gelistet"}}),
        Record({{3, ""}, {10, "ohne Datum"}}),
        Record({{3, "05.03.2024"}, {16, "2"}, {17, "1"}, {18, "04.03.2024"}, {10, "endet vor dem Beginn"}}),
        Record({{3, "01.03.2024"}, {16, "0"}, {18, "kein Datum"}, {10, "einmalig, Ende gilt nicht"}}),
        Record({{3, "01.03.2024"}, {16, "x"}, {10, "Art x = einmalig"}}),
        Record({{2, "x"}, {3, "01.03.2024"}, {16, "3"}, {10, "Datum nicht gelesen"}}),
    });
    const Result r = RunCommand({"export-ics", file});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "Datensatz 1: „31.02.2010“ ist kein gültiges Datum\n"
              "Datensatz 2: „1.1.20“ ist kein gültiges Datum\n"
              "Datensatz 5: Termin ohne Datum; ein iCalendar-Termin braucht einen Beginn\n"
              "Datensatz 9: „“ ist kein gültiges Datum\n");
    test::IcalStream stream(r.out);
    ASSERT_TRUE(stream.Parsed());
    std::set<std::size_t> records;
    for (const auto& [record, components] : ByRecord(stream)) records.insert(record);
    // 3, 4 and 6 are on no day, but in the task list and the search.
    EXPECT_EQ(records, (std::set<std::size_t>{0, 3, 4, 6, 7, 8}));
    // The stream is closed properly even when records were reported.
    EXPECT_EQ(r.out.substr(r.out.size() - 15), "END:VCALENDAR\r\n");

    // A file with nothing to report gives status 0 and an empty stderr.
    const Result clean = RunCommand({"export-ics", WriteFile({Record({{3, "01.03.2024"}})}, "b.dbdat")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
}

TEST_F(IcsExportCli, EntriesOnNoDayKeepTheirTextsAndDatesWithoutAnOccurrence) {
    // On no day of the year list, yet in the task list and the search: a repetition that ends
    // before its first day, and a kind of repetition the year list does not know.
    const std::string file = WriteFile({
        Record({{2, "1"}, {3, "05.03.2024"}, {16, "2"}, {17, "1"}, {18, "01.03.2024"}, {10, "Wochenaufgabe"},
                {12, "Büro"}, {24, "0"}, {4, "09:15"}, {5, "10:00"}}),
        Record({{3, "31.01.2024"}, {16, "3"}, {17, "2"}, {18, "15.01.2024"}, {10, "Monatstermin"}, {24, "1"},
                {37, "02.02.2024"}}),
        Record({{2, "1"}, {3, "05.03.2024"}, {16, "5"}, {10, "Art 5"}, {24, "1"}}),
        Record({{2, "1"}, {3, "05.03.2024"}, {16, "1"}, {17, "40000"}, {18, "04.03.2024"}, {10, "Riesenschritt"},
                {24, "1"}}),
    });
    const Result r = RunCommand({"export-ics", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    test::IcalStream stream(r.out);
    ASSERT_TRUE(stream.Parsed());
    EXPECT_EQ(stream.ErrorCount(), 0);
    const auto byRecord = ByRecord(stream);
    const struct {
        std::size_t record;
        std::string start, rule;
    } cases[] = {
        {0, "20240305T091500", "FREQ=WEEKLY;UNTIL=20240301T235959"},
        {1, "20240131", "FREQ=MONTHLY;UNTIL=20240115;INTERVAL=2"},
        {2, "20240305", ""},
        {3, "20240305", ""},  // an INTERVAL no reader takes would cost the entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        ASSERT_EQ(byRecord.at(c.record).size(), 1u);
        icalcomponent* comp = byRecord.at(c.record).front();
        EXPECT_EQ(test::PropertyText(comp, ICAL_DTSTART_PROPERTY), c.start);
        EXPECT_EQ(test::PropertyText(comp, ICAL_EXDATE_PROPERTY), c.start);
        EXPECT_EQ(test::PropertyText(comp, ICAL_RRULE_PROPERTY), c.rule);
    }
    // No start day in any of these years confirms that the EXDATE removes the only occurrence.
    for (const int year : {2023, 2024, 2025}) EXPECT_TRUE(WithoutEmpty(stream.StartDays(year)).empty()) << year;

    // Read back: every text and date there, no occurrence anywhere.
    const IcsCalendar ics = IcsCalendar::FromText(r.out, "n.ics");
    EXPECT_TRUE(ics.Skipped().empty());
    ASSERT_EQ(ics.RecordCount(), 4u);
    // Even over four decades nothing occurs, while start, repeat and end still read back.
    const IcsOccurrences o = ics.Occurrences(SerialOf(2000, 1, 1), SerialOf(2040, 12, 31));
    EXPECT_TRUE(o.list.empty());
    EXPECT_TRUE(o.skipped.empty());
    EXPECT_EQ(ics.Subject(0), "Wochenaufgabe");
    EXPECT_EQ(ics.Category(0), "Büro");
    EXPECT_EQ(ics.FirstStart(0)->day, SerialOf(2024, 3, 5));
    EXPECT_EQ(ics.FirstStart(0)->minute, 9 * 60 + 15);
    EXPECT_EQ(ics.Repeat(0).kind, IcsRepeat::Kind::Weekly);
    EXPECT_EQ(ics.Repeat(0).until, SerialOf(2024, 3, 1));
    EXPECT_EQ(ics.End(1)->day, SerialOf(2024, 2, 2));
    EXPECT_EQ(ics.Repeat(1).interval, 2);
    EXPECT_EQ(ics.Repeat(2).kind, IcsRepeat::Kind::None);
}

TEST_F(IcsExportCli, TasksAreTodosWithTheirStatus) {
    // Field 15 "1" marks a task done; on an appointment (record 4) it gives no STATUS. DUE is the
    // end date for all-day tasks and the end time for timed ones.
    const std::string file = WriteFile({
        Record({{2, "1"}, {3, "05.03.2024"}, {10, "offen"}, {24, "1"}}),
        Record({{2, "1"}, {3, "05.03.2024"}, {10, "erledigt"}, {15, "1"}, {24, "1"}, {37, "07.03.2024"}}),
        Record({{2, "1"}, {3, "05.03.2024"}, {10, "erledigt, wöchentlich"}, {15, "1"}, {16, "2"}, {17, "1"},
                {24, "0"}, {4, "9:15"}, {5, "10:00"}}),
        Record({{2, "1"}, {10, "Aufgabe ohne Datum"}}),
        Record({{2, "0"}, {3, "05.03.2024"}, {10, "Termin"}, {15, "1"}, {24, "1"}}),
    });
    const Result r = RunCommand({"export-ics", file});
    EXPECT_EQ(r.status, 0) << r.err;
    test::IcalStream stream(r.out);
    const auto byRecord = ByRecord(stream);
    ASSERT_EQ(byRecord.size(), 5u);
    const struct {
        std::size_t record;
        icalcomponent_kind kind;
        std::string status;
        std::string due;
    } cases[] = {
        {0, ICAL_VTODO_COMPONENT, "NEEDS-ACTION", "20240305"},
        {1, ICAL_VTODO_COMPONENT, "COMPLETED", "20240307"},
        {2, ICAL_VTODO_COMPONENT, "COMPLETED", "20240305T100000"},
        {3, ICAL_VTODO_COMPONENT, "NEEDS-ACTION", ""},  // without a date: no DTSTART, no DUE
        {4, ICAL_VEVENT_COMPONENT, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        ASSERT_EQ(byRecord.at(c.record).size(), 1u);
        icalcomponent* comp = byRecord.at(c.record).front();
        EXPECT_EQ(icalcomponent_isa(comp), c.kind);
        EXPECT_EQ(test::PropertyText(comp, ICAL_STATUS_PROPERTY), c.status);
        EXPECT_EQ(test::PropertyText(comp, ICAL_DUE_PROPERTY), c.due);
    }
    // The weekly rule writes INTERVAL=1 explicitly; "9:15" with a one-digit hour is read as 09:15.
    EXPECT_NE(r.out.find("RRULE:FREQ=WEEKLY;INTERVAL=1\r\n"), std::string::npos);
    EXPECT_EQ(test::PropertyText(byRecord.at(2).front(), ICAL_DTSTART_PROPERTY), "20240305T091500");
    EXPECT_EQ(test::PropertyText(byRecord.at(3).front(), ICAL_DTSTART_PROPERTY), "");
}

TEST_F(IcsExportCli, TextsTimesAndSpansComeThrough) {
    const std::string longSubject = "Sehr langer Betreff mit Umlauten äöüß und Zeichen „€“, der weit über eine Zeile hinausgeht";
    // The long subject forces folding, which ExpectWellFormedLines checks.
    const std::string file = WriteFile({
        Record({{3, "05.03.2024"}, {10, longSubject}, {11, "Zeile 1\x02\x02Zeile 3; mit \\ Schrägstrich"}, {12, "Arzt, Zahn"},
                {22, "Praxis; 2. Stock"}, {36, "Arbeit,Privat, Arbeit"}, {24, "0"}, {4, "08:30"}, {5, "09:45"}}),
        Record({{3, "05.03.2024"}, {10, "mehrtägig"}, {24, "1"}, {37, "08.03.2024"}}),
        Record({{3, "05.03.2024"}, {10, "über Mitternacht"}, {24, "0"}, {4, "22:00"}, {5, "01:00"}, {37, "06.03.2024"}}),
        Record({{3, "05.03.2024"}, {10, "Ende vor Beginn"}, {24, "0"}, {4, "22:00"}, {5, "21:00"}}),
        Record({{3, "05.03.2024"}, {10, "Uhrzeit unlesbar"}, {24, "0"}, {4, "8 Uhr"}, {5, "9:00"}}),
        Record({{3, "05.03.2024"}, {10, "zwei Nullen: ganztägig"}, {24, "00"}, {4, "08:00"}}),
        Record({{3, "05.03.2024"}, {10, "Enddatum unlesbar"}, {24, "1"}, {37, "irgendwann"}}),
        Record({{3, "31.12.9999"}, {10, "letzter Tag"}, {24, "1"}}),
    });
    const Result r = RunCommand({"export-ics", file}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    ExpectWellFormedLines(r.out);
    test::IcalStream stream(r.out);
    ASSERT_TRUE(stream.Parsed());
    EXPECT_EQ(stream.ErrorCount(), 0);
    const auto byRecord = ByRecord(stream);

    icalcomponent* first = byRecord.at(0).front();
    EXPECT_STREQ(icalcomponent_get_summary(first), longSubject.c_str());
    // "\x02\x02" becomes an empty line between two lines; ';' and '\' survive the TEXT escaping.
    EXPECT_STREQ(icalcomponent_get_description(first), "Zeile 1\n\nZeile 3; mit \\ Schrägstrich");
    EXPECT_STREQ(icalcomponent_get_location(first), "Praxis; 2. Stock");
    // One category whose name holds a comma.
    EXPECT_EQ(test::PropertyText(first, ICAL_CATEGORIES_PROPERTY), "Arzt, Zahn");
    EXPECT_EQ(icalcomponent_count_properties(first, ICAL_CATEGORIES_PROPERTY), 1);
    // The calendar field goes out unchanged, spaces and repeated names included.
    EXPECT_NE(r.out.find("X-DATOLINO-KALENDER:Arbeit,Privat, Arbeit\r\n"), std::string::npos);

    const struct {
        std::size_t record;
        std::string start, end;
    } times[] = {
        {0, "20240305T083000", "20240305T094500"},
        {1, "20240305", "20240309"},
        {2, "20240305T220000", "20240306T010000"},
        {3, "20240305T220000", ""},
        {4, "20240305", "20240306"},
        {5, "20240305", "20240306"},
        {6, "20240305", "20240306"},
        {7, "99991231", ""},
    };
    for (const auto& t : times) {
        icalcomponent* c = byRecord.at(t.record).front();
        EXPECT_EQ(test::PropertyText(c, ICAL_DTSTART_PROPERTY), t.start) << t.record;
        EXPECT_EQ(test::PropertyText(c, ICAL_DTEND_PROPERTY), t.end) << t.record;
        // A start of 8 characters is a date value, a longer one a date-time.
        EXPECT_EQ(icalcomponent_get_dtstart(c).is_date, t.start.size() == 8) << t.record;
    }
}

// A monthly entry from 31 January: the rule on the 28th, the thirteen days before it settles
// moved to the days the year list lists, the end moved with each start.
TEST_F(IcsExportCli, MonthEndsAreMovedToTheListedDaysWithTheirSpan) {
    const std::string file = WriteFile({
        Record({{3, "31.01.2024"}, {16, "3"}, {17, "1"}, {24, "1"}, {37, "01.02.2024"}, {10, "Monatsende"}}),
        Record({{3, "31.01.2024"}, {16, "3"}, {17, "1"}, {24, "0"}, {4, "18:00"}, {5, "19:00"}, {18, "15.04.2024"}, {10, "bis April"}}),
    });
    const Result r = RunCommand({"export-ics", file});
    EXPECT_EQ(r.status, 0) << r.err;
    test::IcalStream stream(r.out);
    const auto byRecord = ByRecord(stream);

    const std::vector<icalcomponent*>& monthly = byRecord.at(0);
    // The all-day rule uses the 28th; the master plus 13 overrides make 14 components, each
    // override moving one 28th to the listed day and keeping the two-day span (28 to 30 becomes 31
    // January to 2 February).
    ASSERT_EQ(monthly.size(), 14u);
    EXPECT_EQ(test::PropertyText(monthly[0], ICAL_DTSTART_PROPERTY), "20240128");
    EXPECT_EQ(test::PropertyText(monthly[0], ICAL_DTEND_PROPERTY), "20240130");
    EXPECT_EQ(test::PropertyText(monthly[1], ICAL_RECURRENCEID_PROPERTY), "20240128");
    EXPECT_EQ(test::PropertyText(monthly[1], ICAL_DTSTART_PROPERTY), "20240131");
    EXPECT_EQ(test::PropertyText(monthly[1], ICAL_DTEND_PROPERTY), "20240202");
    EXPECT_EQ(test::PropertyText(monthly[2], ICAL_RECURRENCEID_PROPERTY), "20240228");
    EXPECT_EQ(test::PropertyText(monthly[2], ICAL_DTSTART_PROPERTY), "20240229");
    for (icalcomponent* c : monthly) EXPECT_STREQ(icalcomponent_get_uid(c), icalcomponent_get_uid(monthly[0]));

    // Ending in April, the timed record's months end no earlier than the 29th, so its rule uses
    // the 29th and needs one override (29 to 31 January); February 29 and March 29 already match.
    const std::vector<icalcomponent*>& april = byRecord.at(1);
    ASSERT_EQ(april.size(), 2u);
    // UNTIL is the last listed start, 29 March, not the record's end of 15 April.
    EXPECT_NE(r.out.find("RRULE:FREQ=MONTHLY;INTERVAL=1;UNTIL=20240329T235959\r\n"), std::string::npos);
    EXPECT_EQ(test::PropertyText(april[1], ICAL_RECURRENCEID_PROPERTY), "20240129T180000");
    EXPECT_EQ(test::PropertyText(april[1], ICAL_DTSTART_PROPERTY), "20240131T180000");
    EXPECT_EQ(stream.StartDays(2024).at(1),
              (std::vector<Day>{Day(2024, 1, 31), Day(2024, 2, 29), Day(2024, 3, 29)}));
}

// A step of 40000 days is more than calendars read as INTERVAL; the days go out one by one.
TEST_F(IcsExportCli, IntervalsBeyondWhatCalendarsReadGoOutAsSingleDays) {
    const std::string file = WriteFile({
        Record({{3, "05.03.1995"}, {16, "1"}, {17, "40000"}, {24, "0"}, {4, "07:00"}, {5, "08:00"}}),
        Record({{3, "05.03.1995"}, {16, "1"}, {17, "40000"}, {24, "1"}, {18, "01.01.2200"}}),
    });
    const Result r = RunCommand({"export-ics", file});
    EXPECT_EQ(r.status, 0) << r.err;
    // Neither record gets an RRULE; each day goes out as a component of its own.
    EXPECT_EQ(r.out.find("RRULE"), std::string::npos);
    test::IcalStream stream(r.out);
    std::istringstream in;
    std::ostringstream err;
    const cli::CommandCalendar s = cli::OpenCommandCalendar(file, cli::Args{}, in, err);
    const Day first = Day(1995, 3, 5);
    const std::vector<std::pair<Day, std::vector<Day>>> expected = {
        {first, {first}}, {first + 40000, {first + 40000}}, {first + 80000, {first + 80000}}};
    for (const auto& [day, days] : expected) {
        const int year = day.Year();
        const auto listed = ListedDays(s.calendar.BuildYearList(year));
        const auto started = WithoutEmpty(stream.StartDays(year));
        EXPECT_EQ(started.at(0), days) << year;
        EXPECT_EQ(listed.at(0), days) << year;
        // The second record ends on 01.01.2200, before its third day.
        EXPECT_EQ(started.count(1), listed.count(1)) << year;
        if (listed.count(1)) {
            EXPECT_EQ(started.at(1), listed.at(1)) << year;
        }
    }
}

TEST_F(IcsExportCli, UidsFollowTheFileAndTheRecordNumber) {
    const std::vector<std::string> records = {Record({{3, "01.03.2024"}}), Record({{3, "01.03.2024"}})};
    const auto uids = [&](const std::string& file) {
        test::IcalStream stream(RunCommand({"export-ics", file}).out);
        std::vector<std::string> out;
        for (icalcomponent* c : stream.Components()) out.push_back(icalcomponent_get_uid(c));
        return out;
    };
    const std::vector<std::string> a = uids(WriteFile(records, "a.dbdat"));
    ASSERT_EQ(a.size(), 2u);
    // UIDs differ between records and carry the record number.
    EXPECT_NE(a[0], a[1]);
    EXPECT_EQ(test::RecordOfUid(a[1]), 1u);
    // The UID depends on the file's content, not its name: a copy gives the same UIDs, while
    // changing record 1 alone changes record 0's UID too.
    EXPECT_EQ(uids(WriteFile(records, "kopie.dbdat")), a);
    EXPECT_NE(uids(WriteFile({records[0], Record({{3, "02.03.2024"}})}, "b.dbdat"))[0], a[0]);
}

}  // namespace
}  // namespace datolino
