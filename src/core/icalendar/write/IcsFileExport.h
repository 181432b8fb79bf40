#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/records/SkippedRecords.h"
#include "core/text/LineList.h"

namespace datolino {

// The whole iCalendar stream of an opened file, as the command line writes it and the window saves it.
struct IcsFileExport {
    std::string bytes;
    std::vector<SkippedRecord> skipped;  // left out for a bad date; the stream is complete for the rest
};

// Exports the records of Dates, read from File, that Calendars shows (its ticked and unlocked
// calendars). Every DTSTAMP is File's modification time, so the same file gives the same bytes.
IcsFileExport ExportIcsOfFile(const std::filesystem::path& file, const LineList& dates, const CalendarState& calendars);

}  // namespace datolino
