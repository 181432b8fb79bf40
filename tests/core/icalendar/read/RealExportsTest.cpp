// What calendar programs make of files as real exports write them: overrides without their
// series, several versions of one event, values a little off, messages of a folder's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/calendars/Password.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/opened/OpenedCalendar.h"
#include "core/records/SkippedRecords.h"
#include "core/text/Encoding.h"
#include "CalendarText.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

using Names = std::vector<std::string>;

// "05.03. 11:00 #1" for each occurrence of 2024: day, minute and record.
Names Year2024(const IcsCalendar& c) {
    Names shown;
    // Each occurrence becomes day and month, then a space and HH:MM only when it has a minute,
    // then " #" and its record number.
    for (const IcsOccurrence& o : c.Occurrences(SerialOf(2024, 1, 1), SerialOf(2024, 12, 31)).list) {
        const auto ymd = YmdOf(o.day);
        char text[32];
        std::snprintf(text, sizeof text, "%02u.%02u.", unsigned(ymd.day()), unsigned(ymd.month()));
        std::string line = text;
        if (o.minute) {
            std::snprintf(text, sizeof text, " %02d:%02d", *o.minute / 60, *o.minute % 60);
            line += text;
        }
        shown.push_back(line + " #" + std::to_string(o.record));
    }
    return shown;
}

// Opens a file or a folder with kDefaultPasswordKey; the tests below use it for both.
OpenedCalendar Opened(const std::filesystem::path& path) {
    return OpenedCalendar::Open(path, std::string(kDefaultPasswordKey));
}

