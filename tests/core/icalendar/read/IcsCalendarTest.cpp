/*
 * Tests IcsCalendar. It reads iCalendar text, a file or a folder of .ics files into records, one
 * per VEVENT or VTODO. Each record has a subject, note, place, category, calendars, start, end,
 * repetition and raw properties. Occurrences lists the records' days within a range, and Skipped
 * explains components that could not be used. A skipped component still keeps its record number.
 * The fixture fixes TZ so that times given in UTC or another zone turn into predictable local
 * times. Calendar() wraps the given lines in a VCALENDAR with CR LF line ends.
 */
#include "core/icalendar/read/IcsCalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "CalendarText.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

using Names = std::vector<std::string>;

// Times in another zone are checked as Berlin times, for example in the TZID test below.
class IcsCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

// Four records: one event and three tasks, numbered in file order.
TEST_F(IcsCalendarTest, MapsTheFieldsOfEventsAndTasks) {
    const IcsCalendar c = IcsCalendar::FromText(
        Calendar({"BEGIN:VEVENT", "UID:1", "DTSTART:20240305T093000", "DTEND:20240305T101500",
                  "SUMMARY:Zahnarzt\\, Kontrolle", "DESCRIPTION:Zeile 1\\nZeile 2\\;", "LOCATION:Praxis am Markt",
                  "CATEGORIES:Gesundheit\\,Arzt,Privat", "CATEGORIES:Zweite", "BEGIN:VALARM", "DESCRIPTION:Erinnerung",
                  "END:VALARM", "END:VEVENT",
                  "BEGIN:VTODO", "UID:2", "DUE;VALUE=DATE:20240310", "SUMMARY:Steuer", "STATUS:COMPLETED", "END:VTODO",
                  "BEGIN:VTODO", "UID:3", "SUMMARY:Irgendwann", "COMPLETED:20240101T120000Z", "END:VTODO",
                  "BEGIN:VTODO", "UID:4", "DTSTART;VALUE=DATE:20240311", "DUE;VALUE=DATE:20240312", "STATUS:NEEDS-ACTION",
                  "END:VTODO"}),
        "t.ics");
    ASSERT_EQ(c.RecordCount(), 4u);
    EXPECT_FALSE(c.IsTask(0));
    EXPECT_EQ(c.Subject(0), "Zahnarzt, Kontrolle");
    EXPECT_EQ(c.Note(0), "Zeile 1\nZeile 2;");  // the alarm's DESCRIPTION is not the note
    EXPECT_EQ(c.Place(0), "Praxis am Markt");
    // Only the first item of the first CATEGORIES line counts. The escaped comma keeps
    // "Gesundheit\,Arzt" one item, so "Privat" and the second CATEGORIES line are not used.
    EXPECT_EQ(c.Category(0), "Gesundheit,Arzt");
    EXPECT_EQ(c.Start(0)->day, SerialOf(2024, 3, 5));
    EXPECT_EQ(c.Start(0)->minute, 9 * 60 + 30);
    EXPECT_EQ(c.End(0)->minute, 10 * 60 + 15);

    // STATUS:COMPLETED marks task 1 done, and record 2 is done through its COMPLETED time alone.
    EXPECT_TRUE(c.IsTask(1));
    EXPECT_TRUE(c.IsDone(1));
    EXPECT_EQ(c.Start(1)->day, SerialOf(2024, 3, 10));  // no DTSTART: the day it is due
    EXPECT_FALSE(c.Start(1)->minute);
    EXPECT_TRUE(c.IsDone(2));
    // With neither DTSTART nor DUE a task has no start.
    EXPECT_FALSE(c.Start(2));  // in the task list, on no day
    EXPECT_FALSE(c.IsDone(3));
    EXPECT_EQ(c.End(3)->day, SerialOf(2024, 3, 12));  // a task's DUE date is its last day

    EXPECT_EQ(c.CategoryNames(), (Names{"Gesundheit,Arzt"}));
    EXPECT_TRUE(c.Skipped().empty());
    // Three occurrences: the event, task 1 on its due day and task 3; task 2 has no day. Task 3
    // starts on 11 March and its lastDay is the DUE day, 12 March.
    const IcsOccurrences year = c.Occurrences(SerialOf(2024, 1, 1), SerialOf(2024, 12, 31));
    ASSERT_EQ(year.list.size(), 3u);
    EXPECT_EQ(year.list[2].record, 3u);
    EXPECT_EQ(year.list[2].lastDay, SerialOf(2024, 3, 12));
}

