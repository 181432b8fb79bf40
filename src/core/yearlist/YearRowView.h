#pragma once
#include <string>
#include <string_view>

#include "core/dates/Date.h"
#include "core/text/LineList.h"
#include "core/holidays/Holidays.h"
#include "core/yearlist/YearList.h"

namespace datolino {

// What one day of the year list shows; the grid only draws it.
struct YearRowView {
    enum class Entry { None, Single, Several, HolidayName };

    DateValue date = 0;
    std::string label;    // column 0, "M 01.01"
    bool marked = false;  // red date and a gray line: Sunday by the label rule, or a day off in the table's region
    bool today = false;   // yellow entry cell
    Entry kind = Entry::None;
    std::string text;     // what the entry column shows
};

// The day itself, as every view of the year shows it: its label, whether its date is red, and the
// name of its holiday or named day ("" for none).
struct YearDayLook {
    std::string label;
    bool marked = false;
    std::string_view holiday;
};
YearDayLook DescribeYearDay(const YearList& list, int row, HolidayTable& holidays);

// Today is the clock's date; the cell is yellow only when it lies in the shown year.
YearRowView DescribeYearRow(const YearList& list, int row, const LineList& dates, HolidayTable& holidays,
                            DateValue today);

// One entry as lists show it: start time, a blank and the subject for a timed entry (Ganztags
// exactly "0"), the subject alone otherwise.
std::string EntryText(std::string_view recordLine);

// " 2 Termine vorhanden..."
std::string SeveralEntriesText(std::size_t count);

}  // namespace datolino
