#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/dates/Date.h"
#include "core/lists/FoldedFinder.h"
#include "core/lists/ListOrder.h"
#include "core/text/Collation.h"
#include "core/text/LineList.h"
#include "core/lists/ViewFilter.h"
#include "core/records/SkippedRecords.h"

namespace datolino {

struct SearchResult {
    std::vector<std::uint32_t> records;  // the hits in list order; empty when nothing was found
    // Hits whose Datum is neither empty nor a valid date, each once, in file order. They are
    // listed all the same, sorted by their subject alone.
    std::vector<SkippedRecord> badDates;
};

// Whether a search for Text can find anything: it is not empty and holds no CR or LF (no field
// holds a line break).
bool IsSearchText(std::string_view text);

// What a row of the search results draws.
struct SearchRow {
    std::string_view marker;  // "A" for a task, else "T"
    std::string text;         // "dd.mm.yyyy Betreff", the subject alone without date; a date
                              // that cannot be read stands as stored
    bool done = false;        // struck out in gray
};

SearchRow SearchRowOf(const ViewRecord& record, const ViewDate& date);

// Hit(line) for each line of Lines that contains what Finder looks for, ascending. The whole
// buffer is searched at once: between two lines there are only CR and LF bytes, so a match of a
// needle without them (IsSearchText) lies inside one line; the header before line 0 is skipped.
void ForEachLineHolding(const LineList& lines, const FoldedFinder& finder,
                        const std::function<void(std::uint32_t)>& hit);

// The records whose search texts (see TaskList.h) contain SearchText, both folded by
// FoldForSearch (A-Z and the Latin-1 capitals À-Þ except × lower-cased, all other bytes compared
// exactly), that pass the view filters (see PassesViewFilters). Ordered by date ("yyyymmdd" and
// the subject; the subject alone without date) under German collation, ties by record number as
// text. Nothing is found unless IsSearchText.
template <typename Records>
SearchResult SearchRecords(const Records& records, std::string_view searchText, const CalendarState& calendars,
                           bool showDone, std::string_view currentCategory, const GermanCollator& collator) {
    SearchResult result;
    if (!IsSearchText(searchText) || records.size() == 0) return result;
    const FoldedFinder finder(searchText);
    typename Records::Reader read(records);
    SearchOrder order(collator);
    ShownCalendars shown(calendars);
    const auto list = [&](std::uint32_t record, const ViewRecord& view) {
        const ViewDate date = read.Date(record);
        std::optional<Day> day = date.day;
        if (!day && !date.text.empty()) {
            day = TryParseDate(date.text);
            // A bad date must not cost the user the whole result: list the entry as one without
            // a date and tell them once.
            if (!day) result.badDates.push_back({record, std::string(date.text)});
        }
        order.Add(day, view.subject, record);
    };
    if constexpr (requires { records.SearchLines(); }) {
        ForEachLineHolding(records.SearchLines(), finder, [&](std::uint32_t record) {
            const ViewRecord view = read(record);
            if (PassesViewFilters(view, shown, showDone, currentCategory)) list(record, view);
        });
    } else {
        for (std::uint32_t record = 0; record < records.size(); ++record) {
            const ViewRecord view = read(record);
            if (!PassesViewFilters(view, shown, showDone, currentCategory)) continue;
            const auto holds = [&finder](std::string_view text) {
                return finder.Find(text.data(), text.data() + text.size()) != nullptr;
            };
            if (read.AnySearchText(record, holds)) list(record, view);
        }
    }
    result.records = order.Take();
    return result;
}

// SearchRecords of an appointment file: a record's whole line is searched; its date is Datum.
SearchResult SearchEntries(const LineList& dates, std::string_view searchText, const CalendarState& calendars,
                           bool showDone, std::string_view currentCategory, const GermanCollator& collator);

// The row of Record, or nothing when Record is no index of Dates (the row is drawn empty).
std::optional<SearchRow> SearchRowOf(const LineList& dates, std::size_t record);

// "Datensatz 12: „31.02.2010“ ist kein gültiges Datum; ohne Datum einsortiert."
std::string BadDateLine(const SkippedRecord& skipped);

// One message for all hits with a bad date, for a message box; empty when there are none.
// Names at most the first ten.
std::string BadDatesMessage(const std::vector<SkippedRecord>& badDates);

}  // namespace datolino
