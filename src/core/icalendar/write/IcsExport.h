#pragma once
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/text/LineList.h"
#include "core/yearlist/YearList.h"

namespace datolino {

struct IcsExportResult {
    std::size_t exported = 0;            // records written
    std::vector<SkippedRecord> skipped;  // records left out: a date of theirs is invalid or missing
};

// 64-bit FNV-1a of Bytes.
std::uint64_t Fnv1a64(std::string_view bytes);

// Writes one iCalendar stream (RFC 5545) to Out: every record of Dates that the year list lists
// in some year under Calendars, appointments as VEVENT, tasks as VTODO, starting on exactly the
// days on which the year list lists them; every task without a date that the calendars show,
// as a VTODO without DTSTART or DUE; and every shown record with a date that the year list lists
// on no day (its repetition ends before it starts), with its start taken out by EXDATE, so that
// the task list and the search keep it. The UIDs are made from the whole text of the file and
// the record number; Stamp (UTC) becomes every component's DTSTAMP. Records with an invalid date,
// and appointments without a date, are reported and left out; the stream is complete for all
// others.
IcsExportResult ExportIcs(std::ostream& out, const LineList& dates, const CalendarState& calendars,
                          std::chrono::sys_seconds stamp);

}  // namespace datolino