class RealExportsTest : public ::testing::Test {
protected:
    // Each test reads times on the Berlin clock, so expected hours such as 11:00 are local.
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

TEST_F(RealExportsTest, AnOverrideIsOneInstanceWithOrWithoutItsSeriesAndWhateverRuleItCarries) {
    struct Case {
        const char* what;
        std::string text;
        Names days;
    };
    // In the first case the overrides list only their own DTSTART, 11:00 on 5 March and 10:00 on
    // 12 March; their rules, the COUNT and the June RDATE add nothing. In the second case the
    // monthly series gives 1 January, 1 February and 1 March. The override moves 1 February to the
    // 5th, and its DAILY rule and its EXDATE are not applied, so the 5th is still listed.
    const Case cases[] = {
        {"two overrides of a weekly meeting whose series is not in the file, each with the series' rule",
         Calendar({"BEGIN:VEVENT", "UID:jour-fixe", "RECURRENCE-ID:20240305T100000", "DTSTART:20240305T110000",
                   "RRULE:FREQ=WEEKLY", "SUMMARY:Jour fixe (verschoben)", "END:VEVENT",
                   "BEGIN:VEVENT", "UID:jour-fixe", "RECURRENCE-ID:20240312T100000", "DTSTART:20240312T100000",
                   "RRULE:FREQ=WEEKLY;COUNT=30", "RDATE:20240601T100000", "SUMMARY:Jour fixe", "END:VEVENT"}),
         {"05.03. 11:00 #0", "12.03. 10:00 #1"}},
        {"an override with a rule of its own, beside its series",
         Calendar({"BEGIN:VEVENT", "UID:s", "DTSTART;VALUE=DATE:20240101", "RRULE:FREQ=MONTHLY;COUNT=3", "END:VEVENT",
                   "BEGIN:VEVENT", "UID:s", "RECURRENCE-ID;VALUE=DATE:20240201", "DTSTART;VALUE=DATE:20240205",
                   "RRULE:FREQ=DAILY", "EXDATE;VALUE=DATE:20240205", "END:VEVENT"}),
         {"01.01. #0", "05.02. #1", "01.03. #0"}},
    };
    for (const Case& c : cases) {
        const IcsCalendar calendar = IcsCalendar::FromText(c.text, "t.ics");
        EXPECT_EQ(Year2024(calendar), c.days) << c.what;
        EXPECT_TRUE(calendar.Skipped().empty()) << c.what;
        // Index 1 is the property right after UID in these texts, so this picks out the overrides
        // and asserts that their rule is read as no repeat at all.
        for (std::size_t r = 0; r < calendar.RecordCount(); ++r)
            if (calendar.Properties(r).at(1).first.starts_with("RECURRENCE-ID")) {
                EXPECT_EQ(calendar.Repeat(r).kind, IcsRepeat::Kind::None) << c.what;
            }
    }
}

TEST_F(RealExportsTest, OfSeveralVersionsOfAnEventTheNewestIsShown) {
    struct Case {
        const char* what;
        std::string text;
        Names days;
        std::vector<bool> superseded;
    };
    // Every version shares one UID and has CRLF line ends; the lines given follow DTSTART.
    const auto event = [](std::string_view day, std::initializer_list<std::string_view> version) {
        std::string lines = "BEGIN:VEVENT\r\nUID:treffen@example.org\r\nDTSTART;VALUE=DATE:" + std::string(day) + "\r\n";
        for (const std::string_view line : version) lines += std::string(line) + "\r\n";
        return lines + "END:VEVENT";
    };
    const auto calendar = [](std::initializer_list<std::string> events) {
        std::string body;
        for (const std::string& e : events) body += e + "\r\n";
        // Drops the CRLF after the last event.
        body.resize(body.size() - 2);
        return Calendar({body});
    };
    // In the override case, records 1 and 2 both override 1 February; SEQUENCE 3 wins, so 4
    // February is listed as #2. Record 3, with SEQUENCE:0, does not displace record 0, which has
    // none, so 1 January and 1 March come from record 0. In the last case 20249999 is no date, so
    // the newer version lists nothing while the older one stays hidden.
    const Case cases[] = {
        {"the higher SEQUENCE, wherever it stands",
         calendar({event("20240110", {"SEQUENCE:2", "LAST-MODIFIED:20240101T000000Z"}),
                   event("20240105", {"SEQUENCE:1", "LAST-MODIFIED:20240301T000000Z"})}),
         {"10.01. #0"}, {false, true}},
        {"the same SEQUENCE: the later LAST-MODIFIED",
         calendar({event("20240105", {"SEQUENCE:1", "LAST-MODIFIED:20240101T000000Z", "DTSTAMP:20240601T000000Z"}),
                   event("20240110", {"SEQUENCE:1", "LAST-MODIFIED:20240102T000000Z", "DTSTAMP:20240101T000000Z"})}),
         {"10.01. #1"}, {true, false}},
        {"no SEQUENCE, no LAST-MODIFIED: the later DTSTAMP",
         calendar({event("20240105", {"DTSTAMP:20240102T000000Z"}), event("20240110", {"DTSTAMP:20240101T000000Z"})}),
         {"05.01. #0"}, {false, true}},
        {"nothing tells them apart (copied twice): the first",
         calendar({event("20240105", {}), event("20240105", {})}), {"05.01. #0"}, {false, true}},
        {"two versions of one override: the newer takes the instance; the series once",
         calendar({event("20240101", {"RRULE:FREQ=MONTHLY;COUNT=3"}),
                   event("20240203", {"RECURRENCE-ID;VALUE=DATE:20240201", "SEQUENCE:1"}),
                   event("20240204", {"RECURRENCE-ID;VALUE=DATE:20240201", "SEQUENCE:3"}),
                   event("20240301", {"RRULE:FREQ=MONTHLY;COUNT=2", "SEQUENCE:0"})}),
         {"01.01. #0", "04.02. #2", "01.03. #0"}, {false, true, false, true}},
        {"a version that cannot be read still supersedes an older one, and is reported",
         calendar({event("20240105", {"SEQUENCE:0"}), event("20249999", {"SEQUENCE:1"})}), {}, {true, false}},
    };
    for (const Case& c : cases) {
        const IcsCalendar ics = IcsCalendar::FromText(c.text, "t.ics");
        EXPECT_EQ(Year2024(ics), c.days) << c.what;
        ASSERT_EQ(ics.RecordCount(), c.superseded.size()) << c.what;  // every component keeps its number
        for (std::size_t r = 0; r < ics.RecordCount(); ++r) {
            EXPECT_EQ(ics.IsSuperseded(r), c.superseded[r]) << c.what << " #" << r;
            // A superseded version still counts as part of a series.
            if (c.superseded[r]) {
                EXPECT_TRUE(ics.IsPartOfSeries(r)) << c.what;
            }
            EXPECT_FALSE(ics.Properties(r).empty());
        }
        // Only a version that is shown may carry a message; in the last case that is record 1.
        for (const SkippedComponent& s : ics.Skipped()) EXPECT_FALSE(ics.IsSuperseded(s.record)) << c.what;
    }
}

TEST_F(RealExportsTest, AnEventCopiedTwiceIntoAFolderIsListedOnceButEachCalendarKeepsItsCopy) {
    // Each of the three files holds an event and a task of one UID, two records apiece, six in
    // all.
    const test::TempDir dir;
    const std::string event = Calendar({"BEGIN:VEVENT", "UID:fest", "DTSTART;VALUE=DATE:20240601", "SUMMARY:Sommerfest",
                                        "END:VEVENT", "BEGIN:VTODO", "UID:fest", "SUMMARY:Sommerfest planen", "END:VTODO"});
    dir.Write("kalender/fest.ics", event);
    dir.Write("kalender/fest-kopie.ics", event);
    dir.Write("kalender/verein/fest.ics", event);

    const OpenedCalendar calendar = Opened(dir.path() / "kalender");
    ASSERT_EQ(calendar.RecordCount(), 6u);
    // The folder's own calendar once ("fest-kopie.ics" comes first), the sub-folder's calendar once.
    const YearList list = calendar.BuildYearList(2024);
    const auto june = list.Entries(list.RowOf(Day(2024, 6, 1)));
    // Records 2 and 3, from fest.ics, are the duplicates left out; the tasks likewise give records
    // 1 and 5.
    EXPECT_EQ(std::vector<std::uint32_t>(june.begin(), june.end()), (std::vector<std::uint32_t>{0, 4}));
    EXPECT_EQ(calendar.Tasks(true, "*.* Alle"), (std::vector<std::uint32_t>{1, 5}));
    // Four matches: the event and the task once in each of the two calendars, not once in each of
    // the three files.
    EXPECT_EQ(calendar.Search("Sommerfest", true, "*.* Alle").records.size(), 4u);
    EXPECT_EQ(calendar.RecordProperties(2).at(2).second, "Sommerfest");  // the copy stays readable
}

// VALUE=DATE wins over the time that is written. The start is 4 August with no minute, and the
// exclusive end on 6 August makes 5 August the last day.
TEST_F(RealExportsTest, ADateTimeSaidToBeADateIsThatDate) {
    const IcsCalendar c = IcsCalendar::FromText(
        Calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240804T120000", "DTEND;VALUE=DATE:20240806T000000Z", "END:VEVENT"}),
        "t.ics");
    ASSERT_TRUE(c.Skipped().empty());
    EXPECT_EQ(c.Start(0)->day, SerialOf(2024, 8, 4));
    EXPECT_FALSE(c.Start(0)->minute);
    EXPECT_EQ(c.End(0)->day, SerialOf(2024, 8, 5));
}

// Monthly from 1 January with COUNT=4 gives the first of January to April. The readable EXDATE
// drops February, but the unreadable ones drop nothing, so 1 March stays. Of the RDATEs, only the
// basic-format 15 June and 15 July are added. Each bad value yields its own message, in file
// order.
TEST_F(RealExportsTest, AnUnreadableRdateOrExdateValueIsPassedOverWithItsMessage) {
    const IcsCalendar c = IcsCalendar::FromText(
        Calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240101", "RRULE:FREQ=MONTHLY;COUNT=4",
                  "RDATE;VALUE=DATE:20240615,2024-07-01,20240715", "EXDATE;VALUE=DATE:20240201,kaputt",
                  "EXDATE:20240301/P1D", "END:VEVENT"}),
        "t.ics");
    EXPECT_EQ(Year2024(c), (Names{"01.01. #0", "01.03. #0", "01.04. #0", "15.06. #0", "15.07. #0"}));
    Names messages;
    for (const SkippedComponent& s : c.Skipped()) messages.push_back(SkippedComponentLine(s));
    EXPECT_EQ(messages, (Names{"Datensatz 0: „2024-07-01“ ist kein gültiges Datum (RDATE) und wird übergangen",
                               "Datensatz 0: „kaputt“ ist kein gültiges Datum (EXDATE) und wird übergangen",
                               "Datensatz 0: „20240301/P1D“ ist kein gültiges Datum (EXDATE) und wird übergangen"}));
}

