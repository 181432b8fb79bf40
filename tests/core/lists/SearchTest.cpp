#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/ViewFixture.h"
#include "core/text/Fields.h"
#include "core/lists/FoldedFinder.h"
#include "core/lists/Search.h"

namespace datolino {
namespace {

using test::Appointment;
using test::Line;
using test::LoadedRecords;
using test::Task;
using Records = std::vector<std::uint32_t>;

SearchResult Find(const LoadedRecords& f, std::string_view text, bool showDone = false,
                  std::string_view category = kAllCategories) {
    return SearchEntries(f.data.DatesList, text, f.calendars, showDone, category, f.collator);
}

Records Sorted(Records r) {
    std::sort(r.begin(), r.end());
    return r;
}

std::string RowText(const LoadedRecords& f, std::size_t record) { return SearchRowOf(f.data.DatesList, record)->text; }

TEST(Search, EmptyTextAndLineBreaksFindNothing) {
    const LoadedRecords f({Appointment("", "xa"), Appointment("", "by")});
    for (std::string_view text : {"", "a\r\nb", "a\nb", "\r", "\n"})
        EXPECT_TRUE(Find(f, text).records.empty()) << text;
    EXPECT_EQ(Find(f, "y").records, (Records{1}));
}

TEST(Search, LettersAToZAndLatin1CapitalsAreFolded) {
    const LoadedRecords f({Appointment("", "Ärzte"), Appointment("", "ärzte"), Appointment("", "ÄRZTE"),
                           Appointment("", "Arzt"), Appointment("", "@home"), Appointment("", "[x]"),
                           Appointment("", "Ärztin Dr. Kaya"), Appointment("", "Übergabe"), Appointment("", "Ölwechsel"),
                           Appointment("", "Maß 3×4"), Appointment("", "MASS 12÷4"), Appointment("", "ÀÉÎÕÞ")});
    const std::vector<std::pair<std::string, Records>> cases = {
        {"ÄRZTE", {0, 1, 2}}, {"ärzte", {0, 1, 2}}, {"rzte", {0, 1, 2}}, {"ARZT", {3}},
        {"ärzt", {0, 1, 2, 6}}, {"über", {7}},       {"ÜBER", {7}},       {"öl", {8}},
        {"`HOME", {}},          {"@HOME", {4}},      {"{x}", {}},         {"[X]", {5}},
        {"×", {9}},             {"÷", {10}},         {"ß", {9}},          {"ss", {10}},
        {"àéîõþ", {11}},
    };
    for (const auto& [text, hits] : cases) EXPECT_EQ(Sorted(Find(f, text).records), hits) << text;
}

TEST(Search, TheWholeLineIsSearched) {
    const LoadedRecords f({
        Appointment("", "eins", {{11, "Notiz\x02mit Zeilenwechsel"}}),
        Appointment("", "zwei", {{22, "Ortsname"}}),
        Appointment("", "drei", {{12, "Kategoriewort"}}),
        Appointment("", "vier", {{36, "Arbeit"}}),
        Appointment("15.01.2010", "fünf"),
        Appointment("", "sechs", {{17, "7"}}),
        Appointment("", "sieben", {{52, "Endfeld"}}),
    });
    const std::vector<std::pair<std::string, Records>> cases = {
        {"zeilenwechsel", {0}}, {"ORTSNAME", {1}}, {"kategoriewort", {2}}, {"arbeit", {3}},
        {"2010", {4}},          {"7", {5}},        {"endfeld", {6}},        {"\x02mit", {0}},
        {"eins\x01", {0}},  // across the separator into the next field
    };
    for (const auto& [text, hits] : cases) EXPECT_EQ(Find(f, text).records, hits) << text;
}

TEST(Search, TextOfTheHeaderIsNotSearched) {
    const LoadedRecords f({Appointment("", "Termin")});  // the header holds "Kalender=Arbeit..."
    EXPECT_TRUE(Find(f, "kalender=").records.empty());
    EXPECT_TRUE(Find(f, "datensatz").records.empty());
}

TEST(Search, MatchesAtTheVeryStartAndEndOfTheRecords) {
    const LoadedRecords f({"Anfang" + Appointment("", "x").substr(0), Appointment("", "y") + "Schluss"});
    EXPECT_EQ(Find(f, "anfang").records, (Records{0}));
    EXPECT_EQ(Find(f, "schluss").records, (Records{1}));
}

TEST(Search, MarkersTellTasksFromAppointments) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "A"}, {"01", "A"}, {"0", "T"}, {"2", "T"}, {"", "T"}, {"x", "T"}, {"1x", "T"},
    };
    for (const auto& [art, marker] : cases) {
        const LoadedRecords f({Line({{2, art}, {10, "Eintrag"}})});
        ASSERT_EQ(Find(f, "eintrag").records, (Records{0})) << art;
        EXPECT_EQ(SearchRowOf(f.data.DatesList, 0)->marker, marker) << art;
    }
}

