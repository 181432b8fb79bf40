#pragma once
#include <string>
#include <optional>
#include <string_view>

#include "core/dates/Date.h"
#include "core/holidays/Holidays.h"
#include "core/opened/OpenedCalendar.h"
#include "core/yearlist/YearList.h"

namespace datolino {

// The day itself, as every view of the year shows it: its label, whether its date is red, and the
// name of its holiday or named day ("" for none).
struct DayLook {
    std::string label;    // "M 01.01"
    bool marked = false;  // red date, gray line: a Sunday after 1 January, or a day off in Region
    std::string_view holiday;
};
// Holidays is the year of D.
DayLook DescribeDay(Day d, const HolidayYear& holidays, int region);

// What one day of the year list shows; the grid only draws it.
struct YearRowView {
    enum class Entry { None, Single, Several, HolidayName };

    Day date;
    std::string label;
    bool marked = false;
    bool today = false;   // yellow entry cell
    Entry kind = Entry::None;
    std::string text;     // what the entry column shows
};

// Today is the clock's date (none for the command line); the cell is yellow only when it lies in
// the shown year. Holidays is the list's year.
YearRowView DescribeYearRow(const YearList& list, int row, const OpenedCalendar& calendar,
                            const HolidayYear& holidays, int region, std::optional<Day> today);

// " 2 Termine vorhanden..."
std::string SeveralEntriesText(std::size_t count);

}  // namespace datolino
