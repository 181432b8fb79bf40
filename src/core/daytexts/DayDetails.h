#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dates/Date.h"
#include "core/opened/OpenedCalendar.h"

namespace datolino {

// The day the details window is about: the header a person reads, and the day itself when the
// header names one (a task's date as stored may be none).
struct DetailsDay {
    std::string header;
    std::optional<Day> day;
};
// A day of the year list: "05.03.2024".
DetailsDay DetailsDayOf(Day d);
// The day of a task or search hit: its date as the file holds it.
DetailsDay DetailsDayOfRecord(const OpenedCalendar& calendar, std::uint32_t record);

// The list item of one entry in the day-details window: one blank, then time and subject. Minute
// is the entry's start on the day shown where the year list knows it (YearList::MinuteOf).
std::string DetailsItemText(const OpenedCalendar& calendar, std::uint32_t record,
                            std::optional<int> minute = std::nullopt);

// One entry of a day: its record and, where the year list knows it per day, its start that day.
struct DayEntry {
    std::uint32_t record;
    std::optional<int> minute;
};
// The entries of Row of List.
std::vector<DayEntry> DayEntries(const YearList& list, int row);

// The lines of the details text area for Record (nothing but the holiday line without one).
// Day's holiday or named day comes first as "Feiertag: ", a public holiday that not every region
// keeps followed by the regions that do: " (frei in: BB, HB)".
std::vector<std::string> DetailsLines(const OpenedCalendar& calendar, std::optional<std::uint32_t> record,
                                      std::optional<Day> day);

}  // namespace datolino
