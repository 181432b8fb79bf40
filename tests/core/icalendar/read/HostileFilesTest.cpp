// Files made to hurt the reader: each ends in a clear message or a skipped component, within the
// reader's own bounds (iteration budgets, nesting and size limits), never in a hang or a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/icalendar/read/IcsCalendar.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

// An event of its own (a UID of its own: the same UID would make it a version of another).
std::string Event(std::string_view lines) {
    static int uid = 0;
    return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + std::to_string(++uid) + "\r\n" + std::string(lines) +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::vector<DaySerial> DaysOf(const IcsOccurrences& o) {
    std::vector<DaySerial> days;
    for (const IcsOccurrence& x : o.list) days.push_back(x.day);
    return days;
}

const DaySerial k2024 = SerialOf(2024, 1, 1), kEnd2024 = SerialOf(2024, 12, 31);

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

TEST_F(HostileFilesTest, RulesThatNeverMatchEndAtTheirStart) {
    for (const char* rule : {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "FREQ=SECONDLY;BYMONTH=4;BYMONTHDAY=31",
                             "FREQ=MONTHLY;BYDAY=2TU,4TH;BYMONTHDAY=15,30", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=31"}) {
        const IcsCalendar c = IcsCalendar::FromText(Event("DTSTART:20240110T100000\r\nRRULE:" + std::string(rule) + "\r\n"), "n.ics");
        const IcsOccurrences o = c.Occurrences(k2024, SerialOf(2030, 12, 31));
        EXPECT_EQ(DaysOf(o), std::vector<DaySerial>{SerialOf(2024, 1, 10)}) << rule;
        EXPECT_TRUE(o.skipped.empty()) << rule;
    }
}

TEST_F(HostileFilesTest, AnEndlessStreamOfSecondsIsLeftOutWithAReason) {
    const IcsCalendar c = IcsCalendar::FromText(
        Event("DTSTART:20240110T100000\r\nRRULE:FREQ=SECONDLY;COUNT=2147483647\r\n") +
            Event("DTSTART:20240110T100000\r\nRRULE:FREQ=MINUTELY;BYDAY=MO\r\n") + Event("DTSTART:20240111T100000\r\n"),
        "s.ics");
    const IcsOccurrences o = c.Occurrences(k2024, kEnd2024);
    ASSERT_EQ(o.skipped.size(), 2u);
    EXPECT_EQ(SkippedComponentLine(o.skipped[0]),
              "Datensatz 0: Die Wiederholungsregel ist zu aufwendig, um ihre Termine in diesem Zeitraum auszurechnen");
    EXPECT_EQ(o.skipped[1].record, 1u);
    EXPECT_EQ(DaysOf(o), std::vector<DaySerial>{SerialOf(2024, 1, 11)});
    // A few hours of seconds are fine.
    const IcsCalendar hours = IcsCalendar::FromText(Event("DTSTART:20240110T220000\r\nRRULE:FREQ=SECONDLY;COUNT=10000\r\n"), "h.ics");
    EXPECT_EQ(DaysOf(hours.Occurrences(k2024, kEnd2024)), (std::vector<DaySerial>{SerialOf(2024, 1, 10), SerialOf(2024, 1, 11)}));
}

TEST_F(HostileFilesTest, AHundredThousandExdates) {
    std::string lines = "DTSTART;VALUE=DATE:20240101\r\nRRULE:FREQ=DAILY\r\n";
    // Every day from 1950 on (into 2223) but 12 March 2024.
    for (DaySerial d = SerialOf(1950, 1, 1); d < SerialOf(1950, 1, 1) + 100'000; ++d)
        if (d != SerialOf(2024, 3, 12)) lines += "EXDATE;VALUE=DATE:" + FormatYyyymmdd(Day::FromSerial(d)) + "\r\n";
    const IcsCalendar c = IcsCalendar::FromText(Event(lines), "e.ics");
    ASSERT_TRUE(c.Skipped().empty());
    EXPECT_EQ(DaysOf(c.Occurrences(k2024, kEnd2024)), std::vector<DaySerial>{SerialOf(2024, 3, 12)});
}

TEST_F(HostileFilesTest, AnUntilBeforeTheStartLeavesTheStartAlone) {
    const IcsCalendar c = IcsCalendar::FromText(Event("DTSTART:20240310T100000\r\nRRULE:FREQ=DAILY;UNTIL=20240101T000000\r\n"), "u.ics");
    EXPECT_EQ(DaysOf(c.Occurrences(k2024, kEnd2024)), std::vector<DaySerial>{SerialOf(2024, 3, 10)});
}

TEST_F(HostileFilesTest, ThousandsOfNestedComponents) {
    std::string lines = "DTSTART:20240310T100000\r\nSUMMARY:außen\r\n";
    for (int i = 0; i < 5000; ++i) lines += "BEGIN:VALARM\r\nDESCRIPTION:innen\r\n";
    for (int i = 0; i < 5000; ++i) lines += "END:VALARM\r\n";
    lines += "LOCATION:hier\r\n";
    const IcsCalendar c = IcsCalendar::FromText(Event(lines) + Event("DTSTART:20240311T100000\r\n"), "v.ics");
    ASSERT_EQ(c.RecordCount(), 2u);
    EXPECT_EQ(c.Subject(0), "außen");
    EXPECT_EQ(c.Place(0), "hier");
    EXPECT_EQ(c.Note(0), "");
    EXPECT_EQ(c.Properties(0).size(), 3u + 5000u * 3u + 1u);
    EXPECT_EQ(DaysOf(c.Occurrences(k2024, kEnd2024)), (std::vector<DaySerial>{SerialOf(2024, 3, 10), SerialOf(2024, 3, 11)}));
    // Components never closed end with the file.
    std::string open = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 100'000; ++i) open += "BEGIN:VEVENT\r\n";
    EXPECT_EQ(IcsCalendar::FromText(open, "o.ics").RecordCount(), 1u);
}

TEST_F(HostileFilesTest, ALineFoldedAMillionTimes) {
    std::string summary = "SUMMARY:";
    for (int i = 0; i < 1'000'000; ++i) summary += "a\r\n ";
    const IcsCalendar c = IcsCalendar::FromText(Event("DTSTART:20240310T100000\r\n" + summary + "b\r\n"), "f.ics");
    EXPECT_EQ(c.Subject(0), std::string(1'000'000, 'a') + "b");
}

TEST_F(HostileFilesTest, BytesThatAreNotUtf8ReadAsWindows1252) {
    const IcsCalendar c = IcsCalendar::FromText(Event("DTSTART:20240310T100000\r\nSUMMARY:Gr\xFC\xDF" "e \x80\xFF\r\n"), "w.ics");
    EXPECT_EQ(c.Subject(0), "Grüße €ÿ");
}

TEST_F(HostileFilesTest, TimeZonesThatWouldHurt) {
    // A zone whose offset would change every second, and names that point at files.
    const std::string vtimezone =
        "BEGIN:VTIMEZONE\r\nTZID:Sekunden\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+0200\r\nRRULE:FREQ=SECONDLY\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    std::string text = "BEGIN:VCALENDAR\r\n" + vtimezone;
    for (const char* tzid : {"Sekunden", "../../../../dev/stdin", "/dev/zero", "Europe/../../../../dev/zero"})
        text += "BEGIN:VEVENT\r\nDTSTART;TZID=\"" + std::string(tzid) + "\":20240310T100000\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    const IcsCalendar c = IcsCalendar::FromText(text, "z.ics");
    ASSERT_EQ(c.RecordCount(), 4u);
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(c.Start(r)->minute, 10 * 60) << r;  // as written, floating
}

TEST_F(HostileFilesTest, AFileOverTheSizeLimitIsRefused) {
    const test::TempDir dir;
    const std::filesystem::path big = dir.Write("gross.ics", "BEGIN:VCALENDAR\r\n");
    std::filesystem::resize_file(big, (std::uintmax_t{1} << 30) + 1);  // sparse: no disk space used
    EXPECT_EQ(test::ErrorOf([&] { IcsCalendar::Open(big); }),
              "Die Datei „" + big.string() + "“ kann nicht gelesen werden: Sie ist mit 1025 MiB größer als die erlaubten 1024 MiB.");
}

TEST_F(HostileFilesTest, AFolderOfAHundredThousandFiles) {
    const test::TempDir dir;
    // A few files under 100,000 names: links cost the file system less than files (a file
    // system may allow some ten thousand links to one file).
    std::filesystem::path linked;
    for (int i = 0; i < 100'000; ++i) {
        const std::string name = std::to_string(i) + ".ics";
        // Without UID: each file's event counts (copies of one UID would be one event).
        if (i % 10'000 == 0)
            linked = dir.Write(name, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20240310\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        else std::filesystem::create_hard_link(linked, dir.path() / name);
    }
    const IcsCalendar c = IcsCalendar::Open(dir.path());
    EXPECT_EQ(c.RecordCount(), 100'000u);
    EXPECT_EQ(c.Occurrences(k2024, kEnd2024).list.size(), 100'000u);
    EXPECT_EQ(c.FileOf(1), dir.path() / "1.ics");
    EXPECT_EQ(c.FileOf(2), dir.path() / "10.ics");  // byte order of the paths
}

TEST_F(HostileFilesTest, LinksInACircle) {
    const test::TempDir dir;
    dir.Write("kalender/a.ics", Event("DTSTART;VALUE=DATE:20240310\r\n"));
    dir.Write("kalender/unter/b.ics", Event("DTSTART;VALUE=DATE:20240311\r\n"));
    const std::filesystem::path root = dir.path() / "kalender";
    std::filesystem::create_directory_symlink(".", root / "ich");
    std::filesystem::create_directory_symlink("..", root / "unter" / "oben");
    std::filesystem::create_directory_symlink("unter", root / "nochmal");
    std::filesystem::create_symlink("kreis.ics", root / "kreis.ics");
    const IcsCalendar c = IcsCalendar::Open(root);
    ASSERT_EQ(c.RecordCount(), 2u);
    EXPECT_EQ(c.Calendars(0), std::vector<std::string>{"kalender"});
    EXPECT_EQ(c.Calendars(1), std::vector<std::string>{"nochmal"});  // the same folder once, under its first name
}

}  // namespace
}  // namespace datolino