// Each text is read three ways: from text, from a file and through an opened calendar, and all
// three must show the same subject. In the first two cases the one byte that is not UTF-8 is taken
// as the Windows-1252 en dash while the rest stays UTF-8; a leading byte-order mark changes
// nothing.
TEST_F(RealExportsTest, AFileThatIsMostlyUtf8KeepsItsCharacters) {
    struct Case {
        const char* what;
        std::string front, subject, shown;
    };
    const Case cases[] = {
        {"UTF-8 with one stray Windows-1252 dash", "", "Grüße \x96 日本語", "Grüße – 日本語"},
        {"the same after a byte-order mark", "\xEF\xBB\xBF", "Grüße \x96 日本語", "Grüße – 日本語"},
        // ß and “ (DF 93) happen to be a UTF-8 character; the umlauts are not: Windows-1252 throughout.
        {"Windows-1252 throughout", "", "\x84Gru\xDF\x93 und Gr\xFC\xDF" "e", "„Gruß“ und Grüße"},
    };
    for (const Case& c : cases) {
        const std::string text = c.front + Calendar({"BEGIN:VEVENT", "SUMMARY:" + c.subject, "END:VEVENT"});
        EXPECT_EQ(IcsCalendar::FromText(text, "t.ics").Subject(0), c.shown) << c.what;
        const test::TempDir dir;
        dir.Write("t.ics", text);
        EXPECT_EQ(IcsCalendar::Open(dir.path() / "t.ics").Subject(0), c.shown) << c.what;
        EXPECT_EQ(Opened(dir.path() / "t.ics").EntryText(0), c.shown) << c.what;
    }
    // An appointment file keeps its rule: bytes that are not all UTF-8 are Windows-1252.
    EXPECT_EQ(DecodeToUtf8(std::string("Grüße \x96"), "t.dbdat"), "Gr\u00C3\u00BC\u00C3\u0178e \u2013");
}