// Every line of the component, nested BEGIN and END included, split at the first colon outside
// quotes, with values still escaped. The fold "\n  c" loses one blank, giving "a\, b c", and "1:2"
// keeps its second colon.
TEST_F(IcsCalendarTest, PropertiesListEveryLineAsWrittenWithNestedComponents) {
    const IcsCalendar c = IcsCalendar::FromText(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20240101\nSUMMARY:a\\, b\n  c\nBEGIN:VALARM\n"
        "TRIGGER;RELATED=END:-PT5M\nEND:VALARM\nX-FOO;P=\"x:y\":1:2\nEND:VEVENT\nEND:VCALENDAR\n",
        "t.ics");
    using Lines = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(c.Properties(0), (Lines{{"DTSTART;VALUE=DATE", "20240101"},
                                      {"SUMMARY", "a\\, b c"},
                                      {"BEGIN", "VALARM"},
                                      {"TRIGGER;RELATED=END", "-PT5M"},
                                      {"END", "VALARM"},
                                      {"X-FOO;P=\"x:y\"", "1:2"}}));
}

// X-DATOLINO-KALENDER is a comma list whose items are unescaped. When components name calendars,
// X-WR-CALNAME appears in no record and not in CalendarNames. When none do, as in the second text,
// the calendar's name goes to each record.
TEST_F(IcsCalendarTest, CalendarsFromTheComponentsOrTheCalendarName) {
    const IcsCalendar named = IcsCalendar::FromText(
        Calendar({"BEGIN:VEVENT", "DTSTART:20240101T100000", "X-DATOLINO-KALENDER:Arbeit,Familie\\, weit", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART:20240101T100000", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART:20240101T100000", "X-DATOLINO-KALENDER:Familie\\, weit", "END:VEVENT",
                  "X-WR-CALNAME:Übergangen"}),
        "k.ics");
    EXPECT_EQ(named.Calendars(0), (Names{"Arbeit", "Familie, weit"}));
    EXPECT_EQ(named.Calendars(1), Names{});  // no calendar: always shown
    EXPECT_EQ(named.Calendars(2), (Names{"Familie, weit"}));
    // Distinct names in the order first seen.
    EXPECT_EQ(named.CalendarNames(), (Names{"Arbeit", "Familie, weit"}));

    const IcsCalendar whole = IcsCalendar::FromText(
        Calendar({"X-WR-CALNAME:Schule", "BEGIN:VEVENT", "DTSTART:20240101T100000", "END:VEVENT"}), "s.ics");
    EXPECT_EQ(whole.Calendars(0), (Names{"Schule"}));
    EXPECT_EQ(whole.CalendarNames(), (Names{"Schule"}));
}

// The second VEVENT has the same UID and a RECURRENCE-ID, so it replaces the 2 January instance.
// The daily series keeps 1 and 3 January, and the override shows on 10 January as record 1, with
// no rule of its own.
TEST_F(IcsCalendarTest, OverridesAreRecordsOfTheirOwn) {
    const IcsCalendar c = IcsCalendar::FromText(
        Calendar({"BEGIN:VEVENT", "UID:s", "DTSTART;VALUE=DATE:20240101", "RRULE:FREQ=DAILY;COUNT=3", "SUMMARY:Serie",
                  "END:VEVENT", "BEGIN:VEVENT", "UID:s", "RECURRENCE-ID;VALUE=DATE:20240102", "DTSTART;VALUE=DATE:20240110",
                  "SUMMARY:Verschoben", "END:VEVENT"}),
        "o.ics");
    ASSERT_EQ(c.RecordCount(), 2u);
    EXPECT_EQ(c.Subject(1), "Verschoben");
    const IcsOccurrences days = c.Occurrences(SerialOf(2024, 1, 1), SerialOf(2024, 1, 31));
    std::vector<std::pair<DaySerial, std::uint32_t>> got;
    for (const IcsOccurrence& o : days.list) got.emplace_back(o.day, o.record);
    EXPECT_EQ(got, (std::vector<std::pair<DaySerial, std::uint32_t>>{
                       {SerialOf(2024, 1, 1), 0}, {SerialOf(2024, 1, 3), 0}, {SerialOf(2024, 1, 10), 1}}));
    EXPECT_EQ(c.Repeat(0).kind, IcsRepeat::Kind::Daily);
    EXPECT_EQ(c.Repeat(1).kind, IcsRepeat::Kind::None);
}

