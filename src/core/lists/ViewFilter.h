#pragma once
#include <string_view>

#include "core/calendars/CalendarState.h"
#include "core/records/RecordFields.h"

namespace datolino {

// The category filter's value that admits every category.
inline constexpr std::string_view kAllCategories = "*.* Alle";

// The fields of a record line that the task list and the search read, as views into the line.
struct ViewFields {
    std::string_view art;
    std::string_view datum;
    std::string_view betreff;
    std::string_view kategorie;
    std::string_view erledigt;
    std::string_view kalender;
};

// Reads those fields with the one record reader (RecordFields), in one pass over Line.
ViewFields ReadViewFields(std::string_view line);

// The filters both views share: the done switch (ShowDone = ticked), the calendar selection and
// the category filter (CurrentCategory, kAllCategories for every category, else byte-exact).
bool PassesViewFilters(const ViewFields& fields, const CalendarState& calendars, bool showDone,
                       std::string_view currentCategory);

}  // namespace datolino
