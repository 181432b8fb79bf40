// Which zone a TZID names, as calendar clients read it: a zone of the tz database when the name
// is one (also behind a vendor's prefix or as a Windows name), the file's own VTIMEZONE for the
// rest. Times are shown in Berlin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/WindowsZoneNames.h"

#include <libical/ical.h>

namespace datolino {
namespace {

// A repair café's calendar: Berlin's changes of 2018 to 2020 as RDATEs, the last one to summer
// time, so that the definition keeps summer time for ever after.
const std::string kBerlinRdates =
    "BEGIN:VTIMEZONE\r\nTZID:%\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20181028T030000\r\nRDATE:20181028T030000,20191027T030000\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20190331T020000\r\nRDATE:20190331T020000,20200329T020000\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// A DAVx⁵ file's Berlin: nothing but the change to CET in 1893.
const std::string kBerlin1893 =
    "BEGIN:VTIMEZONE\r\nTZID:%\r\nBEGIN:STANDARD\r\nDTSTART:18930401T000000\r\nTZOFFSETFROM:+005328\r\n"
    "TZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
// Lotus Notes: the hour of the change as BYHOUR and BYMINUTE.
const std::string kLotusEastern =
    "BEGIN:VTIMEZONE\r\nTZID:%\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19501105T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
    "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=1SU;BYMONTH=11\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19500312T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=2SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
// An Exchange export's Singapore, named with a comma that the TEXT value escapes.
const std::string kFixedPlus8 =
    "BEGIN:VTIMEZONE\r\nTZID:%\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\n"
    "TZOFFSETTO:+0800\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// One event at Start (with Rule, if any) in the zone TZID, defined by Definition with its '%'
// replaced by DefinedName (the TZID unless given); no VTIMEZONE for an empty Definition.
std::string Calendar(const std::string& tzid, const std::string& definition, const std::string& start,
                     const std::string& rule = "", const std::string& definedName = "") {
    std::string zone = definition;
    if (const std::size_t at = zone.find('%'); at != std::string::npos)
        zone.replace(at, 1, definedName.empty() ? tzid : definedName);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//DE\r\n" + zone +
           "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;TZID=\"" + tzid + "\":" + start + "\r\n" +
           (rule.empty() ? "" : "RRULE:" + rule + "\r\n") + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

class TimeZonesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

struct ZoneCase {
    const char* what;
    std::string text;
    DaySerial day;  // an occurrence looked at
    int minute;     // its start in Berlin
};

void ExpectOccurrence(const ZoneCase& c) {
    SCOPED_TRACE(c.what);
    const IcsCalendar ics = IcsCalendar::FromText(c.text, "z.ics");
    ASSERT_TRUE(ics.Skipped().empty());
    const IcsOccurrences o = ics.Occurrences(c.day, c.day);
    ASSERT_EQ(o.list.size(), 1u);
    EXPECT_EQ(o.list[0].minute, c.minute);
}

TEST_F(TimeZonesTest, ANameTheDatabaseKnowsIsReadWithTheDatabaseWhateverTheFileDefines) {
    const std::string weeklySaturday = "FREQ=WEEKLY;BYDAY=SA";
    const DaySerial winter2025 = SerialOf(2025, 1, 11), september = SerialOf(2024, 9, 12);
    const ZoneCase cases[] = {
        {"transitions of 2018-2020 only, a Saturday of winter 2025",
         Calendar("Europe/Berlin", kBerlinRdates, "20190105T140000", weeklySaturday), winter2025, 14 * 60},
        {"the same in summer", Calendar("Europe/Berlin", kBerlinRdates, "20190105T140000", weeklySaturday),
         SerialOf(2025, 7, 12), 14 * 60},
        {"only the rule of 1893, in September", Calendar("Europe/Berlin", kBerlin1893, "20240912T100000"), september,
         10 * 60},
        {"a vendor's prefix", Calendar("/mozilla.org/20050126_1/Europe/Berlin", kBerlin1893, "20240912T100000"),
         september, 10 * 60},
        {"another vendor's prefix", Calendar("/citadel.org/20190914_1/Europe/Berlin", kBerlin1893, "20240912T100000"),
         september, 10 * 60},
        {"a Windows name", Calendar("W. Europe Standard Time", kBerlin1893, "20240912T100000"), september, 10 * 60},
        {"a Windows name of another zone, without definition",
         Calendar("Eastern Standard Time", "", "20240320T100000"), SerialOf(2024, 3, 20), 15 * 60},
        {"an old name of the database", Calendar("Asia/Calcutta", kFixedPlus8, "20240912T100000"), september,
         6 * 60 + 30},
        {"a short name without definition: the database's EST has no summer time",
         Calendar("EST", "", "20240710T100000"), SerialOf(2024, 7, 10), 17 * 60},
    };
    for (const ZoneCase& c : cases) ExpectOccurrence(c);
}

TEST_F(TimeZonesTest, ANameTheDatabaseDoesNotKnowIsReadFromTheFile) {
    const ZoneCase cases[] = {
        // 10:00 in New York on 20 March 2024 is summer time there, not yet in Berlin.
        {"Lotus Notes' BYHOUR and BYMINUTE in the observances", Calendar("Eastern", kLotusEastern, "20240320T100000"),
         SerialOf(2024, 3, 20), 15 * 60},
        {"a TZID with an escaped comma",
         Calendar("Kuala Lumpur, Singapore", kFixedPlus8, "20240305T090000", "", "Kuala Lumpur\\, Singapore"),
         SerialOf(2024, 3, 5), 2 * 60},
        // Files give US Eastern the short name; their definition means it, not the database's EST.
        {"a short name of the database that the file defines", Calendar("EST", kLotusEastern, "20240710T100000"),
         SerialOf(2024, 7, 10), 16 * 60},
        {"a name like the database's but none of it",
         Calendar("Europe/Atlantis", kFixedPlus8, "20240305T090000"), SerialOf(2024, 3, 5), 2 * 60},
    };
    for (const ZoneCase& c : cases) ExpectOccurrence(c);
}

TEST_F(TimeZonesTest, EveryValidObservanceRuleCounts) {
    const std::string byYearDay =
        "BEGIN:VTIMEZONE\r\nTZID:%\r\n"
        "BEGIN:STANDARD\r\nDTSTART:20000906T000000\r\nRRULE:FREQ=YEARLY;BYYEARDAY=250\r\nTZOFFSETFROM:+0900\r\n"
        "TZOFFSETTO:+0800\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:20000229T000000\r\nRRULE:FREQ=YEARLY;BYYEARDAY=60\r\nTZOFFSETFROM:+0800\r\n"
        "TZOFFSETTO:+0900\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const ZoneCase cases[] = {
        {"BYYEARDAY, after day 60", Calendar("Eigene", byYearDay, "20240305T090000"), SerialOf(2024, 3, 5), 1 * 60},
        {"BYYEARDAY, after day 250", Calendar("Eigene", byYearDay, "20241015T090000"), SerialOf(2024, 10, 15), 3 * 60},
        {"BYHOUR and BYMINUTE, in winter", Calendar("Eastern", kLotusEastern, "20240110T100000"), SerialOf(2024, 1, 10),
         16 * 60},
    };
    for (const ZoneCase& c : cases) ExpectOccurrence(c);
}

TEST_F(TimeZonesTest, ObservanceRulesThatNoZoneHasAreRefusedOrEndAtTheirStart) {
    const auto withRule = [](const std::string& rule) {
        return "BEGIN:VTIMEZONE\r\nTZID:%\r\nBEGIN:STANDARD\r\nDTSTART:20000101T000000\r\nTZOFFSETFROM:+0800\r\n"
               "TZOFFSETTO:+0800\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:20000601T000000\r\n"
               "TZOFFSETFROM:+0800\r\nTZOFFSETTO:+0900\r\nRRULE:" + rule + "\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    };
    const ZoneCase cases[] = {
        // Never matches: only its DTSTART changes the offset, for good.
        {"a rule that never matches", Calendar("Eigene", withRule("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"), "20240305T090000"),
         SerialOf(2024, 3, 5), 1 * 60},
        // A change every day is no time zone: the definition is not used, the time floats.
        {"a change every day", Calendar("Eigene", withRule("FREQ=DAILY"), "20240305T090000"), SerialOf(2024, 3, 5), 9 * 60},
        {"BYWEEKNO in a daily rule, which RFC 5545 forbids", Calendar("Eigene", withRule("FREQ=DAILY;BYWEEKNO=3"), "20240305T090000"), SerialOf(2024, 3, 5),
         9 * 60},
    };
    for (const ZoneCase& c : cases) ExpectOccurrence(c);
}

TEST(WindowsZoneNames, EveryNameLeadsToAZoneOfTheDatabase) {
    for (const auto& [windows, name] : WindowsZoneTable())
        EXPECT_NE(icaltimezone_get_builtin_timezone(std::string(name).c_str()), nullptr) << windows;
    EXPECT_EQ(TzNameOfWindowsZone("W. Europe Standard Time"), "Europe/Berlin");
    EXPECT_EQ(TzNameOfWindowsZone("w. europe standard time"), std::nullopt);
}

}  // namespace
}  // namespace datolino