// Six components give five skipped entries. Records 0 to 3 give no occurrences: no DTSTART, the
// 30th of February, an unknown FREQ, and BYHOUR with a date-only start. Record 4 only has a bad
// EXDATE noted and still occurs.
TEST_F(IcsCalendarTest, AComponentThatCannotBeReadIsSkippedAndKeepsItsNumber) {
    const IcsCalendar c = IcsCalendar::FromText(
        Calendar({"BEGIN:VEVENT", "SUMMARY:ohne Beginn", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART:20240230T100000", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART:20240101T100000", "RRULE:FREQ=SOMETIMES", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240101", "RRULE:FREQ=DAILY;BYHOUR=9", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART:20240101T100000", "EXDATE:2024-01-02", "END:VEVENT",
                  "BEGIN:VEVENT", "DTSTART:20240101T100000", "SUMMARY:gut", "END:VEVENT"}),
        "b.ics");
    ASSERT_EQ(c.RecordCount(), 6u);
    const std::vector<SkippedComponent>& skipped = c.Skipped();
    ASSERT_EQ(skipped.size(), 5u);
    EXPECT_EQ(SkippedComponentLine(skipped[0]), "Datensatz 0: Kein Beginn (DTSTART) angegeben");
    EXPECT_EQ(SkippedComponentLine(skipped[1]), "Datensatz 1: „20240230T100000“ ist kein gültiges Datum (DTSTART)");
    EXPECT_EQ(SkippedComponentLine(skipped[2]), "Datensatz 2: Die Wiederholungsregel „FREQ=SOMETIMES“ ist ungültig");
    EXPECT_EQ(skipped[3].record, 3u);
    // An EXDATE value that is no date is passed over: the entry stays.
    EXPECT_EQ(SkippedComponentLine(skipped[4]), "Datensatz 4: „2024-01-02“ ist kein gültiges Datum (EXDATE) und wird übergangen");
    const IcsOccurrences year = c.Occurrences(SerialOf(2024, 1, 1), SerialOf(2024, 12, 31));
    ASSERT_EQ(year.list.size(), 2u);
    EXPECT_EQ(year.list[0].record, 4u);
    EXPECT_EQ(year.list[1].record, 5u);
}

// Without quotes the value starts after the last colon, so the TZID is "GMT-05:00" and matches the
// VTIMEZONE.
TEST_F(IcsCalendarTest, AnUnquotedTzidWithAColonEndsAtTheLastColon) {
    const IcsCalendar c = IcsCalendar::FromText(
        Calendar({"BEGIN:VTIMEZONE", "TZID:GMT-05:00", "BEGIN:STANDARD", "DTSTART:19700101T000000", "TZOFFSETFROM:-0500",
                  "TZOFFSETTO:-0500", "END:STANDARD", "END:VTIMEZONE",
                  "BEGIN:VEVENT", "DTSTART;TZID=GMT-05:00:20240305T200000", "END:VEVENT"}),
        "z.ics");
    ASSERT_TRUE(c.Skipped().empty());
    EXPECT_EQ(c.Start(0)->day, SerialOf(2024, 3, 6));  // 20:00 at UTC-5, 02:00 in Berlin
    // 20:00 at UTC-5 is 01:00 UTC; Berlin is still at UTC+1 on 6 March, which gives 02:00.
    EXPECT_EQ(c.Start(0)->minute, 2 * 60);
}