// Record 1, the event without DTSTART in the sub-folder's file, is reported with its path relative
// to the opened folder. The year list and IcsCalendar opening the folder both report it this way.
TEST_F(RealExportsTest, MessagesOfAFolderNameTheFile) {
    const test::TempDir dir;
    dir.Write("kalender/gut.ics", Calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240101", "END:VEVENT"}));
    dir.Write("kalender/arbeit/3f2a.ics",
              Calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240102", "END:VEVENT", "BEGIN:VEVENT", "SUMMARY:ohne Beginn",
                        "END:VEVENT"}));
    const OpenedCalendar folder = Opened(dir.path() / "kalender");
    const YearList list = folder.BuildYearList(2024);
    ASSERT_EQ(list.skipped.size(), 1u);
    EXPECT_EQ(SkippedRecordLine(list.skipped[0]), "arbeit/3f2a.ics: Datensatz 1: Kein Beginn (DTSTART) angegeben");
    EXPECT_EQ(SkippedComponentLine(IcsCalendar::Open(dir.path() / "kalender").Skipped().at(0)),
              "arbeit/3f2a.ics: Datensatz 1: Kein Beginn (DTSTART) angegeben");

    // A file opened on its own is named by the window already.
    const OpenedCalendar file = Opened(dir.path() / "kalender/arbeit/3f2a.ics");
    EXPECT_EQ(SkippedRecordLine(file.BuildYearList(2024).skipped.at(0)), "Datensatz 1: Kein Beginn (DTSTART) angegeben");
}

}  // namespace
}  // namespace datolino
