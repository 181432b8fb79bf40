#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/dates/Date.h"
#include "core/records/SkippedRecords.h"
#include "core/text/LineList.h"

namespace datolino {

// One row per day of a year; per row the record numbers of the entries on that day, in file order.
struct YearList {
    int year = 0;
    DateValue yearStart = 0;  // 01.01. of year
    std::vector<std::vector<std::uint32_t>> entries;  // [row] -> record numbers, ascending
    std::vector<SkippedRecord> skipped;

    int RowCount() const { return static_cast<int>(entries.size()); }
    DateValue DateOfRow(int row) const { return yearStart + row; }
    // The hidden column's text: record numbers joined by "," ("3,7"), "" for a free day.
    std::string EntryListText(int row) const;
};

// Lists every record of Dates that CanShowCalendar admits on each day of Year (1..9999) on which
// it falls, its repetitions expanded. Records with an invalid date are skipped and reported; a
// repeating record is read as if parsed into a fresh TTermin (nothing carries over from the record
// before), and an Intervall of 0 or less steps like 1. Throws DatolinoError for another year.
YearList BuildYearList(const LineList& dates, const CalendarState& calendars, int year);

// "M 01.01": first letter of the German day name, a blank, day and month.
std::string DayLabel(DateValue d);

// The row that a go-to to GotoDate asks to bring to the top (negative before the year), or
// nothing when GotoDate lies after the year's last day.
std::optional<int> GotoRow(int year, DateValue gotoDate);

}  // namespace datolino
