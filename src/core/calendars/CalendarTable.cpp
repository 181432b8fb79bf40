#include "core/calendars/CalendarTable.h"

#include <climits>

#include "core/text/Fields.h"

namespace datolino {

std::vector<CalendarEntry> ReadCalendarTable(const std::vector<std::string>& adminList) {
    const std::string table = GetValue(adminList, "Kalender", "");
    std::vector<CalendarEntry> entries;
    SplitFields(kRecordSep, table, INT_MAX, [&](std::string_view entry) {
        entries.push_back({std::string(GetField(kSubSep, entry, 1)), std::string(GetField(kSubSep, entry, 4)),
                           std::string(GetField(kSubSep, entry, 5)), std::string(GetField(kSubSep, entry, 6))});
    });
    return entries;
}

}  // namespace datolino
