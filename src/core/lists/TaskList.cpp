#include "core/lists/TaskList.h"

#include "core/lists/ListOrder.h"

namespace datolino {

std::vector<std::uint32_t> BuildTaskList(const LineList& dates, const CalendarState& calendars, bool showDone,
                                         std::string_view currentCategory, const GermanCollator& collator) {
    ListOrder order(collator);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const std::string_view line = dates[i];
        // Most records are appointments: Art alone turns them away before the line is split.
        if (!IsTaskKind(RecordFieldOf(line, RecordField::Art))) continue;
        const ViewFields fields = ReadViewFields(line);
        if (!PassesViewFilters(fields, calendars, showDone, currentCategory)) continue;
        order.Add(fields.betreff, static_cast<std::uint32_t>(i));
    }
    return order.Take();
}

std::optional<TaskRow> TaskRowOf(const LineList& dates, std::size_t record) {
    if (record >= dates.size()) return std::nullopt;
    const ViewFields fields = ReadViewFields(dates[record]);
    return TaskRow{std::string(fields.betreff), IsDoneFlag(fields.erledigt)};
}

}  // namespace datolino
