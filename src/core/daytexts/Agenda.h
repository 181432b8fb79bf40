#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/dates/Date.h"
#include "core/daytexts/DayDetails.h"
#include "core/opened/OpenedCalendar.h"
#include "core/records/SkippedRecords.h"

namespace datolino {

// One entry on one day of a span of days.
struct AgendaEntry {
    Day date;
    std::uint32_t record;
    std::optional<int> minute;  // its start that day where the year list knows it per day
};

struct Agenda {
    std::vector<AgendaEntry> entries;     // day by day; within a day in the order of the day details
    std::vector<SkippedRecord> skipped;   // each bad record once, by record number
};

// The entries of Days days from First on, read from the year lists of the years the span touches
// (each built once). Throws DatolinoError when Days < 1 or the span runs past 31.12.9999.
Agenda BuildAgenda(const OpenedCalendar& calendar, Day first, int days);

// Text on one line: TAB, CR and LF become blanks.
std::string OnOneLine(std::string text);

// The day-details list item of an entry on one line: TAB, CR and LF become blanks.
std::string AgendaItemText(const OpenedCalendar& calendar, const AgendaEntry& entry);

// The entry text of an entry of a day on one line, as a printout lists it under its day.
std::string PrintedEntryText(const OpenedCalendar& calendar, const DayEntry& entry);

// A day's entries for a printout: by start time, all-day entries first, equal times in the order
// given (the day details keep file order).
std::vector<DayEntry> ByStartTime(const OpenedCalendar& calendar, std::vector<DayEntry> entries);

}  // namespace datolino
