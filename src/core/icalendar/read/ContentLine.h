#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace datolino {

// True when Text, after a UTF-8 byte-order mark and blank lines, begins with the line
// BEGIN:VCALENDAR (letter case ignored, as iCalendar names are).
bool IsICalendarText(std::string_view text);

// Joins folded content lines in place: a line break (CR LF, LF or a lone CR) followed by one
// blank or tab is dropped with that blank; every other line break becomes a single LF. Returns
// the new length; the text only shrinks, so no byte after it is read again.
std::size_t UnfoldContentLines(char* text, std::size_t size);

// One unfolded content line "NAME;PARAM=VALUE:value", cut into its parts.
struct ContentLine {
    std::string_view name;           // "DTSTART"
    std::string_view nameAndParams;  // "DTSTART;TZID=Europe/Berlin", as written
    std::string_view params;         // ";TZID=Europe/Berlin"; empty when none
    std::string_view value;          // everything after the first ':' outside quotes
};

// Nothing for a line with no ':' outside quoted parameter values, or a quote left open.
std::optional<ContentLine> SplitContentLine(std::string_view line);

// The name of a line: up to its first ';' or ':' (the whole line when it has neither).
std::string_view ContentLineName(std::string_view line);

// The value of parameter Name (case ignored) in Params as SplitContentLine gives them, its
// quotes removed; of a list "A,B" the whole list. Nothing when the parameter is absent.
std::optional<std::string_view> FindParam(std::string_view params, std::string_view name);

// A-Z and a-z the same, every other byte exact: iCalendar's names and enumerations. Inline:
// every content line is named by it.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        const unsigned char lower = x | 0x20;
        if (lower != (y | 0x20) || lower < 'a' || lower > 'z') return false;
    }
    return true;
}

}  // namespace datolino
