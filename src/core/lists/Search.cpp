#include "core/lists/Search.h"

#include <algorithm>

#include "core/dates/Date.h"
#include "core/lists/FoldedFinder.h"
#include "core/lists/Gallop.h"
#include "core/lists/ListOrder.h"
#include "core/records/SkippedRecords.h"

namespace datolino {
namespace {

// The line that holds byte At of the text: the last line from From on that starts at or before
// it. Line offsets ascend, and hits mostly lie a few lines on, so the search gallops forward.
std::size_t LineAt(const LineList& dates, std::size_t from, std::size_t at) {
    return GallopPartition(from + 1, dates.size(), [&](std::size_t line) { return dates.Offset(line) <= at; }) - 1;
}

}  // namespace

bool IsSearchText(std::string_view text) { return !text.empty() && text.find_first_of("\r\n") == std::string_view::npos; }

void ForEachLineHolding(const LineList& lines, const FoldedFinder& finder,
                        const std::function<void(std::uint32_t)>& hit) {
    if (lines.empty()) return;
    const char* const base = lines.Text().data();
    const std::size_t lastLine = lines.size() - 1;
    const char* const end = base + lines.Offset(lastLine) + lines[lastLine].size();
    const char* p = base + lines.Offset(0);
    std::size_t line = 0;
    while (const char* found = finder.Find(p, end)) {
        const std::size_t at = static_cast<std::size_t>(found - base);
        line = LineAt(lines, line, at);
        const std::size_t lineEnd = lines.Offset(line) + lines[line].size();
        p = base + lineEnd;  // one hit per line is enough
        if (at + finder.size() > lineEnd) {
            p = found + 1;  // cannot happen with the line rule; never count a match across lines
            continue;
        }
        hit(static_cast<std::uint32_t>(line));
    }
}

SearchResult SearchEntries(const LineList& dates, std::string_view searchText, const CalendarState& calendars,
                           bool showDone, std::string_view currentCategory, const GermanCollator& collator) {
    return SearchRecords(AppointmentLines(dates), searchText, calendars, showDone, currentCategory, collator);
}

SearchRow SearchRowOf(const ViewRecord& record, const ViewDate& date) {
    SearchRow row;
    row.marker = record.task ? "A" : "T";
    row.done = record.done;
    if (!date.text.empty()) {
        const std::optional<Day> day = date.day ? date.day : TryParseDate(date.text);
        row.text = day ? FormatDdMmYyyy(*day) : std::string(date.text);
        row.text += ' ';
    }
    row.text += record.subject;
    return row;
}

std::optional<SearchRow> SearchRowOf(const LineList& dates, std::size_t record) {
    if (record >= dates.size()) return std::nullopt;
    AppointmentLines::Reader read{AppointmentLines(dates)};
    const auto r = static_cast<std::uint32_t>(record);
    const ViewRecord view = read(r);
    return SearchRowOf(view, read.Date(r));
}

std::string BadDateLine(const SkippedRecord& skipped) {
    return SkippedRecordLine(skipped) + "; ohne Datum einsortiert.";
}

std::string BadDatesMessage(const std::vector<SkippedRecord>& badDates) {
    if (badDates.empty()) return {};
    return SkippedRecordsText(badDates.size() == 1
                                  ? "Ein Suchtreffer hat ein ungültiges Datum und wird ohne Datum einsortiert:"
                                  : std::to_string(badDates.size()) +
                                        " Suchtreffer haben ein ungültiges Datum und werden ohne Datum einsortiert:",
                              badDates, 10);
}

}  // namespace datolino
