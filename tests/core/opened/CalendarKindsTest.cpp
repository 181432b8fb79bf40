#include "core/opened/CalendarKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/opened/OpenedCalendar.h"
#include "core/text/Error.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

namespace fs = std::filesystem;

std::string Event(const std::string& uid, const std::string& subject) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTART;VALUE=DATE:20250201\r\nSUMMARY:" + subject + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string Appointments() {
    return test::AppointmentText("", "", test::RecordLine({{3, "01.02.2025"}, {10, "Termin"}}));
}

TEST(CalendarKinds, AFileOpensAsTheKindItsTextIsAndANameOnlyDecidesForABrokenICalendarFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* opensAs;  // "dbdat", "ics" or the start of the refusal
    };
    const Case cases[] = {
        {"t.dbdat", Appointments(), "dbdat"},
        {"termine.txt", Appointments(), "dbdat"},
        {"kalender.txt", Event("a", "Zahnarzt"), "ics"},
        {"verkannt.dbdat", Event("a", "Zahnarzt"), "ics"},
        {"k.ics", "\xEF\xBB\xBF\r\n" + Event("a", "Zahnarzt"), "ics"},
        {"kaputt.ics", Appointments(), "ist keine iCalendar-Datei"},
        {"KAPUTT.ICS", Appointments(), "ist keine iCalendar-Datei"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path file = dir.Write(c.name, c.text);
        std::string kind;
        try {
            const OpenedCalendar calendar = OpenedCalendar::Open(file, "ZEMKO");
            EXPECT_EQ(calendar.RecordCount(), 1u) << c.name;
            kind = calendar.CanExportIcs() ? "dbdat" : "ics";
        } catch (const DatolinoError& e) {
            kind = e.what();
        }
        EXPECT_NE(kind.find(c.opensAs), std::string::npos) << c.name << ": " << kind;
    }
}

TEST(CalendarKinds, AnICalendarCalendarIsNotExportedAgainAndNothingOpenedNotAtAll) {
    test::TempDir dir;
    dir.Write("ordner/a.ics", Event("a", "Zahnarzt"));
    for (const fs::path& path : {dir.Write("k.ics", Event("b", "Friseur")), dir.path() / "ordner"}) {
        const OpenedCalendar calendar = OpenedCalendar::Open(path, "ZEMKO");
        EXPECT_FALSE(calendar.CanExportIcs());
        EXPECT_EQ(test::ErrorOf([&] { (void)calendar.ExportIcs(); }), kAlreadyICalendar);
    }
    EXPECT_EQ(test::ErrorOf([] { (void)OpenedCalendar().ExportIcs(); }), "Es ist keine Kalenderdatei geöffnet.");
    const OpenedCalendar appointments = OpenedCalendar::Open(dir.Write("t.dbdat", Appointments()), "ZEMKO");
    EXPECT_TRUE(appointments.CanExportIcs());
    EXPECT_NE(appointments.ExportIcs().bytes.find("SUMMARY:Termin"), std::string::npos);
}

TEST(CalendarKinds, ADropAndTheOpenDialogGoByTheNamesOfTheKindsFiles) {
    test::TempDir dir;
    const std::pair<fs::path, bool> cases[] = {
        {dir.path() / "a.dbdat", true}, {dir.path() / "B.DBDAT", true}, {dir.path() / "c.ics", true},
        {dir.path() / "d.Ics", true},   {dir.path() / "e.txt", false},  {dir.path() / "dbdat", false},
        {dir.path(), true},
    };
    for (const auto& [path, taken] : cases) EXPECT_EQ(HasCalendarName(path), taken) << path;
    EXPECT_EQ(CalendarFilePatterns(", "), "*.dbdat, *.ics");
    EXPECT_EQ(OpenDialogFilters(), (std::vector<std::string>{"Kalenderdateien (*.dbdat *.ics)", "Termindateien (*.dbdat)",
                                                            "iCalendar-Dateien (*.ics)"}));
}

TEST(CalendarKinds, AFolderIsWatchedByTheFilesItIsReadFromAndAFileByItself) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "kalender";
    dir.Write("kalender/a.ics", Event("a", "Oben"));
    dir.Write("kalender/displayname", "Mein Kalender\n");
    dir.Write("kalender/notiz.txt", "kein Kalender");
    dir.Write("kalender/arbeit/B.ICS", Event("b", "Unten"));
    dir.Write("kalender/arbeit/displayname", "Arbeit\n");
    dir.Write("kalender/tief/noch/tiefer.ics", Event("c", "Zu tief"));
    fs::create_directories(folder / "leer");

    CalendarWatch watch = WatchOf(folder);
    std::sort(watch.files.begin(), watch.files.end());
    EXPECT_EQ(watch.files, (std::vector<fs::path>{folder / "a.ics", folder / "arbeit" / "B.ICS",
                                                  folder / "arbeit" / "displayname", folder / "displayname"}));
    // Every sub-folder, also one that holds no calendar yet: a file may come into it.
    EXPECT_EQ(watch.folders, (std::vector<fs::path>{folder, folder / "arbeit", folder / "leer", folder / "tief"}));
    // What is watched is what is read.
    EXPECT_EQ(OpenedCalendar::Open(folder, "ZEMKO").RecordCount(), 2u);

    const fs::path file = dir.Write("t.dbdat", Appointments());
    watch = WatchOf(file);
    EXPECT_TRUE(watch.folders.empty());
    EXPECT_EQ(watch.files, std::vector<fs::path>{file});
    EXPECT_EQ(WatchOf(dir.path() / "fehlt").files, std::vector<fs::path>{dir.path() / "fehlt"});
}

TEST(OpenedCalendar, ARecordNumberTheFileDoesNotHaveGetsNothingFromEitherKind) {
    test::TempDir dir;
    const fs::path files[] = {dir.Write("t.dbdat", Appointments()), dir.Write("k.ics", Event("a", "Zahnarzt"))};
    for (const fs::path& file : files) {
        const OpenedCalendar calendar = OpenedCalendar::Open(file, "ZEMKO");
        ASSERT_EQ(calendar.RecordCount(), 1u);
        EXPECT_FALSE(calendar.EntryText(0).empty()) << file;
        for (const std::uint32_t record : {1u, 4000000000u}) {
            EXPECT_FALSE(calendar.HasRecord(record));
            EXPECT_EQ(calendar.EntryText(record), "") << file;
            EXPECT_EQ(calendar.StartMinute(record), std::nullopt) << file;
            EXPECT_TRUE(calendar.DetailsLines(record).empty()) << file;
            EXPECT_EQ(calendar.DateText(record), "") << file;
            EXPECT_EQ(calendar.TaskRowOf(record), std::nullopt) << file;
            EXPECT_EQ(calendar.SearchRowOf(record), std::nullopt) << file;
            calendar.WillReadRow(record);
            EXPECT_THROW(calendar.RecordProperties(record), DatolinoError) << file;
        }
    }
}

}  // namespace
}  // namespace datolino
