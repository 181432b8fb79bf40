// An appointment file exported with export-ics and opened again shows the same: year, agenda,
// tasks, search and day give the same lines, once the record numbers (which the export's extra
// components shift) are taken out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gendbdat/Generator.h"
#include "core/lists/FoldedFinder.h"
#include "support/CliRun.h"
#include "support/SettingsHome.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

// Splits at every TAB, so "a\tb\t" gives "a", "b" and "", and a line without TAB gives one field,
// empty if the line is empty.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// Lines of Command with field Drop (the record numbers) taken out.
std::vector<std::string> Without(const std::vector<std::string>& lines, std::size_t drop) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::vector<std::string> fields = Fields(line);
        // A line with fewer fields than `drop` is kept whole, so short lines such as an empty
        // output line still compare.
        if (drop < fields.size()) fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(drop));
        std::string joined;
        // Joins the rest again with TABs: dropping field 2 of "01.01.2025\t1\t7\tX" gives
        // "01.01.2025\t1\tX".
        for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "\t" : "") + fields[i];
        out.push_back(joined);
    }
    return out;
}

// The multiset ignores the order of lines but keeps duplicates, so two equal lines must appear
// twice on both sides.
std::multiset<std::string> AsMultiset(const std::vector<std::string>& lines) { return {lines.begin(), lines.end()}; }

// The lines of `day` that both kinds of file give alike: per entry its kind, calendars, subject,
// place, time, category and note; the holiday line of the day first.
std::vector<std::string> ComparableDayLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool inNote = false;
    for (const std::string& line : lines) {
        // Only the presence of a "#" line is kept, not its text, and it ends the note that began
        // at the previous category line.
        if (line.starts_with("#")) {
            inNote = false;
            out.push_back("#");
            continue;
        }
        // While inNote is set, every line up to the next "#" counts as note text and is taken as
        // it is.
        if (inNote || line.starts_with("Feiertag: ") || line == "Termin" || line == "Aufgabe" ||
            line.starts_with("Kalender: ") || line.starts_with("Betreff: ") || line.starts_with("Ort: ") ||
            line.starts_with("Uhrzeit: "))
            out.push_back(line);
        if (line.starts_with("Kategorie: ")) {
            out.push_back(line);
            inNote = true;  // the note's lines follow
        }
    }
    return out;
}

// Words of subjects, notes, places and categories to search for: the appointment file's search
// also finds them in calendar names and times, iCalendar's only in those four fields.
std::vector<std::string> SearchWords(const std::string& dbdat, const std::vector<std::string>& calendarNames) {
    std::set<std::string> words;
    std::string word;
    // The blank appended to the text ends the last word, which would otherwise never reach the
    // check below.
    for (const char c : dbdat + " ") {
        // Bytes above the space, including every byte of a multi-byte UTF-8 character, belong to a
        // word; the separators \x01, \x02, ',', '~' and '=' end it.
        if (static_cast<unsigned char>(c) > ' ' && c != '\x01' && c != '\x02' && c != ',' && c != '~' && c != '=') {
            word += c;
            continue;
        }
        // Keeps words of at least four bytes without digits, dots, colons, hyphens or '@', so
        // dates and times drop out; the set sorts them and removes duplicates.
        if (word.size() >= 4 && word.find_first_of("0123456789.:-@") == std::string::npos) words.insert(word);
        word.clear();
    }
    std::vector<std::string> chosen;
    // A word found, after FoldForSearch, inside any calendar name is dropped, since only the
    // appointment file's search would find it there.
    for (const std::string& w : words) {
        bool inName = false;
        for (const std::string& name : calendarNames)
            inName = inName || FoldForSearch(name).find(FoldForSearch(w)) != std::string::npos;
        if (!inName) chosen.push_back(w);
    }
    // A spread of them is enough.
    std::vector<std::string> some;
    // Steps by a twelfth of the count, at least 1: 30 chosen words give step 2 and 15 words, 5
    // give step 1 and all 5.
    for (std::size_t i = 0; i < chosen.size(); i += std::max<std::size_t>(1, chosen.size() / 12)) some.push_back(chosen[i]);
    return some;
}

// One way of running the commands; the options go to export-ics and to every command on the
// appointment file.
struct Selection {
    std::vector<std::string> options;  // --calendars and --unlock
    std::string input;                 // the passwords --unlock reads
};

