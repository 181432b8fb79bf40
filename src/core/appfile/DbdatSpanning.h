#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/dates/Date.h"
#include "core/source/CalendarSource.h"
#include "core/text/LineList.h"

namespace datolino {

// The records of an appointment file whose End-Datum is neither empty nor their Datum as written:
// the only ones that may last more than one day, whatever the span and the calendars. Ascending.
std::vector<std::uint32_t> SpanningCandidates(const LineList& dates);

// CalendarSource::SpanningOccurrences of an appointment file, looking only at Candidates
// (ascending, as SpanningCandidates gives them).
std::vector<SpanningOccurrence> DbdatSpanningOccurrences(const LineList& dates, std::span<const std::uint32_t> candidates,
                                                         Day first, Day last, const CalendarState& calendars);

}  // namespace datolino