TEST(Search, DoneFilterAppliesToAppointmentsAndTasks) {
    const LoadedRecords f({Appointment("", "Treffen erledigt", {{15, "1"}}), Task("Treffen Aufgabe", {{15, "1"}}),
                           Appointment("", "Treffen offen", {{15, "2"}})});
    EXPECT_EQ(Find(f, "treffen").records, (Records{2}));
    EXPECT_EQ(Find(f, "treffen", true).records, (Records{1, 0, 2}));
    EXPECT_TRUE(SearchRowOf(f.data.DatesList, 0)->done);
    EXPECT_FALSE(SearchRowOf(f.data.DatesList, 2)->done);
}

TEST(Search, CategoryAndCalendarFiltersApplyToAppointments) {
    LoadedRecords f({Appointment("", "Treffen a", {{12, "Privat"}}), Appointment("", "Treffen b", {{12, "Arbeit"}}),
                     Appointment("", "Treffen c", {{36, "Privat"}})});
    EXPECT_EQ(Find(f, "treffen", false, "Privat").records, (Records{0}));
    EXPECT_EQ(Find(f, "treffen").records, (Records{0, 1}));
    f.Unlock("Privat");
    EXPECT_EQ(Find(f, "treffen").records, (Records{0, 1, 2}));
}

TEST(Search, HitsAreOrderedByDateThenSubjectThenRecordNumberAsText) {
    std::vector<std::string> lines(11, Appointment("", "leer"));
    lines[0] = Appointment("03.02.2010", "b Treffen");
    lines[1] = Appointment("15.01.2010", "beta Treffen");
    lines[2] = Appointment("15.1.2010", "Alpha Treffen");
    lines[3] = Appointment("14.01.2011", "a Treffen");
    lines[4] = Appointment("15.01.2010", "alpha Treffen");
    lines[10] = Appointment("15.01.2010", "alpha Treffen");
    const LoadedRecords f(lines);
    EXPECT_EQ(Find(f, "treffen").records, (Records{10, 2, 4, 1, 0, 3}));
    EXPECT_EQ(RowText(f, 2), "15.01.2010 Alpha Treffen");  // the date is shown in full
    EXPECT_EQ(RowText(f, 0), "03.02.2010 b Treffen");
}

TEST(Search, EntryWithoutDateShowsItsSubjectOnly) {
    const LoadedRecords f({Task("Einkaufen"), Appointment("", "")});
    EXPECT_EQ(Find(f, "einkaufen").records, (Records{0}));
    EXPECT_EQ(RowText(f, 0), "Einkaufen");
    EXPECT_EQ(RowText(f, 1), "");
    EXPECT_FALSE(SearchRowOf(f.data.DatesList, 2));
}

