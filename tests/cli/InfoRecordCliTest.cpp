/*
 * Runs datolino-cli's info and record commands on appointment and iCalendar files and checks their
 * exact standard output, and checks the exit status and messages of wrong calls. Wrong usage ends
 * with status 2 and a usage text starting "Aufruf:", a failure with status 1. A file is taken as
 * iCalendar or not by its content; export-ics refuses one that already is.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/CliRun.h"
#include "support/TestFiles.h"

namespace datolino::cli {
namespace {

using test::RunCommand;
using Result = test::CliResult;

// Three category lines give "categories 3" and two admin lines "admin 2"; both spellings of Ärger
// come before Zoo, which raw byte order would put first.
TEST(InfoCommand, PrintsCountsAndCategoriesInListOrder) {
    test::TempDir dir;
    const auto file = dir.Write("a.dbdat", test::AppointmentText("Zoo~1\nÄrger~2\närger~3", "Kalender=\nx=1",
                                                                   "r0\nr1\nr2"));
    const Result r = RunCommand({"info", file.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "records\t3\ncategories\t3\nadmin\t2\ncategory\tÄrger\ncategory\tärger\ncategory\tZoo\n");
}

TEST(RecordCommand, PrintsAll52MembersOfAFreshRecord) {
    test::TempDir dir;
    // The subject holds a TAB and field 11 a \x02, around the point where the parse gives up.
    const std::string line = test::RecordLine({{1, "x"}, {2, "1"}, {3, "02.01.2024"}, {10, "Tab\there"}, {11, "a\x02" "b"}});
    // "erste" is record 0, so the built line is record 1.
    const auto file = dir.Write("a.dbdat", test::AppointmentText("", "", "erste\n" + line));
    const Result r = RunCommand({"record", file.string(), "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    // Every one of the 52 fields gets a row, whether parsed or left at its default.
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows[0], "Feld1\tx");
    EXPECT_EQ(rows[1], "Art\t1");
    EXPECT_EQ(rows[2], "Datum\t02.01.2024");
    EXPECT_EQ(rows[8], "Feld13\t0");  // field 6 is empty: the parse stopped, defaults stay
    // The subject set in field 10 does not appear, since it lies after where parsing stopped.
    EXPECT_EQ(rows[9], "Betreff\t");
    EXPECT_EQ(rows[26], "Feld27\t0");
    EXPECT_EQ(rows[51], "Feld52\t");
}

// An iCalendar file: its components counted, the first categories, each property as written.
TEST(IcsCommands, InfoAndRecordShowTheComponentsAndTheirPropertiesAsWritten) {
    test::TempDir dir;
    // A byte order mark and an empty line come before BEGIN:VCALENDAR; the SUMMARY continues on a
    // folded line beginning with a blank.
    const auto file = dir.Write("k.ics",
                                "\xEF\xBB\xBF\r\nBEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250301\r\n"
                                "SUMMARY:Lang\r\n  gefaltet\\, mit Komma\r\nCATEGORIES:Haus,Garten\r\nBEGIN:VALARM\r\n"
                                "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nBEGIN:VTODO\r\nSUMMARY:Aufgabe\r\n"
                                "CATEGORIES:Arbeit\r\nEND:VTODO\r\nBEGIN:VJOURNAL\r\nSUMMARY:kein Datensatz\r\n"
                                "END:VJOURNAL\r\nEND:VCALENDAR\r\n");
    const Result info = RunCommand({"info", file.string()});
    ASSERT_EQ(info.status, 0) << info.err;
    // The VJOURNAL is no record, so two remain; only Arbeit and Haus are listed, not Garten,
    // sorted.
    EXPECT_EQ(info.out, "records\t2\ncategories\t2\nadmin\t0\ncategory\tArbeit\ncategory\tHaus\n");
    const Result record = RunCommand({"record", file.string(), "0"});
    ASSERT_EQ(record.status, 0) << record.err;
    // The folded line is joined with one of its two blanks removed, the escaped comma stays as
    // written, and the VALARM's BEGIN and END lines are listed as properties.
    EXPECT_EQ(record.out,
              "DTSTART;VALUE=DATE\t20250301\nSUMMARY\tLang gefaltet\\, mit Komma\nCATEGORIES\tHaus,Garten\n"
              "BEGIN\tVALARM\nTRIGGER\t-PT15M\nEND\tVALARM\n");
    // Index 2 does not exist among records 0 and 1, which is a failure, not wrong usage.
    EXPECT_EQ(RunCommand({"record", file.string(), "2"}).status, 1);
}

TEST(Cli, ReportsErrorsAndWrongUsage) {
    test::TempDir dir;
    const auto file = dir.Write("a.dbdat", test::AppointmentText("", "", "r0"));
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{}, 2},
        {{"gibtsnicht"}, 2},
        {{"info"}, 2},
        {{"info", file.string(), "zuviel"}, 2},
        {{"info", file.string(), "--bunt"}, 2},
        {{"record", file.string(), "x"}, 2},
        {{"record", file.string(), "-1"}, 2},
        {{"record", file.string(), "1"}, 1},
        {{"info", (dir.path() / "fehlt.dbdat").string()}, 1},
    };
    for (const auto& [argv, status] : cases) {
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, status) << (argv.empty() ? "" : argv[0]);
        // Every refused call writes something to standard error.
        EXPECT_FALSE(r.err.empty());
        if (status == 2) {
            EXPECT_NE(r.err.find("Aufruf:"), std::string::npos) << r.err;
        }
    }
}

// The kind of a file is told by its content; what cannot be iCalendar says so, naming the file.
TEST(Cli, RefusesAnIcsFileThatIsNoICalendarAndTheExportOfOneThatIs) {
    test::TempDir dir;
    const auto notIcs = dir.Write("termine.ics", "BEGIN:VEVENT\r\nEND:VEVENT\r\n");
    // The .ics name makes the content be checked for iCalendar; since the content lacks
    // BEGIN:VCALENDAR, the call fails with status 1 and prints nothing.
    const Result refused = RunCommand({"year", notIcs.string(), "2025"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Die Datei „" + notIcs.string() +
                               "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.\n");

    // Named otherwise, the same content is read as an appointment file.
    const auto ics = dir.Write("kalender.dat", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(RunCommand({"info", ics.string()}).out, "records\t0\ncategories\t0\nadmin\t0\n");
    // The content is recognised as iCalendar despite the .dat name, so export-ics refuses it as
    // wrong usage, status 2, with the usage text.
    const Result exported = RunCommand({"export-ics", ics.string()});
    EXPECT_EQ(exported.status, 2);
    EXPECT_EQ(exported.out, "");
    EXPECT_NE(exported.err.find("Der geöffnete Kalender ist schon iCalendar (RFC 5545); exportieren lässt sich nur eine "
                                "Termindatei (.dbdat)."),
              std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("Aufruf: datolino-cli export-ics"), std::string::npos) << exported.err;
}

}  // namespace
}  // namespace datolino::cli
