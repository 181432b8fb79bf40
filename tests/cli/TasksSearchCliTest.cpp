/*
 * Builds an appointment file of six records with an open calendar Arbeit and a protected calendar
 * Privat, then runs datolino-cli's tasks and search commands on it. Each case checks standard
 * output line by line and, where it matters, standard error and the exit status. The cases cover
 * done tasks, category and calendar filters, unlocking with a password read from standard input, a
 * record with an invalid date, and wrong calls or missing files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "core/calendars/Password.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"

namespace datolino::cli {
namespace {

using test::RunCommand;
using Result = test::CliResult;

// Records 0..5; Privat is protected by "geheim", Arbeit is open.
class TasksSearchCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The password key comes from the settings; keep the user's own out of the test.
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        // The same calendar table as in the planner tests: Arbeit open, and Privat with the
        // password scrambled by the default key.
        const std::string admin = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x02\x01" "Privat\x02\x02\x02" "1\x02" "0\x02" +
                                  ScramblePassword("geheim", kDefaultPasswordKey);
        // Record 1 is a done task, 2 an Arbeit appointment, 3 has the kind "x" and no valid date,
        // 4 is a task in Privat, and 5 has a one-digit month.
        const std::string records =
            test::RecordLine({{2, "1"}, {10, "beta Arzt"}, {12, "Gesund"}}) + "\r\n" +
            test::RecordLine({{2, "1"}, {10, "Alpha"}, {15, "1"}}) + "\r\n" +
            test::RecordLine({{2, "0"}, {3, "03.02.2010"}, {10, "Zahnarzt"}, {36, "Arbeit"}}) + "\r\n" +
            test::RecordLine({{2, "x"}, {3, "31.02.2010"}, {10, "Arztbrief"}}) + "\r\n" +
            test::RecordLine({{2, "1"}, {10, "geheime Arztsache"}, {36, "Privat"}}) + "\r\n" +
            test::RecordLine({{2, "0"}, {3, "15.1.2010"}, {10, "Tab\tim Arzt-Betreff"}, {12, "Gesund"}});
        file = dir.Write("a.dbdat", test::AppointmentText("", admin, records)).string();
    }

    test::TempDir config;
    test::TempDir dir;
    std::string file;
};

TEST_F(TasksSearchCli, TasksListsRecordDoneFlagAndSubjectInListOrder) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "0\t0\tbeta Arzt\n"},
        {{"--done"}, "1\t1\tAlpha\n0\t0\tbeta Arzt\n"},
        {{"--category", "Gesund"}, "0\t0\tbeta Arzt\n"},
        {{"--category", "gesund"}, ""},
        {{"--done", "--category", "*.* Alle"}, "1\t1\tAlpha\n0\t0\tbeta Arzt\n"},
        {{"--calendars", "Arbeit"}, "0\t0\tbeta Arzt\n"},
    };
    for (const auto& [options, expected] : cases) {
        std::vector<std::string> argv = {"tasks", file};
        argv.insert(argv.end(), options.begin(), options.end());
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << options.size();
    }
}

TEST_F(TasksSearchCli, UnlockShowsTheProtectedCalendar) {
    const Result r = RunCommand({"tasks", file, "--unlock", "Privat"}, "geheim\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Unlocked, Privat's task 4 follows in record order.
    EXPECT_EQ(r.out, "0\t0\tbeta Arzt\n4\t0\tgeheime Arztsache\n");
    const Result wrong = RunCommand({"tasks", file, "--unlock", "Privat"}, "falsch\n");
    // A wrong password leaves the list as if locked; the message goes to standard error.
    EXPECT_EQ(wrong.out, "0\t0\tbeta Arzt\n");
    EXPECT_EQ(wrong.err, "Falsches Passwort\n");
}

TEST_F(TasksSearchCli, SearchListsMarkerAndTextAndReportsBadDatesOnStderr) {
    // The search ignores case: "ARZT" finds "Arzt" and "Zahnarzt", but not the locked record 4.
    const Result r = RunCommand({"search", file, "ARZT"});
    EXPECT_EQ(r.status, 0);
    // By date, then the entries without a usable date by subject; the tab of a subject is a blank.
    EXPECT_EQ(r.out,
              "5\tT\t15.01.2010 Tab im Arzt-Betreff\n"
              "2\tT\t03.02.2010 Zahnarzt\n"
              "3\tT\t31.02.2010 Arztbrief\n"
              "0\tA\tbeta Arzt\n");
    // The bad date is still shown as written, and the record is sorted among the entries without a
    // date.
    EXPECT_EQ(r.err, "Datensatz 3: „31.02.2010“ ist kein gültiges Datum; ohne Datum einsortiert.\n");
}

TEST_F(TasksSearchCli, SearchObeysTheFilters) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"alpha"}, ""},
        {{"alpha", "--done"}, "1\tA\tAlpha\n"},
        {{"arzt", "--category", "Gesund"}, "5\tT\t15.01.2010 Tab im Arzt-Betreff\n0\tA\tbeta Arzt\n"},
        // Privat cannot be ticked while locked: only entries without a calendar stay.
        {{"arzt", "--calendars", "Privat"},
         "5\tT\t15.01.2010 Tab im Arzt-Betreff\n3\tT\t31.02.2010 Arztbrief\n0\tA\tbeta Arzt\n"},
        {{"arbeit"}, "2\tT\t03.02.2010 Zahnarzt\n"},  // found in the calendar field
        {{""}, ""},
        {{"nirgends"}, ""},
    };
    for (const auto& [options, expected] : cases) {
        std::vector<std::string> argv = {"search", file};
        argv.insert(argv.end(), options.begin(), options.end());
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << options[0];
    }
}

TEST_F(TasksSearchCli, WrongUsageAndMissingFile) {
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"search", file}, 2},
        {{"search", file, "a", "b"}, 2},
        {{"tasks", file, "--category"}, 2},
        {{"tasks", file, "--bunt"}, 2},
        {{"tasks", file + ".fehlt"}, 1},
        {{"search", file + ".fehlt", "a"}, 1},
    };
    // Wrong usage gives 2 and a missing file 1.
    for (const auto& [argv, status] : cases) EXPECT_EQ(RunCommand(argv).status, status) << argv.back();
}

}  // namespace
}  // namespace datolino::cli