TEST(Search, BadDateIsListedByItsSubjectAndReportedOnce) {
    const LoadedRecords f({
        Appointment("31.02.2010", "Zahnarzt"),         // a hit with a bad date
        Appointment("15.01.2010", "Arzt"),
        Task("Arztbrief"),
        Appointment("99.99.9999", "Kino"),             // bad date, but no hit
        Appointment("1.1.10", "Arzt erledigt", {{15, "1"}}),  // bad date, hit, filtered out
        Appointment(" 15.01.2010", "Arzt mit Blank"),  // blanks make a date text invalid
    });
    const SearchResult r = Find(f, "arzt");
    // "20100115 Arzt" sorts before the letters; the bad-date hits stand by their subjects.
    EXPECT_EQ(r.records, (Records{1, 5, 2, 0}));
    ASSERT_EQ(r.badDates.size(), 2u);
    EXPECT_EQ(r.badDates[0].record, 0u);
    EXPECT_EQ(r.badDates[0].text, "31.02.2010");
    EXPECT_EQ(r.badDates[1].record, 5u);
    EXPECT_EQ(r.badDates[1].text, " 15.01.2010");
    EXPECT_EQ(RowText(f, 0), "31.02.2010 Zahnarzt");

    const std::string message = BadDatesMessage(r.badDates);
    EXPECT_NE(message.find("Datensatz 0: „31.02.2010“ ist kein gültiges Datum"), std::string::npos) << message;
    EXPECT_EQ(BadDatesMessage({}), "");
    EXPECT_EQ(Find(f, "arzt", true).badDates.size(), 3u);
}

TEST(Search, BadDatesMessageNamesTheFirstTenOnly) {
    std::vector<SkippedRecord> bad;
    for (std::size_t i = 0; i < 12; ++i) bad.push_back({i, "x"});
    const std::string message = BadDatesMessage(bad);
    EXPECT_NE(message.find("Datensatz 9:"), std::string::npos);
    EXPECT_EQ(message.find("Datensatz 10:"), std::string::npos);
    EXPECT_NE(message.find("12 Suchtreffer"), std::string::npos);
    EXPECT_NE(message.find("2 weitere"), std::string::npos);
    EXPECT_EQ(BadDateLine(bad[0]), "Datensatz 0: „x“ ist kein gültiges Datum; ohne Datum einsortiert.");
}

// The buffer search must find exactly what lower-casing every line and searching it finds.
TEST(Search, BufferSearchFindsWhatAPerLineSearchFinds) {
    // Bytes that differ by 0x20 without being letters ('@' '`', '[' '{'), umlaut, ×, ÷ and ß bytes, line breaks
    // of all three kinds and the field separator.
    static constexpr std::string_view kAlphabet = "aAbBzZ@`[{1 \x01\xC3\xA4\x84\x97\xB7\x9F\r\n";
    std::mt19937 random(20100115);
    const GermanCollator collator;
    const CalendarState calendars;  // all calendars, none protected
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t length = pick(600);
        for (std::size_t i = 0; i < length; ++i) {
            // Mostly letters, so lines are long enough for the wide comparisons.
            text += pick(10) < 8 ? kAlphabet[pick(6)] : kAlphabet[pick(kAlphabet.size())];
        }
        LineList lines;
        lines.Assign(text);
        lines.DropFront(pick(3));

        std::string needle;
        if (pick(2) == 0 && !text.empty()) {
            const std::size_t from = pick(text.size());
            needle = text.substr(from, 1 + pick(24));
            for (char& c : needle)
                if (pick(2) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        } else {
            const std::size_t n = 1 + pick(4);
            for (std::size_t i = 0; i < n; ++i) needle += kAlphabet[pick(kAlphabet.size() - 2)];  // no CR, LF
        }

        Records expected;
        const std::string folded = FoldForSearch(needle);
        const bool breaks = needle.find_first_of("\r\n") != std::string::npos;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!breaks && FoldForSearch(lines[i]).find(folded) != std::string::npos)
                expected.push_back(static_cast<std::uint32_t>(i));

        const SearchResult r = SearchEntries(lines, needle, calendars, true, kAllCategories, collator);
        ASSERT_EQ(Sorted(r.records), expected) << "round " << round << ", needle \"" << needle << '"';
    }
}

}  // namespace
}  // namespace datolino
