#pragma once
#include <string_view>

#include "core/calendars/CalendarState.h"

namespace datolino {

// The category filter's value that admits every category.
inline constexpr std::string_view kAllCategories = "*.* Alle";

// The fields of a record line that the task list and the search read, as views into the line.
struct ViewFields {
    std::string_view art;        // 2
    std::string_view datum;      // 3
    std::string_view betreff;    // 10
    std::string_view kategorie;  // 12
    std::string_view erledigt;   // 15
    std::string_view kalender;   // 36
};

// Reads those fields in one pass over Line, as GetField with chr(1) would read each of them.
ViewFields ReadViewFields(std::string_view line);

// Field 2 read as a whole number (0 when it is none) is 1.
bool IsTaskKind(std::string_view art);

// Field 15 is exactly "1".
inline bool IsDoneFlag(std::string_view erledigt) { return erledigt == "1"; }

// The filters both views share: the done switch (ShowDone = ticked), the calendar selection and
// the category filter (CurrentCategory, kAllCategories for every category, else byte-exact).
bool PassesViewFilters(const ViewFields& fields, const CalendarState& calendars, bool showDone,
                       std::string_view currentCategory);

}  // namespace datolino