// Writes the text to a temporary .dbdat, exports it once per selection, and compares year, agenda,
// tasks, search and day output of the two files.
void ExpectSameAfterRoundTrip(const std::string& dbdatText, const std::string& name,
                              const std::vector<std::string>& calendarNames, const std::vector<Selection>& selections) {
    TempDir dir;
    const std::string dbdat = dir.Write(name + ".dbdat", dbdatText).string();
    const std::vector<std::string> words = SearchWords(dbdatText, calendarNames);
    for (const Selection& s : selections) {
        std::string what = name;
        for (const std::string& o : s.options) what += " " + o;
        // Labels each failure with the file name and the selection's options.
        SCOPED_TRACE(what);
        std::vector<std::string> exportArgs{"export-ics", dbdat};
        exportArgs.insert(exportArgs.end(), s.options.begin(), s.options.end());
        const CliResult exported = RunCommand(exportArgs, s.input);
        // Either exit status 0 or 3 is accepted from the export; anything else stops this
        // selection.
        ASSERT_TRUE(exported.status == 0 || exported.status == 3) << exported.err;
        // The exported iCalendar text is the export's standard output, written beside the .dbdat.
        const std::string ics = dir.Write(name + ".ics", exported.out).string();

        // Puts the file path right after the command name; only the .dbdat run gets the options
        // and password input, since the export already ran with them.
        auto both = [&](std::vector<std::string> args) {
            std::vector<std::string> forDbdat = args, forIcs = args;
            forDbdat.insert(forDbdat.begin() + 1, dbdat);
            forIcs.insert(forIcs.begin() + 1, ics);
            forDbdat.insert(forDbdat.end(), s.options.begin(), s.options.end());
            const CliResult a = RunCommand(forDbdat, s.input), b = RunCommand(forIcs);
            EXPECT_EQ(a.status, 0) << a.err;
            EXPECT_EQ(b.status, 0) << b.err;
            return std::pair{Lines(a.out), Lines(b.out)};
        };
        for (const char* year : {"1999", "2024", "2025", "2026"}) {
            const auto [a, b] = both({"year", year});
            // Year lines are compared with field 2 taken out.
            EXPECT_EQ(Without(a, 2), Without(b, 2)) << year;
        }
        {
            const auto [a, b] = both({"agenda", "--from", "20.12.2024", "--days", "60"});
            // Agenda lines are compared with field 1 taken out.
            EXPECT_EQ(Without(a, 1), Without(b, 1));
        }
        {
            const auto [a, b] = both({"tasks", "--done"});
            // Tasks and search lines lose field 0 and are compared as multisets, so their order
            // may differ.
            EXPECT_EQ(AsMultiset(Without(a, 0)), AsMultiset(Without(b, 0)));
        }
        for (const std::string& word : words) {
            const auto [a, b] = both({"search", word, "--done"});
            EXPECT_EQ(AsMultiset(Without(a, 0)), AsMultiset(Without(b, 0))) << word;
        }
        for (const char* day : {"01.01.2025", "24.12.2024", "13.12.2026", "30.06.2025"}) {
            const auto [a, b] = both({"day", day});
            // Day output is compared only in the lines ComparableDayLines keeps.
            EXPECT_EQ(ComparableDayLines(a), ComparableDayLines(b)) << day;
        }
    }
}

// Runs the shipped example with every calendar, one calendar, an empty --calendars value and the
// locked Privat calendar unlocked through standard input.
TEST(IcsRoundTrip, TheExampleUnderEveryCalendarSelection) {
    const SettingsHome settings;
    const std::string example = ReadBytes(std::string(DATOLINO_SOURCE_DIR) + "/examples/beispiel.dbdat");
    // Stops at once if the example could not be read.
    ASSERT_FALSE(example.empty());
    ExpectSameAfterRoundTrip(example, "beispiel", {"Arbeit", "Familie", "Privat"},
                             {{{}, ""},
                              {{"--calendars", "Arbeit"}, ""},
                              {{"--calendars", ""}, ""},
                              {{"--unlock", "Privat"}, "Geheim42\n"},
                              {{"--unlock", "Privat", "--calendars", "Privat,Familie"}, "Geheim42\n"}});
}

TEST(IcsRoundTrip, EntriesOnNoDayStayInTheTaskListAndTheSearch) {
    const SettingsHome settings;
    // Repetitions that end before their first day, and a kind of repetition the year list does
    // not know: on no day, in the task list and the search all the same.
    const auto record = [](std::map<int, std::string> fields) {
        // emplace leaves fields the caller set alone, so these defaults, "1" for field 17 and "0"
        // for the others, fill only the missing ones; the third record keeps its own field 24 of
        // "0".
        for (const int n : {6, 7, 8, 9, 13, 14, 15, 17, 27}) fields.emplace(n, n == 17 ? "1" : "0");
        fields.emplace(24, "1");
        std::string line;
        // Joins fields 1 to 52 by \x01; operator[] makes each field not set an empty string.
        for (int n = 1; n <= 52; ++n) line += (n > 1 ? "\x01" : "") + fields[n];
        return line + "\r\n";
    };
    const std::string records =
        record({{2, "1"}, {3, "05.03.2024"}, {16, "2"}, {18, "01.03.2024"}, {10, "Wochenaufgabe Gartenschlauch"}}) +
        record({{2, "0"}, {3, "31.01.2024"}, {16, "3"}, {18, "15.01.2024"}, {10, "Monatstermin"}, {11, "Gartenschlauch"}}) +
        record({{2, "1"}, {3, "05.03.2024"}, {16, "5"}, {10, "Fahrrad flicken"}, {24, "0"}, {4, "10:00"}, {5, "11:00"}}) +
        record({{2, "1"}, {3, "06.03.2024"}, {16, "0"}, {10, "Fahrrad putzen"}});
    // With no calendar names, no search word is dropped for being part of one.
    ExpectSameAfterRoundTrip(AppointmentText("", "", records), "keintag", {}, {{{}, ""}});
}

TEST(IcsRoundTrip, GeneratedFilesOfManySeeds) {
    const SettingsHome settings;
    const gen::GeneratedCalendar locked = gen::ProtectedCalendar();
    // Each of the six seeds gives its own generated file, run unfiltered, with Familie alone, and
    // with the protected calendar unlocked.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        std::ostringstream out;
        gen::WriteDbdat(out, 400, seed);
        ExpectSameAfterRoundTrip(out.str(), "gen" + std::to_string(seed), {"Arbeit", "Familie", locked.name},
                                 {{{}, ""},
                                  {{"--calendars", "Familie"}, ""},
                                  {{"--unlock", locked.name}, locked.password + "\n"}});
    }
}

}  // namespace
}  // namespace datolino::test
