#include "core/lists/ViewFilter.h"

namespace datolino {

ViewFields ReadViewFields(std::string_view line) {
    using F = RecordField;
    const RecordFields f(line, F::Kalender);
    return {f[F::Art], f[F::Datum], f[F::Betreff], f[F::Kategorie], f[F::Erledigt], f[F::Kalender]};
}

bool PassesViewFilters(const ViewFields& fields, const CalendarState& calendars, bool showDone,
                       std::string_view currentCategory) {
    if (!showDone && IsDoneFlag(fields.erledigt)) return false;
    if (!calendars.CanShowCalendar(fields.kalender)) return false;
    return currentCategory == kAllCategories || fields.kategorie == currentCategory;
}

}  // namespace datolino