// The message names the file. A byte order mark and an empty line before BEGIN:VCALENDAR are
// accepted, and an unclosed VEVENT still yields a record.
TEST_F(IcsCalendarTest, TextThatIsNotICalendarIsRefusedNamingTheFile) {
    EXPECT_EQ(test::ErrorOf([] { IcsCalendar::FromText("-@Mode:Datensatz\r\n", "termine.ics"); }),
              "Die Datei „termine.ics“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
    // Anything after BEGIN:VCALENDAR is read as well as it goes.
    EXPECT_EQ(IcsCalendar::FromText("\xEF\xBB\xBF\r\nBEGIN:VCALENDAR\r\nBEGIN:VEVENT", "x.ics").RecordCount(), 1u);
}

// In a folder, X-DATOLINO-KALENDER is ignored. Files at the top belong to a calendar named after
// the root folder, and each subfolder is a calendar named by its displayname file, its line end
// dropped, or else by its folder name. Only files ending in .ics in any case are read, and the
// components of one file keep their order.
TEST_F(IcsCalendarTest, ReadsAFolderAsVdirsyncerKeepsIt) {
    const test::TempDir dir;
    const std::filesystem::path root = dir.path() / "kalender";
    const auto event = [](std::string_view summary) {
        const std::string line = "SUMMARY:" + std::string(summary);
        return Calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240101", line, "X-DATOLINO-KALENDER:übergangen", "END:VEVENT"});
    };
    dir.Write("kalender/b.ics", event("oben b"));
    dir.Write("kalender/a.ICS", event("oben a"));
    dir.Write("kalender/notiz.txt", "kein Kalender");
    dir.Write("kalender/arbeit/displayname", "Büro\n");
    dir.Write("kalender/arbeit/x.ics", event("Büro x"));
    dir.Write("kalender/arbeit/c.ics", Calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240102", "SUMMARY:Büro c1",
                                                  "END:VEVENT", "BEGIN:VTODO", "SUMMARY:Büro c2", "END:VTODO"}));
    dir.Write("kalender/privat/p.ics", event("privat p"));
    dir.Write("kalender/leer/displayname", "Leer");

    const IcsCalendar c = IcsCalendar::Open(root);
    Names subjects, calendars;
    for (std::size_t r = 0; r < c.RecordCount(); ++r) {
        subjects.push_back(c.Subject(r));
        // at(0) throws if a record has no calendar; every record read from a folder has one.
        calendars.push_back(c.Calendars(r).at(0));
    }
    // Files in the byte order of their paths ("a.ICS" < "arbeit/..." < "b.ics" < "privat/...").
    EXPECT_EQ(subjects, (Names{"oben a", "Büro c1", "Büro c2", "Büro x", "oben b", "privat p"}));
    EXPECT_EQ(calendars, (Names{"kalender", "Büro", "Büro", "Büro", "kalender", "privat"}));
    // "Leer" has a displayname but no .ics file, so it has no records and is not listed.
    EXPECT_EQ(c.CalendarNames(), (Names{"kalender", "Büro", "privat"}));
    // Records 1 and 2 both come from c.ics.
    EXPECT_EQ(c.FileOf(2), root / "arbeit" / "c.ics");

    // One bad file makes opening the whole folder fail with that file named.
    dir.Write("kalender/kaputt.ics", "kein iCalendar");
    EXPECT_EQ(test::ErrorOf([&] { IcsCalendar::Open(root); }),
              "Die Datei „" + (root / "kaputt.ics").string() + "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
    // A folder with no .ics files is an error, not an empty calendar.
    EXPECT_EQ(test::ErrorOf([&] { IcsCalendar::Open(root / "leer"); }),
              "Der Ordner „" + (root / "leer").string() + "“ enthält keine iCalendar-Dateien (*.ics).");
}

}  // namespace
}  // namespace datolino
