#include "core/lists/ViewFilter.h"

namespace datolino {

ViewFields ReadViewFields(std::string_view line) {
    using F = RecordField;
    const RecordFields f(line, F::Kalender);
    return {f[F::Art], f[F::Datum], f[F::Betreff], f[F::Kategorie], f[F::Erledigt], f[F::Kalender]};
}

bool ShownCalendars::operator()(std::string_view kalender) {
    for (std::size_t i = 0; i < count_; ++i)
        if (seen_[i].kalender == kalender) return seen_[i].shown;
    const bool shown = calendars_.CanShowCalendar(kalender);
    if (count_ < seen_.size()) seen_[count_++] = {kalender, shown};
    return shown;
}

ViewRecord AppointmentViewRecord(const ViewFields& fields, std::optional<bool> task) {
    return {task ? *task : IsTaskKind(fields.art), IsDoneFlag(fields.erledigt), false, fields.kategorie,
            fields.kalender, fields.betreff};
}

bool PassesViewFilters(const ViewRecord& record, ShownCalendars& calendars, bool showDone,
                       std::string_view currentCategory) {
    if (record.withItsSeries) return false;
    if (!showDone && record.done) return false;
    if (!calendars(record.calendars)) return false;
    return currentCategory == kAllCategories || record.category == currentCategory;
}

}  // namespace datolino
