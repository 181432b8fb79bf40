#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarState.h"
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

// Every record whose line contains SearchText, both folded by FoldForSearch (A-Z and the Latin-1
// capitals À-Þ except × lower-cased, all other bytes compared exactly), that passes the view
// filters (see PassesViewFilters). Ordered by date ("yyyymmdd" and the subject; the subject alone
// without date) under German collation, ties by record number as text. An empty SearchText, or one holding CR or LF, finds nothing.
SearchResult SearchEntries(const LineList& dates, std::string_view searchText, const CalendarState& calendars,
                           bool showDone, std::string_view currentCategory, const GermanCollator& collator);

// What a row of the search results draws.
struct SearchRow {
    std::string_view marker;  // "A" for a task (Art is the whole number 1), else "T"
    std::string text;         // "dd.mm.yyyy Betreff", the subject alone without date; a date
                              // that cannot be read stands as stored
    bool done = false;        // Erledigt is "1": struck out in gray
};

// The row of Record, or nothing when Record is no index of Dates (the row is drawn empty).
std::optional<SearchRow> SearchRowOf(const LineList& dates, std::size_t record);

// "Datensatz 12: „31.02.2010“ ist kein gültiges Datum; ohne Datum einsortiert."
std::string BadDateLine(const SkippedRecord& skipped);

// One message for all hits with a bad date, for a message box; empty when there are none.
// Names at most the first ten.
std::string BadDatesMessage(const std::vector<SkippedRecord>& badDates);

}  // namespace datolino
