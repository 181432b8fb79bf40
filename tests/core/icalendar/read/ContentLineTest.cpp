/*
 * Tests the text helpers of the iCalendar reader. They cover unfolding content lines in place,
 * splitting a line into name, parameters and value, looking up a parameter, recognising iCalendar
 * text, and unescaping TEXT values and comma lists. Each test feeds literal strings and compares
 * results. The cases pin down edge cases: lone CRs, a fold after an empty line, quoted parameters
 * holding colons, and a trailing backslash.
 */
#include "core/icalendar/read/ContentLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icalendar/read/IcsText.h"

namespace datolino {
namespace {

// UnfoldContentLines rewrites the buffer in place and returns the new length; resize cuts off the
// leftover tail. The parameter is a copy, so the caller's string is unchanged.
std::string Unfolded(std::string text) {
    text.resize(UnfoldContentLines(text.data(), text.size()));
    return text;
}

// Every CR LF, LF or lone CR becomes one LF, and a break followed by a blank or tab is removed
// together with that one byte. For "A:1\r\r\nB", the CR and then the CR LF are two breaks with an
// empty line between them. No final LF is added when the input has none.
TEST(UnfoldContentLines, JoinsFoldsAndEndsEveryLineWithOneLf) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A:1\r\nB:2\r\n", "A:1\nB:2\n"},               // CR LF
        {"A:1\nB:2", "A:1\nB:2"},                       // LF only, no break at the end
        {"A:1\rB:2\r", "A:1\nB:2\n"},                   // lone CR
        {"A:ab\r\n c\r\n\td\r\nB:2", "A:abcd\nB:2"},    // folds with a blank and a tab
        {"A:ab\n c\n d", "A:abcd"},                     // folds in an LF-only file
        {"A:a\r\n  b", "A:a b"},                        // only the first blank goes
        {" A:1\nB:2", " A:1\nB:2"},                     // a first line has nothing to continue
        {"A:1\r\n\r\n x", "A:1\nx"},                    // a fold of an empty line
        {"A:1\r\r\nB", "A:1\n\nB"},                     // CR, then CR LF: an empty line between
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Unfolded(in), out) << in;
}

// "DESCRIPTION:" is 12 bytes, and each of the million folds leaves only its "x", so the result is
// 12 + 1,000,000 bytes, all x after offset 12. A method that moved the tail on each fold would be
// quadratic and very slow at this size.
TEST(UnfoldContentLines, AMillionFoldsTakeOnePass) {
    std::string text = "DESCRIPTION:";
    for (int i = 0; i < 1'000'000; ++i) text += "\r\n x";
    const std::string unfolded = Unfolded(text);
    EXPECT_EQ(unfolded.size(), 12u + 1'000'000u);
    EXPECT_EQ(unfolded.find_first_not_of('x', 12), std::string::npos);
}

// The value starts at the first colon outside double quotes, and nameAndParams is everything
// before it. In X-A;P="a","b:c":v the colon inside "b:c" is passed over. An empty value and an
// empty parameter value are both accepted.
TEST(SplitContentLine, QuotedParametersMayHoldColonsAndSemicolons) {
    struct Case {
        std::string line, name, nameAndParams, value;
    };
    const std::vector<Case> cases = {
        {"SUMMARY:Hallo: Welt", "SUMMARY", "SUMMARY", "Hallo: Welt"},
        {"DTSTART;VALUE=DATE:20240101", "DTSTART", "DTSTART;VALUE=DATE", "20240101"},
        {"ATTENDEE;CN=\"Doe; John: Jr\";ROLE=CHAIR:mailto:a@b", "ATTENDEE", "ATTENDEE;CN=\"Doe; John: Jr\";ROLE=CHAIR",
         "mailto:a@b"},
        {"X-A;P=\"a\",\"b:c\":v", "X-A", "X-A;P=\"a\",\"b:c\"", "v"},
        {"NOTE:", "NOTE", "NOTE", ""},
        {"X-EMPTY;P=:v", "X-EMPTY", "X-EMPTY;P=", "v"},
    };
    for (const Case& c : cases) {
        const std::optional<ContentLine> split = SplitContentLine(c.line);
        ASSERT_TRUE(split) << c.line;
        EXPECT_EQ(split->name, c.name);
        EXPECT_EQ(split->nameAndParams, c.nameAndParams);
        EXPECT_EQ(split->value, c.value);
    }
    // No colon at all, an unclosed quote that hides the only colon, and a parameter list with no
    // colon after it each give an empty optional.
    for (const std::string bad : {"NOVALUE", "A;P=\"open:value", "A;P=x"}) EXPECT_FALSE(SplitContentLine(bad)) << bad;
}

// Names match regardless of case, surrounding quotes are removed, and a comma list comes back
// whole ("a,b"). An absent name or empty params give an empty optional.
TEST(FindParam, ReadsAParameterCaseFreeAndUnquoted) {
    const std::string_view params = ";tzid=\"Europe/Berlin\";VALUE=DATE-TIME;X=a,b";
    EXPECT_EQ(FindParam(params, "TZID"), "Europe/Berlin");
    EXPECT_EQ(FindParam(params, "value"), "DATE-TIME");
    EXPECT_EQ(FindParam(params, "X"), "a,b");
    EXPECT_FALSE(FindParam(params, "RANGE"));
    EXPECT_FALSE(FindParam("", "TZID"));
}

// A UTF-8 byte order mark, empty or all-blank lines before it, lower case and trailing blanks are
// accepted. Any other line first, a blank before BEGIN on its own line, a longer name and empty
// input are refused.
TEST(IsICalendarText, BeginVcalendarAfterAByteOrderMarkAndBlankLines) {
    for (const std::string yes : {"BEGIN:VCALENDAR\r\n", "\xEF\xBB\xBF" "BEGIN:VCALENDAR", "\r\n\n  \r\nBEGIN:VCALENDAR\n",
                                  "begin:vcalendar\n", "BEGIN:VCALENDAR  \r\n"})
        EXPECT_TRUE(IsICalendarText(yes)) << yes;
    for (const std::string no : {"", "\n\n", "BEGIN:VEVENT\n", "x\nBEGIN:VCALENDAR\n", " BEGIN:VCALENDAR",
                                 "BEGIN:VCALENDARX\n", "-@Mode:Datensatz\n"})
        EXPECT_FALSE(IsICalendarText(no)) << no;
}

TEST(UnescapeIcsText, GivesTheTextAPersonReads) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\nb\\Nc", "a\nb\nc"}, {"x\\,y\\;z\\\\w", "x,y;z\\w"}, {"a\\:b", "a:b"}, {"end\\", "end"}, {"plain", "plain"},
    };
    for (const auto& [raw, text] : cases) EXPECT_EQ(UnescapeIcsText(raw), text) << raw;
}

// Splitting happens only at unescaped commas, and each item keeps its escapes for a later
// UnescapeIcsText. Empty items are reported too, so ",," gives "" and a trailing comma gives a
// final "".
TEST(ForEachIcsListItem, AnEscapedCommaDoesNotSeparate) {
    std::vector<std::string> items;
    ForEachIcsListItem("Arbeit,Familie\\, Freunde,,x,", [&](std::string_view item) { items.emplace_back(item); });
    EXPECT_EQ(items, (std::vector<std::string>{"Arbeit", "Familie\\, Freunde", "", "x", ""}));
    EXPECT_EQ(FirstIcsListItem("a\\,b,c"), "a\\,b");
}

}  // namespace
}  // namespace datolino
