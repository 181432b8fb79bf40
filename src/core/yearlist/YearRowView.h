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

// Today is the clock's date; the cell is yellow only when it lies in the shown year.
YearRowView DescribeYearRow(const YearList& list, int row, const LineList& dates, HolidayTable& holidays,
                            DateValue today);

// One entry as lists show it: start time, a blank and the subject for a timed entry (Ganztags
// exactly "0"), the subject alone otherwise.
std::string EntryText(std::string_view recordLine);

// " 2 Termine vorhanden..."
std::string SeveralEntriesText(std::size_t count);

}  // namespace datolino
