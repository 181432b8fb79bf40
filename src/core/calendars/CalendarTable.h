#pragma once
#include <string>
#include <vector>

namespace datolino {

// One entry of the calendar table (value of the administration key "Kalender"): chr(1) between
// entries, chr(2) between the sub-fields of one entry.
struct CalendarEntry {
    std::string name;      // sub-field 1
    std::string flag;      // sub-field 4: not 0 = protected
    std::string flag2;     // sub-field 5: must be an integer
    std::string password;  // sub-field 6, scrambled
};

std::vector<CalendarEntry> ReadCalendarTable(const std::vector<std::string>& adminList);

}  // namespace datolino
